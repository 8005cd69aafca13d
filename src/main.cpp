#include "ui/Artwork.h"
#include "ui/QuorlixApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorlix"));
    QApplication::setWindowIcon(quorlixIcon());
    return runQuorlix(QCoreApplication::applicationDirPath());
}
