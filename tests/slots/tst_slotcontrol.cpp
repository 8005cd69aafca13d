// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "slots/SlotWidget.h"

#include <QLabel>
#include <QMimeData>
#include <QToolTip>

using namespace quorlix;

namespace {

// The border colour at the top-left corner tells the look: normal, hover, pressed.
const QColor kLookColours[] = {QColor(192, 192, 192), QColor(150, 150, 150), QColor(120, 120, 120)};

// Grabbing renders the slot at once, without waiting for a paint event from the window system. The
// hover test relies on this not raising borderPaints().
QColor cornerColour(SlotWidget& slot)
{
    return slot.grab().toImage().pixelColor(0, 0);
}

// Delivers the event straight to the target, past the routing of the window system, and accepts
// fractions of a pixel, which QTest's mouse functions do not. The last argument is the button
// state after the event: a press includes its own button, a release no longer does.
void sendMouse(QWidget* target, QEvent::Type type, const QPointF& at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, at, target->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

}  // namespace

// Drives a slot in a real window and watches it through its look, its signals and its grabbed
// pixels. init() and cleanup() run around each data row, so every row starts with a fresh slot.
// Most tests send events directly to the slot or one of its parts;
// slowHover_showsEachPartsTooltip() moves the pointer through the window instead.
class tst_SlotControl final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void binFile_setsLabelAndTooltip_data();
    void binFile_setsLabelAndTooltip();
    void switchPosition_keepsAnyText();
    void parts_standAtTheirPlaces_data();
    void parts_standAtTheirPlaces();
    void parts_at12TwipsPerPixel_data();
    void parts_at12TwipsPerPixel();
    void mouseDown_onClearIconEdges_data();
    void mouseDown_onClearIconEdges();
    void hover_drawsOnceAndTakesNoPointer();
    void enterAndLeave_setTheLook();
    void toolTipRequest_reachesEachPart_data();
    void toolTipRequest_reachesEachPart();
    void slowHover_showsEachPartsTooltip();
    void pressOnPart_endsWithReleaseOnPart();
    void press_keepsPressedLookUntilRelease();
    void click_raisesEventsInOrder();
    void drop_takesTextOnItsParts_data();
    void drop_takesTextOnItsParts();
    void drop_refusesDataWithoutText();
    void fileReceived_toldForEveryFileThatGoesIn();
    void dragOverFileName_showsHoverLook();

private:
    // Owns the slot as its child widget; resetting it in cleanup() deletes both.
    std::unique_ptr<QWidget> m_window;
    // Not owned here: the pointer is valid from init() until cleanup() resets the window.
    SlotWidget* m_slot = nullptr;
};

void tst_SlotControl::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 60);
    m_slot = new SlotWidget(TwipsScale(), m_window.get());
    // The margin leaves room in the window for the pointer to be outside the slot, which covers
    // 10..245 x 10..30.
    m_slot->move(10, 10);
    m_window->show();
    // If the window never appears, the check fails in init() and the test function is not run.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_SlotControl::cleanup()
{
    // A grab left behind by a failed test would draw the mouse events of the following tests to a
    // widget that is about to be deleted.
    if (QWidget::mouseGrabber())
        QWidget::mouseGrabber()->releaseMouse();
    m_window.reset();
}

// The label shows what follows the last slash or backslash, and the tooltip shows the path
// unchanged. The placeholder stands in for an empty path alone: a path that ends in a separator
// gives an empty label.
void tst_SlotControl::binFile_setsLabelAndTooltip_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("tooltip");
    const QString none = QStringLiteral("<no bin file selected>");
    QTest::newRow("empty") << "" << none << none;
    QTest::newRow("backslashes") << "C:\\BINS\\GAME1.BIN"
                                 << "GAME1.BIN"
                                 << "C:\\BINS\\GAME1.BIN";
    QTest::newRow("slashes") << "/home/me/bins/game1.bin"
                             << "game1.bin"
                             << "/home/me/bins/game1.bin";
    QTest::newRow("no folder") << "GAME1.BIN"
                               << "GAME1.BIN"
                               << "GAME1.BIN";
    QTest::newRow("ends in a separator") << "C:\\BINS\\"
                                         << ""
                                         << "C:\\BINS\\";
    // Nothing is trimmed: the leading blank belongs to the folder part and the trailing one stays
    // in the label.
    QTest::newRow("blanks kept") << " /bins/a b.bin "
                                 << "a b.bin "
                                 << " /bins/a b.bin ";
}

