// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/EPROMMode.h"
#include "slots/SlotLayout.h"
#include "widgets/Twips.h"

#include <QList>
#include <QObject>
#include <QPoint>

class QFrame;
class QScrollBar;
class QWidget;

namespace quorlix {
class SlotPick;
class SlotWidget;
enum class SlotParts;

// The slot area inside the "Selected BINs" frame: the slot controls of the current EPROM mode on a
// panel that scrolls inside its container, arranged in as many columns as the panel's width holds.
class SlotPanel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotPanel)

public:
    // The panel is made inside slotFrame; it arranges its slots on a resize only once the window
    // says it is loaded (setLoaded).
    SlotPanel(QWidget* slotFrame, const TwipsScale& twips);
    void setLoaded(bool loaded) { m_loaded = loaded; }

    // Start-up: one column, shown and in force; the panel one pixel up and left of its container's
    // origin; no borders.
    void setSlotColumns(qint32 columns) { m_columns = {columns, columns}; }
    void placePanelAtOrigin();
    void removeBorders();

    // Creates slot controls up to maxBinCount, stacked in one column, all visible. Those beyond the
    // two of the design make their parts and surfaces only when a mode first shows them.
    void createSlots(qint16 maxBinCount);
    // Shows the slots of mode with their labels and hides the others, which keep their files and
    // labels; sizes the panel and the scroll range. The panel keeps the mode for later arrangements.
    void applyMode(const EPROMMode& mode);
    // Empties every slot, hidden ones too.
    void clearSlots();

    // Follows the frame's new width: the scroll bar at its right edge, container and panel filling it.
    void fitToFrameWidth(double scrollBarLeft, double containerWidth, double panelWidth);

    // Scrolls the panel so that the whole slot stands inside the container (a slot reached by Tab).
    void scrollToSlot(const SlotWidget* slot);

    // The slot picked with Space or Enter on it, marked as picked; none before a pick and once a
    // file has gone into the picked slot.
    SlotWidget* pickedSlot() const;

    // The columns shown; the count in force that the next resize's formula starts from may be more.
    qint32 slotColumns() const { return m_columns.shown; }
    // The mode last applied; empty before the first.
    const EPROMMode& mode() const { return m_mode; }
    const QList<SlotWidget*>& slotWidgets() const { return m_slots; }

signals:
    // A slot asks for its menu at the global position at.
    void slotMenuRequested(SlotWidget* slot, const QPoint& at);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onPanelResized();
    void onScrollBarMoved(int value);
    SlotWidget* addSlot(double left, double top, SlotParts parts);
    int pixelsX(double twips) const { return m_twips.toPixelsX(twips); }
    int pixelsY(double twips) const { return m_twips.toPixelsY(twips); }

    const TwipsScale m_twips;
    EPROMMode m_mode;
    bool m_loaded = false;
    SlotColumns m_columns;
    qint16 m_maxBinCount = 0;

    QFrame* m_container = nullptr;
    QFrame* m_panel = nullptr;
    QScrollBar* m_scrollBar = nullptr;
    QList<SlotWidget*> m_slots;
    SlotPick* m_pick = nullptr;
};

}  // namespace quorlix
