// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

namespace quorlix {

// Where a window whose outer size is frame goes on a screen whose available area (the screen less
// its panels) is available: nothing when it fits, so that the window manager places it. A window
// larger than the area in a direction starts at the area's edge in that direction, so that its
// top-left (title bar, first controls) stays on the screen; in a direction where it fits, it is
// centred.
std::optional<QPoint> windowPlacement(const QRect& available, const QSize& frame);

}  // namespace quorlix
