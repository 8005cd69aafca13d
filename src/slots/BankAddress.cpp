// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/BankAddress.h"

#include <algorithm>

namespace quorlix {

// Turns a bank's index and size into an address range, both ends inclusive, and into hexadecimal
// text of even width.
AddressRange bankAddressRange(qint64 bank, qint64 bankSize)
{
    return {bank * bankSize, (bank + 1) * bankSize - 1};
}

int addressDigits(qint64 imageSize)
{
    // The width comes from the last address, not the size: 0x100000 bytes end at FFFFF, five
    // digits, rounded up to six. An empty image counts as address 0 and gets two.
    const int digits = int(QString::number(std::max<qint64>(imageSize - 1, 0), 16).size());
    return std::max(2, (digits + 1) / 2 * 2);
}

QString addressText(qint64 address, int digits)
{
    return QStringLiteral("0x") + QString::number(address, 16).toUpper().rightJustified(digits, u'0');
}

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
