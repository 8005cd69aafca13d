// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/EPROMMode.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// The switch position (slot) whose file bank `bank` of the image holds: the mode's bankOrder, else
// the bank itself.
qsizetype slotOfBank(const EPROMMode& mode, qsizetype bank);
// The bank of the image that holds slot `slot`'s file.
qsizetype bankOfSlot(const EPROMMode& mode, qsizetype slot);

// What is given slot by slot, in the order of the image's banks; entries past binCount stay where
// they are.
template <typename T>
QList<T> inBankOrder(const EPROMMode& mode, const QList<T>& bySlot)
{
    QList<T> byBank = bySlot;
    for (qsizetype bank = 0; bank < qMin<qsizetype>(mode.binCount, bySlot.size()); ++bank)
        byBank[bank] = bySlot.value(slotOfBank(mode, bank));
    return byBank;
}

// A bankOrder element's text, switch positions in image order separated by ",": a permutation of
// 0 to binCount - 1; nothing when it is not one.
std::optional<QList<qint16>> bankOrderFromText(const QString& text, qint16 binCount);

}  // namespace quorlix
