// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/BankDiagnosis.h"

#include "model/ByteLanes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <optional>

namespace quorlix {

namespace {

constexpr qint64 kLargestShift = 64 * 1024;
constexpr qint64 kShiftWindow = 32;      // dump bytes searched for in the image to find a shift
constexpr std::size_t kShiftTries = 16;  // shifts checked at most, the smallest first
// The bytes of a word whose index within it has bit 0, 1 or 2 set (in their lowest bits).
constexpr quint64 kIndexBits[3] = {0x0100010001000100ull, 0x0101000001010000ull, 0x0101010100000000ull};

quint64 word(const quint8* at)
{
    // memcpy allows any alignment. The index masks and the countr_zero in addWord count on the
    // byte at the lowest address being the lowest byte of the value.
    quint64 value = 0;
    std::memcpy(&value, at, 8);
    return value;
}

quint8 foldOr(quint64 value)
{
    // Halves the word three times, so each bit of the result is set if any of the eight bytes had
    // it: 0x0000010000000004 folds to 0x05.
    value |= value >> 32;
    value |= value >> 16;
    value |= value >> 8;
    return quint8(value);
}

quint8 foldAnd(quint64 value)
{
    // As foldOr, but a bit survives only when all eight bytes have it.
    value &= value >> 32;
    value &= value >> 16;
    value &= value >> 8;
    return quint8(value);
}

// What one pass over a bank and its file gathers, in OR and AND accumulators.
struct Marks {
    qint64 differing = 0;
    qint64 firstDifference = -1;
    quint64 offsetsOr = 0;  // of the offsets of the differing bytes
    // All ones is the neutral start for an AND; it means something only once a difference has been
    // added.
    quint64 offsetsAnd = ~quint64(0);
    quint8 differenceOr = 0;  // bank XOR file
    quint8 bankOr = 0;
    quint8 bankAnd = 0xFF;
    quint8 raisedOr = 0;   // bits at 1 where the file has 0
    quint8 loweredOr = 0;  // bits at 0 where the file has 1
    bool swapped = false;  // the bank is the file with the two bytes of every 16-bit word swapped

    // The 8 bytes at offset at (a multiple of 8) differ as difference tells.
    void addWord(quint64 difference, qint64 at)
    {
        // The masks below need one mark per differing byte, in that byte's lowest bit.
        const quint64 bytes = nonZeroBytes(difference);
        if (firstDifference < 0)
            firstDifference = at + std::countr_zero(bytes) / 8;
        differing += byteCount(bytes);
        quint64 indexOr = 0;
        quint64 indexAnd = 0;
        // Gets the OR and AND of the differing indexes without a loop over bytes. With bytes 1 and
        // 3 differing, bit 0 is set in both and bit 1 in one of them, so indexOr is 3 and indexAnd
        // is 1.
        for (int bit = 0; bit < 3; ++bit) {
            indexOr |= (bytes & kIndexBits[bit]) ? quint64(1) << bit : 0;
            indexAnd |= (bytes & ~kIndexBits[bit]) ? 0 : quint64(1) << bit;
        }
        // at is a multiple of 8, so its low three bits are free for the index: at 8, the example
        // above gives 11 for the OR and 9 for the AND, as offsets 9 and 11 do.
        offsetsOr |= quint64(at) | indexOr;
        offsetsAnd &= quint64(at) | indexAnd;
    }