void tst_SlotControl::binFile_setsLabelAndTooltip()
{
    QFETCH(QString, path);
    QFETCH(QString, label);
    QFETCH(QString, tooltip);
    m_slot->setBinFile(path);
    QCOMPARE(m_slot->binFile(), path);
    auto* name = m_slot->findChild<QLabel*>(QStringLiteral("lblBINFileName"));
    QCOMPARE(name->text(), label);
    QCOMPARE(name->toolTip(), tooltip);

    // Clearing leads back to the same state as an empty path, whatever the row has set before.
    m_slot->clear();
    QCOMPARE(m_slot->binFile(), QString());
    QCOMPARE(name->text(), QStringLiteral("<no bin file selected>"));
    QCOMPARE(name->toolTip(), QStringLiteral("<no bin file selected>"));
}

void tst_SlotControl::switchPosition_keepsAnyText()
{
    // A new slot starts with this position.
    QCOMPARE(m_slot->switchPosition(), QStringLiteral("16"));
    // The position is free text: it is neither checked as a number nor trimmed, and an empty
    // string or markup comes back as given.
    for (const QString text : {"1A", " 2", "", "<b>x</b>"}) {
        m_slot->setSwitchPosition(text);
        QCOMPARE(m_slot->switchPosition(), text);
    }
}

// Each row name is also the object name by which the test finds the part, so the two have to
// change together. At 15 twips per pixel the label's left edge is 810 / 15 = 54 and its width 2355
// / 15 = 157.
void tst_SlotControl::parts_standAtTheirPlaces_data()
{
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("imgBIN") << QRect(5, 5, 16, 13);
    QTest::newRow("lblSwitchPos") << QRect(26, 3, 20, 15);
    QTest::newRow("lnSeperator") << QRect(48, 0, 1, 21);
    QTest::newRow("lblBINFileName") << QRect(54, 3, 157, 16);  // 2355 twips in a 3540-twip slot
    QTest::newRow("imgClear") << QRect(221, 4, 11, 14);        // left at 3315 twips
}

void tst_SlotControl::parts_standAtTheirPlaces()
{
    QFETCH(QRect, pixels);
    // 3540 x 315 twips at 15 twips per pixel.
    QCOMPARE(m_slot->size(), QSize(236, 21));
    auto* piece = m_slot->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(piece);
    QCOMPARE(piece->geometry(), pixels);

    m_slot->resize(400, 50);  // the height stays 315 twips; the clear icon and the label follow the width
    QCOMPARE(m_slot->height(), 21);
    // The clear icon keeps a gap of 4 pixels to the right edge: 400 - 11 - 4 = 385, just as 236 -
    // 11 - 4 = 221 at the initial width.
    QCOMPARE(m_slot->findChild<QWidget*>(QStringLiteral("imgClear"))->x(), 400 - 11 - 4);
    // The label keeps its left edge at 54 and leaves 25 pixels free on the right for the clear
    // icon, so it grows to 321.
    QCOMPARE(m_slot->findChild<QWidget*>(QStringLiteral("lblBINFileName"))->width(), 400 - 54 - 25);
}

