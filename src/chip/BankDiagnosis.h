// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QtGlobal>

#include <bit>
#include <span>
#include <vector>

namespace quorlix {

using Bytes = std::span<const quint8>;

// Words of 8 bytes are read with memcpy: byte i of a word is its bits 8i to 8i+7.
static_assert(std::endian::native == std::endian::little, "the words are read little-endian");

constexpr quint64 kByteLowBits = 0x0101010101010101ull;

// The lowest bit of every byte of value that is not 0.
constexpr quint64 nonZeroBytes(quint64 value)
{
    value |= value >> 4;
    value |= value >> 2;
    value |= value >> 1;
    return value & kByteLowBits;
}

// How many bytes nonZeroBytes() marked.
constexpr int byteCount(quint64 marked)
{
    return int((marked * kByteLowBits) >> 56);
}

// Why a bank of a dump differs from its file, from the bytes alone. Each kind holds for every byte of
// the bank; a bank that fits none gets its differing ranges.
enum class DiagnosisKind {
    Match,
    HoldsOtherFile,         // the bank is another slot's file
    HoldsOtherFileSwapped,  // ... with the two bytes of every 16-bit word swapped
    Empty,                  // all 0xFF
    ByteSwapped,            // its own file with the two bytes of every 16-bit word swapped
    DataLineStuck,          // its file with bit `line` forced to 0 or 1 in every byte
    AddressLineStuck,       // its file read with offset bit `line` forced to 0 or 1
    StoppedPartWay,         // its file up to blankFrom, then 0xFF to the end
    NotErased,              // every differing byte has only bits at 0 where the file has 1
    WeakProgramming,        // every differing byte has only bits at 1 where the file has 0
    Shifted,                // the image of the files moved by `shift` bytes, after a wrongly sized file
    PaddingDiffers,         // its short file matches, the padding after it differs from paddingFrom on
    HoldsFileRepeated,      // its short file `repeats` times over, where padding was expected
    LanesSwapped,           // the chips' dumps joined in another order than the lanes': `laneOrder` fits
    Differences,            // none of these: the differing ranges
};

// Offsets first to last of the bank, both included.
struct ByteRange {
    qint64 first = 0;
    qint64 last = 0;
};

struct BankDiagnosis {
    DiagnosisKind kind = DiagnosisKind::Match;
    qsizetype slot = -1;  // the other slot whose file the bank holds
    int line = -1;        // the stuck data line (Dn) or address line (Ak)
    bool stuckAtOne = false;
    qint64 bytes = 0;               // the differing bytes of the bank
    qint64 blankFrom = 0;           // the first offset of the blank end of a burn that stopped part-way
    qint64 shift = 0;               // how far the image moved: positive, to later offsets of the dump
    qint64 shiftedFrom = 0;         // the dump offset of the first difference of a shifted bank
    qint64 paddingFrom = 0;         // the first offset of the padding that differs
    qint64 repeats = 0;             // for HoldsFileRepeated: how many times the file fills the bank
    std::vector<ByteRange> ranges;  // the differing ranges, merged, for Differences
    std::vector<int> laneOrder;     // for LanesSwapped: the chip dumps (1 the first given) in lane order
    bool sameAsByteSwap = false;    // for LanesSwapped: that order is also the file byte-swapped
    bool expectedSwapped = false;   // the files were expected byte-swapped (a ByteSwapped bank was burned without)
};

// Diagnoses bank `index` of the dump: files holds the slot files in bank order, each as long as a
// bank, and the dump is as long as all of them.
BankDiagnosis diagnoseBank(Bytes dump, std::span<const Bytes> files, qsizetype index);

// The data line stuck the same way in every differing bank when there are two or more of them; -1
// otherwise. stuckAtOne tells how it is stuck.
int commonStuckDataLine(std::span<const BankDiagnosis* const> banks, bool& stuckAtOne);

}  // namespace quorlix
