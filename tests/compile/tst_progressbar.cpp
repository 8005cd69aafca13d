// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "compile/ProgressBarPainter.h"
#include "core/ComponentError.h"
#include "widgets/PictureBox.h"
#include "widgets/SystemColors.h"

using namespace quorlix;

namespace {

// Checks how a painter shows a value as a percentage bar, by turning a pixel row of a PictureBox
// into a short text of colour runs and comparing it with the expected text. A fresh box, filled
// with a third colour, is made before every data row, so a column that neither part of the bar
// paints shows up as M. Painting happens in setValue(), so the tests attach the box, assign a
// value and then read the surface. Others watch the surface's generation counter, the range
// checks, or which assignments reach the box.
const QColor kFore(200, 0, 0);
const QColor kBack(0, 0, 200);
const QColor kMark(0, 200, 0);  // what the bar showed before; stays where neither box paints

// One row of the surface as runs of colours: "F0-66 M67 B68-199" (F fore, B back, M mark, ? other).
QString describeRow(const QImage& surface, int y)
{
    auto letter = [](const QColor& c) { return c == kFore ? u'F' : c == kBack ? u'B' : c == kMark ? u'M' : u'?'; };
    QStringList runs;
    int start = 0;
    // Goes one step past the last column so that the final run is closed inside the loop too. At x
    // == width the first operand is false, so no pixel beyond the edge is read.
    for (int x = 1; x <= surface.width(); ++x) {
        if (x < surface.width() && letter(surface.pixelColor(x, y)) == letter(surface.pixelColor(start, y)))
            continue;
        // After F0-66 the start is 67; at x = 68 the colour differs, start equals x - 1, and the
        // run is written as M67.
        const QString span = start == x - 1 ? QString::number(start) : QStringLiteral("%1-%2").arg(start).arg(x - 1);
        runs.append(letter(surface.pixelColor(start, y)) + span);
        start = x;
    }
    return runs.join(u' ');
}

}  // namespace

class tst_ProgressBar final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refreshBar_paintsTwoBoxesAndLeavesTheStretch_data();
    void refreshBar_paintsTwoBoxesAndLeavesTheStretch();
    void newPainter_paintsNothingUntilBoxAndValue();
    void rangeChecks_raiseAndKeepTheValue_data();
    void rangeChecks_raiseAndKeepTheValue();
    void repaint_onlyWhenThePaintedBarChanges();
    void colours_areTheBoxsOwnAtEachRepaint();
    void assignments_reachOnlyAHeldBox();
    void goneBox_isNoBox();
    void border_framesTheSurface_data();
    void border_framesTheSurface();

private:
    std::unique_ptr<PictureBox> m_box;
};

void tst_ProgressBar::init()
{
    m_box = std::make_unique<PictureBox>();
    m_box->setBorderStyle(0);
    m_box->resize(200, 6);  // two pixels to a percent
    m_box->setForeColor(toColorRef(kFore));
    m_box->setBackColor(toColorRef(kBack));
    // Has to come after setBackColor(), because a new background clears the surface and would wipe
    // the mark. The corners are inclusive: 0 to 199 and 0 to 5 cover all of the 200 by 6 pixels.
    m_box->fillBox(0, 0, 199, 5, toColorRef(kMark));
}

void tst_ProgressBar::cleanup()
{
    m_box.reset();
}