void tst_SlotControl::parts_at12TwipsPerPixel_data()
{
    // 120 DPI: 12 twips per pixel, where several design values fall on a half pixel (halves to even).
    QTest::addColumn<QRect>("pixels");
    QTest::newRow("imgBIN") << QRect(6, 6, 20, 16);            // 75, 75, 240 x 195 twips
    // This row tells the rounding rule apart: 32.5 goes down to the even 32, where rounding halves
    // up would give 33. The halves 67.5 and 17.5 in the rows below become 68 and 18 under either
    // rule.
    QTest::newRow("lblSwitchPos") << QRect(32, 4, 25, 19);     // left 390 = 32.5 px
    QTest::newRow("lnSeperator") << QRect(60, 0, 1, 26);       // 315 twips high = 26.25 px
    QTest::newRow("lblBINFileName") << QRect(68, 4, 202, 20);  // left 810 = 67.5 px; 295 - 68 - 25 wide
    QTest::newRow("imgClear") << QRect(276, 5, 14, 18);        // 165 x 210 = 13.75 x 17.5 px; left 3312 twips
}

void tst_SlotControl::parts_at12TwipsPerPixel()
{
    QFETCH(QRect, pixels);
    QWidget window;
    window.resize(320, 40);
    // A second slot with its own scale in a local window; the slot from init() plays no part here.
    // The local window deletes it as its child.
    auto* slot = new SlotWidget(TwipsScale(12, 12), &window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(slot->size(), QSize(295, 26));  // 3540 x 315 twips
    auto* piece = slot->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(piece);
    QCOMPARE(piece->geometry(), pixels);
}

// The far edges belong to the icon: 3480 / 15 = 232 and 270 / 15 = 18 still clear, although the
// icon's last pixels are 231 and 17. One twip further, 1/15 of a pixel, no longer does.
void tst_SlotControl::mouseDown_onClearIconEdges_data()
{
    // Positions in pixels; at 15 twips per pixel the clear icon spans 3315..3480 x 60..270 twips.
    QTest::addColumn<QPointF>("at");
    QTest::addColumn<bool>("clears");
    QTest::newRow("right edge") << QPointF(232, 10) << true;
    QTest::newRow("bottom edge") << QPointF(225, 18) << true;
    QTest::newRow("left edge") << QPointF(221, 4) << true;
    QTest::newRow("one twip right of it") << QPointF(232 + 1.0 / 15, 10) << false;
    QTest::newRow("one twip below it") << QPointF(225, 18 + 1.0 / 15) << false;
    QTest::newRow("on the file name") << QPointF(100, 10) << false;
}

void tst_SlotControl::mouseDown_onClearIconEdges()
{
    QFETCH(QPointF, at);
    QFETCH(bool, clears);
    m_slot->setBinFile(QStringLiteral("/bins/a.bin"));
    QSignalSpy mouseDown(m_slot, &SlotWidget::mouseDown);

    // The press goes to the slot itself, not to the icon widget, so the slot's own hit test on the
    // position decides.
    sendMouse(m_slot, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);

    // A press on the clear icon clears at once, before any release.
    QCOMPARE(m_slot->binFile().isEmpty(), clears);
    // A press that clears is used up by that and raises no mouseDown signal; any other press
    // raises one.
    QCOMPARE(mouseDown.size(), clears ? 0 : 1);
    // The pressed look appears in both cases, also when the press has just emptied the slot.
    QCOMPARE(m_slot->lastLook(), SlotLook::Pressed);
    sendMouse(m_slot, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

void tst_SlotControl::hover_drawsOnceAndTakesNoPointer()
{
    // The count is compared as a difference, because showing the window may already have drawn the
    // border.
    const int bordersBefore = m_slot->borderPaints();
    QTest::mouseMove(m_slot, QPoint(100, 10));
    QCOMPARE(m_slot->lastLook(), SlotLook::Hover);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);  // a grab would take the parts' tooltip requests
    QCOMPARE(cornerColour(*m_slot), kLookColours[1]);
    // Nine more moves inside the slot must not redraw the border, since the look stays the same.
    for (int x = 101; x < 110; ++x)
        QTest::mouseMove(m_slot, QPoint(x, 10));
    QCOMPARE(m_slot->borderPaints(), bordersBefore + 1);

    // The edges count as inside; one pixel beyond is outside.
    QTest::mouseMove(m_slot, QPoint(0, 0));
    QCOMPARE(m_slot->lastLook(), SlotLook::Hover);
    // The slot is 236 x 21 pixels, so this point lies exactly on its far corner; the next move
    // goes one twip, 1/15 of a pixel, past the right edge.
    sendMouse(m_slot, QEvent::MouseMove, QPointF(236, 21), Qt::NoButton, Qt::NoButton);
    QCOMPARE(m_slot->lastLook(), SlotLook::Hover);
    sendMouse(m_slot, QEvent::MouseMove, QPointF(236 + 1.0 / 15, 10), Qt::NoButton, Qt::NoButton);
    QCOMPARE(m_slot->lastLook(), SlotLook::Normal);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    QCOMPARE(cornerColour(*m_slot), kLookColours[0]);
    // One drawing for the change to hover and one for the change back.
    QCOMPARE(m_slot->borderPaints(), bordersBefore + 2);
}

void tst_SlotControl::enterAndLeave_setTheLook()
{
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(m_slot, &leave);  // whatever the pointer left behind from earlier tests
    QCOMPARE(m_slot->lastLook(), SlotLook::Normal);
    // Taken after the first leave event, which may itself have redrawn the border.
    const int bordersBefore = m_slot->borderPaints();
    // The event takes the position relative to the slot, to the window and to the screen, in this
    // order.
    QEnterEvent enter(QPointF(5, 5), m_slot->mapTo(m_window.get(), QPointF(5, 5)), m_slot->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(m_slot, &enter);
    QCOMPARE(m_slot->lastLook(), SlotLook::Hover);
    QCOMPARE(cornerColour(*m_slot), kLookColours[1]);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);

    QApplication::sendEvent(m_slot, &leave);
    QCOMPARE(m_slot->lastLook(), SlotLook::Normal);
    QCOMPARE(cornerColour(*m_slot), kLookColours[0]);
    QCOMPARE(m_slot->borderPaints(), bordersBefore + 2);

    // A leave while pressed keeps the pressed look: the release decides.
    sendMouse(m_slot, QEvent::MouseButtonPress, QPointF(100, 10), Qt::LeftButton, Qt::LeftButton);
    QApplication::sendEvent(m_slot, &leave);
    QCOMPARE(m_slot->lastLook(), SlotLook::Pressed);
    // The position of the release lies left of the slot, so the look goes to normal instead of
    // hover.
    sendMouse(m_slot, QEvent::MouseButtonRelease, QPointF(-5, 10), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(m_slot->lastLook(), SlotLook::Normal);
}

void tst_SlotControl::toolTipRequest_reachesEachPart_data()
{
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("tip");
    QTest::newRow("file name") << "lblBINFileName"
                               << "/roms/set one/game.bin";
    QTest::newRow("clear picture") << "imgClear"
                                   << "Clear";
}

// Covers a tooltip request sent by hand. The slot must react to the pointer without grabbing the
// mouse, because a grab would send the requests to the slot instead of its parts.
void tst_SlotControl::toolTipRequest_reachesEachPart()
{
    QFETCH(QString, part);
    QFETCH(QString, tip);
    m_slot->setBinFile(QStringLiteral("/roms/set one/game.bin"));
    auto* piece = m_slot->findChild<QWidget*>(part);
    QVERIFY(piece);
    // The pointer moves over the slot and onto the part; the part, not the slot, gets the request.
    QEnterEvent enter(QPointF(5, 5), m_slot->mapTo(m_window.get(), QPointF(5, 5)), m_slot->mapToGlobal(QPointF(5, 5)));
    QApplication::sendEvent(m_slot, &enter);
    const QPoint inside(piece->width() / 2, piece->height() / 2);
    // A move on a part has to keep the slot's hover look, even though the slot itself does not
    // receive it.
    sendMouse(piece, QEvent::MouseMove, inside, Qt::NoButton, Qt::NoButton);
    QCOMPARE(m_slot->lastLook(), SlotLook::Hover);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);

    QHelpEvent request(QEvent::ToolTip, inside, piece->mapToGlobal(inside));
    QApplication::sendEvent(piece, &request);
    // The tip may need a turn of the event loop to appear, so the check is repeated for a while.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tip);
    // The application has a single tooltip; left visible, it could satisfy the visibility check of
    // the next row.
    QToolTip::hideText();
}

void tst_SlotControl::slowHover_showsEachPartsTooltip()
{
    // Real pointer moves through the window, in small steps: the window system routes them (and the
    // tooltip requests that follow a rest) to the widget under the pointer unless one holds a grab.
    m_slot->setBinFile(QStringLiteral("/roms/set one/game.bin"));
    // Tooltips show in the active window only.
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    auto* name = m_slot->findChild<QWidget*>(QStringLiteral("lblBINFileName"));
    auto* clear = m_slot->findChild<QWidget*>(QStringLiteral("imgClear"));
    // Goes from one point to the other in ten moves. Multiplying before dividing keeps the steps
    // even and makes the tenth land exactly on the target; the start is left out because the
    // pointer is already there.
    const auto walk = [&](QPoint from, QPoint to) {
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(m_window.get(), from + (to - from) * step / 10);
    };
    // Left of the slot and below it, but still inside the window.
    const QPoint outside(5, 40);
    // The target is given in window coordinates: 10 + 54 + 20 = 84 across and 10 + 3 + 8 = 21
    // down.
    const QPoint onName = name->mapTo(m_window.get(), QPoint(20, name->height() / 2));
    const QPoint onClear = clear->mapTo(m_window.get(), QPoint(clear->width() / 2, clear->height() / 2));
    QTest::mouseMove(m_window.get(), outside);
    walk(outside, onName);
    // On X the moves warp the real pointer, and its events come back from the server in their time.
    QTRY_COMPARE(m_slot->lastLook(), SlotLook::Hover);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    // The tip comes after the pointer has rested for a while, hence the longer limit.
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible() && QToolTip::text() == m_slot->binFile(), 5000);

    walk(onName, onClear);
    // Visibility alone would not do: the tip of the file name may still be showing when the
    // pointer reaches the icon.
    QTRY_VERIFY_WITH_TIMEOUT(QToolTip::isVisible() && QToolTip::text() == QStringLiteral("Clear"), 5000);
    QCOMPARE(m_slot->lastLook(), SlotLook::Hover);

    // y = 55 is below the slot, which ends at 30, and within the window's 60 pixels.
    walk(onClear, QPoint(onClear.x(), 55));
    QTRY_COMPARE(m_slot->lastLook(), SlotLook::Normal);
    QCOMPARE(cornerColour(*m_slot), kLookColours[0]);
    QToolTip::hideText();
}

// Press and release arrive at the label, yet the slot has to change its look and raise its own
// signal. A count of exactly 1 also shows that the release is not handled twice, once by the part
// and once by the slot.
void tst_SlotControl::pressOnPart_endsWithReleaseOnPart()
{
    auto* name = m_slot->findChild<QWidget*>(QStringLiteral("lblBINFileName"));
    QSignalSpy ups(m_slot, &SlotWidget::mouseUp);
    sendMouse(name, QEvent::MouseButtonPress, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(m_slot->lastLook(), SlotLook::Pressed);
    sendMouse(name, QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(ups.size(), 1);
    QCOMPARE(m_slot->lastLook(), SlotLook::Hover);  // released inside the slot
    sendMouse(name, QEvent::MouseMove, QPointF(6, 5), Qt::NoButton, Qt::NoButton);
    QCOMPARE(m_slot->lastLook(), SlotLook::Hover);  // no longer pressed: the hover look follows the pointer
}

void tst_SlotControl::press_keepsPressedLookUntilRelease()
{
    QTest::mouseMove(m_slot, QPoint(100, 10));
    sendMouse(m_slot, QEvent::MouseButtonPress, QPointF(100, 10), Qt::LeftButton, Qt::LeftButton);
    QCOMPARE(m_slot->lastLook(), SlotLook::Pressed);
    QCOMPARE(cornerColour(*m_slot), kLookColours[2]);
    // The button is held while the pointer leaves the slot and returns; neither move may replace
    // the pressed look.
    sendMouse(m_slot, QEvent::MouseMove, QPointF(-20, 10), Qt::NoButton, Qt::LeftButton);
    sendMouse(m_slot, QEvent::MouseMove, QPointF(100, 10), Qt::NoButton, Qt::LeftButton);
    QCOMPARE(m_slot->lastLook(), SlotLook::Pressed);

    // Released 20 pixels left of the slot, so the slot goes straight to normal without passing
    // through hover.
    sendMouse(m_slot, QEvent::MouseButtonRelease, QPointF(-20, 10), Qt::LeftButton, Qt::NoButton);
    QCOMPARE(m_slot->lastLook(), SlotLook::Normal);
    // No grab may outlast the press, or other widgets would get no mouse events.
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
}

void tst_SlotControl::click_raisesEventsInOrder()
{
    QStringList events;
    // Positions are reported in twips: pixel (100, 10) at 15 twips per pixel arrives as 1500 and
    // 150. The left button is reported as 1.
    connect(m_slot, &SlotWidget::mouseDown, this, [&](qint16 b, qint16, float x, float y) {
        events << QStringLiteral("down %1 %2 %3").arg(b).arg(x).arg(y);
    });
    connect(m_slot, &SlotWidget::mouseUp, this,
            [&](qint16 b, qint16, float, float) { events << QStringLiteral("up %1").arg(b); });
    connect(m_slot, &SlotWidget::clicked, this, [&] { events << QStringLiteral("click"); });
    QTest::mouseClick(m_slot, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    // The click comes last, after the release has been told.
    QCOMPARE(events, (QStringList{"down 1 1500 150", "up 1", "click"}));
    QCOMPARE(m_slot->lastLook(), SlotLook::Hover);  // released inside
}

void tst_SlotControl::drop_takesTextOnItsParts_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("takes");
    QTest::newRow("chip") << "imgBIN" << true;
    QTest::newRow("switch label") << "lblSwitchPos" << true;
    QTest::newRow("file name") << "lblBINFileName" << true;
    QTest::newRow("clear icon") << "imgClear" << true;
    // An empty target stands for the slot itself, which takes no drops between its parts.
    QTest::newRow("background") << "" << false;
}

void tst_SlotControl::drop_takesTextOnItsParts()
{
    QFETCH(QString, target);
    QFETCH(bool, takes);
    QWidget* widget = target.isEmpty() ? static_cast<QWidget*>(m_slot) : m_slot->findChild<QWidget*>(target);
    QVERIFY(widget);
    // This flag decides whether Qt offers drags to a widget; the events that follow check that the
    // result agrees with it.
    QCOMPARE(widget->acceptDrops(), takes);

    QMimeData data;
    data.setText(QStringLiteral("/bins/dropped.bin"));
    // The drag enters before it drops, as in a real drag. Copy and move are both on offer, so the
    // last check can tell whether the drop switched to the other action.
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &enter);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &drop);

    QCOMPARE(m_slot->binFile(), takes ? QStringLiteral("/bins/dropped.bin") : QString());
    if (takes)
        QCOMPARE(drop.dropAction(), Qt::CopyAction);  // the source's proposed action stands
}

void tst_SlotControl::drop_refusesDataWithoutText()
{
    // The slot starts with a file, so that a refused drop can be seen to leave it alone rather
    // than empty it.
    m_slot->setBinFile(QStringLiteral("/bins/kept.bin"));
    auto* name = m_slot->findChild<QWidget*>(QStringLiteral("lblBINFileName"));
    QMimeData files;
    files.setUrls({QUrl(QStringLiteral("sftp://server/home/me/x.bin"))});  // a remote file: no path here
    QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &enter);
    QVERIFY(!enter.isAccepted());
    // The drop is sent although the enter event was refused: the drop handler has to check the
    // data for itself.
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &drop);
    QCOMPARE(m_slot->binFile(), QStringLiteral("/bins/kept.bin"));

    // Data without any format at all must not be taken for an empty path, which would clear the
    // slot.
    QMimeData empty;
    QDropEvent emptyDrop(QPointF(2, 2), Qt::CopyAction, &empty, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &emptyDrop);
    QCOMPARE(m_slot->binFile(), QStringLiteral("/bins/kept.bin"));
}

