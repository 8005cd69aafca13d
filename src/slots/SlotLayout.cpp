// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/SlotLayout.h"

#include "core/Rounding.h"

#include <algorithm>
#include <cmath>

namespace quorlix {

qint32 integerPart(double value)
{
    return qint32(std::trunc(value));
}

qint32 stackedSlotTop(qint32 i, qint32 slot1Top, qint32 slot1Height)
{
    const qint32 base = slot1Height + slot1Top + 30;
    return base + (i - 2) * kSlotHeight + (i - 2) * 30;
}

SlotColumns columnsOfPanel(double panelWidth, qint32 columnsInForce)
{
    const double width = roundHalfEven(panelWidth);
    const qint32 formula = std::max(1, integerPart(width / double(3661 - 60 * columnsInForce)));
    // Column k ends at kColumnPitch * (k + 1): a slot is never shown cut off, so a last column that
    // does not fit whole on the panel is left out.
    const qint32 whole = integerPart(width / double(kColumnPitch));
    return {formula, std::max(1, std::min(formula, whole))};
}

QPoint slotGridPosition(qint32 j, qint32 columns)
{
    const qint32 k = j % columns;
    const qint32 r = j / columns;
    return {kSlotWidth * k + 60 + 60 * k, kSlotHeight * r + 45 + 30 * r};
}

qint32 scrollMaximum(qint32 panelHeight, qint32 containerHeight)
{
    return panelHeight > containerHeight ? panelHeight - containerHeight + 30 : 0;
}

SlotAreaWidths slotAreaWidths(double windowWidth, double frameLeft, double twipsPerPixelX)
{
    // A window too narrow for the frames (minimised, say) gives empty widths, never negative ones.
    SlotAreaWidths widths;
    widths.frame = std::max(0.0, windowWidth - frameLeft - 9 * twipsPerPixelX);
    widths.scrollBarLeft = std::max(0.0, widths.frame - 375);
    widths.container = std::max(0.0, widths.scrollBarLeft - 9 * twipsPerPixelX);
    widths.panel = std::max(0.0, widths.container - 15);
    return widths;
}

}  // namespace quorlix