    void addBytes(const quint8* bank, const quint8* file, qint64 at, qint64 count)
    {
        for (qint64 k = 0; k < count; ++k) {
            if (bank[k] == file[k])
                continue;
            if (firstDifference < 0)
                firstDifference = at + k;
            ++differing;
            offsetsOr |= quint64(at + k);
            offsetsAnd &= quint64(at + k);
        }
    }
};

Marks marksOf(Bytes bank, Bytes file)
{
    Marks marks;
    const qint64 size = qint64(bank.size());
    quint64 differenceOr = 0, bankOr = 0, bankAnd = ~quint64(0), raised = 0, lowered = 0, swapDifference = 0;
    qint64 at = 0;
    for (; at + 8 <= size; at += 8) {
        const quint64 x = word(bank.data() + at);
        const quint64 y = word(file.data() + at);
        bankOr |= x;
        bankAnd &= x;
        swapDifference |= x ^ swapBytePairs(y);
        if (x == y)
            continue;
        differenceOr |= x ^ y;
        raised |= x & ~y;
        lowered |= y & ~x;
        marks.addWord(x ^ y, at);
    }
    marks.differenceOr = foldOr(differenceOr);
    marks.bankOr = foldOr(bankOr);
    marks.bankAnd = foldAnd(bankAnd);
    marks.raisedOr = foldOr(raised);
    marks.loweredOr = foldOr(lowered);
    bool swapped = size % 2 == 0 && swapDifference == 0;
    marks.addBytes(bank.data() + at, file.data() + at, at, size - at);
    for (; at < size; ++at) {
        const quint8 x = bank[at];
        const quint8 y = file[at];
        marks.bankOr |= x;
        marks.bankAnd &= x;
        marks.differenceOr |= x ^ y;
        marks.raisedOr |= x & ~y;
        marks.loweredOr |= y & ~x;
        swapped = swapped && x == file[at ^ 1];
    }
    marks.swapped = swapped;
    return marks;
}

bool equal(Bytes a, Bytes b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// True when a is b with the two bytes of every 16-bit word swapped.
bool equalsSwapped(Bytes a, Bytes b)
{
    if (a.size() != b.size() || a.size() % 2)
        return false;
    std::size_t at = 0;
    for (; at + 8 <= a.size(); at += 8) {
        if (word(a.data() + at) != swapBytePairs(word(b.data() + at)))
            return false;
    }
    for (; at < a.size(); ++at) {
        if (a[at] != b[at ^ 1])
            return false;
    }
    return true;
}

// True when, in every block of 2 x half bytes, the upper half of the bank is the lower half of the
// file (address bit stuck at 0) or the lower half of the bank the upper half of the file (at 1).
bool repeatsHalves(Bytes bank, Bytes file, std::size_t half, bool stuckAtOne)
{
    // The size must be a multiple of 2 x half, or the last block would run past the end. With half
    // 2 and a line stuck at 0, bank bytes 2-3 are compared with file bytes 0-1, then 6-7 with 4-5.
    for (std::size_t base = 0; base < bank.size(); base += 2 * half) {
        const Bytes read = bank.subspan(stuckAtOne ? base : base + half, half);
        if (!equal(read, file.subspan(stuckAtOne ? base + half : base, half)))
            return false;
    }
    return true;
}

// Adds to found the offsets (counted from `offset`) where the window starts in the bytes.
void addOccurrences(Bytes bytes, Bytes window, qint64 offset, std::vector<qint64>& found)
{
    const std::boyer_moore_horspool_searcher searcher(window.begin(), window.end());
    // Moves on by one byte after a hit, so overlapping occurrences are found too.
    for (auto at = bytes.begin();; ++at) {
        at = std::search(at, bytes.end(), searcher);
        if (at == bytes.end())
            return;
        found.push_back(offset + (at - bytes.begin()));
    }
}

// The files laid end to end, as one image.
class Image final {
public:
    explicit Image(std::span<const Bytes> files) : m_files(files), m_bankSize(qint64(files.front().size())) {}

    qint64 size() const { return m_bankSize * qint64(m_files.size()); }

    // True when part equals the image from offset start on, where the two overlap.
    bool equalsFrom(Bytes part, qint64 start) const
    {
        // With a negative start, the first -start bytes of part lie before the image and are
        // skipped: for -4, byte 4 is compared with image offset 0. Bytes past the image's end are
        // ignored as well, so no overlap at all gives true.
        for (qint64 at = qMax<qint64>(0, -start); at < qint64(part.size()) && start + at < size();) {
            const qint64 position = start + at;
            const qint64 inFile = position % m_bankSize;
            // Each piece stops at the end of part or of the current file, whichever comes first.
            const qint64 n = qMin(qint64(part.size()) - at, m_bankSize - inFile);
            if (!equal(part.subspan(std::size_t(at), std::size_t(n)),
                       fileAt(position).subspan(std::size_t(inFile), std::size_t(n))))
                return false;
            at += n;
        }
        return true;
    }

    // The image offsets from `from` to `to` where the window starts, searched within each file.
    std::vector<qint64> occurrences(Bytes window, qint64 from, qint64 to) const
    {
        std::vector<qint64> found;
        for (from = qMax<qint64>(0, from), to = qMin(to, size()); from < to;) {
            const qint64 fileStart = from - from % m_bankSize;
            const qint64 end = qMin(to + qint64(window.size()), fileStart + m_bankSize);
            addOccurrences(fileAt(from).subspan(std::size_t(from - fileStart), std::size_t(end - from)), window, from,
                           found);
            // Goes on at the start of the next file; a window lying across two files is therefore
            // not found.
            from = fileStart + m_bankSize;
        }
        return found;
    }

private:
    Bytes fileAt(qint64 position) const { return m_files[std::size_t(position / m_bankSize)]; }

    std::span<const Bytes> m_files;
    qint64 m_bankSize;
};

// A move of the image: by how many bytes, and the bank offset from which the bank holds it.
struct Shift {
    qint64 by = 0;
    qint64 from = 0;
};

// The shift k (|k| up to 64 KiB and half a bank) of the bank at dump offset base: the bank matches
// its file up to its first difference d, then (or after the k bytes of a longer file when k > 0)
// equals the image moved k bytes later; none when no k fits. The candidates are where the bytes at d
// stand moved: the file's in the bank for k > 0, the bank's in the image for k < 0.
std::optional<Shift> shiftOf(Bytes bank, Bytes file, const Image& image, qint64 base, qint64 firstDifference)
{
    const qint64 size = qint64(bank.size());
    const qint64 largest = qMin(kLargestShift, size / 2);
    // Smaller banks can't hold two separate windows.
    if (size < 2 * kShiftWindow)
        return std::nullopt;
    // A difference in the last 32 bytes pulls the window back so that it still fits; it then
    // begins with bytes that match.
    const qint64 windowAt = qMin(firstDifference, size - kShiftWindow);
    const auto window = [windowAt](Bytes bytes) {
        return bytes.subspan(std::size_t(windowAt), std::size_t(kShiftWindow));
    };
    std::vector<qint64> shifts;
    // The last start at which a whole window still fits into the bank, within the largest shift.
    const qint64 laterTo = qMin(size - kShiftWindow, windowAt + largest);
    if (windowAt + 1 < laterTo) {
        std::vector<qint64> later;
        addOccurrences(bank.subspan(std::size_t(windowAt + 1), std::size_t(laterTo - windowAt - 1 + kShiftWindow)),
                       window(file), windowAt + 1, later);
        for (const qint64 at : later)
            shifts.push_back(at - windowAt);
    }
    // Starts one byte later, which leaves out a shift of 0. With base 0x1000 and windowAt 0x100,
    // bank bytes found in the image at 0x1102 give -2.
    for (const qint64 at : image.occurrences(window(bank), base + windowAt + 1, base + windowAt + largest + 1))
        shifts.push_back(base + windowAt - at);
    // Repeating content can give many candidates; the smallest moves are tried first and the rest
    // dropped, which bounds the full comparisons below.
    std::sort(shifts.begin(), shifts.end(), [](qint64 a, qint64 b) { return qAbs(a) < qAbs(b); });
    shifts.resize(std::min(shifts.size(), kShiftTries));
    for (const qint64 shift : shifts) {
        // For a positive shift, the inserted bytes may be unrelated to the image, so a second try
        // starts behind them. With a difference at 0x100 and a shift of 4, it compares the bank
        // from 0x104 with the file from 0x100. For a negative shift both tries are the same.
        for (const qint64 from : {firstDifference, firstDifference + qMax<qint64>(shift, 0)}) {
            // At least 32 bytes must be left to compare, so that a short tail can't pass for a
            // shift.
            if (size - from >= kShiftWindow && image.equalsFrom(bank.subspan(std::size_t(from)), base + from - shift))
                return Shift{shift, from};
        }
    }
    return std::nullopt;
}

// Returns ranges in ascending order with both ends included; neighbouring differences are merged,
// so offsets 5, 6 and 9 give 5-6 and 9-9.
std::vector<ByteRange> differingRanges(Bytes bank, Bytes file)
{
    std::vector<ByteRange> ranges;
    for (std::size_t at = 0; at < bank.size(); ++at) {
        if (at % 8 == 0 && at + 8 <= bank.size() && word(bank.data() + at) == word(file.data() + at)) {
            // With the loop's own increment this skips the eight equal bytes.
            at += 7;
            continue;
        }
        if (bank[at] == file[at])
            continue;
        if (!ranges.empty() && ranges.back().last == qint64(at) - 1)
            ranges.back().last = qint64(at);
        else
            ranges.push_back({qint64(at), qint64(at)});
    }
    return ranges;
}

// The marks that only look at the bank and its own file, narrowest first.
bool diagnoseFromMarks(const Marks& marks, Bytes bank, Bytes file, BankDiagnosis& diagnosis)
{
    const std::size_t size = bank.size();
    // Must come first: an all-0xFF bank would also pass as stopped part way, blank from offset 0.
    if (marks.bankAnd == 0xFF) {
        diagnosis.kind = DiagnosisKind::Empty;
        return true;
    }
    if (marks.swapped) {
        diagnosis.kind = DiagnosisKind::ByteSwapped;
        return true;
    }
    if (std::has_single_bit(marks.differenceOr)) {
        const quint8 bit = marks.differenceOr;
        // One differing bit isn't enough; it must also be constant over the whole bank. For 0x08,
        // a bankOr of 0xF7 means D3 is stuck at 0, and a bankAnd containing 0x08 means stuck at 1.
        // If the bit varies, the tests go on.
        if (!(marks.bankOr & bit) || (marks.bankAnd & bit)) {
            diagnosis.kind = DiagnosisKind::DataLineStuck;
            diagnosis.line = std::countr_zero(bit);
            diagnosis.stuckAtOne = marks.bankAnd & bit;
            return true;
        }
    }
    // Goes on while the bank divides into whole blocks of two halves; a 32 KiB bank gets lines A0
    // to A14.
    for (int k = 0; (std::size_t(2) << k) <= size && size % (std::size_t(2) << k) == 0; ++k) {
        const std::size_t half = std::size_t(1) << k;
        for (const bool atOne : {false, true}) {
            // A line stuck at 0 can spoil only offsets where its bit is 1, and one stuck at 1 only
            // those where it is 0. Differences at 4, 6 and 12 AND to 4, which leaves A2 at 0 as a
            // candidate. This also establishes that the other halves match, which repeatsHalves
            // doesn't check.
            const bool candidate = atOne ? !(marks.offsetsOr & half) : (marks.offsetsAnd & half);
            if (candidate && repeatsHalves(bank, file, half, atOne)) {
                diagnosis.kind = DiagnosisKind::AddressLineStuck;
                diagnosis.line = k;
                diagnosis.stuckAtOne = atOne;
                return true;
            }
        }
    }
    if (marks.loweredOr == 0) {
        // Walks back over the 0xFF bytes at the end. If the last byte isn't 0xFF, blankFrom stays
        // at size and the test below fails.
        std::size_t blankFrom = size;
        while (blankFrom > 0 && bank[blankFrom - 1] == 0xFF)
            --blankFrom;
        // Everything before the blank part must match. blankFrom can lie before the first
        // difference where the file holds 0xFF itself.
        if (qint64(blankFrom) <= marks.firstDifference) {
            diagnosis.kind = DiagnosisKind::StoppedPartWay;
            diagnosis.blankFrom = qint64(blankFrom);
            return true;
        }
    }
    // All differences go one way. Programming an EPROM turns ones into zeros and erasing restores
    // them, so surplus zeros point to a missing erase and surplus ones to incomplete programming.
    // Both marks can't be 0 here, as some byte differs.
    if (marks.raisedOr == 0 || marks.loweredOr == 0) {
        diagnosis.kind = marks.raisedOr == 0 ? DiagnosisKind::NotErased : DiagnosisKind::WeakProgramming;
        return true;
    }
    return false;
}

}  // namespace

// The files must all have the same size, index must be one of theirs, and the dump must reach to
// the end of that bank.
BankDiagnosis diagnoseBank(Bytes dump, std::span<const Bytes> files, qsizetype index)
{
    const Bytes file = files[std::size_t(index)];
    const qint64 base = qint64(index) * qint64(file.size());
    const Bytes bank = dump.subspan(std::size_t(base), file.size());
    BankDiagnosis diagnosis;
    const Marks marks = marksOf(bank, file);
    diagnosis.bytes = marks.differing;
    if (marks.differing == 0)
        return diagnosis;
    // Exact matches with other files are tried before the marks, since such a bank could also fit
    // a looser pattern such as weak programming. If several files are identical, the lowest index
    // is reported.
    for (std::size_t other = 0; other < files.size(); ++other) {
        if (qsizetype(other) != index && equal(bank, files[other])) {
            diagnosis.kind = DiagnosisKind::HoldsOtherFile;
            diagnosis.slot = qsizetype(other);
            return diagnosis;
        }
    }
    // A loop of its own, so that a plain match with any file wins over a swapped one. The bank's
    // own file swapped is left to the marks.
    for (std::size_t other = 0; other < files.size(); ++other) {
        if (qsizetype(other) != index && equalsSwapped(bank, files[other])) {
            diagnosis.kind = DiagnosisKind::HoldsOtherFileSwapped;
            diagnosis.slot = qsizetype(other);
            return diagnosis;
        }
    }
    if (diagnoseFromMarks(marks, bank, file, diagnosis))
        return diagnosis;
    if (const std::optional<Shift> shift = shiftOf(bank, file, Image(files), base, marks.firstDifference)) {
        diagnosis.kind = DiagnosisKind::Shifted;
        diagnosis.shift = shift->by;
        // Counted from the start of the dump, whereas blankFrom and the ranges count from the
        // start of the bank.
        diagnosis.shiftedFrom = base + shift->from;
        return diagnosis;
    }
    diagnosis.kind = DiagnosisKind::Differences;
    diagnosis.ranges = differingRanges(bank, file);
    return diagnosis;
}

// Returns the data line that all differing banks share at the same level, or -1. Matching banks
// are passed over, and at least two must differ: a match and two banks with D3 stuck at 0 give 3,
// a single such bank gives -1. stuckAtOne may be overwritten even when the result is -1, so it
// counts only with a line.
int commonStuckDataLine(std::span<const BankDiagnosis* const> banks, bool& stuckAtOne)
{
    int line = -1;
    int differing = 0;
    for (const BankDiagnosis* bank : banks) {
        if (bank->kind == DiagnosisKind::Match)
            continue;
        if (bank->kind != DiagnosisKind::DataLineStuck
            || (differing > 0 && (bank->line != line || bank->stuckAtOne != stuckAtOne)))
            return -1;
        line = bank->line;
        stuckAtOne = bank->stuckAtOne;
        ++differing;
    }
    return differing >= 2 ? line : -1;
}

}  // namespace quorlix
