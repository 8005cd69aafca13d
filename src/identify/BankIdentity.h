// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/BankDiagnosis.h"
#include "chip/Checksum.h"
#include "identify/KnownFiles.h"

namespace quorlix {

// How a bank of a dump was named.
enum class FoundAs {
    Unknown,      // nothing known holds its bytes
    Itself,       // a known file or rom, byte for byte
    ByteSwapped,  // a known file or rom with the two bytes of every 16-bit word swapped
    Repeated,     // a shorter known file or rom, repeated to fill the bank
    Erased,       // all 0xFF
};

struct BankIdentity {
    FoundAs foundAs = FoundAs::Unknown;
    KnownName name;      // what knows the bytes, except for Unknown and Erased
    qint64 repeats = 0;  // for Repeated: how many times the file fills the bank
    ChecksumResult sum;  // the bank's own bytes, SHA-1 included

    bool named() const { return foundAs != FoundAs::Unknown; }
    // Named by what a file or a hash list holds, not only as erased.
    bool namedByContent() const { return named() && foundAs != FoundAs::Erased; }
};

// Names one bank: erased, then itself, then byte-swapped, then the shortest repetition of a known
// file that fills it.
BankIdentity identifyBank(Bytes bank, const KnownBytes& known);

}  // namespace quorlix
