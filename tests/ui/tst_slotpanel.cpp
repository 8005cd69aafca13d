// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "WidgetTestSupport.h"

#include "slots/BankTip.h"
#include "slots/SlotLayout.h"
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/MainWindow.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWheelEvent>

using namespace quorlix;

namespace {

// The slot area on its own, as the window holds it.
struct Area {
    Area() : frame(new QWidget), panel(frame.get(), TwipsScale())
    {
        panel.setLoaded(true);
        // At 15 twips a pixel this is 4170 by 3090 twips; 4170 is also the narrowest frame width
        // in slotAreaWidths_neverNegative.
        frame->resize(278, 206);
    }

    // Only the count and the labels change. Other fields of the mode keep what a test has set, as
    // bankTips_tellWhereEachBankStands does with the file size before it calls this.
    void apply(qint16 binCount, const QString& labels)
    {
        mode.binCount = binCount;
        mode.switchDisplay = labels;
        panel.applyMode(mode);
    }
    QList<bool> visibility() const
    {
        QList<bool> shown;
        // The frame is never shown, so isVisible() would be false for every slot. isVisibleTo()
        // tells whether the slot would show if its parent did.
        for (const SlotWidget* slot : panel.slotWidgets())
            shown.append(slot->isVisibleTo(slot->parentWidget()));
        return shown;
    }
    // Reads the first slots whether they show or not; count must not exceed the number of slots
    // made.
    QStringList labels(int count) const
    {
        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts.append(panel.slotWidgets()[i]->switchPosition());
        return texts;
    }

    EPROMMode mode;
    // The panel is built on the frame, so the frame is declared first. Members are destroyed in
    // reverse order, so the panel goes while its frame still exists.
    std::unique_ptr<QWidget> frame;
    SlotPanel panel;
};

// Turns pixels back into twips at 15 to the pixel, so that expected values can be written in the
// layout's own unit: a slot 4 pixels from the left and 236 wide gives 60 and 3540.
QRect slotTwips(const SlotWidget* slot)
{
    return {slot->x() * 15, slot->y() * 15, slot->width() * 15, slot->height() * 15};
}

QByteArray settingsWithModes(const QList<ModeXml>& modes)
{
    SettingsXml settings;
    settings.modes = modes;
    return settings.toXml();
}

// Each of these modes has banks of 16 bytes, the size the tip check for newly shown slots counts
// on.
ModeXml modeXml(int id, int binCount, const QString& labels)
{
    return {id, QStringLiteral("mode %1").arg(id), binCount, 16, labels};
}

// Gives the window a new client width. In a real X window the X server does it, as for a border
// dragged by the user, and the window follows the server's notice; elsewhere the window is resized.
void resizeAsTheUserDoes(QWidget& window, int width)
{
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    if (QGuiApplication::platformName() == QLatin1String("xcb") && !xdotool.isEmpty()) {
        // The window's height is passed on as it is, so only the width changes.
        const QStringList arguments{QStringLiteral("windowsize"), QString::number(window.winId()),
                                    QString::number(width), QString::number(window.height())};
        if (QProcess::execute(xdotool, arguments) != 0)
            qFatal("xdotool could not resize the window");
        // The tool has ended by now, but the window learns its new size only from a later event,
        // so the test waits with events running.
        QTRY_COMPARE_WITH_TIMEOUT(window.width(), width, 5000);
    } else {
        window.resize(width, window.height());
    }
}

}  // namespace

// Tests on an Area check the panel by itself, with nothing on the screen. Those whose names start
// with window_ run a whole MainWindow from a settings file and check how its width, mode list and
// scroll bar drive the same panel.
class tst_SlotPanel final : public QObject {
    Q_OBJECT

private slots:
    void createSlots_stacksThemInOneColumn_data();
    void createSlots_stacksThemInOneColumn();
    void modeSwitch_hidesSlotsButKeepsTheirFiles();
    void applyMode_labelsSlotsAsWritten_data();
    void applyMode_labelsSlotsAsWritten();
    void applyMode_sizesPanelAndScrollRange();
    void bankTips_tellWhereEachBankStands_data();
    void bankTips_tellWhereEachBankStands();
    void clearSlots_emptiesHiddenSlotsToo();
    void columnCount_thresholds_data();
    void columnCount_thresholds();
    void columnCount_keepsTheFormulasCountInForce_data();
    void columnCount_keepsTheFormulasCountInForce();
    void slotAreaWidths_neverNegative();