void tst_ProgressBar::refreshBar_paintsTwoBoxesAndLeavesTheStretch_data()
{
    QTest::addColumn<qint32>("min");
    QTest::addColumn<qint32>("max");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<QString>("row");

    // Both corners of a box belong to it: the box from 0 to percent p covers the columns 0 to 2p, the
    // second box starts at 2(p + 1), and the column between keeps what it showed.
    QTest::newRow("0 of 3 is 0 %") << 0 << 3 << 0 << "F0 M1 B2-199";
    QTest::newRow("1 of 3 is 33 %") << 0 << 3 << 1 << "F0-66 M67 B68-199";
    // The percent is rounded, not cut off: 66.7 becomes 67 and the box ends at column 134, where
    // 66 would end it at 132.
    QTest::newRow("2 of 3 is 67 %") << 0 << 3 << 2 << "F0-134 M135 B136-199";
    // At 100 percent the first box would reach column 200 and the second would start at 202, both
    // past the last column, so no mark is left.
    QTest::newRow("3 of 3 is 100 %") << 0 << 3 << 3 << "F0-199";
    QTest::newRow("half of 65536") << 0 << 65536 << 32768 << "F0-100 M101 B102-199";
    QTest::newRow("one past 65536") << 0 << 65536 << 65537 << "F0-199";
    // Multiplied by 100, this value no longer fits 32 bits; the bar must still be full.
    QTest::newRow("far past the maximum") << 0 << 3 << 2000000000 << "F0-199";
    QTest::newRow("below the minimum") << 0 << 3 << -1 << "B0-199";
    // A range of 0 cannot be divided by, so it counts as 100 percent.
    QTest::newRow("empty range is complete") << 0 << 0 << 0 << "F0-199";
    QTest::newRow("range from a minimum") << 10 << 20 << 15 << "F0-100 M101 B102-199";
    // The span is 2^32 - 1 and the value lies 2^31 above the minimum; neither fits a qint32. The
    // quotient is just over 50 percent and rounds to 50.
    QTest::newRow("whole 32-bit span") << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::max() << 0
                                       << "F0-100 M101 B102-199";
}

void tst_ProgressBar::refreshBar_paintsTwoBoxesAndLeavesTheStretch()
{
    QFETCH(qint32, min);
    QFETCH(qint32, max);
    QFETCH(qint32, value);
    QFETCH(QString, row);

    ProgressBarPainter bar;
    // Each setter refuses a value that would cross the other limit, and a new painter starts at 0
    // to 100. A minimum of 10 is accepted first and the maximum then drops to 20, but a minimum
    // above 100 needs the maximum raised before it.
    if (min > bar.maxValue()) {
        bar.setMaxValue(max);
        bar.setMinValue(min);
    } else {
        bar.setMinValue(min);
        bar.setMaxValue(max);
    }
    bar.setPictureBox(m_box.get());
    bar.setValue(value);
    QCOMPARE(bar.value(), value);
    const QImage& surface = m_box->surface();
    QCOMPARE(describeRow(surface, 0), row);
    QCOMPARE(describeRow(surface, surface.height() - 1), row);
}

void tst_ProgressBar::newPainter_paintsNothingUntilBoxAndValue()
{
    ProgressBarPainter bar;
    QCOMPARE(bar.minValue(), 0);
    QCOMPARE(bar.maxValue(), 100);
    QCOMPARE(bar.value(), 50);
    QCOMPARE(bar.backColor(), 0);
    QCOMPARE(bar.foreColor(), 0);
    QCOMPARE(bar.borderStyle(), 0);
    QCOMPARE(bar.appearance(), 0);

    bar.setValue(70);  // no box yet: stored only
    QCOMPARE(bar.value(), 70);
    // Attaching a box does not paint, so the surface still shows the mark although 70 is stored.
    bar.setPictureBox(m_box.get());
    QCOMPARE(describeRow(m_box->surface(), 2), QStringLiteral("M0-199"));
    bar.setValue(50);
    QCOMPARE(describeRow(m_box->surface(), 2), QStringLiteral("F0-100 M101 B102-199"));
}

