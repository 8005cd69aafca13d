// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// The sums programmer software shows for a buffer: all its bytes added (the low 16 or 32 bits), or
// its 16-bit words added in either byte order.
enum class SumKind { Byte16, Byte32, Word16Le, Word16Be };

// "byte16", "byte32", "word16le", "word16be".
QString sumKindName(SumKind kind);
std::optional<SumKind> sumKindFromName(const QString& name);

// The bytes of a run added apart by the parity of their offset from its start, from which every
// SumKind follows. A word sum of an odd count of bytes takes the last word as that byte followed by
// 0x00, as programmer software pads a buffer of odd size.
struct ByteSums {
    quint64 even = 0;  // bytes at even offsets
    quint64 odd = 0;   // bytes at odd offsets

    // Adds size bytes that stand at offset from the run's start.
    void add(const char* data, qint64 size, qint64 offset);
    // Adds another run that stands at offset from this run's start.
    void add(const ByteSums& other, qint64 offset);
    // Adds count copies of a byte that stand at offset from the run's start.
    void addRepeated(quint8 byte, qint64 count, qint64 offset);

    quint32 value(SumKind kind) const;
    // As many upper-case hex digits as the kind has bits / 4.
    QString hex(SumKind kind) const;

    bool operator==(const ByteSums&) const = default;
};

}  // namespace quorlix
