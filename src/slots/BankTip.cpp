// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/BankTip.h"

#include "model/BankAddress.h"

namespace quorlix {

// Words a bank's place in the chip, with both addresses padded to the width of the whole chip's
// last address, so every bank's tip shows equal lengths.
QString bankTipText(qint64 bank, qint64 bankSize, qint64 bankCount)
{
    const AddressRange range = bankAddressRange(bank, bankSize);
    const int digits = addressDigits(bankSize * bankCount);
    return QStringLiteral("Bank %1 of %2: %3-%4")
        .arg(bank + 1)
        .arg(bankCount)
        .arg(addressText(range.first, digits), addressText(range.last, digits));
}

}  // namespace quorlix
