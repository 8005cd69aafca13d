// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "WidgetTestSupport.h"

#include "core/PathEncoding.h"
#include "slots/SlotMenu.h"
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/MainWindow.h"
#include "widgets/FolderReveal.h"

#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>

using namespace quorlix;

namespace {

// The light colour of a look's border: its top and left lines.
QColor borderLight(SlotLook look)
{
    // Each look that is named has its own grey. Any other value falls through to an invalid
    // QColor, which equals none of the greys, so a comparison with it fails instead of passing by
    // chance.
    switch (look) {
    case SlotLook::Normal:
        return {192, 192, 192};
    case SlotLook::Hover:
        return {150, 150, 150};
    case SlotLook::Pressed:
        return {120, 120, 120};
    }
    return {};
}

// The colour the screen shows in the middle of the slot's top line: in a real X window, what the X
// server holds.
QColor topLineShown(const SlotWidget* slot)
{
    // The grab takes coordinates relative to the window whose id it gets, so the slot's point is
    // mapped to that window first. Only one pixel is taken, which is why it is then read at (0,
    // 0).
    const QPoint at = slot->mapTo(slot->window(), QPoint(slot->width() / 2, 0));
    return slot->screen()->grabWindow(slot->window()->winId(), at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

// A point of the slot: on one of its parts, or on its own surface between the chip picture and the
// switch label where no part covers it.
QPoint pointOn(const SlotWidget* slot, const QString& part)
{
    // geometry() is in the coordinates of the part's parent, so its centre is a point of the slot
    // for a part that is the slot's direct child.
    if (!part.isEmpty())
        return slot->findChild<QWidget*>(part)->geometry().center();
    const QWidget* chip = slot->findChild<QWidget*>(QStringLiteral("imgBIN"));
    const QWidget* label = slot->findChild<QWidget*>(QStringLiteral("lblSwitchPos"));
    // The middle of the gap between the two parts: a chip ending at x 20 and a label starting at x
    // 30 would give x 25. Both parts must exist, so the slot must have been shown.
    return {(chip->geometry().right() + label->geometry().left()) / 2, slot->height() / 2};
}

// One mode with two slots, labelled 0 and 1, so that tests can act on one slot and check that the
// other is left alone. The custom path is built on %APP, so a slot path with %BINS has to be
// resolved in two steps.
QByteArray settings()
{
    SettingsXml settings;
    settings.modes = {{1, QStringLiteral("Two"), 2, 4, QStringLiteral("0,1")}};
    settings.customPaths = {{QStringLiteral("%BINS"), QStringLiteral("%APP/bins")}};
    return settings.toXml();
}

}  // namespace

// Qt Test runs init() and cleanup() around each test function and each of its data rows, so every
// row gets a new folder, window and handler. The test object itself lives on through all of them.
class tst_SlotMenu final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rightClick_opensTheMenu_data();
    void rightClick_opensTheMenu();
    void keys_openTheMenuOfTheFocusedSlot_data();
    void keys_openTheMenuOfTheFocusedSlot();
    void showInFolder_showsTheSlotsFileWithItsBytes_data();
    void showInFolder_showsTheSlotsFileWithItsBytes();
    void clear_emptiesTheSlot();
    void rightClick_endsThePressOfTheSlot();
    void rightButton_pressedLookThenMenuOnTheRelease_data();
    void rightButton_pressedLookThenMenuOnTheRelease();
    void rightButton_releasedOutside_opensNoMenu();
    void fileUri_keepsEveryByte_data();
    void fileUri_keepsEveryByte();

private:
    // The index is not checked here; the mode in settings() makes 0 and 1 valid. The slots belong
    // to the window, so a pointer must not be kept past cleanup().
    SlotWidget* slotAt(int index) const { return m_window->slotPanel().slotWidgets()[index]; }
    // The slot menu once it is open.
    static QMenu* openMenu();
    void rightClickSlot(int index);
    void choose(const QString& text);

    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<MainWindow> m_window;
    // Filled by the handler that m_desktop installs, which captures this object. The list is
    // declared before m_desktop, so it is destroyed after it.
    QList<QByteArray> m_shown;
    std::unique_ptr<FolderReveal::ScopedHandler> m_desktop;
};

void tst_SlotMenu::init()
{
    m_folder = std::make_unique<TemporaryFolder>();
    QVERIFY(m_folder->isValid());
    // The recorder is in place before the window is made, so messages from construction and
    // start() are recorded too.
    m_messages = std::make_unique<MessageRecorder>();
    // The list outlives a single test, so entries of the test before must go.
    m_shown.clear();
    // No file manager is started by a test: what it would show is recorded.
    m_desktop = std::make_unique<FolderReveal::ScopedHandler>([this](const QByteArray& file) { m_shown.append(file); });
    // The settings must lie in the folder before the window starts on it, or it would come up
    // without the two slots the tests use.
    writeFile(m_folder->path(), QStringLiteral("settings.xml"), settings());
    m_window = std::make_unique<MainWindow>(m_folder->path());
    QVERIFY(m_window->start());
    // The window has to be active, since a slot can only have the keyboard focus in an active
    // window.
    showActive(m_window.get());
}

void tst_SlotMenu::cleanup()
{
    // A test may end with its menu open. The menu is a child of a slot, so it is closed before the
    // window takes its slots down.
    closeOpenMenu();
    // The window goes while the handler and the recorder are still there, so whatever it does on
    // its way out is caught. The messages are checked only after that, and the folder goes last.
    m_window.reset();
    m_desktop.reset();
    QVERIFY(m_messages->shown().isEmpty());
    m_messages.reset();
    m_folder.reset();
}

QMenu* tst_SlotMenu::openMenu()
{
    // The cast gives null both when no menu is open and when the open one is of another class, so
    // a caller's QVERIFY on the result checks both.
    return qobject_cast<SlotMenu*>(openedMenu());
}

void tst_SlotMenu::rightClickSlot(int index)
{
    SlotWidget* slot = slotAt(index);
    click(slot, QPoint(slot->width() / 2, slot->height() / 2), Qt::RightButton);
}

void tst_SlotMenu::choose(const QString& text)
{
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QVERIFY(chooseEntry(*menu, text));
    // Waits for the menu to go, so that the caller's checks don't run with a popup still active. A
    // check that fails in this helper returns from the helper only.
    QTRY_VERIFY(!QApplication::activePopupWidget());
}

void tst_SlotMenu::rightClick_opensTheMenu_data()
{
    QTest::addColumn<QString>("binFile");
    QTest::addColumn<QStringList>("shown");
    // The entries are compared with their mnemonic signs and a mark for disabled ones. No test
    // creates this file, so the path alone enables the entries.
    QTest::newRow("with a file") << QStringLiteral("/bins/game.bin")
                                 << QStringList{"File &Details...", "Show in &Folder", "&Clear"};
    QTest::newRow("without a file") << QString()
                                    << QStringList{"File &Details... (disabled)", "Show in &Folder (disabled)",
                                                   "&Clear (disabled)"};
}

void tst_SlotMenu::rightClick_opensTheMenu()
{
    QFETCH(QString, binFile);
    QFETCH(QStringList, shown);
    slotAt(1)->setBinFile(binFile);

    rightClickSlot(1);

    QMenu* menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menuEntries(*menu), shown);
    QCOMPARE(menu->parentWidget(), slotAt(1));
}

