// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/CheckFailure.h"
#include "chip/ProgressSink.h"
#include "core/EPROMMode.h"
#include "core/Result.h"

#include <QList>
#include <QString>

namespace quorlix {

// What a blank check found in one bank: an erased chip reads 0xFF at every address.
struct BankBlankness {
    qint64 firstNonBlank = -1;  // within the bank; -1 when the bank is blank
    qint64 nonBlankBytes = 0;

    bool blank() const { return firstNonBlank < 0; }
};

struct BlankOutcome {
    qint64 dumpSize = 0;
    QList<BankBlankness> banks;
    qsizetype blankBanks() const;
};

// Reads the dump at dumpPath (named dumpName in failures), which must be binCount x binFileSize bytes
// of mode, bank by bank; else why not.
Result<BlankOutcome, CheckFailure> blankCheck(const QString& dumpName, const QString& dumpPath, const EPROMMode& mode,
                                              const QList<EPROMMode>& otherModes, ProgressSink& progress);

}  // namespace quorlix
