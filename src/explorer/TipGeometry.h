// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QFlags>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace quorlix {

// How a tip comes up, with the values of the platform's window-animation flags. A roll and a slide
// look the same here: the window grows from an edge, or from its centre; a blend fades it in.
enum class TipAnimation : qint32 {
    LeftToRight = 0x1,
    RightToLeft = 0x2,
    TopToBottom = 0x4,
    BottomToTop = 0x8,
    FromCentre = 0x10,
    Blend = 0x80000,
};
Q_DECLARE_FLAGS(TipAnimations, TipAnimation)
Q_DECLARE_OPERATORS_FOR_FLAGS(TipAnimations)

// The animations that grow the window rather than fade it in.
inline constexpr TipAnimations kGrowingAnimations = TipAnimation::LeftToRight | TipAnimation::RightToLeft
                                                    | TipAnimation::TopToBottom | TipAnimation::BottomToTop
                                                    | TipAnimation::FromCentre;

// A balloon is a body with rounded corners below a stem that points up at the tip's anchor.
inline constexpr int kBalloonStemHeight = 12;
inline constexpr int kBalloonStemWidth = 12;
inline constexpr int kBalloonRadius = 6;

// Where a tip points: below the middle of its control for a centred tool, below the control's left
// edge for a tracking tip, else at the pointer.
QPoint tipAnchor(const QRect& control, const QPoint& pointer, bool centered, bool tracking);

// What a tip shows, measured in pixels in its fonts, and how it is framed.
struct TipContent {
    QSize text{};                  // the text's bounding size
    std::optional<QSize> title{};  // the title's advance and line height; none without a title
    bool icon = false;             // an icon stands before the title
    int margin = 0;                // between the frame and the text, on all four sides; below 0 counts as 0
    bool balloon = false;
};

// How a tip stands to its anchor: a balloon's stem points at it; a rectangle that is neither
// centred nor tracking comes up right of and below it, as below a pointer.
struct TipPlacement {
    QPoint anchor{};
    bool centered = false;          // its top edge centred on the anchor
    bool tracking = false;          // its top left corner at the anchor
    std::optional<QRect> screen{};  // the area the whole tip is kept in, as far as it fits
};

// Where a tip stands on screen, and where its parts stand in it.
struct TipGeometry {
    QRect frame{};
    QRect icon{};   // empty without an icon
    QRect title{};  // empty without a title
    QRect text{};
    int stemX = 0;  // where a balloon's stem meets its top edge

    bool operator==(const TipGeometry&) const = default;
};

TipGeometry tipGeometry(const TipContent& content, const TipPlacement& placement);

// The part of a tip of the given size that its animation shows at a progress from 0 to 1: a growing
// animation shows at least one pixel each way, any other shows the whole tip.
QRect revealedPart(const QSize& size, TipAnimations animation, double progress);

}  // namespace quorlix
