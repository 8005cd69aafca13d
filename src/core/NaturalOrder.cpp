// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/NaturalOrder.h"

namespace quorlix {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The end of the digit run that starts at from.
qsizetype digitsEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && isDigit(text[from]))
        ++from;
    return from;
}

// The character with case ignored; ASCII, which most names are, without a table lookup.
char32_t caseFolded(QChar c)
{
    const char16_t code = c.unicode();
    if (code < 0x80)
        return code >= u'A' && code <= u'Z' ? char32_t(code + (u'a' - u'A')) : char32_t(code);
    return QChar::toCaseFolded(code);
}

}  // namespace

int naturalCompare(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    int zerosTieBreak = 0;  // fewer leading zeros first, when nothing else differs
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const qsizetype aEnd = digitsEnd(a, i);
            const qsizetype bEnd = digitsEnd(b, j);
            qsizetype aStart = i;
            qsizetype bStart = j;
            while (aStart + 1 < aEnd && a[aStart] == u'0')
                ++aStart;
            while (bStart + 1 < bEnd && b[bStart] == u'0')
                ++bStart;
            // Without leading zeros the longer run is the larger number; of equal length the first
            // differing digit decides.
            if (aEnd - aStart != bEnd - bStart)
                return aEnd - aStart < bEnd - bStart ? -1 : 1;
            for (qsizetype k = 0; k < aEnd - aStart; ++k) {
                if (a[aStart + k] != b[bStart + k])
                    return a[aStart + k] < b[bStart + k] ? -1 : 1;
            }
            if (zerosTieBreak == 0 && aStart - i != bStart - j)
                zerosTieBreak = aStart - i < bStart - j ? -1 : 1;
            i = aEnd;
            j = bEnd;
            continue;
        }
        const char32_t x = caseFolded(a[i]);
        const char32_t y = caseFolded(b[j]);
        if (x != y)
            return x < y ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size() || j < b.size())
        return i < a.size() ? 1 : -1;  // a name before any longer one it begins
    if (zerosTieBreak != 0)
        return zerosTieBreak;
    return a.compare(b);
}

}  // namespace quorlix