void tst_SlotMenu::keys_openTheMenuOfTheFocusedSlot_data()
{
    addContextMenuKeyRows();
}

void tst_SlotMenu::keys_openTheMenuOfTheFocusedSlot()
{
    // Only the slot without the focus has a file. A menu made for the wrong slot would therefore
    // have enabled entries.
    slotAt(0)->setBinFile(QStringLiteral("/bins/a.bin"));
    slotAt(1)->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(slotAt(1)->hasFocus());

    // The helper gets the window and not a slot, so the focus set above has to decide whose menu
    // opens.
    pressContextMenuKeyOfRow(m_window.get());

    QMenu* menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->parentWidget(), slotAt(1));
    QCOMPARE(menuEntries(*menu),
             (QStringList{"File &Details... (disabled)", "Show in &Folder (disabled)", "&Clear (disabled)"}));
    QVERIFY(slotAt(0)->binFile() == QStringLiteral("/bins/a.bin"));
}

void tst_SlotMenu::showInFolder_showsTheSlotsFileWithItsBytes_data()
{
    QTest::addColumn<QString>("binFile");
    QTest::addColumn<QByteArray>("shown");  // after the program folder
    // %BINS stands for %APP/bins, so the path resolves to the program folder followed by
    // /bins/game.bin, with the backslash turned into a slash.
    QTest::newRow("a path mapping and backslashes")
        << QStringLiteral("%BINS\\game.bin") << QByteArray("/bins/game.bin");
    // The byte 0xFE occurs in no UTF-8 text, so a plain conversion would lose it. In the expected
    // bytes the escape ends before the x, which is no hex digit; a letter from a to f there would
    // be read as part of it.
    QTest::newRow("a name that is not UTF-8")
        << QStringLiteral("%APP/bins/w") + decodePathBytes("\xFE") + QStringLiteral("x.bin")
        << QByteArray("/bins/w\xFEx.bin");
}

