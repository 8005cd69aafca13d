// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/ByteSum.h"

#include <QtEndian>

#include <array>
#include <utility>

namespace quorlix {

namespace {

struct KindName {
    SumKind kind;
    const char* name;
};

// In the order of SumKind.
constexpr std::array<KindName, 4> kKinds = {{{SumKind::Byte16, "byte16"},
                                             {SumKind::Byte32, "byte32"},
                                             {SumKind::Word16Le, "word16le"},
                                             {SumKind::Word16Be, "word16be"}}};

constexpr quint64 kLowBytes = 0x00FF00FF00FF00FFull;

// The four 16-bit lanes of x added.
quint64 laneSum(quint64 x)
{
    return (x & 0xFFFF) + ((x >> 16) & 0xFFFF) + ((x >> 32) & 0xFFFF) + (x >> 48);
}

}  // namespace

QString sumKindName(SumKind kind)
{
    return QString::fromLatin1(kKinds[std::size_t(kind)].name);
}

std::optional<SumKind> sumKindFromName(const QString& name)
{
    for (const KindName& entry : kKinds) {
        if (name == QLatin1String(entry.name))
            return entry.kind;
    }
    return std::nullopt;
}

void ByteSums::add(const char* data, qint64 size, qint64 offset)
{
    // Eight bytes at a time, read little-endian: each 16-bit lane of the word holds the byte of an
    // even place low and that of an odd place high. A lane takes at most 257 bytes of 255 before it
    // would carry.
    constexpr qint64 kWordsPerRound = 256;
    quint64 first = 0;  // the bytes at even places of data
    quint64 second = 0;
    qint64 at = 0;
    while (size - at >= 8) {
        const qint64 words = qMin((size - at) / 8, kWordsPerRound);
        quint64 low = 0;
        quint64 high = 0;
        for (qint64 i = 0; i < words; ++i) {
            const quint64 word = qFromLittleEndian<quint64>(data + at + 8 * i);
            low += word & kLowBytes;
            high += (word >> 8) & kLowBytes;
        }
        first += laneSum(low);
        second += laneSum(high);
        at += 8 * words;
    }
    for (; at < size; ++at)
        (at % 2 == 0 ? first : second) += quint8(data[at]);
    if (offset % 2 != 0)
        std::swap(first, second);
    even += first;
    odd += second;
}

void ByteSums::add(const ByteSums& other, qint64 offset)
{
    even += offset % 2 == 0 ? other.even : other.odd;
    odd += offset % 2 == 0 ? other.odd : other.even;
}

void ByteSums::addRepeated(quint8 byte, qint64 count, qint64 offset)
{
    // Of count bytes from offset, half stand at even offsets, and the first one more when count is odd.
    const qint64 atStartParity = (count + 1) / 2;
    const qint64 atOtherParity = count / 2;
    const bool startsEven = offset % 2 == 0;
    even += quint64(byte) * quint64(startsEven ? atStartParity : atOtherParity);
    odd += quint64(byte) * quint64(startsEven ? atOtherParity : atStartParity);
}

quint32 ByteSums::value(SumKind kind) const
{
    switch (kind) {
    case SumKind::Byte16:
        return quint32((even + odd) & 0xFFFF);
    case SumKind::Byte32:
        return quint32(even + odd);
    case SumKind::Word16Le:
        return quint32((even + (odd << 8)) & 0xFFFF);
    case SumKind::Word16Be:
        return quint32(((even << 8) + odd) & 0xFFFF);
    }
    return 0;
}

QString ByteSums::hex(SumKind kind) const
{
    const int digits = kind == SumKind::Byte32 ? 8 : 4;
    return QStringLiteral("%1").arg(value(kind), digits, 16, QLatin1Char('0')).toUpper();
}

}  // namespace quorlix
