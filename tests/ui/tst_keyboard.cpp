// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "WidgetTestSupport.h"

#include "explorer/DriveList.h"
#include "explorer/ExplorerPanel.h"
#include "explorer/FileListModel.h"
#include "explorer/FileListView.h"
#include "explorer/FolderList.h"
#include "explorer/Tooltip.h"
#include "projects/CommonDialog.h"
#include "slots/SlotKeyboard.h"
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/MainWindow.h"

#include <QAccessible>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFileDialog>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUrl>

using namespace quorlix;

// The keyboard paths of the main window: Tab order, slots cleared by key, Enter on a file, shortcuts.
class tst_Keyboard final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tab_followsTheWindowAndTheSlotOrder();
    void tab_goesThroughTheSlotsOfAModeShownLater();
    void slot_showsItsFocus();
    void key_clearsTheFocusedSlot_data();
    void key_clearsTheFocusedSlot();
    void otherKeys_leaveTheSlot();
    void tabToALowSlot_scrollsItIntoView();
    void click_leavesThePanelWhereItIs_data();
    void click_leavesThePanelWhereItIs();
    void enterOnARow_fillsTheFirstEmptySlot();
    void enterOnARow_fillsTheSlotPickedBefore();
    void enterWithEverySlotFilled_changesNothing();
    void tabbingBackToTheList_picksNoSlot_data();
    void tabbingBackToTheList_picksNoSlot();
    void keyOnASlot_picksItForTheNextFile_data();
    void keyOnASlot_picksItForTheNextFile();
    void nextPick_movesTheMark();
    void fileIntoThePickedSlot_endsThePick_data();
    void fileIntoThePickedSlot_endsThePick();
    void focusFrame_showsForKeyboardFocusOnly();
    void fileList_showsItsCurrentRowWhenFocused();
    void shortcuts_pressTheirButtons_data();
    void shortcuts_pressTheirButtons();

private:
    MainWindow& startWindow(const QString& startupMode = QStringLiteral("7"));
    MainWindow& startWindowWith(const QByteArray& settings);
    SlotWidget* slotAt(int index) const { return m_window->slotPanel().slotWidgets()[index]; }
    void pressEnterOnRow(int row);
    // Presses a key on the widget that has the focus.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Tabs from the file list to slot index, and Shift+Tabs back from where the focus is.
    void tabFromTheListToSlot(int index);
    void shiftTabToTheList();
    QStringList slotFiles() const;
    // Puts the file of the explorer's row into slot index the way a row of
    // fileIntoThePickedSlot_endsThePick names.
    void putFile(const QString& way, int index, int row);

    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<MainWindow> m_window;
    QString m_previousFolder;
};

void tst_Keyboard::init()
{
    m_folder = std::make_unique<TemporaryFolder>();
    QVERIFY(m_folder->isValid());
    m_messages = std::make_unique<MessageRecorder>();
    // The explorer lists the working folder at start: two BIN files there.
    writeFile(m_folder->path(), QStringLiteral("a.bin"), QByteArray(16, 'a'));
    writeFile(m_folder->path(), QStringLiteral("b.bin"), QByteArray(16, 'b'));
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder->path()));
}

void tst_Keyboard::cleanup()
{
    m_window.reset();
    m_messages.reset();
    QDir::setCurrent(m_previousFolder);
    m_folder.reset();
}

MainWindow& tst_Keyboard::startWindow(const QString& startupMode)
{
    return startWindowWith(fixtureWith(QStringLiteral("settings/good.xml"),
                                       {{QStringLiteral("<startupMode> 007 </startupMode>"),
                                         QStringLiteral("<startupMode>%1</startupMode>").arg(startupMode)}}));
}

MainWindow& tst_Keyboard::startWindowWith(const QByteArray& settings)
{
    writeFile(m_folder->path(), QStringLiteral("settings.xml"), settings);
    m_window = std::make_unique<MainWindow>(m_folder->path());
    if (!m_window->start())
        qFatal("the window did not start");
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get()))
        qFatal("the window did not become active");
    return *m_window;
}

void tst_Keyboard::pressEnterOnRow(int row)
{
    FileListView* list = m_window->explorer().fileList();
    list->setFocus();
    list->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(list, Qt::Key_Return);
}

void tst_Keyboard::press(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

void tst_Keyboard::tabFromTheListToSlot(int index)
{
    m_window->explorer().fileList()->setFocus();
    press(Qt::Key_Tab);  // the mode selector
    for (int i = 0; i <= index; ++i)
        press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slotAt(index));
}

