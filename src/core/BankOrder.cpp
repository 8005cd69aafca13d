// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/BankOrder.h"

#include "core/IntegerText.h"

#include <QStringList>

namespace quorlix {

qsizetype slotOfBank(const EPROMMode& mode, qsizetype bank)
{
    // A bank past the end of bankOrder stands for itself, so an empty list keeps slot order.
    return bank < mode.bankOrder.size() ? mode.bankOrder[bank] : bank;
}

qsizetype bankOfSlot(const EPROMMode& mode, qsizetype slot)
{
    // Searches for the inverse of slotOfBank: with the order 2,0,1, slot 2 is found in bank 0 and
    // slot 0 in bank 1.
    const qsizetype bank = mode.bankOrder.indexOf(qint16(slot));
    return bank < 0 ? slot : bank;
}

std::optional<QList<qint16>> bankOrderFromText(const QString& text, qint16 binCount)
{
    const QStringList positions = text.split(u',');
    if (positions.size() != binCount)
        return std::nullopt;
    QList<qint16> order;
    for (const QString& position : positions) {
        const std::optional<qint16> slot = toInt16(position);
        // The right count, the range and no repeats together prove a permutation; "0,0,1" fails at
        // its second 0.
        if (!slot || *slot < 0 || *slot >= binCount || order.contains(*slot))
            return std::nullopt;
        order.append(*slot);
    }
    return order;
}

}  // namespace quorlix
