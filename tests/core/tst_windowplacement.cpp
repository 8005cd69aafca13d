// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/WindowPlacement.h"

#include <QTest>

using namespace quorlix;

using Placement = std::optional<QPoint>;
// Column values travel through Qt's meta-type system, so the optional type has to be declared
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Placement)

class tst_WindowPlacement final : public QObject {
    Q_OBJECT

private slots:
    void placement_keepsTheTopLeftOnTheScreen_data();
    void placement_keepsTheTopLeftOnTheScreen();
};

void tst_WindowPlacement::placement_keepsTheTopLeftOnTheScreen_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<Placement>("placement");
    // The window at scale factor 2 on an 800 x 600 screen is 986 x 666 pixels.
    QTest::newRow("larger both ways") << QRect(0, 0, 800, 600) << QSize(986, 666) << Placement(QPoint(0, 0));
    // Each axis is decided by itself: the height leaves 1000 - 666 = 334 pixels, so the top is
    // centred at 167, while the left stays at 0 instead of the centred -93.
    QTest::newRow("wider only") << QRect(0, 0, 800, 1000) << QSize(986, 666) << Placement(QPoint(0, 167));
    QTest::newRow("taller only") << QRect(0, 0, 1200, 600) << QSize(986, 666) << Placement(QPoint(107, 0));
    // A frame too large for the area goes to the area's own corner, not to 0, 0.
    QTest::newRow("beside panels") << QRect(48, 32, 752, 568) << QSize(986, 666) << Placement(QPoint(48, 32));
    QTest::newRow("on a second screen") << QRect(1920, 0, 800, 600) << QSize(986, 666) << Placement(QPoint(1920, 0));
    QTest::newRow("fits") << QRect(0, 0, 1920, 1080) << QSize(986, 666) << Placement();
    // Equal sizes still count as fitting, for which an empty placement is expected.
    QTest::newRow("fits exactly") << QRect(0, 0, 986, 666) << QSize(986, 666) << Placement();
}

void tst_WindowPlacement::placement_keepsTheTopLeftOnTheScreen()
{
    QFETCH(QRect, available);
    QFETCH(QSize, frame);
    QFETCH(Placement, placement);
    QCOMPARE(windowPlacement(available, frame), placement);
}

QTEST_APPLESS_MAIN(tst_WindowPlacement)
#include "tst_windowplacement.moc"
