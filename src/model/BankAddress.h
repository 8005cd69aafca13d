// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QtGlobal>

namespace quorlix {

// Where the banks of an image stand in the chip: bank i of banks of bankSize bytes each holds the
// addresses i * bankSize to (i + 1) * bankSize - 1.
struct AddressRange {
    qint64 first = 0;
    qint64 last = 0;
};
AddressRange bankAddressRange(qint64 bank, qint64 bankSize);

// How many hex digits the addresses of an image of imageSize bytes are written with: whole bytes of
// its last address, at least one byte.
int addressDigits(qint64 imageSize);

// "0x040000": an address in hex with that many digits.
QString addressText(qint64 address, int digits);

}  // namespace quorlix
