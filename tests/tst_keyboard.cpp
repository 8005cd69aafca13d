/*
 * Drives the main window by simulated keys and reads the outcome from the focus widget and from
 * the files held by the slots. init() makes a temporary folder with two BIN files the working
 * folder, but opens no window. Each test therefore calls startWindow() first, which writes a
 * settings file with the wanted startup mode and waits until the window is active. cleanup() takes
 * everything down again and returns to the previous working folder.
 */
#include "Builders.h"
#include "TestSupport.h"

#include "explorer/DriveList.h"
#include "explorer/ExplorerPanel.h"
#include "explorer/FileListModel.h"
#include "explorer/FileListView.h"
#include "explorer/Tooltip.h"
#include "projects/CommonDialog.h"
#include "slots/SlotKeyboard.h"
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/MainWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>

using namespace quorlix;

// The keyboard paths of the main window: Tab order, slots cleared by key, Enter on a file, shortcuts.
class tst_Keyboard final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tab_followsTheWindowAndTheSlotOrder();
    void slot_showsItsFocus();
    void key_clearsTheFocusedSlot_data();
    void key_clearsTheFocusedSlot();
    void otherKeys_leaveTheSlot();
    void tabToALowSlot_scrollsItIntoView();
    void enterOnARow_fillsTheFirstEmptySlot();
    void enterOnARow_fillsTheSlotChosenBefore();
    void enterWithEverySlotFilled_changesNothing();
    void shortcuts_pressTheirButtons_data();
    void shortcuts_pressTheirButtons();

private:
    MainWindow& startWindow(const QString& startupMode = QStringLiteral("7"));
    // Usable only after startWindow(), and the index is not checked. The list also has slots that
    // the current mode does not show: a test in mode 7, with four slots, reads slot 4.
    SlotWidget* slotAt(int index) const { return m_window->slotPanel().slotWidgets()[index]; }
    void pressEnterOnRow(int row);

    std::unique_ptr<QTemporaryDir> m_folder;
    // Created before any window and released after it, so it is in place for the window's whole
    // life.
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<MainWindow> m_window;
    QString m_previousFolder;
};

void tst_Keyboard::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_messages = std::make_unique<MessageRecorder>();
    // The explorer lists the working folder at start: two BIN files there.
    writeFile(m_folder->path(), QStringLiteral("a.bin"), QByteArray(16, 'a'));
    writeFile(m_folder->path(), QStringLiteral("b.bin"), QByteArray(16, 'b'));
    m_previousFolder = QDir::currentPath();
    // Must come before the window is built, as the explorer reads the working folder at that
    // point.
    QVERIFY(QDir::setCurrent(m_folder->path()));
}

void tst_Keyboard::cleanup()
{
    // The window goes first, while its folder and the recorder still exist. The working folder is
    // restored before the temporary one is deleted, so the process never stands in a removed
    // folder.
    m_window.reset();
    m_messages.reset();
    QDir::setCurrent(m_previousFolder);
    m_folder.reset();
}

MainWindow& tst_Keyboard::startWindow(const QString& startupMode)
{
    // Swaps the fixture's padded "007" for the requested mode; the default gives
    // <startupMode>7</startupMode>.
    writeFile(m_folder->path(), QStringLiteral("settings.xml"),
              fixtureWith(QStringLiteral("settings/good.xml"),
                          {{QStringLiteral("<startupMode> 007 </startupMode>"),
                            QStringLiteral("<startupMode>%1</startupMode>").arg(startupMode)}}));
    m_window = std::make_unique<MainWindow>(m_folder->path());
    // QVERIFY returns without a value and cannot be used in a function that returns a reference,
    // so a failed start aborts the process instead.
    if (!m_window->start())
        qFatal("the window did not start");
    m_window->show();
    m_window->activateWindow();
    // Without an active window QApplication::focusWidget() is null, and the focus checks of the
    // tests would have nothing to look at.
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qFatal("the window did not become active");
    return *m_window;
}