void tst_SlotMenu::showInFolder_showsTheSlotsFileWithItsBytes()
{
    QFETCH(QString, binFile);
    QFETCH(QByteArray, shown);
    // replace() changes binFile itself, so the last check of this test compares with the text the
    // slot was really given. A %BINS in it stays, which shows that resolving the path doesn't
    // rewrite the slot.
    slotAt(0)->setBinFile(binFile.replace(QStringLiteral("%APP"), m_folder->path()));

    rightClickSlot(0);
    choose(QStringLiteral("Show in &Folder"));

    QCOMPARE(m_shown, (QList<QByteArray>{encodePath(m_folder->path()) + shown}));
    QCOMPARE(slotAt(0)->binFile(), binFile);
}

void tst_SlotMenu::clear_emptiesTheSlot()
{
    slotAt(0)->setBinFile(QStringLiteral("/bins/a.bin"));
    slotAt(1)->setBinFile(QStringLiteral("/bins/b.bin"));

    rightClickSlot(1);
    choose(QStringLiteral("&Clear"));

    QCOMPARE(slotAt(1)->binFile(), QString());
    QCOMPARE(slotAt(0)->binFile(), QStringLiteral("/bins/a.bin"));
    QVERIFY(m_shown.isEmpty());
}

void tst_SlotMenu::rightClick_endsThePressOfTheSlot()
{
    SlotWidget* slot = slotAt(0);
    slot->setBinFile(QStringLiteral("/bins/a.bin"));
    rightClickSlot(0);
    QMenu* menu = openMenu();
    QVERIFY(menu);
    // The press must be over while the menu is open, or the slot would stay drawn as pressed
    // behind it.
    QVERIFY(slot->lastLook() != SlotLook::Pressed);
    closeOpenMenu();
    QVERIFY(!QApplication::activePopupWidget());

    // A move over the slot shows the hover look, as it does after a release: no press is left over.
    const QPoint inside(slot->width() / 3, slot->height() / 2);
    QTest::mouseMove(slot, inside);
    // The second point is one pixel on, so at least one of the two moves changes the position
    // wherever the pointer was before.
    QTest::mouseMove(slot, inside + QPoint(1, 0));
    QTRY_COMPARE(slot->lastLook(), SlotLook::Hover);
    // And a left press and release behave as ever.
    QTest::mousePress(slot, Qt::LeftButton, {}, inside);
    QCOMPARE(slot->lastLook(), SlotLook::Pressed);
    QTest::mouseRelease(slot, Qt::LeftButton, {}, inside);
    QCOMPARE(slot->lastLook(), SlotLook::Hover);
    QCOMPARE(slot->binFile(), QStringLiteral("/bins/a.bin"));
}

void tst_SlotMenu::rightButton_pressedLookThenMenuOnTheRelease_data()
{
    QTest::addColumn<QString>("part");
    QTest::newRow("on the slot's surface") << QString();
    // The labels lie on top of the slot, so these rows check that a press on a child widget counts
    // as a press of the slot.
    QTest::newRow("on the file name") << QStringLiteral("lblBINFileName");
    QTest::newRow("on the switch label") << QStringLiteral("lblSwitchPos");
}