void tst_Keyboard::shiftTabToTheList()
{
    QWidget* list = m_window->explorer().fileList();
    for (int step = 0; step < 20 && QApplication::focusWidget() != list; ++step)
        press(Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), list);
}

QStringList tst_Keyboard::slotFiles() const
{
    QStringList files;
    for (int i = 0; i < 4; ++i)
        files.append(slotAt(i)->binFile());
    return files;
}

namespace {

// What the screen shows of a widget: in a real X window, what the X server holds.
QImage shownOnScreen(const QWidget* widget)
{
    const QPoint at = widget->mapTo(widget->window(), QPoint(0, 0));
    return widget->screen()
        ->grabWindow(widget->window()->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// How many pixels show the colour, or one a style shades it to (a selection's gradient, say).
int pixelsNear(const QImage& picture, const QColor& colour)
{
    const auto near = [&colour](const QColor& shown) {
        return std::abs(shown.red() - colour.red()) <= 16 && std::abs(shown.green() - colour.green()) <= 16
               && std::abs(shown.blue() - colour.blue()) <= 16;
    };
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            count += near(picture.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

// The slot's focus frame on the screen: a line in the highlight colour all round it.
bool frameShownOnScreen(const SlotWidget* slot)
{
    const QColor highlight = slot->palette().color(QPalette::Active, QPalette::Highlight);
    return pixelsNear(shownOnScreen(slot), highlight) >= 2 * (slot->width() + slot->height());
}

// A point of the slot's gradient that no part covers: between the chip picture and the switch label.
QPoint plainGradientPoint(const SlotWidget* slot)
{
    const QWidget* chip = slot->findChild<QWidget*>(QStringLiteral("imgBIN"));
    const QWidget* label = slot->findChild<QWidget*>(QStringLiteral("lblSwitchPos"));
    return {(chip->geometry().right() + label->geometry().left()) / 2, slot->height() / 2};
}

// The pick mark on the screen: the gradient, grey without it, takes on the highlight colour's tint.
bool pickMarkShownOnScreen(const SlotWidget* slot)
{
    const QColor shown = shownOnScreen(slot).pixelColor(plainGradientPoint(slot));
    const QColor highlight = slot->palette().color(QPalette::Active, QPalette::Highlight);
    const auto leaning = [](const QColor& c) { return c.blue() - c.red(); };
    return std::abs(leaning(shown)) > 10 && (leaning(shown) > 0) == (leaning(highlight) > 0);
}

bool pickedForAssistiveTools(SlotWidget* slot)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(slot);
    return accessible && accessible->state().selectable && accessible->state().selected;
}

}  // namespace

void tst_Keyboard::tab_followsTheWindowAndTheSlotOrder()
{
    startWindow();  // mode 7: four slots
    m_window->explorer().driveList()->setFocus();
    QStringList visited;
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

// Slots that a mode shows after the start, parts made then, stand in the Tab order in slot order
// and show their focus frame.
void tst_Keyboard::tab_goesThroughTheSlotsOfAModeShownLater()
{
    startWindow();  // mode 7: four slots
    auto* selector = m_window->findChild<QComboBox*>(QStringLiteral("cboEPROMType"));
    QTest::keyClick(selector, Qt::Key_Down);  // mode 8: eight slots
    QCOMPARE(m_window->slotPanel().mode().binCount, 8);
    slotAt(3)->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int step = 0; step < 5; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
        if (step == 2)
            QTRY_VERIFY(slotAt(6)->findChild<SlotKeyboard*>()->focusFrameShown());
    }
    QCOMPARE(visited,
             (QStringList{"ctlBINFile(4)", "ctlBINFile(5)", "ctlBINFile(6)", "ctlBINFile(7)", "cmdEditProject"}));
}

void tst_Keyboard::slot_showsItsFocus()
{
    startWindow();
    auto* keyboard = slotAt(1)->findChild<SlotKeyboard*>();
    QVERIFY(keyboard);
    QVERIFY(!keyboard->focusFrameShown());
    const QImage before = slotAt(1)->grab().toImage();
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
    QTest::keyClicks(slotAt(0), QStringLiteral("x "));
    QCOMPARE(slotAt(0)->binFile(), QStringLiteral("/bins/zero.bin"));
}

void tst_Keyboard::tabToALowSlot_scrollsItIntoView()
{
    startWindow(QStringLiteral("8"));  // eight slots: more than the container shows
    QWidget* container = m_window->findChild<QWidget*>(QStringLiteral("picScrollerContainer"));
    QVERIFY(container);
    slotAt(0)->setFocus();
    for (int i = 0; i < 7; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), slotAt(7));
    const QRect inContainer(slotAt(7)->mapTo(container, QPoint(0, 0)), slotAt(7)->size());
    QVERIFY2(container->rect().contains(inContainer), qPrintable(QStringLiteral("slot at %1").arg(inContainer.y())));
    QTest::keyClick(slotAt(7), Qt::Key_Backtab, Qt::ShiftModifier);
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), slotAt(0));
    QCOMPARE(slotAt(0)->mapTo(container, QPoint(0, 0)).y() >= 0, true);
}

