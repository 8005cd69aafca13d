// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QProcess>

using namespace quorlix;

namespace {

// Picks the route for the input helpers below: true for Qt's xcb platform, where xdotool drives
// the real pointer and keyboard; on other platforms they send Qt events inside the process.
bool onX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Blocks until the tool has exited, without running the event loop. On X the window therefore
// handles the input only once the test lets events run, while the Qt route has delivered it on
// return.
void xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(30000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        qFatal("xdotool %s failed: %s", qPrintable(arguments.join(u' ')), tool.readAllStandardError().constData());
}

QString xButton(Qt::MouseButton button)
{
    return button == Qt::RightButton ? QStringLiteral("3") : QStringLiteral("1");
}

// Moves the pointer to a point of widget through the X server and then runs what follows there.
void xdotoolAt(const QWidget* widget, const QPoint& at, const QStringList& then)
{
    const QPoint global = widget->mapToGlobal(at);
    // One xdotool run does both steps, and --sync holds the rest back until the pointer has moved,
    // so a click cannot land at the old place.
    xdotool(QStringList{"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())} + then);
}

}  // namespace

void doubleClick(QWidget* widget, const QPoint& at)
{
    if (!onX()) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
        return;
    }
    // Two plain clicks 40 ms apart; Qt joins them into a double click because they fall within its
    // double-click interval.
    xdotoolAt(widget, at, {"click", "--repeat", "2", "--delay", "40", "1"});
}

void typeText(QWidget* window, const QString& text)
{
    // The X route ignores window: keys go to whatever has the X focus, so the window must be
    // active first (see showActive).
    if (onX())
        xdotool({"type", "--delay", "5", text});
    else
        QTest::keyClicks(window->focusWidget(), text);
}

void pressEnter(QWidget* window)
{
    if (onX())
        xdotool({"key", "Return"});
    else
        QTest::keyClick(window->focusWidget(), Qt::Key_Return);
}

void pressButton(QWidget* widget, const QPoint& at, Qt::MouseButton button)
{
    if (onX()) {
        // The X server keeps the button down after xdotool exits, until releaseButton lets it go.
        xdotoolAt(widget, at, {"mousedown", xButton(button)});
        return;
    }
    QTest::mousePress(widget, button, {}, at);
    if (button == Qt::RightButton) {
        // What the window system sends after the press of that button.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
        // Returns only when the handler does, so a handler that runs its menu with exec() holds
        // the test here until the menu closes.
        QApplication::sendEvent(widget, &menu);
    }
}

void releaseButton(QWidget* widget, const QPoint& at, Qt::MouseButton button)
{
    if (onX()) {
        // xdotool waits in vain for a move to where the pointer already is.
        const QStringList release{"mouseup", xButton(button)};
        if (QCursor::pos(widget->screen()) == widget->mapToGlobal(at))
            xdotool(release);
        else
            xdotoolAt(widget, at, release);
        return;
    }
    // A menu that opened on the press takes the release.
    QWidget* popup = QApplication::activePopupWidget();
    QWidget* released = popup && popup != widget ? popup : widget;
    // The point goes through global coordinates because the popup has its own origin: with widget
    // at (100, 100), at (10, 10) and a popup at (105, 108), the release lands at (5, 2) in the
    // popup.
    QTest::mouseRelease(released, button, {}, released->mapFromGlobal(widget->mapToGlobal(at)));
}

void click(QWidget* widget, const QPoint& at, Qt::MouseButton button)
{
    if (onX()) {
        xdotoolAt(widget, at, {"click", xButton(button)});
        return;
    }
    pressButton(widget, at, button);
    releaseButton(widget, at, button);
}

// X reads only xKey, the other route only key and modifiers, so a caller must make both describe
// the same key.
void pressKey(QWidget* window, const QString& xKey, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (onX()) {
        xdotool({"key", xKey});
        return;
    }
    QWidget* focused = window->focusWidget();
    QTest::keyClick(focused, key, modifiers);
    if (key == Qt::Key_Menu) {
        // What the window systems send after that key.
        const QPoint at = focused->rect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, focused->mapToGlobal(at), modifiers);
        QApplication::sendEvent(focused, &menu);
    }
}

void addContextMenuKeyRows()
{
    // Column names and types must match the QFETCH lines of pressContextMenuKeyOfRow; the enums
    // travel as int and are cast back there.
    QTest::addColumn<QString>("xKey");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Shift+F10") << QStringLiteral("shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    QTest::newRow("Menu") << QStringLiteral("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
}

void pressContextMenuKeyOfRow(QWidget* window)
{
    QFETCH(QString, xKey);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    pressKey(window, xKey, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
}

void showActive(QWidget* window)
{
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        qFatal("the window did not become active");
}

QMenu* openedMenu()
{
    QMenu* menu = nullptr;
    // Each poll asks again, so a popup that is no QMenu, such as a combo box list, counts as none.
    // After a timeout menu may still point to a hidden one, hence the check of opened.
    const bool opened = QTest::qWaitFor([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible();
    });
    return opened ? menu : nullptr;
}

void closeOpenMenu()
{
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return;
    if (onX())
        xdotool({"key", "Escape"});
    else
        QTest::keyClick(popup, Qt::Key_Escape);
    // Falls back to closing the popup directly when a popup is still active after the wait.
    if (!QTest::qWaitFor([] { return !QApplication::activePopupWidget(); }))
        popup->close();
}

QStringList menuEntries(const QMenu& menu)
{
    QStringList texts;
    // Texts are taken raw: a mnemonic keeps its "&", so a disabled "&Copy" gives "&Copy
    // (disabled)", and a separator without text gives an empty string.
    for (const QAction* action : menu.actions())
        texts.append(action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (disabled)")));
    return texts;
}

// Compares the raw text, "&" included and without the " (disabled)" of menuEntries; the first
// match wins. True means that the click was sent, also for a disabled entry.
bool chooseEntry(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text) {
            click(&menu, menu.actionGeometry(action).center(), Qt::LeftButton);
            return true;
        }
    }
    return false;
}

QPalette darkPalette()
{
    // setColor without a group sets the active, inactive and disabled colours alike, so disabled
    // text is white too.
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::AlternateBase, QColor(66, 66, 66));
    dark.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
    dark.setColor(QPalette::ToolTipText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(53, 53, 53));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

// The callback holds this, so the recorder must stay where it was built. m_scope is declared last:
// the lists exist before it and outlive it.
MessageRecorder::MessageRecorder() : m_scope([this](const MessageRequest& request) { return answer(request); })
{
}

QStringList MessageRecorder::texts() const
{
    QStringList texts;
    for (const MessageRequest& request : m_shown)
        texts.append(request.text);
    return texts;
}

MessageAnswer MessageRecorder::answer(const MessageRequest& request)
{
    m_shown.append(request);
    if (request.buttons == MessageButtons::Ok)
        return MessageAnswer::Ok;
    // Only questions use up the queue: with two answers queued, a question, an OK message and two
    // more questions get the first answer, Ok, the second answer and No.
    return m_answers.isEmpty() ? MessageAnswer::No : m_answers.takeFirst();
}

UnexpectedMessageGuard::UnexpectedMessageGuard()
    : m_scope([](const MessageRequest& request) {
          // qFail records the failure but does not leave the running code, so an answer must still
          // follow. The reported place is this line, and only the text tells which box it was.
          QTest::qFail(qPrintable(QStringLiteral("unexpected message box: ") + request.text), __FILE__, __LINE__);
          return request.buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::No;
      })
{
}
