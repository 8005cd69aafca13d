// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/Rounding.h"

#include <cmath>

namespace quorlix {

double roundHalfEven(double value)
{
    // 2.5 is halved to 1.25, rounds to 1 and gives 2; 3.5 goes through 1.75 and 2 to 4.
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return std::round(value);
}

}  // namespace quorlix
