// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "widgets/MessageBox.h"

#include <QApplication>
#include <QByteArray>
#include <QList>
#include <QMenu>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

using namespace quorlix;

// Path of a file under tests/fixtures.
QString fixturePath(const QString& relative);

// A temporary folder that takes its whole tree with it when it goes, also the names in it that are
// not valid UTF-8 (which QTemporaryDir itself skips, Qt listing them lossily) and the folders that a
// test made read-only. A test owns one as a member or a local, so it goes also when the test fails.
class TemporaryFolder final : public QTemporaryDir {
public:
    using QTemporaryDir::QTemporaryDir;
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
};

// Takes what the program writes to standard error while it lives, into a file of its own folder,
// and gives it back by text().
class StandardErrorCapture final {
public:
    StandardErrorCapture();
    ~StandardErrorCapture();
    StandardErrorCapture(const StandardErrorCapture&) = delete;
    StandardErrorCapture& operator=(const StandardErrorCapture&) = delete;

    QString text() const;

private:
    TemporaryFolder m_folder;
    QString m_file;
    int m_saved = -1;  // the standard error before, restored at the end
};

// Removes the file or folder at path with everything below it, by the bytes of its names; nothing
// when there is none.
void removeTree(const QString& path);

// Writes bytes to dir/name and returns the full path.
QString writeFile(const QString& dir, const QString& name, const QByteArray& bytes);

// The whole content of a file; empty when it cannot be read.
QByteArray readAll(const QString& path);

// Writes bytes to the file of the byte name in dir, with the system's own calls, so the name need
// not be valid UTF-8, and returns its lossless path (see PathEncoding.h).
QString writeRawFile(const QString& dir, const QByteArray& name, const QByteArray& bytes);
// The whole content of the file of a byte path; empty when it cannot be read.
QByteArray readRawFile(const QByteArray& path);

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

// A destination that a compile must refuse, made in dir: kind is "pipe", "device", "folder",
// "symlink to a slot file", "hard link to a slot file", "project" or "settings". line is the line of
// the refusal that names it. An empty path when it cannot be made here (a device node needs root).
struct RefusedDestination {
    QString path;
    QString line;
};
RefusedDestination makeRefusedDestination(const QString& kind, const QString& dir, const QString& slotFile,
                                          const QString& project, const QString& settings);
// The rows of the refused destinations, one column "kind".
void addRefusedDestinationRows();

// Adds an AddressSanitizer option ("detect_leaks=0") to what a child program is started with, after
// those it has already: for a child that runs in a way the sanitizer cannot check, under ptrace or
// behind a preloaded library. Programs built without the sanitizer ignore it.
void addAddressSanitizerOption(QProcessEnvironment& environment, const QString& option);
