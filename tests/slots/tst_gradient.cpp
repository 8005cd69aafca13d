// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "slots/GradientPainter.h"
#include "widgets/SystemColors.h"

#include <QImage>
#include <QWidget>

using namespace quorlix;

// Lets the line type travel through QVariant as a test data column. The macro has to stand outside
// any namespace, and after the using directive so that the bare type name is found.
Q_DECLARE_METATYPE(GradientLine)

namespace {

// With three equal channels the result does not depend on the order in which red and blue are
// packed.
qint32 grey(int level)
{
    return toColorRef(QColor(level, level, level));
}

}  // namespace

// Tests the painter from the inside out: the lines and colours that sweep() computes, then the
// pixels that draw() puts on an image, then the colour and angle setters. The tests share no
// state, since each builds its own painter.
class tst_Gradient final : public QObject {
    Q_OBJECT

private slots:
    void sweep_matchesWorkedCases_data();
    void sweep_matchesWorkedCases();
    void slotBackground_hasItsGreyLevels();
    void draw_paintsTheClientArea();
    void draw_leavesTinyAreasUnpainted_data();
    void draw_leavesTinyAreasUnpainted();
    void blendColors_data();
    void blendColors();
    void colors_resolveSystemCodesWhenAssigned();
    void angle_staysInOneTurn_data();
    void angle_staysInOneTurn();
};

// The sweep has two lines more than the area has pixels in its direction: 21 rows give 23 lines,
// 100 columns give 102. The lines also overhang the area at both ends, as from -50 to 286 over a
// width of 236.
void tst_Gradient::sweep_matchesWorkedCases_data()
{
    QTest::addColumn<QSize>("area");
    QTest::addColumn<float>("angle");
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("lines");
    QTest::addColumn<GradientLine>("first");
    QTest::addColumn<GradientLine>("last");

    // Rows that use these two leave the painter's colours alone, so they check the defaults as
    // well.
    const qint32 c1 = 16777168, c2 = 4194304;  // the painter's default colours
    QTest::newRow("slot 236x21 at 270") << QSize(236, 21) << 270.0f << 46 << 23
                                        << GradientLine{{-50, 0}, {286, 0}, grey(240)}
                                        << GradientLine{{-50, 22}, {286, 22}, grey(210)};
    QTest::newRow("100x50 at 0") << QSize(100, 50) << 0.0f << 204 << 102 << GradientLine{{0, 97}, {0, -47}, c1}
                                 << GradientLine{{101, 97}, {101, -47}, c2};
    // Here the sweep runs upwards: it starts at y = 50, just below the last row, and ends at -1,
    // which is 52 lines.
    QTest::newRow("100x50 at 90") << QSize(100, 50) << 90.0f << 104 << 52 << GradientLine{{122, 50}, {-22, 50}, c1}
                                  << GradientLine{{122, -1}, {-22, -1}, c2};
    QTest::newRow("100x50 at 180") << QSize(100, 50) << 180.0f << 204 << 102 << GradientLine{{100, -47}, {100, 97}, c1}
                                   << GradientLine{{-1, -47}, {-1, 97}, c2};
    QTest::newRow("2x2 at 270") << QSize(2, 2) << 270.0f << 8 << 4 << GradientLine{{-1, 0}, {3, 0}, grey(240)}
                                << GradientLine{{-1, 3}, {3, 3}, grey(210)};
}

void tst_Gradient::sweep_matchesWorkedCases()
{
    QFETCH(QSize, area);
    QFETCH(float, angle);
    QFETCH(int, points);
    QFETCH(int, lines);
    QFETCH(GradientLine, first);
    QFETCH(GradientLine, last);

    GradientPainter gradient;
    gradient.setAngle(angle);
    // The first line's colour doubles as a switch: rows that expect grey(240) set the slot's
    // greys, the others keep the defaults. A new row with another start colour would need its own
    // branch.
    if (first.color == grey(240)) {
        gradient.setColor1(grey(240));
        gradient.setColor2(grey(210));
    }
    const GradientSweep sweep = gradient.sweep(area.width(), area.height());
    QCOMPARE(sweep.points.size(), points);
    const QList<GradientLine> drawn = sweep.lines();
    // A failed count returns from the test here, before the list is indexed.
    QCOMPARE(drawn.size(), lines);
    QCOMPARE(drawn.first(), first);
    QCOMPARE(drawn.last(), last);
    // Consecutive lines are one pixel apart.
    const QPoint step = drawn[1].from - drawn[0].from;
    QCOMPARE(step.manhattanLength(), 1);
    // The far ends move by the same step as the near ends, so the two lines are parallel and
    // equally long.
    QCOMPARE(drawn[1].to - drawn[0].to, step);
}

