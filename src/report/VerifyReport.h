// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/VerifyDump.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorlix {

class DatFile;

// The report of a verify: one line per bank (label, file, match or differs, first differing offset
// in the bank and in the dump or "-", count of differing bytes, CRC32 of the bank and of the file,
// byte sum of the bank and of the file, a note of why it differs, and with a hash list what it says
// of the bank), then dump, size, the dump's byte sum and "N of M banks match"
// (naming a data line stuck the same way in every differing bank).
QStringList verifyReportLines(const VerifyRequest& request, const VerifyOutcome& outcome, const DatFile* dat);
// The fields of each bank's line as they are, before the terminal's escaping: index them by VerifyField.
QList<QStringList> verifyBankFields(const VerifyRequest& request, const VerifyOutcome& outcome, const DatFile* dat);
enum VerifyField {
    LabelField,
    FileField,
    StatusField,  // "match" or "differs"
    FirstDifferenceField,
    FirstDifferenceInDumpField,
    DifferingBytesField,
    BankCrc32Field,
    FileCrc32Field,
    BankSumField,
    FileSumField,
    NoteField,  // why the bank differs, "" for a match
    DatField,   // with a hash list only
};
// "N of M banks match", the switch's fault where the banks show one, and the data line stuck in
// every differing bank where there is one.
QString verifySummary(const VerifyRequest& request, const VerifyOutcome& outcome);
// The same as one JSON object.
QJsonObject verifyReportJson(const VerifyRequest& request, const VerifyOutcome& outcome, const DatFile* dat);

}  // namespace quorlix
