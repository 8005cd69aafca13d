// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "TestSupport.h"

#include "widgets/MessageBox.h"

#include <QApplication>
#include <QList>
#include <QMenu>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QtTest>

// What the tests of widgets and of the window use besides TestSupport.h: user input, menus, message
// boxes answered, a dark palette and the test main with its message guard.

// User input to a shown window: through the X server with xdotool when the tests run on X (so the
// window gets it as from a user), else as Qt events. A double click at a point of widget; text typed
// and Enter pressed into the focused widget of window.
void doubleClick(QWidget* widget, const QPoint& at);
void typeText(QWidget* window, const QString& text);
void pressEnter(QWidget* window);
// A click of button at a point of widget; and the press and the release of a click each on its
// own, the pointer moved to the point of widget first, as a user holds a button down.
void click(QWidget* widget, const QPoint& at, Qt::MouseButton button);
void pressButton(QWidget* widget, const QPoint& at, Qt::MouseButton button);
void releaseButton(QWidget* widget, const QPoint& at, Qt::MouseButton button);
// A key pressed with modifiers on the focused widget of window; xKey names the same key for xdotool
// ("shift+F10", "Menu"). The Menu key reaches a window as the window system sends it only on X.
void pressKey(QWidget* window, const QString& xKey, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The rows of the keys that open a focused widget's context menu: Shift+F10 and Menu; and the
// press of a row's key on the focused widget of window.
void addContextMenuKeyRows();
void pressContextMenuKeyOfRow(QWidget* window);
// Shows window and waits until it is active; the test run ends when it does not become so.
void showActive(QWidget* window);

// The menu that has opened as the active popup, once it shows (waited for with a bound); nullptr
// when none opens.
QMenu* openedMenu();
// The texts of a menu's entries, each disabled one followed by " (disabled)".
QStringList menuEntries(const QMenu& menu);
// Closes the open menu, if any, with Escape as a user does, and waits until it has gone.
void closeOpenMenu();
// Chooses the entry of an open menu by a click on it; false when the menu has no such entry.
bool chooseEntry(QMenu& menu, const QString& text);

// Takes every message box shown while it lives, records it and answers it: OK for a message, and
// the queued answers, or else No, for a question.
class MessageRecorder final {
public:
    MessageRecorder();

    void answerQuestionsWith(MessageAnswer answer) { m_answers.append(answer); }
    const QList<MessageRequest>& shown() const { return m_shown; }
    QStringList texts() const;

private:
    MessageAnswer answer(const MessageRequest& request);

    QList<MessageRequest> m_shown;
    QList<MessageAnswer> m_answers;
    MessageBox::ScopedAnswerer m_scope;
};

// Fails the running test on a message box that no MessageRecorder takes, instead of blocking on it.
class UnexpectedMessageGuard final {
public:
    UnexpectedMessageGuard();

private:
    MessageBox::ScopedAnswerer m_scope;
};

// A dark palette for the Fusion style, as dark desktop themes set it.
QPalette darkPalette();

// A test main for widget tests: 96 DPI (15 twips per pixel) unless the run asks for another with
// QT_FONT_DPI, and the message guard.
#define QUORLIX_TEST_MAIN(TestObject)                    \
    int main(int argc, char* argv[])                     \
    {                                                    \
        if (!qEnvironmentVariableIsSet("QT_FONT_DPI"))   \
            QApplication::setAttribute(Qt::AA_Use96Dpi); \
        QApplication app(argc, argv);                    \
        const UnexpectedMessageGuard guard;              \
        TestObject test;                                 \
        return QTest::qExec(&test, argc, argv);          \
    }
