// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/CheckFailure.h"
#include "chip/Checksum.h"
#include "core/Result.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorlix {

struct VerifyRequest;
struct VerifyOutcome;

// How a slot file fills its bank: followed by padByte, or repeated (see CompileRequest).
struct BankFill {
    std::optional<quint8> padByte;
    bool repeat = false;
};

// The sums of a bank as it is burned with a byte swap: the file filled up to bankSize bytes, then the
// two bytes of every 16-bit word swapped; why the file cannot be read.
Result<ChecksumResult> burnedBankSum(const QString& path, qint64 bankSize, const BankFill& fill);

// With a byte swap, verify's banks get their files' own sums (as compile gives them) beside the
// sums of the bytes expected in the bank; why a file cannot be read. Without one, nothing changes.
Result<void, CheckFailure> addOwnFileSums(const VerifyRequest& request, VerifyOutcome& outcome);

}  // namespace quorlix