void tst_Gradient::slotBackground_hasItsGreyLevels()
{
    GradientPainter gradient;
    gradient.setAngle(270);
    gradient.setColor1(grey(240));
    gradient.setColor2(grey(210));
    const QList<GradientLine> lines = gradient.sweep(236, 21).lines();
    // Level k is 240 - k * 30 / 23, rounded: k = 1 gives 238.7, so 239, and k = 21 gives 212.6, so
    // 213. The last level is set to the end colour 210 instead of the computed 211.3, which makes
    // the final step larger.
    const QList<int> levels{240, 239, 237, 236, 235, 233, 232, 231, 230, 228, 227, 226,
                            224, 223, 222, 220, 219, 218, 217, 215, 214, 213, 210};
    QCOMPARE(lines.size(), levels.size());
    for (qsizetype k = 0; k < lines.size(); ++k) {
        QCOMPARE(lines[k].color, grey(levels[k]));
        QCOMPARE(lines[k].from, QPoint(-50, int(k)));
        QCOMPARE(lines[k].to, QPoint(286, int(k)));
    }

    // At 315 the odd point count leaves its last point unused: 405 points, 202 lines and colours.
    GradientPainter diagonal;
    // No angle is set here, so the painter's initial angle applies.
    const GradientSweep sweep = diagonal.sweep(100, 50);
    QCOMPARE(sweep.points.size(), 405);
    QCOMPARE(sweep.colors.size(), 202);
    QCOMPARE(sweep.lines().size(), 202);
}

void tst_Gradient::draw_paintsTheClientArea()
{
    QWidget window;
    window.resize(236, 21);
    QImage surface(window.size(), QImage::Format_RGB32);
    // Red does not occur in the gradient, so a pixel left unpainted would show.
    surface.fill(Qt::red);
    GradientPainter gradient;
    gradient.setAngle(270);
    gradient.setColor1(grey(240));
    gradient.setColor2(grey(210));

    QVERIFY(gradient.draw(surface, &window));
    QCOMPARE(surface.pixelColor(0, 0), QColor(240, 240, 240));
    QCOMPARE(surface.pixelColor(235, 1), QColor(239, 239, 239));
    // The bottom row of the 21 is row 20 with level 214; the sweep's last two lines fall below the
    // area.
    QCOMPARE(surface.pixelColor(100, 20), QColor(214, 214, 214));
    QVERIFY(window.updatesEnabled());
}

// One pixel in either direction is too small to paint, although sweep() still has a worked case
// for 2 x 2.
void tst_Gradient::draw_leavesTinyAreasUnpainted_data()
{
    QTest::addColumn<QSize>("area");
    QTest::newRow("one pixel wide") << QSize(1, 40);
    QTest::newRow("one pixel high") << QSize(40, 1);
}

void tst_Gradient::draw_leavesTinyAreasUnpainted()
{
    QFETCH(QSize, area);
    QWidget window;
    window.resize(area);
    QImage surface(area, QImage::Format_RGB32);
    surface.fill(Qt::red);
    GradientPainter gradient;
    QVERIFY(!gradient.draw(surface, &window));
    QCOMPARE(surface.pixelColor(0, 0), QColor(Qt::red));
}

void tst_Gradient::blendColors_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<int>("result");
    // 255 / 4 = 63.75 gives 0, 64 and 128 after rounding; the fourth colour is the end colour 255
    // rather than 191.
    QTest::newRow("four steps, the last one twice as large") << 4 << QList<int>{0, 64, 128, 255} << 4;
    QTest::newRow("no steps gives both ends") << 0 << QList<int>{0, 255} << 2;
    // Both ends are always delivered, so a request for fewer than two colours still returns 2.
    QTest::newRow("one step gives both ends") << 1 << QList<int>{0, 255} << 2;
}

void tst_Gradient::blendColors()
{
    QFETCH(int, steps);
    QFETCH(QList<int>, levels);
    QFETCH(int, result);
    QList<qint32> colors;
    QCOMPARE(GradientPainter::blendColors(grey(0), grey(255), steps, colors), result);
    QList<qint32> expected;
    for (int level : levels)
        expected.append(grey(level));
    QCOMPARE(colors, expected);
}

void tst_Gradient::colors_resolveSystemCodesWhenAssigned()
{
    // Codes with the top bit set stand for system colours, not RGB values. The literals exceed the
    // signed range, hence the unsigned suffix and the cast.
    const qint32 systemWindow = qint32(0x80000005u);
    const qint32 pastTheTable = qint32(0x80000019u);
    GradientPainter gradient;
    gradient.setColor1(systemWindow);
    QCOMPARE(gradient.color1(), toColorRef(QGuiApplication::palette().color(QPalette::Base)));
    gradient.setColor2(pastTheTable);
    // A code that has no entry in the table comes back as it was assigned.
    QCOMPARE(gradient.color2(), pastTheTable);
}

void tst_Gradient::angle_staysInOneTurn_data()
{
    QTest::addColumn<float>("assigned");
    QTest::addColumn<float>("stored");
    QTest::newRow("-90") << -90.0f << 270.0f;
    QTest::newRow("720") << 720.0f << 0.0f;
    QTest::newRow("450") << 450.0f << 90.0f;
    QTest::newRow("360") << 360.0f << 0.0f;
    // Adding 360 to -1e-7 rounds to exactly 360 in float, so wrapping once is not enough: the
    // result has to be folded to 0 again to stay below 360.
    QTest::newRow("just below zero") << -1e-7f << 0.0f;
}

void tst_Gradient::angle_staysInOneTurn()
{
    QFETCH(float, assigned);
    QFETCH(float, stored);
    GradientPainter gradient;
    gradient.setAngle(assigned);
    // QCOMPARE allows floats a small relative difference, but that shrinks to nothing at zero, so
    // the rows that expect 0 need exactly 0.
    QCOMPARE(gradient.angle(), stored);
}

QUORLIX_TEST_MAIN(tst_Gradient)
#include "tst_gradient.moc"
