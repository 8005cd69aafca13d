// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/TipGeometry.h"

#include <algorithm>
#include <cmath>

namespace quorlix {

namespace {

constexpr int kBorder = 1;
constexpr int kPadding = 2;         // between the frame and the margin
constexpr int kBalloonPadding = 4;  // a balloon's rounded frame needs a little more room
constexpr int kStemOffset = 16;     // from the balloon's left edge when the stem points at the pointer
constexpr int kIconSize = 16;
constexpr int kGap = 4;                  // between icon and title, and between title and text
constexpr QPoint kPointerOffset(2, 16);  // a rectangle comes up right of and below the pointer

QPoint unclampedPosition(const QSize& size, const TipContent& content, const TipPlacement& placement)
{
    if (content.balloon)
        return placement.anchor - QPoint(placement.centered ? size.width() / 2 : kStemOffset, 0);
    if (placement.centered || placement.tracking)
        return placement.anchor - QPoint(placement.centered ? size.width() / 2 : 0, 0);
    return placement.anchor + kPointerOffset;
}

// The tip's left and top edges moved so that the whole tip lies in the area; one larger than the
// area stands at its left or top edge.
QPoint keptInside(const QPoint& position, const QSize& size, const QRect& area)
{
    return QPoint(std::clamp(position.x(), area.left(), std::max(area.left(), area.right() - size.width() + 1)),
                  std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1)));
}

}  // namespace

QPoint tipAnchor(const QRect& control, const QPoint& pointer, bool centered, bool tracking)
{
    // Below the control: on the first row under its last one (QRect::bottom() is that last row).
    const int below = control.bottom() + 1;
    if (centered)
        return QPoint(control.center().x(), below);
    return tracking ? QPoint(control.left(), below) : pointer;
}

TipGeometry tipGeometry(const TipContent& content, const TipPlacement& placement)
{
    const int iconWidth = content.title && content.icon ? kIconSize + kGap : 0;
    const QSize titleSize = content.title ? QSize(iconWidth + content.title->width(),
                                                  std::max(iconWidth > 0 ? kIconSize : 0, content.title->height()))
                                          : QSize();
    const int titleRow = titleSize.isEmpty() ? 0 : titleSize.height() + kGap;
    const int contentWidth = std::max(content.text.width(), titleSize.width());
    const int inset = kBorder + kPadding + std::max(0, content.margin) + (content.balloon ? kBalloonPadding : 0);
    const int top = (content.balloon ? kBalloonStemHeight : 0) + inset;
    const QSize size(contentWidth + 2 * inset, top + titleRow + content.text.height() + inset);

    TipGeometry geometry;
    if (iconWidth > 0)
        geometry.icon = QRect(inset, top + (titleSize.height() - kIconSize) / 2, kIconSize, kIconSize);
    if (content.title)
        geometry.title = QRect(inset + iconWidth, top, titleSize.width() - iconWidth, titleSize.height());
    geometry.text = QRect(inset, top + titleRow, contentWidth, content.text.height());

    QPoint position = unclampedPosition(size, content, placement);
    if (placement.screen)
        position = keptInside(position, size, *placement.screen);
    geometry.frame = QRect(position, size);
    geometry.stemX = std::clamp(placement.anchor.x() - position.x(), kBalloonRadius,
                                std::max(kBalloonRadius, size.width() - kBalloonRadius - kBalloonStemWidth));
    return geometry;
}

QRect revealedPart(const QSize& size, TipAnimations animation, double progress)
{
    const int width = std::max(1, int(std::ceil(size.width() * progress)));
    const int height = std::max(1, int(std::ceil(size.height() * progress)));
    if (animation & TipAnimation::FromCentre)
        return QRect((size.width() - width) / 2, (size.height() - height) / 2, width, height);
    QRect part(QPoint(0, 0), size);
    if (animation & TipAnimation::LeftToRight)
        part.setWidth(width);
    else if (animation & TipAnimation::RightToLeft)
        part.setLeft(size.width() - width);
    if (animation & TipAnimation::TopToBottom)
        part.setHeight(height);
    else if (animation & TipAnimation::BottomToTop)
        part.setTop(size.height() - height);
    return part;
}

}  // namespace quorlix