    void window_startsWithStartupModeSlots();
    void window_arrangesColumnsAsItWidens_data();
    void window_arrangesColumnsAsItWidens();
    void window_showsEverySlotWholeAtEveryWidth();
    void window_newlyShownSlotsJoinTheGrid();
    void window_slotsBeyondTheModeMakeTheirPartsWhenShown();
    void window_withoutStartupMode_showsEverySlotWhole();
    void window_scrollBarMovesPanel();

private:
    // Gives null if the window can't start or doesn't reach the screen, so each caller checks the
    // result before using it.
    std::unique_ptr<MainWindow> startWindow(const QByteArray& settings);
    // One folder serves all window tests: each start overwrites settings.xml in it.
    TemporaryFolder m_folder;
};

void tst_SlotPanel::createSlots_stacksThemInOneColumn_data()
{
    QTest::addColumn<int>("maxBinCount");
    QTest::addColumn<QList<bool>>("visible");
    // Two slots exist even when no mode asks for any; they are only hidden. With a largest count
    // of one, the second stays hidden as well.
    QTest::newRow("no modes read") << 0 << QList<bool>{false, false};
    QTest::newRow("one slot") << 1 << QList<bool>{true, false};
    QTest::newRow("four controls") << 4 << QList<bool>{true, true, true, true};
}

void tst_SlotPanel::createSlots_stacksThemInOneColumn()
{
    QFETCH(int, maxBinCount);
    QFETCH(QList<bool>, visible);
    Area area;
    area.panel.createSlots(qint16(maxBinCount));
    QCOMPARE(area.visibility(), visible);
    const QList<SlotWidget*>& controls = area.panel.slotWidgets();
    // Rows are 345 twips apart, a slot of 315 and a gap of 30, so slot 3 stands at 45 + 1035 =
    // 1080. Hidden slots have their place too.
    for (qsizetype i = 0; i < controls.size(); ++i)
        QCOMPARE(slotTwips(controls[i]), QRect(60, 45 + 345 * int(i), 3540, 315));
}

void tst_SlotPanel::modeSwitch_hidesSlotsButKeepsTheirFiles()
{
    Area area;
    area.panel.createSlots(8);
    area.apply(8, QStringLiteral("0,1,2,3,4,5,6,7"));
    for (int i = 0; i < 8; ++i)
        area.panel.slotWidgets()[i]->setBinFile(QStringLiteral("/bins/%1.bin").arg(i));

    area.apply(4, QStringLiteral("A,B,C,D"));
    QCOMPARE(area.visibility(), (QList<bool>{true, true, true, true, false, false, false, false}));
    // Hidden slots are not relabelled: applying four labels leaves 4 to 7 from the earlier mode on
    // the other slots.
    QCOMPARE(area.labels(8), (QStringList{"A", "B", "C", "D", "4", "5", "6", "7"}));

    // Going back to eight slots brings the files of slots 4 to 7 back, since a mode switch hides a
    // slot and doesn't empty it.
    area.apply(8, QStringLiteral("0,1,2,3,4,5,6,7"));
    QCOMPARE(area.visibility(), QList<bool>(8, true));
    for (int i = 0; i < 8; ++i)
        QCOMPARE(area.panel.slotWidgets()[i]->binFile(), QStringLiteral("/bins/%1.bin").arg(i));
}