void tst_Keyboard::click_leavesThePanelWhereItIs_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left button") << int(Qt::LeftButton);
    QTest::newRow("right button") << int(Qt::RightButton);
}

// A click on a slot that the container shows only in part gives it the focus but scrolls nothing:
// the panel moves only with its scroll bar.
void tst_Keyboard::click_leavesThePanelWhereItIs()
{
    QFETCH(int, button);
    SettingsXml settings;
    settings.modes = {{1, QStringLiteral("Sixteen"), 16, 16, QStringLiteral("0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F")}};
    startWindowWith(settings.toXml());
    auto* container = m_window->findChild<QWidget*>(QStringLiteral("picScrollerContainer"));
    auto* panel = m_window->findChild<QWidget*>(QStringLiteral("picScroller"));
    auto* bar = m_window->findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    QVERIFY(container && panel && bar);
    bar->setValue(100);  // slot 0's top is now above the container's
    const int panelTop = panel->y();
    SlotWidget* slot = slotAt(0);
    const QPoint at(slot->width() / 2, slot->height() - 4);
    QVERIFY(slot->mapTo(container, QPoint(0, 0)).y() < 0);
    QVERIFY(container->rect().contains(slot->mapTo(container, at)));

    click(slot, at, Qt::MouseButton(button));
    QTRY_COMPARE(QApplication::focusWidget(), slot);
    closeOpenMenu();

    QCOMPARE(bar->value(), 100);
    QCOMPARE(panel->y(), panelTop);
    QVERIFY(!m_window->slotPanel().pickedSlot());
}

void tst_Keyboard::enterOnARow_fillsTheFirstEmptySlot()
{
    startWindow();
    FileListModel* files = m_window->explorer().fileList()->files();
    QCOMPARE(files->rowCount(), 2);
    slotAt(0)->setBinFile(QStringLiteral("/bins/kept.bin"));

    pressEnterOnRow(1);
    QCOMPARE(slotAt(0)->binFile(), QStringLiteral("/bins/kept.bin"));
    QCOMPARE(slotAt(1)->binFile(), files->text(1, FileListModel::Path));
    pressEnterOnRow(0);
    QCOMPARE(slotAt(2)->binFile(), files->text(0, FileListModel::Path));
    QVERIFY(QFileInfo(slotAt(2)->binFile()).isFile());
    QCOMPARE(QApplication::focusWidget(), m_window->explorer().fileList());  // the list keeps the focus
}

void tst_Keyboard::enterOnARow_fillsTheSlotPickedBefore()
{
    startWindow();
    FileListModel* files = m_window->explorer().fileList()->files();
    slotAt(3)->setFocus();  // the user picks a slot, then goes back to the list
    QTest::keyClick(slotAt(3), Qt::Key_Space);
    pressEnterOnRow(0);
    QCOMPARE(slotAt(3)->binFile(), files->text(0, FileListModel::Path));
    QCOMPARE(slotAt(0)->binFile(), QString());
    // The pick holds for one file: the next goes to the first empty slot.
    pressEnterOnRow(1);
    QCOMPARE(slotAt(0)->binFile(), files->text(1, FileListModel::Path));
    QCOMPARE(slotAt(3)->binFile(), files->text(0, FileListModel::Path));
}