void tst_Keyboard::pressEnterOnRow(int row)
{
    // Takes the way a user would: the focus moves to the list, the row becomes current, then Enter
    // is pressed. If a slot had the focus before, it loses it here, which the test of the chosen
    // slot relies on.
    FileListView* list = m_window->explorer().fileList();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

void tst_Keyboard::tab_followsTheWindowAndTheSlotOrder()
{
    startWindow();  // mode 7: four slots
    m_window->explorer().driveList()->setFocus();
    QStringList visited;
    // One step for each expected name. The widget is noted before Tab is pressed, so the fifteenth
    // Tab is the one that should lead back to the drive list.
    for (int step = 0; step < 15; ++step) {
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus);
        visited.append(focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    // Browse mode: the search button is hidden, so Tab passes it by.
    const QStringList expected{"drvBIN",         "dirBIN",        "lstFiles",       "cboEPROMType",   "ctlBINFile(0)",
                               "ctlBINFile(1)",  "ctlBINFile(2)", "ctlBINFile(3)",  "cmdEditProject", "cmdCompileBIN",
                               "txtCompiledBIN", "cmdBrowse",     "cmdLoadProject", "cmdSaveProject", "cmdExit"};
    QCOMPARE(visited, expected);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("drvBIN"));  // and round again
}

void tst_Keyboard::slot_showsItsFocus()
{
    startWindow();
    auto* keyboard = slotAt(1)->findChild<SlotKeyboard*>();
    QVERIFY(keyboard);
    QVERIFY(!keyboard->focusFrameShown());
    // Taken while the slot has no focus, as the picture to compare with.
    const QImage before = slotAt(1)->grab().toImage();
    // Slot 1 is entered by the Tab key and not by setFocus(), so the focus arrives with the tab
    // reason, as it does for a keyboard user.
    slotAt(0)->setFocus();
    QTest::keyClick(slotAt(0), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slotAt(1));
    QTRY_VERIFY(keyboard->focusFrameShown());
    QVERIFY(slotAt(1)->grab().toImage() != before);  // the frame is drawn
    QTest::keyClick(slotAt(1), Qt::Key_Tab);
    QVERIFY(!keyboard->focusFrameShown());
}

void tst_Keyboard::key_clearsTheFocusedSlot_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Delete") << int(Qt::Key_Delete);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
}

void tst_Keyboard::key_clearsTheFocusedSlot()
{
    QFETCH(int, key);
    startWindow();
    // Slot 0 is the control: it is filled but not focused, so it must keep its file. Nothing
    // creates these files, as only the stored path matters.
    slotAt(0)->setBinFile(QStringLiteral("/bins/zero.bin"));
    slotAt(2)->setBinFile(QStringLiteral("/bins/two.bin"));
    slotAt(2)->setFocus();
    QTest::keyClick(slotAt(2), Qt::Key(key));
    QCOMPARE(slotAt(2)->binFile(), QString());
    QCOMPARE(slotAt(0)->binFile(), QStringLiteral("/bins/zero.bin"));
}

void tst_Keyboard::otherKeys_leaveTheSlot()
{
    startWindow();
    slotAt(0)->setBinFile(QStringLiteral("/bins/zero.bin"));
    slotAt(0)->setFocus();
    // The space matters most here: it is the key that presses a focused button in Qt, and it must
    // not clear the slot.
    QTest::keyClicks(slotAt(0), QStringLiteral("x "));
    QCOMPARE(slotAt(0)->binFile(), QStringLiteral("/bins/zero.bin"));
}

void tst_Keyboard::tabToALowSlot_scrollsItIntoView()
{
    startWindow(QStringLiteral("8"));  // eight slots: more than the container shows
    QWidget* container = m_window->findChild<QWidget*>(QStringLiteral("picScrollerContainer"));
    QVERIFY(container);
    slotAt(0)->setFocus();
    // Seven Tabs lead from slot 0 to slot 7.
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slotAt(7));
    // The slot's rectangle in the container's coordinates. The whole of it must lie inside, so a
    // slot that is only partly scrolled into view fails.
    const QRect inContainer(slotAt(7)->mapTo(container, QPoint(0, 0)), slotAt(7)->size());
    QVERIFY2(container->rect().contains(inContainer), qPrintable(QStringLiteral("slot at %1").arg(inContainer.y())));
    // Shift+Tab reaches a widget as Key_Backtab with the Shift modifier. This one goes to slot 6,
    // and the six in the loop go on to slot 0.
    QTest::keyClick(slotAt(7), Qt::Key_Backtab, Qt::ShiftModifier);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), slotAt(0));
    QCOMPARE(slotAt(0)->mapTo(container, QPoint(0, 0)).y() >= 0, true);
}

