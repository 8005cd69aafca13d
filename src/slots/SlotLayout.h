// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QPoint>
#include <QStringList>
#include <QtGlobal>

namespace quorlix {

// The arithmetic of the slot area, in twips.

inline constexpr qint32 kSlotWidth = 3540;
inline constexpr qint32 kSlotHeight = 315;
// From the left edge of one slot column to the next: a slot and the 60 twips between columns.
inline constexpr qint32 kColumnPitch = kSlotWidth + 60;

// The number truncated toward zero.
qint32 integerPart(double value);

// The top of slot i (from 2 on) as start-up stacks the slots below slot 1.
qint32 stackedSlotTop(qint32 i, qint32 slot1Top, qint32 slot1Height);

// The slot columns of a panel of the given width. The formula's divisor depends on the count in
// force, so widening and narrowing change the count at different widths; the formula's count stays
// in force for the next resize. Only what is shown is capped: a column that would not fit whole on
// the panel is not shown. A panel narrower than one column still holds one, also in force.
struct SlotColumns {
    qint32 inForce = 1;
    qint32 shown = 1;
};
SlotColumns columnsOfPanel(double panelWidth, qint32 columnsInForce);

// Where slot j stands in an arrangement of the given number of columns, row by row.
QPoint slotGridPosition(qint32 j, qint32 columns);

// The scroll range that shows a panel of panelHeight inside a container of containerHeight.
qint32 scrollMaximum(qint32 panelHeight, qint32 containerHeight);

// The widths of the slot area for a window of the given outer width.
struct SlotAreaWidths {
    double frame;  // m_slotFrame and m_modeFrame
    double scrollBarLeft;
    double container;  // m_container
    double panel;      // m_panel
};
SlotAreaWidths slotAreaWidths(double windowWidth, double frameLeft, double twipsPerPixelX);

}  // namespace quorlix