void tst_Keyboard::enterWithEverySlotFilled_changesNothing()
{
    startWindow(QStringLiteral("7"));
    QStringList before;
    for (int i = 0; i < 4; ++i) {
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

void tst_Keyboard::tabbingBackToTheList_picksNoSlot_data()
{
    QTest::addColumn<bool>("lastSlotEmpty");
    QTest::newRow("a slot still empty") << true;
    QTest::newRow("every slot filled") << false;
}

void tst_Keyboard::tabbingBackToTheList_picksNoSlot()
{
    QFETCH(bool, lastSlotEmpty);
    startWindow();  // slots 00, 01, 10, 11
    for (int i = 0; i < 4; ++i)
        slotAt(i)->setBinFile(i == 3 && lastSlotEmpty ? QString() : QStringLiteral("/bins/%1.bin").arg(i));
    const QStringList before = slotFiles();

    // From slot 10 back to the list passes through slots 01 and 00; none of them becomes the target.
    tabFromTheListToSlot(2);
    shiftTabToTheList();
    for (int i = 0; i < 4; ++i)
        QVERIFY(!pickedForAssistiveTools(slotAt(i)));
    press(Qt::Key_Return);

    QStringList expected = before;
    if (lastSlotEmpty)
        expected[3] = m_window->explorer().fileList()->files()->text(0, FileListModel::Path);
    QCOMPARE(slotFiles(), expected);
}

void tst_Keyboard::keyOnASlot_picksItForTheNextFile_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
}

void tst_Keyboard::keyOnASlot_picksItForTheNextFile()
{
    QFETCH(int, key);
    startWindow();
    FileListModel* files = m_window->explorer().fileList()->files();
    slotAt(0)->setBinFile(QStringLiteral("/bins/zero.bin"));
    slotAt(1)->setBinFile(QStringLiteral("/bins/one.bin"));
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QTRY_VERIFY(!pickMarkShownOnScreen(slotAt(1)));

    tabFromTheListToSlot(1);
    QVERIFY(!pickedForAssistiveTools(slotAt(1)));  // reaching a slot is no pick
    press(Qt::Key(key));
    QCOMPARE(slotFiles(), (QStringList{"/bins/zero.bin", "/bins/one.bin", "", ""}));  // the key fills nothing
    QVERIFY(pickedForAssistiveTools(slotAt(1)));
    shiftTabToTheList();
    QTRY_VERIFY(pickMarkShownOnScreen(slotAt(1)));  // the mark stays when the focus leaves
    QVERIFY(!pickMarkShownOnScreen(slotAt(0)));

    // The picked slot takes the file even though it holds one; then the pick is gone.
    press(Qt::Key_Return);
    QCOMPARE(slotAt(1)->binFile(), files->text(0, FileListModel::Path));
    QVERIFY(!pickedForAssistiveTools(slotAt(1)));
    QTRY_VERIFY(!pickMarkShownOnScreen(slotAt(1)));
    QCOMPARE(QApplication::focusWidget(), m_window->explorer().fileList());

    // The next file goes to the first empty slot again.
    pressEnterOnRow(1);
    QCOMPARE(slotFiles(), (QStringList{"/bins/zero.bin", files->text(0, FileListModel::Path),
                                       files->text(1, FileListModel::Path), ""}));
}

void tst_Keyboard::nextPick_movesTheMark()
{
    startWindow();
    tabFromTheListToSlot(0);
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Space);
    QVERIFY(!pickedForAssistiveTools(slotAt(0)));
    QVERIFY(pickedForAssistiveTools(slotAt(2)));
    shiftTabToTheList();
    QTRY_VERIFY(pickMarkShownOnScreen(slotAt(2)));
    QTRY_VERIFY(!pickMarkShownOnScreen(slotAt(0)));  // its repaint reaches the X server in its time too
    press(Qt::Key_Return);
    QCOMPARE(slotFiles(),
             (QStringList{"", "", m_window->explorer().fileList()->files()->text(0, FileListModel::Path), ""}));
}

void tst_Keyboard::putFile(const QString& way, int index, int row)
{
    QWidget* fileName = slotAt(index)->findChild<QWidget*>(QStringLiteral("lblBINFileName"));
    QVERIFY(fileName);
    const auto dropOnFileName = [fileName](const QMimeData* data) {
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fileName, &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fileName, &drop);
        QVERIFY(drop.isAccepted());
    };
    FileListView* list = m_window->explorer().fileList();
    const QString file = list->files()->text(row, FileListModel::Path);
    if (way == QStringLiteral("explorer")) {
        // The row pressed and dragged with the left button, dropped on the slot's file name.
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        list->setDragRunner([&dropOnFileName](QDrag& drag) { dropOnFileName(drag.mimeData()); });
        const QPointF at = list->visualRect(list->model()->index(row, 0)).center();
        QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &move);
    } else if (way == QStringLiteral("file manager")) {
        QMimeData files;
        files.setUrls({QUrl::fromLocalFile(file)});
        files.setText(QUrl::fromLocalFile(file).toString());
        dropOnFileName(&files);
    } else if (way == QStringLiteral("Enter")) {
        pressEnterOnRow(row);
    } else {
        ProjectXml project;
        project.epromMode = 7;
        project.binFiles = QStringList(4, QString());
        project.binFiles[index] = file;
        m_window->loadProject(writeFile(m_folder->path(), QStringLiteral("pick.qpx"), project.toXml()), false);
    }
    QCOMPARE(slotAt(index)->binFile(), file);
}

