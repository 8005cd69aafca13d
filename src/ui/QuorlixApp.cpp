#include "ui/QuorlixApp.h"

#include "ui/MainWindow.h"

#include <QApplication>

int runQuorlix(const QString& programFolder)
{
    MainWindow window(programFolder);
    if (!window.start())
        return 1;
    window.show();
    return QApplication::exec();
}
