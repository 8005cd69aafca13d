// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/NumberText.h"

#include <QString>

#include <limits>

namespace quorlix {

namespace {

// The rounded value of the text, exactly (no floating point), or nothing when it is no number or its
// magnitude is beyond what a 64-bit value holds.
std::optional<qint64> roundedNumber(QStringView text)
{
    text = text.trimmed();
    qsizetype at = 0;
    const auto isDigit = [&](qsizetype i) { return i < text.size() && text[i] >= u'0' && text[i] <= u'9'; };

    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';

    // The significant digits without leading zeros, and the power of ten they are scaled by.
    QString digits;
    qint64 scale = 0;
    bool anyDigit = false;
    for (; isDigit(at); ++at) {
        anyDigit = true;
        if (!digits.isEmpty() || text[at] != u'0')
            digits.append(text[at]);
    }
    if (at < text.size() && text[at] == u'.') {
        ++at;
        for (; isDigit(at); ++at) {
            anyDigit = true;
            --scale;
            if (!digits.isEmpty() || text[at] != u'0')
                digits.append(text[at]);
        }
    }
    if (!anyDigit)
        return std::nullopt;
    if (at < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        ++at;
        bool negativeExponent = false;
        if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
            negativeExponent = text[at++] == u'-';
        if (!isDigit(at))
            return std::nullopt;
        qint64 exponent = 0;
        for (; isDigit(at); ++at)
            exponent = std::min<qint64>(exponent * 10 + (text[at].unicode() - u'0'), 1'000'000'000);
        scale += negativeExponent ? -exponent : exponent;
    }
    if (at != text.size())
        return std::nullopt;
    if (digits.isEmpty())
        return 0;

    // Split into the whole part and the dropped fraction.
    const qint64 wholeDigits = qint64(digits.size()) + scale;
    if (wholeDigits > 18)
        return std::nullopt;
    qint64 whole = 0;
    for (qint64 i = 0; i < wholeDigits; ++i)
        whole = whole * 10 + (i < digits.size() ? digits[i].unicode() - u'0' : 0);

    // Round the fraction: above a half up, below down, exactly a half to the even neighbour.
    if (wholeDigits < digits.size()) {
        const qsizetype first = qsizetype(std::max<qint64>(wholeDigits, 0));
        int comparedToHalf = -1;  // a fraction that starts with zeros only is below a half
        if (wholeDigits >= 0) {
            const int lead = digits[first].unicode() - u'0';
            if (lead > 5) {
                comparedToHalf = 1;
            } else if (lead == 5) {
                // Leading zeros were dropped and trailing zeros may remain: any other non-zero digit
                // makes it more than a half.
                comparedToHalf = 0;
                for (qsizetype i = first + 1; i < digits.size(); ++i) {
                    if (digits[i] != u'0') {
                        comparedToHalf = 1;
                        break;
                    }
                }
            }
        }
        if (comparedToHalf > 0 || (comparedToHalf == 0 && whole % 2 != 0))
            ++whole;
    }
    return negative ? -whole : whole;
}

template <typename Int>
std::optional<Int> toWidth(QStringView text)
{
    const std::optional<qint64> value = roundedNumber(text);
    if (!value || *value < std::numeric_limits<Int>::min() || *value > std::numeric_limits<Int>::max())
        return std::nullopt;
    return static_cast<Int>(*value);
}

}  // namespace

std::optional<qint16> numberToInt16(QStringView text)
{
    return toWidth<qint16>(text);
}

std::optional<qint32> numberToInt32(QStringView text)
{
    return toWidth<qint32>(text);
}

}  // namespace quorlix