void tst_ProgressBar::rangeChecks_raiseAndKeepTheValue_data()
{
    QTest::addColumn<bool>("assignMin");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint32>("error");
    QTest::addColumn<QString>("description");
    QTest::addColumn<qint32>("min");
    QTest::addColumn<qint32>("max");

    QTest::newRow("MinValue above MaxValue")
        << true << 101 << 100 << "Cannot set property MinValue greater than the property MaxValue" << 0 << 100;
    QTest::newRow("MaxValue below MinValue")
        << false << -1 << 200 << "Cannot set property MaxValue lower than the property MinValue" << 0 << 100;
    QTest::newRow("MinValue equal to MaxValue") << true << 100 << 0 << QString() << 100 << 100;
    QTest::newRow("MaxValue equal to MinValue") << false << 0 << 0 << QString() << 0 << 0;
}

void tst_ProgressBar::rangeChecks_raiseAndKeepTheValue()
{
    QFETCH(bool, assignMin);
    QFETCH(qint32, value);
    QFETCH(qint32, error);
    QFETCH(QString, description);
    QFETCH(qint32, min);
    QFETCH(qint32, max);

    ProgressBarPainter bar;
    bar.setPictureBox(m_box.get());
    // Read after the box is attached, so that the comparison at the end covers the range setter
    // alone.
    const quint64 generation = m_box->surfaceGeneration();
    try {
        assignMin ? bar.setMinValue(value) : bar.setMaxValue(value);
        // Reached when nothing was raised, so a row that expects an error number fails here
        // instead of passing unnoticed.
        QCOMPARE(error, 0);
    } catch (const ComponentError& raised) {
        QCOMPARE(raised.number(), error);
        QCOMPARE(raised.source(), QStringLiteral("clsProgressBar"));
        QCOMPARE(raised.description(), description);
    }
    QCOMPARE(bar.minValue(), min);
    QCOMPARE(bar.maxValue(), max);
    QCOMPARE(m_box->surfaceGeneration(), generation);  // a range change does not repaint
}

void tst_ProgressBar::repaint_onlyWhenThePaintedBarChanges()
{
    ProgressBarPainter bar;
    bar.setMaxValue(65536);
    bar.setPictureBox(m_box.get());
    bar.setValue(1000);
    const quint64 painted = m_box->surfaceGeneration();

    bar.setValue(1100);  // still 2 %
    QCOMPARE(m_box->surfaceGeneration(), painted);
    QCOMPARE(bar.value(), 1100);

    // 2000 of 65536 is 3.05 percent, so the first box ends at column 6 and the second starts at 8.
    // Column 7 is background because at 2 percent the second box had started at 6.
    bar.setValue(2000);  // 3 %: the column before the second box keeps the background it had
    QVERIFY(m_box->surfaceGeneration() != painted);
    QCOMPARE(describeRow(m_box->surface(), 0), QStringLiteral("F0-6 B7-199"));

    // Whatever else changes the surface or its colours makes the same percent paint again.
    m_box->setBackColor(toColorRef(kMark));
    // Still 3 percent, but the new background has cleared the surface to the mark colour. Deciding
    // by the percent alone would skip the painting and leave no bar.
    bar.setValue(2001);
    QCOMPARE(describeRow(m_box->surface(), 0), QStringLiteral("F0-6 M7-199"));
    m_box->setForeColor(toColorRef(kBack));
    bar.setValue(2002);
    QCOMPARE(describeRow(m_box->surface(), 0), QStringLiteral("B0-6 M7-199"));
}

void tst_ProgressBar::colours_areTheBoxsOwnAtEachRepaint()
{
    ProgressBarPainter bar;
    bar.setPictureBox(m_box.get());
    bar.setValue(0);
    QCOMPARE(bar.foreColor(), 0);  // the stored colours are not what is painted with
    QCOMPARE(describeRow(m_box->surface(), 0), QStringLiteral("F0 M1 B2-199"));

    // System colour codes, as the designed bars have them: highlight on window.
    m_box->setForeColor(qint32(0x8000000Du));
    m_box->setBackColor(qint32(0x80000005u));
    bar.setValue(100);
    QCOMPARE(m_box->surface().pixelColor(0, 0).rgb(), systemColor(SystemColor::Highlight).rgb());
    bar.setValue(-1);
    QCOMPARE(m_box->surface().pixelColor(199, 0).rgb(), systemColor(SystemColor::Window).rgb());
}