// A file that goes into the slot is told, however it comes; emptying the slot, a refused drop and a
// slot making its parts (which shows the file it holds) are not.
void tst_SlotControl::fileReceived_toldForEveryFileThatGoesIn()
{
    // With WhenShown the parts do not exist yet, so the path set below is held by the slot until
    // makeParts() builds the labels. The window owns this second slot.
    auto* later = new SlotWidget(TwipsScale(), m_slot->parentWidget(), SlotParts::WhenShown);
    QSignalSpy received(later, &SlotWidget::fileReceived);
    later->setBinFile(QStringLiteral("/bins/held.bin"));
    QCOMPARE(received.count(), 1);
    // The signal carries the slot that received the file, so one receiver can serve several slots.
    QCOMPARE(received.first().first().value<SlotWidget*>(), later);
    later->makeParts();
    // Filling the new labels with the held path must not go through the announcement a second
    // time.
    QCOMPARE(received.count(), 1);
    later->clear();
    QCOMPARE(received.count(), 1);

    // The lookup has to wait until makeParts() has run, since the label is one of the parts.
    auto* name = later->findChild<QWidget*>(QStringLiteral("lblBINFileName"));
    const auto drop = [name](const QMimeData& data) {
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(name, &enter);
        QDropEvent dropped(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(name, &dropped);
    };
    QMimeData remote;
    remote.setUrls({QUrl(QStringLiteral("sftp://server/home/me/x.bin"))});
    // The refused drop leaves the count at 1; the text drop that follows raises it to 2.
    drop(remote);
    QCOMPARE(received.count(), 1);
    QMimeData text;
    text.setText(QStringLiteral("/bins/dropped.bin"));
    drop(text);
    QCOMPARE(later->binFile(), QStringLiteral("/bins/dropped.bin"));
    QCOMPARE(received.count(), 2);
    // The same file once more still goes in.
    later->setBinFile(QStringLiteral("/bins/dropped.bin"));
    QCOMPARE(received.count(), 3);
}

void tst_SlotControl::dragOverFileName_showsHoverLook()
{
    auto* name = m_slot->findChild<QWidget*>(QStringLiteral("lblBINFileName"));
    QSignalSpy moves(m_slot, &SlotWidget::mouseMoved);
    QMimeData data;
    data.setText(QStringLiteral("/bins/a.bin"));
    // The position is relative to the label. Entering already counts as a pointer move for the
    // slot, so with the drag move below two mouseMoved signals are expected.
    QDragEnterEvent enter(QPoint(10, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent over(QPoint(12, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(name, &over);
    QVERIFY(over.isAccepted());
    QCOMPARE(moves.size(), 2);
    // The first argument is the held button, 1 for the left one, as in the mouseDown signal.
    QCOMPARE(moves.first().at(0).value<qint16>(), qint16(1));
    QCOMPARE(m_slot->lastLook(), SlotLook::Hover);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);  // the drag holds the pointer, not the slot

    // A drag that leaves without dropping has to end the hover look by itself, as no ordinary
    // leave event is sent here.
    QDragLeaveEvent leave;
    QApplication::sendEvent(name, &leave);
    QCOMPARE(m_slot->lastLook(), SlotLook::Normal);
}

QUORLIX_TEST_MAIN(tst_SlotControl)
#include "tst_slotcontrol.moc"
