// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/SwitchFaults.h"

#include "chip/VerifyDump.h"

#include <algorithm>
#include <bit>

namespace quorlix {

namespace {

// The bank-select bits that tell the banks apart.
int selectBits(std::size_t banks)
{
    return banks > 1 ? std::bit_width(banks - 1) : 0;
}

// Whether held is each index with the bits of zeros forced to 0 and those of ones to 1.
bool isForced(std::span<const int> held, quint32 zeros, quint32 ones)
{
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (held[i] != int((quint32(i) & ~zeros) | ones))
            return false;
    }
    return true;
}

// The bits that stay at one value in every entry of held, as (zeros, ones).
std::pair<quint32, quint32> constantBits(std::span<const int> held)
{
    const quint32 bits = (quint32(1) << selectBits(held.size())) - 1;
    quint32 ones = bits;
    quint32 zeros = bits;
    for (const int slot : held) {
        ones &= quint32(slot);
        zeros &= ~quint32(slot);
    }
    return {zeros, ones};
}

// Whether held is what a switch gives whose lines reach the chip in another order or inverted: bank
// i holds the slot of i's bits moved to other places, then the bits of `inverted` flipped. crossed
// tells that some bits moved.
bool fromCrossedLines(std::span<const int> held, quint32& inverted, bool& crossed)
{
    if (!std::has_single_bit(held.size()))
        return false;
    const int bits = selectBits(held.size());
    inverted = quint32(held[0]);
    std::vector<quint32> place(static_cast<std::size_t>(bits));
    quint32 used = 0;
    crossed = false;
    for (int bit = 0; bit < bits; ++bit) {
        place[std::size_t(bit)] = quint32(held[std::size_t(1) << bit]) ^ inverted;
        if (!std::has_single_bit(place[std::size_t(bit)]) || (used & place[std::size_t(bit)]))
            return false;
        used |= place[std::size_t(bit)];
        crossed = crossed || place[std::size_t(bit)] != quint32(1) << bit;
    }
    for (std::size_t i = 0; i < held.size(); ++i) {
        quint32 slot = inverted;
        for (int bit = 0; bit < bits; ++bit) {
            if (i & (std::size_t(1) << bit))
                slot ^= place[std::size_t(bit)];
        }
        if (held[i] != int(slot))
            return false;
    }
    return true;
}

}  // namespace

SwitchFault switchFaultOf(std::span<const int> held)
{
    SwitchFault fault;
    fault.held.assign(held.begin(), held.end());
    const bool everyBankKnown =
        held.size() > 1 && std::all_of(held.begin(), held.end(), [&](int slot) { return slot >= 0; });
    bool inOrder = true;
    for (std::size_t i = 0; i < held.size(); ++i)
        inOrder = inOrder && held[i] == int(i);
    if (!everyBankKnown || inOrder)
        return fault;
    const auto [zeros, ones] = constantBits(held);
    if ((zeros | ones) != 0 && isForced(held, zeros, ones)) {
        fault.kind = SwitchFault::Kind::LinesStuck;
        fault.stuckAtZero = zeros;
        fault.stuckAtOne = ones;
        return fault;
    }
    if (!fromCrossedLines(held, fault.inverted, fault.crossed))
        return fault;
    fault.kind = SwitchFault::Kind::Reordered;
    return fault;
}

SwitchFault verifySwitchFault(const VerifyRequest& request, const VerifyOutcome& outcome)
{
    std::vector<int> held;
    for (qsizetype i = 0; i < outcome.banks.size() && i < request.bankFiles.size(); ++i) {
        const BankVerdict& bank = outcome.banks[i];
        held.push_back(bank.matches                                           ? int(i)
                       : bank.diagnosis.kind == DiagnosisKind::HoldsOtherFile ? int(bank.diagnosis.slot)
                                                                              : -1);
    }
    return switchFaultOf(held);
}

}  // namespace quorlix