void tst_ProgressBar::assignments_reachOnlyAHeldBox()
{
    ProgressBarPainter bar;
    bar.setBackColor(toColorRef(kMark));
    bar.setForeColor(toColorRef(kMark));
    bar.setBorderStyle(1);
    bar.setAppearance(1);
    QCOMPARE(bar.backColor(), toColorRef(kMark));
    QCOMPARE(m_box->backColor(), toColorRef(kBack));

    bar.setPictureBox(m_box.get());
    QCOMPARE(m_box->backColor(), toColorRef(kBack));  // only the next assignment reaches the box
    QCOMPARE(m_box->borderStyle(), 0);

    bar.setBackColor(toColorRef(kFore));
    QCOMPARE(m_box->backColor(), toColorRef(kFore));
    QCOMPARE(describeRow(m_box->surface(), 0), QStringLiteral("F0-199"));  // a new background clears
    bar.setForeColor(toColorRef(kBack));
    QCOMPARE(m_box->foreColor(), toColorRef(kBack));
    bar.setBorderStyle(1);
    bar.setAppearance(0);
    QCOMPARE(m_box->borderStyle(), 1);
    QCOMPARE(m_box->appearance(), 0);

    // Values the box has no style for are stored but leave the box as it is.
    bar.setBorderStyle(65537);
    bar.setAppearance(7);
    QCOMPARE(bar.borderStyle(), 65537);
    QCOMPARE(bar.appearance(), 7);
    QCOMPARE(m_box->borderStyle(), 1);
    QCOMPARE(m_box->appearance(), 0);
}

void tst_ProgressBar::goneBox_isNoBox()
{
    ProgressBarPainter bar;
    bar.setPictureBox(m_box.get());
    // The painter was given this box and is still in use. The calls below must notice that the box
    // is gone and just store their values, as they do when no box was set.
    m_box.reset();
    bar.setValue(10);
    bar.setBackColor(1);
    QCOMPARE(bar.value(), 10);
    QCOMPARE(bar.backColor(), 1);
}

void tst_ProgressBar::border_framesTheSurface_data()
{
    QTest::addColumn<qint16>("borderStyle");
    QTest::addColumn<qint16>("appearance");
    QTest::addColumn<int>("border");

    QTest::newRow("3D single") << qint16(1) << qint16(1) << 2;
    QTest::newRow("flat single") << qint16(1) << qint16(0) << 1;
    QTest::newRow("none") << qint16(0) << qint16(1) << 0;
}

void tst_ProgressBar::border_framesTheSurface()
{
    QFETCH(qint16, borderStyle);
    QFETCH(qint16, appearance);
    QFETCH(int, border);

    // The file bar of the status strip: 1395 by 165 twips.
    PictureBox box;
    box.setBorderStyle(borderStyle);
    box.setAppearance(appearance);
    box.resize(93, 11);
    box.setForeColor(toColorRef(kFore));
    box.setBackColor(toColorRef(kBack));
    QCOMPARE(box.surface().size(), QSize(93 - 2 * border, 11 - 2 * border));

    ProgressBarPainter bar;
    bar.setPictureBox(&box);
    bar.setValue(100);
    const QImage shown = box.grab().toImage();
    QCOMPARE(shown.pixelColor(border, border), kFore);
    // The last pixel inside the frame: with a border of 2 it is column 90, row 8 of the 93 by 11
    // picture. grab() includes the frame, so surface coordinates are shifted by the border.
    QCOMPARE(shown.pixelColor(92 - border, 10 - border), kFore);
    if (border > 0) {
        QVERIFY(shown.pixelColor(0, 0) != kFore);
        QVERIFY(shown.pixelColor(92, 10) != kFore);
    }
}

QUORLIX_TEST_MAIN(tst_ProgressBar)
#include "tst_progressbar.moc"
