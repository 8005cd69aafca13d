#include "ui/QuorlixApp.h"

#include "ui/frmMain.h"

#include <QApplication>

int runQuorlix(const QString& programFolder)
{
    frmMain window(programFolder);
    if (!window.Form_Load())
        return 1;
    window.show();
    return QApplication::exec();
}
