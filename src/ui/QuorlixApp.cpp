// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/QuorlixApp.h"

#include "core/SettingsLocation.h"
#include "ui/MainWindow.h"
#include "ui/StartOptions.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace quorlix {

namespace {

// Runs an action once the window is first exposed: by then the window system has mapped it and
// placed it (a window manager places a new window before it maps it), so a dialog centred on the
// window opens over it. The action runs from the event loop, not inside the exposure.
class OnFirstExposure final : public QObject {
public:
    OnFirstExposure(QWidget& window, std::function<void()> action)
        : QObject(&window), m_window(window.windowHandle()), m_action(std::move(action))
    {
        if (m_window->isExposed())
            run();
        else
            m_window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed()) {
            m_window->removeEventFilter(this);
            run();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void run()
    {
        QTimer::singleShot(0, parent(), m_action);
        deleteLater();
    }

    QWindow* const m_window;
    const std::function<void()> m_action;
};

}  // namespace

bool startQuorlix(MainWindow& window, const QString& programFolder, const StartRequest& request)
{
    window.useSettingsLocation(locateSettings(SettingsSearch::fromEnvironment(programFolder, request.settingsFile)));
    if (!window.start())
        return false;
    window.placeOnScreen();
    window.show();
    if (!request.project.isEmpty()) {
        // Once the window is up and placed, so that the information dialog opens over it.
        const QString project = QFileInfo(request.project).absoluteFilePath();
        new OnFirstExposure(window, [&window, project] { window.loadProject(project, true); });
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
