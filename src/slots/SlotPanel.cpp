// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/SlotPanel.h"

#include "core/BankOrder.h"
#include "slots/BankTip.h"
#include "slots/SlotKeyboard.h"
#include "slots/SlotLayout.h"
#include "slots/SlotPick.h"
#include "slots/SlotWidget.h"
#include "widgets/Controls.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QScrollBar>

#include <algorithm>

namespace quorlix {

namespace {

// Holds the slots as children of a panel that slides inside a container, with the scroll bar
// counting in twips. createSlots extends the list beyond the first two slots, and applyMode then
// places, labels and shows the slots a mode needs and hides the others. Resize events of the panel
// come back through the event filter and repeat applyMode with the kept mode when the shown column
// count changes. m_columns links the two paths.
constexpr double kContainerHeight = 2790;

}  // namespace

SlotPanel::SlotPanel(QWidget* slotFrame, const TwipsScale& twips)
    : QObject(slotFrame), m_twips(twips), m_pick(new SlotPick(this))
{
    m_container = pictureBox(slotFrame, "picScrollerContainer");
    m_container->setGeometry(m_twips.toPixels(90, 225, 3660, kContainerHeight));
    m_panel = pictureBox(m_container, "picScroller");
    m_panel->setGeometry(m_twips.toPixels(0, 0, 3645, 2775));

    m_scrollBar = new QScrollBar(Qt::Vertical, slotFrame);
    m_scrollBar->setObjectName(QStringLiteral("VScroll1"));
    m_scrollBar->setGeometry(m_twips.toPixels(3795, 165, 270, 2850));
    m_scrollBar->setRange(0, 0);
    // One slot row per arrow click, one container height per click on the track.
    m_scrollBar->setSingleStep(kSlotHeight + 30);
    m_scrollBar->setPageStep(int(kContainerHeight));
    connect(m_scrollBar, &QScrollBar::valueChanged, this, &SlotPanel::onScrollBarMoved);

    addSlot(60, 45, SlotParts::Now);
    addSlot(60, 390, SlotParts::Now);

    m_panel->installEventFilter(this);
    m_container->installEventFilter(this);
}

SlotWidget* SlotPanel::addSlot(double left, double top, SlotParts parts)
{
    auto* slot = new SlotWidget(m_twips, m_panel, parts);
    // The size is read before the append, so the number in the name equals the slot's index in
    // m_slots.
    slot->setObjectName(QStringLiteral("ctlBINFile(%1)").arg(m_slots.size()));
    slot->move(pixelsX(left), pixelsY(top));
    auto* keyboard = new SlotKeyboard(slot);
    connect(keyboard, &SlotKeyboard::reachedByKey, this, &SlotPanel::scrollToSlot);
    connect(keyboard, &SlotKeyboard::picked, m_pick, &SlotPick::pick);
    connect(slot, &SlotWidget::fileReceived, m_pick, &SlotPick::onFileReceived);
    connect(slot, &SlotWidget::menuRequested, this, &SlotPanel::slotMenuRequested);
    m_slots.append(slot);
    return slot;
}

void SlotPanel::placePanelAtOrigin()
{
    m_panel->move(-1, -1);
}

void SlotPanel::removeBorders()
{
    m_panel->setFrameStyle(QFrame::NoFrame);
    m_container->setFrameStyle(QFrame::NoFrame);
}

void SlotPanel::createSlots(qint16 maxBinCount)
{
    for (SlotWidget* slot : m_slots)
        slot->setVisible(false);
    const qint32 slot1Top = qint32(m_twips.toTwipsY(m_slots[1]->y()));
    const qint32 slot1Height = qint32(m_twips.toTwipsY(m_slots[1]->height()));
    m_maxBinCount = maxBinCount;
    for (qint32 i = 0; i < maxBinCount; ++i) {
        // Slots 0 and 1 exist since construction. With slot 1 at top 390 and height 315, slot 2
        // goes to 315 + 390 + 30 = 735 and slot 3 to 1080.
        if (i > 1)
            addSlot(60, stackedSlotTop(i, slot1Top, slot1Height), SlotParts::WhenShown);
        m_slots[i]->setVisible(true);
    }
}

void SlotPanel::applyMode(const EPROMMode& mode)
{
    m_mode = mode;
    // Capped by the slots that exist, so a mode asking for more cannot index past the list.
    const qint32 binCount = std::min<qint32>(mode.binCount, qint32(m_slots.size()));
    const QStringList labels = switchLabels(mode.switchDisplay);
    for (qint32 i = 0; i < binCount; ++i) {
        // Every slot of the mode stands in the grid of the columns shown, also one the mode
        // has just made visible. A mode with fewer labels than slots leaves the rest unlabelled.
        const QPoint at = slotGridPosition(i, m_columns.shown);
        m_slots[i]->makeParts();
        // With two columns, slot 3 stands in column 1, row 1: left 3540 + 60 + 60 = 3660, top 315
        // + 45 + 30 = 390.
        m_slots[i]->move(pixelsX(at.x()), pixelsY(at.y()));
        m_slots[i]->setSwitchPosition(labels.value(i));
        m_slots[i]->setBankTip(bankTipText(bankOfSlot(mode, i), mode.binFileSize, mode.binCount));
        m_slots[i]->setVisible(true);
    }
    for (qint32 i = std::max(binCount, 0); i < m_maxBinCount; ++i)
        m_slots[i]->setVisible(false);

    if (binCount > 0) {
        const SlotWidget* last = m_slots[binCount - 1];
        m_panel->resize(m_panel->width(), last->y() + last->height() + pixelsY(15));
    } else {
        m_panel->resize(m_panel->width(), 0);
    }
    const qint32 panelHeight = qint32(m_twips.toTwipsY(m_panel->height()));
    const qint32 containerHeight = qint32(m_twips.toTwipsY(m_container->height()));
    // Ten slots in one column end at 3465, so the panel is 3480 high; in a container of 2790 the
    // maximum is 3480 - 2790 + 30 = 720.
    m_scrollBar->setMaximum(scrollMaximum(panelHeight, containerHeight));
    m_scrollBar->setMinimum(0);
    m_scrollBar->setValue(0);
}

// Clearing emits no fileReceived, so a picked slot stays picked.
void SlotPanel::clearSlots()
{
    for (SlotWidget* slot : m_slots)
        slot->clear();
}

void SlotPanel::fitToFrameWidth(double scrollBarLeft, double containerWidth, double panelWidth)
{
    m_scrollBar->move(pixelsX(scrollBarLeft), m_scrollBar->y());
    m_container->resize(pixelsX(containerWidth), m_container->height());
    m_panel->resize(pixelsX(panelWidth), m_panel->height());
}

void SlotPanel::scrollToSlot(const SlotWidget* slot)
{
    const int top = int(m_twips.toTwipsY(slot->y()));
    const int bottom = int(m_twips.toTwipsY(slot->y() + slot->height()));
    const int visible = int(m_twips.toTwipsY(m_container->height()));
    int value = m_scrollBar->value();
    // A slot from 3150 to 3465 in a container of 2790 moves the value from 0 to 675; a slot
    // already in view leaves it unchanged.
    if (bottom - value > visible)
        value = bottom - visible;
    // Tested after the bottom, so the top edge wins when a slot does not fit whole.
    if (top < value)
        value = top;
    m_scrollBar->setValue(std::clamp(value, m_scrollBar->minimum(), m_scrollBar->maximum()));
}

SlotWidget* SlotPanel::pickedSlot() const
{
    return m_pick->slot();
}

void SlotPanel::onPanelResized()
{
    if (!m_loaded)
        return;
    // The count in force changes without a new arrangement where the columns shown stay.
    const SlotColumns columns = columnsOfPanel(m_twips.toTwipsX(m_panel->width()), m_columns.inForce);
    // The count in force matters: at 7200 twips, one column gives 7200 / 3601, cut to 1, while two
    // give 7200 / 3541, cut to 2.
    const bool rearrange = columns.shown != m_columns.shown;
    // Stored before applyMode, which places slots by m_columns and resizes the panel's height,
    // which can lead back into this method.
    m_columns = columns;
    if (rearrange)
        applyMode(m_mode);
}

void SlotPanel::onScrollBarMoved(int value)
{
    // A growing value moves the panel up, hence the minus sign; the horizontal position is kept.
    m_panel->move(m_panel->x(), pixelsY(-value));
}

// Wheel events that a slot or the panel leaves unhandled travel up to the container, so watching
// it covers them too. The resize is only observed and still reaches the panel.
bool SlotPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_panel && event->type() == QEvent::Resize)
        onPanelResized();
    // The wheel anywhere over the slot area scrolls the panel.
    if (watched == m_container && event->type() == QEvent::Wheel)
        return QCoreApplication::sendEvent(m_scrollBar, event);
    return QObject::eventFilter(watched, event);
}

}  // namespace quorlix
