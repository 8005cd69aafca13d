// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/ProgressSink.h"
#include "core/EPROMMode.h"
#include "core/Result.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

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

// Reads the dump at dumpPath (named dumpName in messages), which must be binCount x binFileSize bytes
// of mode, bank by bank; else why not.
Result<BlankOutcome> blankCheck(const QString& dumpName, const QString& dumpPath, const EPROMMode& mode,
                                const QList<EPROMMode>& otherModes, ProgressSink& progress);

// One line per bank (label, "blank" or "not blank", the first byte that is not 0xFF in the bank and in
// the dump or "-", how many bytes are not 0xFF), then dump, size and "N of M banks blank".
QStringList blankReportLines(const QString& dumpName, const EPROMMode& mode, const BlankOutcome& outcome);
// The same as one JSON object.
QJsonObject blankReportJson(const QString& dumpName, const EPROMMode& mode, const BlankOutcome& outcome);
// "N of M banks blank".
QString blankSummary(const BlankOutcome& outcome);

}  // namespace quorlix
