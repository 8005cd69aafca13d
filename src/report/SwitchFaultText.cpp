// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/SwitchFaultText.h"

#include "chip/VerifyDump.h"
#include "core/BankOrder.h"

#include <bit>

namespace quorlix {

namespace {

// "a", "a and b", "a, b and c".
QString listed(const QStringList& items)
{
    // For none or one item the join gives "" or the item itself; this also keeps last() from being
    // called on an empty list.
    if (items.size() < 2)
        return items.join(QString());
    return items.first(items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + items.last();
}

// "address line A18", "address lines A18 and A19"; "bank-select bit 0" where the bank size is no power
// of two.
QString linesText(quint32 bits, qint64 bankSize)
{
    // A select bit maps to one address line only if the banks' size is a power of two. For 0x40000
    // bytes, which is 2 to the 18th, bit 0 is A18 and bit 1 is A19; for other sizes the bare bit
    // number is given.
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
    // A bank without a label is called by its index, so the text never has a gap.
    return labels.value(qsizetype(index), QString::number(index));
}

// "banks 01 and 11 repeat 00 and 10": every bank that holds another's file, and that other.
QString repeatText(std::span<const int> held, const QStringList& labels)
{
    QStringList repeating;
    QStringList repeated;
    for (std::size_t i = 0; i < held.size(); ++i) {
        // held[i] is the bank whose file bank i holds, so an equal index means its own. With held
        // 0, 0, 2, 2 and labels 00, 01, 10, 11, banks 01 and 11 repeat 00 and 10. The two lists
        // run in step, so a bank repeated twice is named twice.
        if (held[i] != int(i)) {
            repeating.append(labelOf(labels, i));
            repeated.append(labelOf(labels, std::size_t(held[i])));
        }
    }
    return QStringLiteral("bank%1 %2 repeat%3 %4")
        .arg(repeating.size() == 1 ? QString() : QStringLiteral("s"), listed(repeating),
             repeating.size() == 1 ? QStringLiteral("s") : QString(), listed(repeated));
}

}  // namespace

// The empty text for no fault is what verifySwitchNote tests for. Stuck lines are worded inside
// the switch and a changed order after it. Both masks have one bit per select line, bit 0 being
// the lowest.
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
    // With a power of two of banks this has a bit for each select line: 4 banks give 3, binary 11.
    const quint32 allLines = quint32(fault.held.size() - 1);
    QStringList how;
    if (fault.crossed)
        how.append(QStringLiteral("the switch's lines are crossed"));
    // If all lines are inverted and none crossed, the switch as a whole is named: held 3, 2, 1, 0
    // has inverted equal to 3. Otherwise the inverted lines are named one by one, after the
    // crossing if there is one.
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
    // The input names the first equal bank, which is never a later one, so a line stuck at 1 gives
    // the same pattern as one stuck at 0. That is why only stuckAtZero is used and the text leaves
    // the level open as "0 or 1?".
    if (fault.kind != SwitchFault::Kind::LinesStuck || fault.stuckAtOne != 0)
        return {};
    return repeatText(fault.held, labels) + QStringLiteral(": ") + linesText(fault.stuckAtZero, bankSize)
           + QStringLiteral(" stuck at 0 or 1? (a switch line or its pull-up)");
}

QString verifySwitchNote(const VerifyRequest& request, const VerifyOutcome& outcome)
{
    QStringList labels;
    // There is one label for each bank of the outcome; value() gives a default entry where the
    // request has no file for it.
    for (qsizetype i = 0; i < outcome.banks.size(); ++i)
        labels.append(request.bankFiles.value(i).switchPosition);
    const SwitchFault fault = verifySwitchFault(request, outcome);
    QString text = switchFaultText(fault, labels, request.mode.binFileSize);
    if (fault.kind == SwitchFault::Kind::Reordered) {
        // The banks are in image order: bank k holds the slot the mode's bank order gives it.
        QStringList order;
        for (const int bank : fault.held)
            order.append(QString::number(slotOfBank(request.mode, bank)));
        text += QStringLiteral(" (a mode with bankOrder %1 fits)").arg(order.join(u','));
    }
    // The separator lets the caller append the note to a line directly, and without a fault
    // nothing is added.
    return text.isEmpty() ? text : QStringLiteral("; ") + text;
}

}  // namespace quorlix
