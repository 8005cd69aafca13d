// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/IntegerText.h"

#include <limits>

namespace quorlix {

namespace {

// Reads signed decimal text into a 16-bit or 32-bit number through one template that trims, takes
// at most one sign and checks digits and range.
template <typename Int>
std::optional<Int> parseDecimal(QStringView text)
{
    text = text.trimmed();
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text = text.mid(1);
    }
    if (text.isEmpty())
        return std::nullopt;

    // Accumulate as a negative number so that the smallest value of the width fits too.
    constexpr qint64 lowest = std::numeric_limits<Int>::min();
    constexpr qint64 highest = std::numeric_limits<Int>::max();
    qint64 value = 0;
    for (QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 - (c.unicode() - u'0');
        // Checking after each digit stops a long run before it can overflow the 64 bits.
        if (value < lowest)
            return std::nullopt;
    }
    if (!negative) {
        value = -value;
        // For 16 bits "32768" passes the check above as -32768 and is refused here as 32768, while
        // "-32768" is kept.
        if (value > highest)
            return std::nullopt;
    }
    return static_cast<Int>(value);
}

}  // namespace

std::optional<qint16> toInt16(QStringView text)
{
    return parseDecimal<qint16>(text);
}

std::optional<qint32> toInt32(QStringView text)
{
    return parseDecimal<qint32>(text);
}

}  // namespace quorlix