void tst_Keyboard::fileIntoThePickedSlot_endsThePick_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("a drag from the explorer") << "explorer";
    QTest::newRow("a drop from a file manager") << "file manager";
    QTest::newRow("Enter on the file list") << "Enter";
    QTest::newRow("a project") << "project";
}

// However a file goes into the picked slot, the pick and its tint go with it; a file that goes into
// another slot leaves the pick as it is.
void tst_Keyboard::fileIntoThePickedSlot_endsThePick()
{
    QFETCH(QString, way);
    startWindow();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    tabFromTheListToSlot(1);
    press(Qt::Key_Space);
    shiftTabToTheList();
    QVERIFY(pickedForAssistiveTools(slotAt(1)));
    QTRY_VERIFY(pickMarkShownOnScreen(slotAt(1)));

    if (way != QStringLiteral("Enter") && way != QStringLiteral("project")) {
        putFile(way, 2, 1);
        QVERIFY(pickedForAssistiveTools(slotAt(1)));
        QCOMPARE(m_window->slotPanel().pickedSlot(), slotAt(1));
    }
    putFile(way, 1, 0);
    QVERIFY(!m_window->slotPanel().pickedSlot());
    QVERIFY(!pickedForAssistiveTools(slotAt(1)));
    QTRY_VERIFY(!pickMarkShownOnScreen(slotAt(1)));
}

void tst_Keyboard::focusFrame_showsForKeyboardFocusOnly()
{
    startWindow();
    auto* keyboard = slotAt(1)->findChild<SlotKeyboard*>();
    QVERIFY(keyboard);
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    // A click gives the slot the focus without the frame.
    QTest::mouseClick(slotAt(1), Qt::LeftButton, Qt::NoModifier, QPoint(slotAt(1)->width() / 2, 5));
    QCOMPARE(QApplication::focusWidget(), slotAt(1));
    QVERIFY(!keyboard->focusFrameShown());
    QTRY_VERIFY(!frameShownOnScreen(slotAt(1)));

    // Tab and Shift+Tab show it.
    press(Qt::Key_Tab);
    QTRY_VERIFY(frameShownOnScreen(slotAt(2)));
    QVERIFY(!frameShownOnScreen(slotAt(1)));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    QVERIFY(keyboard->focusFrameShown());
    QTRY_VERIFY(frameShownOnScreen(slotAt(1)));

    // A click on another slot moves the focus there, without the frame.
    QTest::mouseClick(slotAt(3), Qt::LeftButton, Qt::NoModifier, QPoint(slotAt(3)->width() / 2, 5));
    QCOMPARE(QApplication::focusWidget(), slotAt(3));
    QTRY_VERIFY(!frameShownOnScreen(slotAt(1)));
    QVERIFY(!frameShownOnScreen(slotAt(3)));
}

void tst_Keyboard::fileList_showsItsCurrentRowWhenFocused()
{
    startWindow();
    FileListView* list = m_window->explorer().fileList();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_window->explorer().folderList()->setFocus();
    press(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), list);

    // The row that Enter puts into a slot is selected, in the highlight colour.
    const QModelIndex current = list->currentIndex();
    QVERIFY(current.isValid());
    QVERIFY(list->selectionModel()->isRowSelected(current.row(), {}));
    const QRect row = list->visualRect(current).intersected(list->viewport()->rect());
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    QTRY_VERIFY(pixelsNear(shownOnScreen(list->viewport()).copy(row), highlight) > row.width() * row.height() / 2);
    press(Qt::Key_Down);
    QCOMPARE(list->currentIndex().row(), 1);
    QVERIFY(list->selectionModel()->isRowSelected(1, {}));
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
    const CommonDialog::ScopedAnswerer answer([&dialogs](QDialog& shown) {
        auto& files = static_cast<QFileDialog&>(shown);
        dialogs.append(files.acceptMode() == QFileDialog::AcceptOpen ? QStringLiteral("open") : QStringLiteral("save"));
        shown.reject();
    });
    m_window->explorer().fileList()->setFocus();
    QTest::keySequence(m_window.get(), QKeySequence(keys));
    if (dialog.isEmpty()) {
        QTRY_VERIFY(!m_window->isVisible());
        QVERIFY(dialogs.isEmpty());
    } else {
        QTRY_COMPARE(dialogs, QStringList{dialog});
        QVERIFY(m_window->isVisible());
    }
}

QUORLIX_TEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
