// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QtGlobal>

namespace quorlix {

// The share of a progress range that a value stands for, in whole percent as the bars paint it:
// (value - min) / (max - min) x 100, rounded to the nearest, halves to the even neighbour, and kept
// within 16 bits. An empty range (min equal to max) counts as complete, 100.
qint16 progressPercent(qint32 value, qint32 min, qint32 max);

}  // namespace quorlix