void tst_SlotPanel::applyMode_labelsSlotsAsWritten_data()
{
    QTest::addColumn<int>("binCount");
    QTest::addColumn<QString>("switchDisplay");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("visibleSlots");
    QTest::newRow("in order") << 4 << "0,1,2,3" << QStringList{"0", "1", "2", "3"} << 4;
    QTest::newRow("descending") << 4 << "3,2,1,0" << QStringList{"3", "2", "1", "0"} << 4;
    QTest::newRow("more labels than controls") << 2 << "a,b,c" << QStringList{"a", "b"} << 2;
    // The text is split at the commas only. Blanks around a label belong to it, and equal labels
    // may repeat.
    QTest::newRow("blanks and repeats kept") << 3 << " x,x ,x" << QStringList{" x", "x ", "x"} << 3;
    // Slots for which the text has no label get an empty one, so nothing of an earlier label is
    // left.
    QTest::newRow("fewer labels than controls") << 3 << "only" << QStringList{"only", "", ""} << 3;
    QTest::newRow("no controls") << 0 << "" << QStringList{} << 0;
    // A count below zero shows no slots, just as zero does.
    QTest::newRow("negative count") << -2 << "a" << QStringList{} << 0;
}

void tst_SlotPanel::applyMode_labelsSlotsAsWritten()
{
    QFETCH(int, binCount);
    QFETCH(QString, switchDisplay);
    QFETCH(QStringList, labels);
    QFETCH(int, visibleSlots);
    Area area;
    area.panel.createSlots(4);
    area.apply(qint16(binCount), switchDisplay);
    // Only as many slots as the row has labels are compared. Rows with an empty list therefore
    // check nothing but the visibility.
    QCOMPARE(area.labels(int(labels.size())), labels);
    const QList<bool> shown = area.visibility();
    QCOMPARE(shown.count(true), visibleSlots);
    // With the total known from the check before, this proves that the visible slots are the
    // leading ones, without a gap.
    for (int i = 0; i < visibleSlots; ++i)
        QVERIFY(shown[i]);
}

// The chip picture and the switch label of each slot tell where its bank stands in the chip, as
// wide as the image's last address needs in whole bytes.
void tst_SlotPanel::bankTips_tellWhereEachBankStands_data()
{
    QTest::addColumn<int>("binCount");
    QTest::addColumn<int>("binFileSize");
    QTest::addColumn<QStringList>("tips");
    // Four banks of 0x40000 bytes end at 0xFFFFF. That takes three bytes, so every address has six
    // digits, the first one too.
    QTest::newRow("4 x 256 KiB") << 4 << 262144
                                 << QStringList{"Bank 1 of 4: 0x000000-0x03FFFF", "Bank 2 of 4: 0x040000-0x07FFFF",
                                                "Bank 3 of 4: 0x080000-0x0BFFFF", "Bank 4 of 4: 0x0C0000-0x0FFFFF"};
    QTest::newRow("3 x 4 bytes: one byte of address")
        << 3 << 4 << QStringList{"Bank 1 of 3: 0x00-0x03", "Bank 2 of 3: 0x04-0x07", "Bank 3 of 3: 0x08-0x0B"};
    QTest::newRow("2 x 128: the last address 0xFF fits one byte")
        << 2 << 128 << QStringList{"Bank 1 of 2: 0x00-0x7F", "Bank 2 of 2: 0x80-0xFF"};
    // 129 is 0x81, so the second bank runs from 0x81 to 0x101. One more byte per bank than in the
    // row above doubles the digits of all addresses.
    QTest::newRow("2 x 129: the last address 0x101 needs a second byte")
        << 2 << 129 << QStringList{"Bank 1 of 2: 0x0000-0x0080", "Bank 2 of 2: 0x0081-0x0101"};
}

void tst_SlotPanel::bankTips_tellWhereEachBankStands()
{
    QFETCH(int, binCount);
    QFETCH(int, binFileSize);
    QFETCH(QStringList, tips);
    Area area;
    area.panel.createSlots(4);
    // The size must be set before the mode is applied, because the tips are made from the mode
    // given then.
    area.mode.binFileSize = binFileSize;
    area.apply(qint16(binCount), QStringLiteral("a,b,c,d"));
    for (int i = 0; i < binCount; ++i) {
        const SlotWidget* slot = area.panel.slotWidgets()[i];
        QCOMPARE(slot->findChild<QWidget*>(QStringLiteral("imgBIN"))->toolTip(), tips[i]);
        QCOMPARE(slot->findChild<QWidget*>(QStringLiteral("lblSwitchPos"))->toolTip(), tips[i]);
    }
}

