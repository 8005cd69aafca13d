// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/ProgressPercent.h"

#include "core/Rounding.h"

#include <limits>

namespace quorlix {

qint16 progressPercent(qint32 value, qint32 min, qint32 max)
{
    // 64-bit differences: a range over the whole 32-bit span must not overflow.
    const qint64 range = qint64(max) - qint64(min);
    if (range == 0)
        return 100;
    const double percent = roundHalfEven(double(qint64(value) - qint64(min)) / double(range) * 100.0);
    constexpr double lowest = std::numeric_limits<qint16>::min();
    constexpr double highest = std::numeric_limits<qint16>::max();
    return qint16(qBound(lowest, percent, highest));
}

}  // namespace quorlix
