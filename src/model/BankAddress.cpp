// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "model/BankAddress.h"

#include <algorithm>

namespace quorlix {

AddressRange bankAddressRange(qint64 bank, qint64 bankSize)
{
    // The last address is inclusive: bank 1 of 0x40000 bytes runs from 0x40000 to 0x7FFFF.
    return {bank * bankSize, (bank + 1) * bankSize - 1};
}

int addressDigits(qint64 imageSize)
{
    const int digits = int(QString::number(std::max<qint64>(imageSize - 1, 0), 16).size());
    // Rounds up to an even count: 0x80000 bytes end at 7FFFF, 5 digits, so 6 are used. An empty
    // image gets 2.
    return std::max(2, (digits + 1) / 2 * 2);
}

QString addressText(qint64 address, int digits)
{
    // The prefix is added after toUpper, so its x stays small. Longer addresses are not cut.
    return QStringLiteral("0x") + QString::number(address, 16).toUpper().rightJustified(digits, u'0');
}

}  // namespace quorlix