void tst_SlotPanel::applyMode_sizesPanelAndScrollRange()
{
    Area area;
    area.panel.createSlots(16);
    auto* panel = area.frame->findChild<QWidget*>(QStringLiteral("picScroller"));
    auto* bar = area.frame->findChild<QScrollBar*>(QStringLiteral("VScroll1"));

    area.apply(16, QStringLiteral("0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F"));
    // Slot 15 stands at 45 + 345 * 15 = 5220. With its height and one pixel below it the panel is
    // 5550 twips high.
    QCOMPARE(panel->height() * 15, 5220 + 315 + 15);  // below the last slot
    // The container shows 2790 twips; the range is what lies beyond that plus 30, here 2790 again.
    QCOMPARE(bar->maximum(), 5550 - 2790 + 30);
    QCOMPARE(bar->value(), 0);

    area.apply(4, QStringLiteral("0,1,2,3"));  // fits in the container: nothing to scroll
    // Slot 3 ends the panel at 1410 twips, less than the container's 2790. The range then stops at
    // zero and doesn't go negative.
    QCOMPARE(panel->height() * 15, 1080 + 315 + 15);
    QCOMPARE(bar->maximum(), 0);
}

void tst_SlotPanel::clearSlots_emptiesHiddenSlotsToo()
{
    Area area;
    area.panel.createSlots(8);
    area.apply(8, QStringLiteral("0,1,2,3,4,5,6,7"));
    for (SlotWidget* slot : area.panel.slotWidgets())
        slot->setBinFile(QStringLiteral("/bins/x.bin"));
    // Slots 2 to 7 are hidden when the clearing comes, yet they must lose their files too, or a
    // later mode would show them again.
    area.apply(2, QStringLiteral("0,1"));
    area.panel.clearSlots();
    for (const SlotWidget* slot : area.panel.slotWidgets())
        QCOMPARE(slot->binFile(), QString());
}

void tst_SlotPanel::columnCount_thresholds_data()
{
    QTest::addColumn<int>("inForce");
    QTest::addColumn<double>("panelWidth");
    QTest::addColumn<int>("columns");
    // A last column fits whole on the panel from 3600 twips per column on. From two columns in force
    // the formula alone would keep a column that is cut off (two from 7082, three from 10443, ...),
    // so its widths give way to those.
    const QList<QList<int>> table{
        // count in force, then the first width of 2, 3 and 4 columns
        {1, 7202, 10803, 14404},
        {2, 7200, 10800, 14400},
        {3, 7200, 10800, 14400},
        {4, 7200, 10800, 14400},
    };
    for (const QList<int>& row : table) {
        for (int columns = 2; columns <= 4; ++columns) {
            // Each threshold is tried from both sides: from one column, 7202 must give two and
            // 7201 still one.
            const int first = row[columns - 1];
            QTest::addRow("%d in force, %d wide", row[0], first) << row[0] << double(first) << columns;
            QTest::addRow("%d in force, %d wide", row[0], first - 1) << row[0] << double(first - 1) << columns - 1;
        }
    }
    QTest::newRow("formula's two columns from two, second cut off") << 2 << 7082.0 << 1;
    QTest::newRow("formula's four columns from three, fourth cut off") << 3 << 13924.0 << 3;
    QTest::newRow("window 1180 wide from four, fourth cut off") << 4 << 13950.0 << 3;
    QTest::newRow("widest from four") << 4 << 14415.0 << 4;
    // 7201.5 lies between 7201 and 7202 and goes to the even one, 7202, which is just enough for
    // two columns.
    QTest::newRow("rounded half to even") << 1 << 7201.5 << 2;
    // There is always at least one column, however little room the panel has.
    QTest::newRow("narrower than one column") << 1 << 3000.0 << 1;
    QTest::newRow("no width") << 2 << 0.0 << 1;
}