// The right button presses a slot as any button does: the pressed look shows while it is held, no
// menu opens; its release inside shows the hover look, and then the menu opens.
void tst_SlotMenu::rightButton_pressedLookThenMenuOnTheRelease()
{
    QFETCH(QString, part);
    SlotWidget* slot = slotAt(1);
    slot->setBinFile(QStringLiteral("/bins/b.bin"));
    QList<SlotLook> looksAtRequest;
    // The look is noted at the moment of the request, because the open menu may change it
    // afterwards. The list also counts the requests: one entry means one signal.
    connect(slot, &SlotWidget::menuRequested, this, [&] { looksAtRequest.append(slot->lastLook()); });
    const QPoint at = pointOn(slot, part);

    pressButton(slot, at, Qt::RightButton);
    QTRY_COMPARE(slot->lastLook(), SlotLook::Pressed);
    // lastLook() tells what the slot last drew, this what has reached the screen. Painting may lag
    // behind the press, so both are waited for.
    QTRY_COMPARE(topLineShown(slot), borderLight(SlotLook::Pressed));
    QVERIFY(!QApplication::activePopupWidget());
    QVERIFY(looksAtRequest.isEmpty());

    releaseButton(slot, at, Qt::RightButton);
    QMenu* menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menu->parentWidget(), slot);
    QCOMPARE(looksAtRequest, QList<SlotLook>{SlotLook::Hover});
    QCOMPARE(slot->binFile(), QStringLiteral("/bins/b.bin"));
}

void tst_SlotMenu::rightButton_releasedOutside_opensNoMenu()
{
    SlotWidget* slot = slotAt(1);
    const QPoint inside = pointOn(slot, QString());
    pressButton(slot, inside, Qt::RightButton);
    QTRY_COMPARE(slot->lastLook(), SlotLook::Pressed);

    // Below the mode's last slot.
    releaseButton(slot, QPoint(inside.x(), slot->height() + 10), Qt::RightButton);
    QTRY_COMPARE(slot->lastLook(), SlotLook::Normal);
    QTRY_COMPARE(topLineShown(slot), borderLight(SlotLook::Normal));
    QVERIFY(!QApplication::activePopupWidget());
}

void tst_SlotMenu::fileUri_keepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QString>("uri");
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain") << QByteArray("/bins/a.bin") << QStringLiteral("file:///bins/a.bin")
                           << QStringLiteral("file:///bins");
    // Each byte is escaped on its own: 0xFE becomes %FE, with no detour through text.
    QTest::newRow("not UTF-8") << QByteArray("/b\xFEs/w\xFE.bin") << QStringLiteral("file:///b%FEs/w%FE.bin")
                               << QStringLiteral("file:///b%FEs");
    // The letter ü is the two bytes C3 BC and gives %C3%BC. The signs # and ? must be escaped, or
    // they would start a fragment or a query, and so must %, which starts an escape.
    QTest::newRow("UTF-8, blanks, signs")
        << QByteArray("/m\xC3\xBCll #1/a%b?.bin") << QStringLiteral("file:///m%C3%BCll%20%231/a%25b%3F.bin")
        << QStringLiteral("file:///m%C3%BCll%20%231");
    // The folder of a file in the root is the root itself, the one row whose folder keeps its
    // final slash.
    QTest::newRow("in the root") << QByteArray("/a.bin") << QStringLiteral("file:///a.bin")
                                 << QStringLiteral("file:///");
}

void tst_SlotMenu::fileUri_keepsEveryByte()
{
    QFETCH(QByteArray, path);
    QFETCH(QString, uri);
    QFETCH(QString, folder);
    QCOMPARE(FolderReveal::fileUri(path), uri);
    // An encoded URL is plain ASCII, so Latin-1 turns it into text without changing it.
    QCOMPARE(QString::fromLatin1(FolderReveal::folderUrl(path).toEncoded()), folder);
}

QUORLIX_TEST_MAIN(tst_SlotMenu)
#include "tst_slotmenu.moc"
