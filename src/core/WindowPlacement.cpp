// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/WindowPlacement.h"

namespace quorlix {

namespace {

// The start of a length placed in a span: at the span's start when it does not fit, else centred.
int placedStart(int spanStart, int span, int length)
{
    return length > span ? spanStart : spanStart + (span - length) / 2;
}

}  // namespace

std::optional<QPoint> windowPlacement(const QRect& available, const QSize& frame)
{
    if (frame.width() <= available.width() && frame.height() <= available.height())
        return std::nullopt;
    return QPoint(placedStart(available.left(), available.width(), frame.width()),
                  placedStart(available.top(), available.height(), frame.height()));
}

}  // namespace quorlix
