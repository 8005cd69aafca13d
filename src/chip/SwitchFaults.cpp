// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/SwitchFaults.h"

#include "chip/VerifyDump.h"
#include "core/BankOrder.h"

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

// "a", "a and b", "a, b and c".
QString listed(const QStringList& items)
{
    if (items.size() < 2)
        return items.join(QString());
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// "address line A18", "address lines A18 and A19"; "bank-select bit 0" where the bank size is no power
// of two.
QString linesText(quint32 bits, qint64 bankSize)
{
    const bool addressed = bankSize > 0 && std::has_single_bit(quint64(bankSize));
    QStringList lines;
    for (int bit = 0; bit < 32; ++bit) {
        if (bits & (quint32(1) << bit))
            lines.append(addressed ? QStringLiteral("A%1").arg(std::countr_zero(quint64(bankSize)) + bit)
                                   : QString::number(bit));
    }
    const QString plural = lines.size() > 1 ? QStringLiteral("s") : QString();
    return (addressed ? QStringLiteral("address line") : QStringLiteral("bank-select bit")) + plural + u' '
           + listed(lines);
}

QString labelOf(const QStringList& labels, std::size_t index)
{
    return labels.value(qsizetype(index), QString::number(index));
}

// "banks 01 and 11 repeat 00 and 10": every bank that holds another's file, and that other.
QString repeatText(std::span<const int> held, const QStringList& labels)
{
    QStringList repeating;
    QStringList repeated;
    for (std::size_t i = 0; i < held.size(); ++i) {
        if (held[i] != int(i)) {
            repeating.append(labelOf(labels, i));
            repeated.append(labelOf(labels, std::size_t(held[i])));
        }
    }
    return QStringLiteral("bank%1 %2 repeat%3 %4")
        .arg(repeating.size() == 1 ? QString() : QStringLiteral("s"), listed(repeating),
             repeating.size() == 1 ? QStringLiteral("s") : QString(), listed(repeated));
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

QString switchFaultText(const SwitchFault& fault, const QStringList& labels, qint64 bankSize)
{
    switch (fault.kind) {
    case SwitchFault::Kind::None:
        return {};
    case SwitchFault::Kind::LinesStuck: {
        QStringList stuck;
        if (fault.stuckAtZero)
            stuck.append(linesText(fault.stuckAtZero, bankSize) + QStringLiteral(" stuck at 0"));
        if (fault.stuckAtOne)
            stuck.append(linesText(fault.stuckAtOne, bankSize) + QStringLiteral(" stuck at 1"));
        return stuck.join(QStringLiteral(", ")) + QStringLiteral(": ") + repeatText(fault.held, labels)
               + QStringLiteral(" (a switch line or its pull-up)");
    }
    case SwitchFault::Kind::Reordered:
        break;
    }
    QStringList order;
    for (const int slot : fault.held)
        order.append(labelOf(labels, std::size_t(slot)));
    const quint32 allLines = quint32(fault.held.size() - 1);
    QStringList how;
    if (fault.crossed)
        how.append(QStringLiteral("the switch's lines are crossed"));
    if (fault.inverted == allLines && !fault.crossed)
        how.append(QStringLiteral("the switch reads inverted"));
    else if (fault.inverted != 0)
        how.append(linesText(fault.inverted, bankSize)
                   + QStringLiteral(" read%1 inverted").arg(std::has_single_bit(fault.inverted) ? "s" : ""));
    return QStringLiteral("the banks are in the order %1: %2").arg(order.join(u','), how.join(QStringLiteral(", ")));
}

QString repeatedBanksText(std::span<const int> same, const QStringList& labels, qint64 bankSize)
{
    const SwitchFault fault = switchFaultOf(same);
    if (fault.kind != SwitchFault::Kind::LinesStuck || fault.stuckAtOne != 0)
        return {};
    return repeatText(fault.held, labels) + QStringLiteral(": ") + linesText(fault.stuckAtZero, bankSize)
           + QStringLiteral(" stuck at 0 or 1? (a switch line or its pull-up)");
}

}  // namespace quorlix

namespace quorlix {

QString verifySwitchNote(const VerifyRequest& request, const VerifyOutcome& outcome)
{
    std::vector<int> held;
    QStringList labels;
    for (qsizetype i = 0; i < outcome.banks.size(); ++i) {
        const BankVerdict& bank = outcome.banks[i];
        held.push_back(bank.matches                                           ? int(i)
                       : bank.diagnosis.kind == DiagnosisKind::HoldsOtherFile ? int(bank.diagnosis.slot)
                                                                              : -1);
        labels.append(request.bankFiles.value(i).switchPosition);
    }
    const SwitchFault fault = switchFaultOf(held);
    QString text = switchFaultText(fault, labels, request.mode.binFileSize);
    if (fault.kind == SwitchFault::Kind::Reordered) {
        // The banks are in image order: bank k holds the slot the mode's bank order gives it.
        QStringList order;
        for (const int bank : fault.held)
            order.append(QString::number(slotOfBank(request.mode, bank)));
        text += QStringLiteral(" (a mode with bankOrder %1 fits)").arg(order.join(u','));
    }
    return text.isEmpty() ? text : QStringLiteral("; ") + text;
}

}  // namespace quorlix