void tst_SlotPanel::columnCount_thresholds()
{
    QFETCH(int, inForce);
    QFETCH(double, panelWidth);
    QFETCH(int, columns);
    QCOMPARE(columnsOfPanel(panelWidth, inForce).shown, columns);
}

void tst_SlotPanel::columnCount_keepsTheFormulasCountInForce_data()
{
    QTest::addColumn<int>("inForce");
    QTest::addColumn<double>("panelWidth");
    QTest::addColumn<int>("nextInForce");
    QTest::addColumn<int>("shown");
    // The two results may differ: at 7185 the formula keeps two columns in force, while only one
    // is shown because the second would not fit whole.
    QTest::newRow("two from two, the second cut off") << 2 << 7185.0 << 2 << 1;
    QTest::newRow("two from two, whole") << 2 << 7200.0 << 2 << 2;
    // The same 7200 as in the row above, but coming from one column, where two start at 7202.
    QTest::newRow("one from one below 7202") << 1 << 7200.0 << 1 << 1;
    QTest::newRow("four from three, the fourth cut off") << 3 << 13924.0 << 4 << 3;
    QTest::newRow("four from four, the fourth cut off") << 4 << 13950.0 << 4 << 3;
    QTest::newRow("narrower than one column") << 2 << 3000.0 << 1 << 1;
    QTest::newRow("no width") << 3 << 0.0 << 1 << 1;
}

void tst_SlotPanel::columnCount_keepsTheFormulasCountInForce()
{
    QFETCH(int, inForce);
    QFETCH(double, panelWidth);
    QFETCH(int, nextInForce);
    QFETCH(int, shown);
    const SlotColumns columns = columnsOfPanel(panelWidth, inForce);
    QCOMPARE(columns.inForce, nextInForce);
    QCOMPARE(columns.shown, shown);
}

void tst_SlotPanel::slotAreaWidths_neverNegative()
{
    const SlotAreaWidths narrowest = slotAreaWidths(7515, 3210, 15);
    // The frame is the window width less 3210 and 135. The scroll bar starts 375 before its right
    // edge, the container ends 135 before the bar, and the panel is one pixel narrower: 4170,
    // 3795, 3660, 3645.
    QCOMPARE(narrowest.frame, 4170.0);
    QCOMPARE(narrowest.scrollBarLeft, 3795.0);
    QCOMPARE(narrowest.container, 3660.0);
    QCOMPARE(narrowest.panel, 3645.0);
    const SlotAreaWidths widest = slotAreaWidths(18285, 3210, 15);
    QCOMPARE(widest.frame, 14940.0);
    QCOMPARE(widest.panel, 14415.0);
    const SlotAreaWidths minimised = slotAreaWidths(120, 3210, 15);
    // 120 less 3210 and 135 would be -3225; such widths are raised to zero.
    QCOMPARE(minimised.frame, 0.0);
    QCOMPARE(minimised.panel, 0.0);
    QCOMPARE(integerPart(2.98), 2);
    // The fraction is cut off towards zero. Rounding down would give -3 here, and rounding to the
    // nearest would turn the 2.98 above into 3.
    QCOMPARE(integerPart(-2.5), -2);
}

