// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "identify/BankIdentity.h"

#include "model/ByteLanes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace quorlix {

namespace {

// A file repeated to fill a bank is looked for up to this many times over.
constexpr qint64 kMostRepeats = 64;

ChecksumResult checksumOf(Bytes bytes)
{
    Checksum sum;
    sum.add(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    return sum.takeResult();
}

bool isErased(Bytes bank)
{
    // The test for an empty bank is needed because all_of is true for an empty range.
    return !bank.empty() && std::all_of(bank.begin(), bank.end(), [](quint8 byte) { return byte == 0xFF; });
}

// Whether the bank is its first `period` bytes over and over.
bool repeatsEvery(Bytes bank, std::size_t period)
{
    // Compares the bank with itself moved on by one period, so each byte must equal the one a
    // period before it. For 6 bytes and a period of 2, bytes 0 to 3 are compared with bytes 2 to
    // 5. The period must not exceed the bank's size, or the length would wrap around.
    return std::memcmp(bank.data(), bank.data() + period, bank.size() - period) == 0;
}

}  // namespace

BankIdentity identifyBank(Bytes bank, const KnownBytes& known)
{
    BankIdentity identity;
    identity.sum = checksumOf(bank);
    // Tested before any lookup, so a blank bank stays Erased, without a name, even where a known
    // file is all 0xFF too.
    if (isErased(bank)) {
        identity.foundAs = FoundAs::Erased;
        return identity;
    }
    if (identity.name = known.find(identity.sum); identity.name.known()) {
        identity.foundAs = FoundAs::Itself;
        return identity;
    }
    if (bank.size() % 2 == 0) {
        // The bank is a read-only view, so the swap works on a copy; identity.sum stays that of
        // the bank as given.
        std::vector<char> swapped(bank.begin(), bank.end());
        swapBytePairs(swapped);
        if (identity.name = known.find(checksumOf({reinterpret_cast<const quint8*>(swapped.data()), swapped.size()}));
            identity.name.known()) {
            identity.foundAs = FoundAs::ByteSwapped;
            return identity;
        }
    }
    const qint64 size = qint64(bank.size());
    // The period shrinks as repeats grows, so the longest known file wins: for ABABABAB, ABAB (2
    // times) is tried before AB (4 times). The limit of size keeps the period at 1 or more, and an
    // empty bank skips the loop.
    for (qint64 repeats = 2; repeats <= std::min(size, kMostRepeats); ++repeats) {
        const std::size_t period = std::size_t(size / repeats);
        if (size % repeats != 0 || !repeatsEvery(bank, period))
            continue;
        if (identity.name = known.find(checksumOf(bank.first(period))); identity.name.known()) {
            identity.foundAs = FoundAs::Repeated;
            identity.repeats = repeats;
            return identity;
        }
    }
    identity.name = {};
    return identity;
}

}  // namespace quorlix