void tst_Keyboard::enterOnARow_fillsTheFirstEmptySlot()
{
    startWindow();
    FileListModel* files = m_window->explorer().fileList()->files();
    // startWindow() has put settings.xml into the same folder, so a count of 2 also shows that
    // other files are not listed.
    QCOMPARE(files->rowCount(), 2);
    slotAt(0)->setBinFile(QStringLiteral("/bins/kept.bin"));

    // The second row goes first, so the check cannot pass by merely taking the files in list
    // order. Slot 0 is full and slot 1 gets row 1; then slot 2 gets row 0.
    pressEnterOnRow(1);
    QCOMPARE(slotAt(0)->binFile(), QStringLiteral("/bins/kept.bin"));
    QCOMPARE(slotAt(1)->binFile(), files->text(1, FileListModel::Path));
    pressEnterOnRow(0);
    QCOMPARE(slotAt(2)->binFile(), files->text(0, FileListModel::Path));
    QVERIFY(QFileInfo(slotAt(2)->binFile()).isFile());
    QCOMPARE(QApplication::focusWidget(), m_window->explorer().fileList());  // the list keeps the focus
}

void tst_Keyboard::enterOnARow_fillsTheSlotChosenBefore()
{
    startWindow();
    FileListModel* files = m_window->explorer().fileList()->files();
    slotAt(3)->setFocus();  // the user goes to a slot, then back to the list
    // The slot has lost the focus by the time Enter is pressed, so the choice must be remembered.
    // It also wins over slot 0, which is empty and would otherwise come first.
    pressEnterOnRow(0);
    QCOMPARE(slotAt(3)->binFile(), files->text(0, FileListModel::Path));
    QCOMPARE(slotAt(0)->binFile(), QString());
    // The choice holds for one file: the next goes to the first empty slot.
    pressEnterOnRow(1);
    QCOMPARE(slotAt(0)->binFile(), files->text(1, FileListModel::Path));
    QCOMPARE(slotAt(3)->binFile(), files->text(0, FileListModel::Path));
}

void tst_Keyboard::enterWithEverySlotFilled_changesNothing()
{
    startWindow(QStringLiteral("7"));
    QStringList before;
    for (int i = 0; i < 4; ++i) {
        // Each slot gets a different path, so a file put into the wrong place or two swapped slots
        // would show in the comparison.
        slotAt(i)->setBinFile(QStringLiteral("/bins/%1.bin").arg(i));
        before.append(slotAt(i)->binFile());
    }
    // A hidden slot of a bigger mode is no target either.
    pressEnterOnRow(0);
    QStringList after;
    for (int i = 0; i < 4; ++i)
        after.append(slotAt(i)->binFile());
    QCOMPARE(after, before);
    QCOMPARE(slotAt(4)->binFile(), QString());
}

void tst_Keyboard::shortcuts_pressTheirButtons_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("dialog");  // "" for Exit
    QTest::newRow("Ctrl+O Load Project") << "Ctrl+O"
                                         << "open";
    QTest::newRow("Ctrl+S Save Project") << "Ctrl+S"
                                         << "save";
    QTest::newRow("Ctrl+Q Exit") << "Ctrl+Q"
                                 << "";
}

void tst_Keyboard::shortcuts_pressTheirButtons()
{
    QFETCH(QString, keys);
    QFETCH(QString, dialog);
    startWindow();
    QStringList dialogs;
    // Notes which kind of dialog came up and rejects it, so nothing is loaded or saved. It refers
    // to the list above, which must be declared first in order to outlive it.
    const CommonDialog::ScopedAnswerer answer([&dialogs](QDialog& shown) {
        // Holds only as long as the shortcuts bring up file dialogs; the cast itself does not
        // check the type.
        auto& files = static_cast<QFileDialog&>(shown);
        dialogs.append(files.acceptMode() == QFileDialog::AcceptOpen ? QStringLiteral("open") : QStringLiteral("save"));
        shown.reject();
    });
    // The focus is put on the file list, away from the buttons, so the shortcut has to work for
    // the window as a whole.
    m_window->explorer().fileList()->setFocus();
    QTest::keySequence(m_window.get(), QKeySequence(keys));
    if (dialog.isEmpty()) {
        // Exit hides the window and asks nothing.
        QTRY_VERIFY(!m_window->isVisible());
        QVERIFY(dialogs.isEmpty());
    } else {
        // The lists must be equal, so a second dialog from one key press would fail too.
        QTRY_COMPARE(dialogs, QStringList{dialog});
        QVERIFY(m_window->isVisible());
    }
}

QUORLIX_TEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
