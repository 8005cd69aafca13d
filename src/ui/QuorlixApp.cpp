#include "ui/QuorlixApp.h"

#include "core/SettingsLocation.h"
#include "ui/MainWindow.h"
#include "ui/StartOptions.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

namespace quorlix {

bool startQuorlix(MainWindow& window, const QString& programFolder, const StartRequest& request)
{
    window.useSettingsLocation(locateSettings(SettingsSearch::fromEnvironment(programFolder, request.settingsFile)));
    if (!window.start())
        return false;
    window.show();
    if (!request.project.isEmpty()) {
        // Once the window is up, so that the information dialog opens over it.
        const QString project = QFileInfo(request.project).absoluteFilePath();
        QTimer::singleShot(0, &window, [&window, project] { window.loadProject(project, true); });
    }
    return true;
}

int runQuorlix(const QString& programFolder, const StartRequest& request)
{
    MainWindow window(programFolder);
    if (!startQuorlix(window, programFolder, request))
        return 1;
    return QApplication::exec();
}

}  // namespace quorlix
