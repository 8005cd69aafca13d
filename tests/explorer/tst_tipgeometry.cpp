// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/TipGeometry.h"

#include <QtTest>

using namespace quorlix;

namespace quorlix {

// For the failure messages of QCOMPARE.
char* toString(const TipGeometry& geometry)
{
    const auto rect = [](const QRect& r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    return qstrdup(
        qPrintable(QStringLiteral("frame %1 icon %2 title %3 text %4 stem %5")
                       .arg(rect(geometry.frame), rect(geometry.icon), rect(geometry.title), rect(geometry.text))
                       .arg(geometry.stemX)));
}

}  // namespace quorlix

namespace {

const QRect kScreen(0, 0, 800, 600);
const QSize kLine(50, 14);  // a text of one line

}  // namespace

// Where a tip stands and how large it is, from its measured text and title, as plain numbers: a
// rectangle's frame and padding take 3 pixels on every side, a balloon's 7, and a balloon's stem
// 12 more at the top.
class tst_TipGeometry final : public QObject {
    Q_OBJECT

private slots:
    void anchor_data();
    void anchor();
    void geometry_data();
    void geometry();
    void revealedPart_data();
    void revealedPart();
};

void tst_TipGeometry::anchor_data()
{
    QTest::addColumn<bool>("centered");
    QTest::addColumn<bool>("tracking");
    QTest::addColumn<QPoint>("anchor");

    // The control stands at 10,20 and is 100 x 30: its last column is 109, its last row 49, so a tip
    // below it starts on row 50.
    QTest::newRow("at the pointer") << false << false << QPoint(30, 25);
    QTest::newRow("centred: below the control's middle, wherever the pointer is") << true << false << QPoint(59, 50);
    QTest::newRow("tracking: below the control's left edge") << false << true << QPoint(10, 50);
    QTest::newRow("tracking and centred: below the middle") << true << true << QPoint(59, 50);
}

void tst_TipGeometry::anchor()
{
    QFETCH(bool, centered);
    QFETCH(bool, tracking);
    QTEST(tipAnchor(QRect(10, 20, 100, 30), QPoint(30, 25), centered, tracking), "anchor");
}

void tst_TipGeometry::geometry_data()
{
    QTest::addColumn<TipContent>("content");
    QTest::addColumn<TipPlacement>("placement");
    QTest::addColumn<TipGeometry>("expected");

    const QPoint anchor(100, 100);
    QTest::newRow("rectangle: right of and below the pointer")
        << TipContent{.text = kLine} << TipPlacement{.anchor = anchor, .screen = kScreen}
        << TipGeometry{.frame = {102, 116, 56, 20}, .text = {3, 3, 50, 14}, .stemX = 6};
    QTest::newRow("margin on all four sides")
        << TipContent{.text = kLine, .margin = 5} << TipPlacement{.anchor = anchor, .screen = kScreen}
        << TipGeometry{.frame = {102, 116, 66, 30}, .text = {8, 8, 50, 14}, .stemX = 6};
    QTest::newRow("a negative margin counts as none")
        << TipContent{.text = kLine, .margin = -5} << TipPlacement{.anchor = anchor, .screen = kScreen}
        << TipGeometry{.frame = {102, 116, 56, 20}, .text = {3, 3, 50, 14}, .stemX = 6};
    QTest::newRow("title row above the text")
        << TipContent{.text = kLine, .title = QSize(40, 15)} << TipPlacement{.anchor = anchor, .screen = kScreen}
        << TipGeometry{.frame = {102, 116, 56, 39}, .title = {3, 3, 40, 15}, .text = {3, 22, 50, 14}, .stemX = 6};
    QTest::newRow("icon before the title, the row as high as the icon")
        << TipContent{.text = kLine, .title = QSize(40, 13), .icon = true}
        << TipPlacement{.anchor = anchor, .screen = kScreen}
        << TipGeometry{.frame = {102, 116, 66, 40},
                       .icon = {3, 3, 16, 16},
                       .title = {23, 3, 40, 16},
                       .text = {3, 23, 60, 14},
                       .stemX = 6};
    QTest::newRow("title line higher than the icon: icon centred beside it")
        << TipContent{.text = kLine, .title = QSize(40, 20), .icon = true}
        << TipPlacement{.anchor = anchor, .screen = kScreen}
        << TipGeometry{.frame = {102, 116, 66, 44},
                       .icon = {3, 5, 16, 16},
                       .title = {23, 3, 40, 20},
                       .text = {3, 27, 60, 14},
                       .stemX = 6};
    QTest::newRow("an icon without a title takes no room")
        << TipContent{.text = kLine, .icon = true} << TipPlacement{.anchor = anchor, .screen = kScreen}
        << TipGeometry{.frame = {102, 116, 56, 20}, .text = {3, 3, 50, 14}, .stemX = 6};
    QTest::newRow("balloon: its stem points at the pointer")
        << TipContent{.text = kLine, .balloon = true} << TipPlacement{.anchor = anchor, .screen = kScreen}
        << TipGeometry{.frame = {84, 100, 64, 40}, .text = {7, 19, 50, 14}, .stemX = 16};
    QTest::newRow("centred balloon") << TipContent{.text = kLine, .balloon = true}
                                     << TipPlacement{.anchor = anchor, .centered = true, .screen = kScreen}
                                     << TipGeometry{.frame = {68, 100, 64, 40}, .text = {7, 19, 50, 14}, .stemX = 32};
    QTest::newRow("centred rectangle: centred on the anchor, its top there")
        << TipContent{.text = kLine} << TipPlacement{.anchor = anchor, .centered = true, .screen = kScreen}
        << TipGeometry{.frame = {72, 100, 56, 20}, .text = {3, 3, 50, 14}, .stemX = 28};
    QTest::newRow("tracking rectangle: its top left corner at the anchor")
        << TipContent{.text = kLine} << TipPlacement{.anchor = anchor, .tracking = true, .screen = kScreen}
        << TipGeometry{.frame = {100, 100, 56, 20}, .text = {3, 3, 50, 14}, .stemX = 6};
    QTest::newRow("pushed left at the screen's right edge")
        << TipContent{.text = kLine} << TipPlacement{.anchor = {790, 100}, .screen = kScreen}
        << TipGeometry{.frame = {744, 116, 56, 20}, .text = {3, 3, 50, 14}, .stemX = 38};
    QTest::newRow("pushed up at the screen's bottom edge, over the pointer")
        << TipContent{.text = kLine} << TipPlacement{.anchor = {100, 590}, .screen = kScreen}
        << TipGeometry{.frame = {102, 580, 56, 20}, .text = {3, 3, 50, 14}, .stemX = 6};
    QTest::newRow("kept inside a work area that does not start at 0")
        << TipContent{.text = kLine} << TipPlacement{.anchor = {90, 40}, .screen = QRect(100, 50, 400, 300)}
        << TipGeometry{.frame = {100, 56, 56, 20}, .text = {3, 3, 50, 14}, .stemX = 6};
    QTest::newRow("wider than the screen: at its left edge")
        << TipContent{.text = {900, 14}} << TipPlacement{.anchor = anchor, .screen = kScreen}
        << TipGeometry{.frame = {0, 116, 906, 20}, .text = {3, 3, 900, 14}, .stemX = 100};
    QTest::newRow("no screen: where the anchor puts it")
        << TipContent{.text = kLine} << TipPlacement{.anchor = {790, 590}}
        << TipGeometry{.frame = {792, 606, 56, 20}, .text = {3, 3, 50, 14}, .stemX = 6};
    QTest::newRow("balloon at the right edge: the stem stays clear of the rounded corner")
        << TipContent{.text = kLine, .balloon = true} << TipPlacement{.anchor = {795, 100}, .screen = kScreen}
        << TipGeometry{.frame = {736, 100, 64, 40}, .text = {7, 19, 50, 14}, .stemX = 46};
}

void tst_TipGeometry::geometry()
{
    QFETCH(TipContent, content);
    QFETCH(TipPlacement, placement);
    QTEST(tipGeometry(content, placement), "expected");
}

void tst_TipGeometry::revealedPart_data()
{
    QTest::addColumn<TipAnimations>("animation");
    QTest::addColumn<double>("progress");
    QTest::addColumn<QRect>("part");  // of a tip of 40 x 20

    QTest::newRow("a blend shows the whole tip") << TipAnimations(TipAnimation::Blend) << 0.3 << QRect(0, 0, 40, 20);
    QTest::newRow("left to right") << TipAnimations(TipAnimation::LeftToRight) << 0.5 << QRect(0, 0, 20, 20);
    QTest::newRow("right to left") << TipAnimations(TipAnimation::RightToLeft) << 0.5 << QRect(20, 0, 20, 20);
    QTest::newRow("top to bottom") << TipAnimations(TipAnimation::TopToBottom) << 0.25 << QRect(0, 0, 40, 5);
    QTest::newRow("bottom to top") << TipAnimations(TipAnimation::BottomToTop) << 0.25 << QRect(0, 15, 40, 5);
    QTest::newRow("diagonal") << (TipAnimation::LeftToRight | TipAnimation::TopToBottom) << 0.5 << QRect(0, 0, 20, 10);
    QTest::newRow("from the centre") << TipAnimations(TipAnimation::FromCentre) << 0.5 << QRect(10, 5, 20, 10);
    QTest::newRow("the centre before an edge")
        << (TipAnimation::FromCentre | TipAnimation::RightToLeft) << 0.5 << QRect(10, 5, 20, 10);
    QTest::newRow("left to right before right to left")
        << (TipAnimation::LeftToRight | TipAnimation::RightToLeft) << 0.5 << QRect(0, 0, 20, 20);
    QTest::newRow("at the start one pixel") << TipAnimations(TipAnimation::TopToBottom) << 0.0 << QRect(0, 0, 40, 1);
    QTest::newRow("parts of a pixel count whole")
        << TipAnimations(TipAnimation::LeftToRight) << 0.51 << QRect(0, 0, 21, 20);
    QTest::newRow("at the end the whole tip")
        << (TipAnimation::FromCentre | TipAnimation::Blend) << 1.0 << QRect(0, 0, 40, 20);
}

void tst_TipGeometry::revealedPart()
{
    QFETCH(TipAnimations, animation);
    QFETCH(double, progress);
    QTEST(quorlix::revealedPart(QSize(40, 20), animation, progress), "part");
}

QTEST_GUILESS_MAIN(tst_TipGeometry)
#include "tst_tipgeometry.moc"