std::unique_ptr<MainWindow> tst_SlotPanel::startWindow(const QByteArray& settings)
{
    writeFile(m_folder.path(), QStringLiteral("settings.xml"), settings);
    auto window = std::make_unique<MainWindow>(m_folder.path());
    if (!window->start())
        return nullptr;
    window->show();
    // Positions, visibility and painting are only meaningful once the window is on the screen. On
    // failure the window is destroyed as the pointer leaves scope.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void tst_SlotPanel::window_startsWithStartupModeSlots()
{
    auto window = startWindow(settingsWithModes({modeXml(1, 4, "00,01,10,11"), modeXml(2, 8, "1,2,3,4,5,6,7,8")}));
    QVERIFY(window);
    const QList<SlotWidget*>& controls = window->slotPanel().slotWidgets();
    // There are slots for the largest mode, eight, although the mode in use at the start shows
    // just four.
    QCOMPARE(controls.size(), 8);
    for (int i = 0; i < 8; ++i)
        QCOMPARE(controls[i]->isVisible(), i < 4);
    QCOMPARE(controls[3]->switchPosition(), QStringLiteral("11"));
    QCOMPARE(controls[0]->binFile(), QString());
    QCOMPARE(window->slotPanel().slotColumns(), 1);
}

void tst_SlotPanel::window_arrangesColumnsAsItWidens_data()
{
    // Client widths: the panel is the client width less 250 pixels.
    QTest::addColumn<QList<int>>("clientWidths");
    QTest::addColumn<int>("columns");
    QTest::newRow("narrowest") << QList<int>{493} << 1;
    QTest::newRow("panel 7215 wide") << QList<int>{731} << 2;
    QTest::newRow("back to 7200 stays two") << QList<int>{731, 730} << 2;
    // 729 less 250 is 479 pixels or 7185 twips, 15 short of two whole columns.
    QTest::newRow("back to 7185 is one, the second column would be cut off") << QList<int>{731, 729} << 1;
    // Two columns stay in force at 7185 though one is shown, so 7200 is enough to bring the second
    // back.
    QTest::newRow("back to 7185, then 7200 is two again") << QList<int>{731, 729, 730} << 2;
    // The same final width as in the row above ends in one column, because two were never in
    // force.
    QTest::newRow("from one, 7200 stays one") << QList<int>{493, 730} << 1;
    // 723 gives 7095 twips, where the formula still holds two; 722 gives 7080, below its limit of
    // 7082.
    QTest::newRow("back to 7080 is one") << QList<int>{731, 723, 722} << 1;
    QTest::newRow("widest from two") << QList<int>{731, 1211} << 4;
    QTest::newRow("back to 14400 stays four") << QList<int>{1211, 1210} << 4;
    QTest::newRow("back to 13950 is three, the fourth column would be cut off") << QList<int>{1211, 1180} << 3;
    QTest::newRow("narrowest from four") << QList<int>{1211, 493} << 1;
}

void tst_SlotPanel::window_arrangesColumnsAsItWidens()
{
    QFETCH(QList<int>, clientWidths);
    QFETCH(int, columns);
    auto window = startWindow(settingsWithModes({modeXml(1, 4, "00,01,10,11")}));
    QVERIFY(window);
    // The widths are applied one after the other, since the count depends on the one in force
    // before. Setting only the last width would make several rows meaningless.
    for (int width : clientWidths)
        window->resize(width, window->height());
    QCOMPARE(window->slotPanel().slotColumns(), columns);

    const QList<SlotWidget*>& controls = window->slotPanel().slotWidgets();
    for (int j = 0; j < 4; ++j) {
        // Slots fill a row from left to right before the next row starts. In two columns slot 3
        // stands in column 1 of row 1, at 3660 and 390.
        const QPoint expected(60 + 3600 * (j % columns), 45 + 345 * (j / columns));
        QCOMPARE(slotTwips(controls[j]).topLeft(), expected);
    }
}

void tst_SlotPanel::window_showsEverySlotWholeAtEveryWidth()
{
    auto window = startWindow(settingsWithModes({modeXml(1, 8, "1,2,3,4,5,6,7,8")}));
    QVERIFY(window);
    auto* container = window->findChild<QWidget*>(QStringLiteral("picScrollerContainer"));
    QVERIFY(container);
    const QList<SlotWidget*> modeSlots = window->slotPanel().slotWidgets().first(8);

    // Wider through every column change up to the widest window, then narrower again.
    QList<int> widths;
    // 700 leaves 6750 twips for the panel, one column; 1211 leaves 14415, four. Every pixel width
    // between is tried, and the way back covers the other thresholds.
    for (int width = 700; width <= 1211; ++width)
        widths.append(width);
    for (int width = 1210; width >= 700; --width)
        widths.append(width);
    for (int width : widths) {
        resizeAsTheUserDoes(*window, width);
        // The container's area is cut to the window's own, because a part of the container beyond
        // the window's edge would not be seen.
        const QRect visibleArea =
            QRect(container->mapTo(window.get(), QPoint(0, 0)), container->size()) & window->rect();
        for (const SlotWidget* slot : modeSlots) {
            // Mapped to the window like the container, so the two rectangles can be compared.
            const QRect shown(slot->mapTo(window.get(), QPoint(0, 0)), slot->size());
            QVERIFY2(visibleArea.contains(shown),
                     qPrintable(QStringLiteral("window %1 wide, %2 columns: slot %3 at %4..%5, area ends at %6")
                                    .arg(width)
                                    .arg(window->slotPanel().slotColumns())
                                    .arg(slot->switchPosition())
                                    .arg(shown.left())
                                    .arg(shown.right())
                                    .arg(visibleArea.right())));
        }
    }
}

void tst_SlotPanel::window_newlyShownSlotsJoinTheGrid()
{
    auto window = startWindow(settingsWithModes({modeXml(1, 2, "0,1"), modeXml(2, 8, "1,2,3,4,5,6,7,8")}));
    QVERIFY(window);
    window->resize(731, window->height());
    QCOMPARE(window->slotPanel().slotColumns(), 2);
    auto* bar = window->findChild<QScrollBar*>(QStringLiteral("VScroll1"));

    // Slots that the new mode shows stand in the two columns in force, not in the start-up column.
    QTest::keyClick(window->findChild<QComboBox*>(QStringLiteral("cboEPROMType")), Qt::Key_Down);
    const QList<SlotWidget*>& controls = window->slotPanel().slotWidgets();
    for (int j = 0; j < 8; ++j) {
        QVERIFY(controls[j]->isVisible());
        // The new slots must follow the arrangement of this width: slot 7 goes to column 1 of row
        // 3, at 3660 and 1080.
        QCOMPARE(slotTwips(controls[j]).topLeft(), QPoint(60 + 3600 * (j % 2), 45 + 345 * (j / 2)));
    }
    window->resize(740, window->height());
    QCOMPARE(window->slotPanel().slotColumns(), 2);
    // Eight slots in two columns need four rows and end at 1410 twips, so there is nothing to
    // scroll.
    QCOMPARE(bar->maximum(), 0);
}

namespace {

// The object names of a slot's child widgets, in their order.
QStringList partNames(const SlotWidget* slot)
{
    QStringList names;
    // Only direct children count, so widgets inside a part don't show up. The list keeps the
    // children's order, so comparing two slots compares that as well.
    for (const QWidget* part : slot->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        names.append(part->objectName());
    return names;
}

}  // namespace

// A slot that no mode has shown yet holds its file and labels without parts; when a mode first shows
// it, it has the parts, texts and painted surface of a slot shown from the start.
void tst_SlotPanel::window_slotsBeyondTheModeMakeTheirPartsWhenShown()
{
    auto window = startWindow(settingsWithModes({modeXml(1, 4, "0,1,2,3"), modeXml(2, 8, "a,b,c,d,e,f,g,h")}));
    QVERIFY(window);
    const QList<SlotWidget*>& controls = window->slotPanel().slotWidgets();
    // The larger mode has made these slots, but none has been shown yet, so they must be bare
    // widgets.
    for (const SlotWidget* hidden : controls.sliced(4))
        QVERIFY(partNames(hidden).isEmpty());
    // The file is set while the slot has no label to show it. The slot has to remember it and fill
    // the label in later, which the end of this test checks.
    controls[6]->setBinFile(QStringLiteral("/bins/six.bin"));
    QCOMPARE(controls[6]->binFile(), QStringLiteral("/bins/six.bin"));
    QCOMPARE(controls[6]->accessibleDescription(), QStringLiteral("/bins/six.bin"));

    QTest::keyClick(window->findChild<QComboBox*>(QStringLiteral("cboEPROMType")), Qt::Key_Down);

    for (int i = 0; i < 8; ++i) {
        QVERIFY(controls[i]->isVisible());
        // Slot 0 has been visible from the start and serves as the pattern, so a part added to all
        // slots needs no change here.
        QCOMPARE(partNames(controls[i]), partNames(controls[0]));
        // Painting comes with later events, so the count is waited for.
        QTRY_VERIFY(controls[i]->backgroundPaints() > 0);
        auto* label = controls[i]->findChild<QLabel*>(QStringLiteral("lblSwitchPos"));
        QCOMPARE(label->text(), QString(QLatin1Char("abcdefgh"[i])));
        // Tips too are made for slots that had no parts before: bank i of the eight, at 16 bytes
        // each.
        QCOMPARE(label->toolTip(), bankTipText(i, 16, 8));
    }
    auto* file = controls[6]->findChild<QLabel*>(QStringLiteral("lblBINFileName"));
    // The label shows the name alone, the tip the whole path.
    QCOMPARE(file->text(), QStringLiteral("six.bin"));
    QCOMPARE(file->toolTip(), QStringLiteral("/bins/six.bin"));
    QCOMPARE(controls[7]->findChild<QLabel*>(QStringLiteral("lblBINFileName"))->text(),
             QStringLiteral("<no bin file selected>"));
}

// Without a start-up mode every slot shows, in one column; those beyond the design's two make their
// parts as they show.
void tst_SlotPanel::window_withoutStartupMode_showsEverySlotWhole()
{
    SettingsXml settings;
    settings.startupMode = QStringLiteral("9");  // no mode has this id
    settings.modes = {modeXml(1, 6, "0,1,2,3,4,5")};
    auto window = startWindow(settings.toXml());
    QVERIFY(window);
    const QList<SlotWidget*>& controls = window->slotPanel().slotWidgets();
    // The slots are made for the largest mode in the list, even though no mode is applied.
    QCOMPARE(controls.size(), 6);
    for (int i = 0; i < 6; ++i) {
        QVERIFY(controls[i]->isVisible());
        QCOMPARE(slotTwips(controls[i]).topLeft(), QPoint(60, 45 + 345 * i));
        QCOMPARE(partNames(controls[i]), partNames(controls[0]));
        // Mode 1 is in the list but not applied, so none of its labels 0 to 5 may appear.
        QCOMPARE(controls[i]->findChild<QLabel*>(QStringLiteral("lblSwitchPos"))->text(), QStringLiteral("16"));
        QTRY_VERIFY(controls[i]->backgroundPaints() > 0);
    }
}

void tst_SlotPanel::window_scrollBarMovesPanel()
{
    auto window = startWindow(settingsWithModes({modeXml(1, 16, "0,1,2,3,4,5,6,7,8,9,A,B,C,D,E,F")}));
    QVERIFY(window);
    auto* bar = window->findChild<QScrollBar*>(QStringLiteral("VScroll1"));
    auto* panel = window->findChild<QWidget*>(QStringLiteral("picScroller"));
    auto* container = window->findChild<QWidget*>(QStringLiteral("picScrollerContainer"));
    // The same range as in applyMode_sizesPanelAndScrollRange: 5550 - 2790 + 30.
    QCOMPARE(bar->maximum(), 2790);

    bar->setValue(345);
    // The bar counts in twips and the panel moves in pixels: 345 twips are 23 pixels up.
    QCOMPARE(panel->y() * 15, -345);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // an arrow click: one more row
    QCOMPARE(bar->value(), 690);
    QCOMPARE(panel->y() * 15, -690);
    bar->setValue(0);
    QCOMPARE(panel->y(), 0);

    // The wheel over the slot area scrolls it too; a width change that keeps the count keeps the place.
    QWheelEvent wheel(QPointF(20, 20), container->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(container, &wheel);
    QVERIFY(bar->value() > 0);
    const int scrolled = bar->value();
    window->resize(window->width() + 5, window->height());
    // Arranging the slots again for the new width must not send the user back to the top.
    QCOMPARE(bar->value(), scrolled);
    QVERIFY(panel->y() < 0);
}

QUORLIX_TEST_MAIN(tst_SlotPanel)
#include "tst_slotpanel.moc"
