// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/BankDiagnosis.h"
#include "chip/Checksum.h"
#include "chip/ProgressSink.h"
#include "compile/CompileRequest.h"
#include "core/EPROMMode.h"
#include "core/Result.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace quorlix {

struct VerifyRequest {
    QString dumpName;  // the dump as the user named it, for messages and output
    QString dumpPath;  // where its plain bytes are read (differs for a load file)
    EPROMMode mode;
    QList<CompileSlot> bankFiles;       // the files that should have been burned, slot 0 first, binCount of them
    QList<EPROMMode> otherModes;        // to name the mode a wrongly sized dump fits
    bool withSha1 = false;              // SHA-1 of every bank and file as well (for a hash list)
    SumKind sumKind = SumKind::Byte32;  // the byte sum the report gives
    // A file shorter than its bank is expected followed by this byte up to the bank's end; without
    // one, every file must be as long as a bank.
    std::optional<quint8> padByte;
    // In the place of padByte: a short file whose size divides the bank's is expected repeated to fill it.
    bool repeatShortFiles = false;
    // The dump as the layout lays it out: with a swap, the expected bytes are the files swapped (and
    // the files' checksums those of the expected bytes); with an interleave the dump is the chips'
    // dumps joined, and a bank that fits another order of them is told so.
    ByteLayout layout;
};

struct BankVerdict {
    bool matches = false;
    qint64 firstDifference = -1;  // within the bank; -1 when it matches
    qint64 differingBytes = 0;
    ChecksumResult bankSum;   // CRC32 and byte sums always; SHA-1 only with withSha1
    ChecksumResult fileSum;   // of the file padded up to the bank's size
    BankDiagnosis diagnosis;  // why a differing bank differs
    // With a byte swap: the file's own sums, as compile gives them; fileSum is then the bank's bytes
    // as burned (the file swapped).
    std::optional<ChecksumResult> ownFileSum = std::nullopt;
};

// What the comparison found; the verdicts tell whether the banks match.
struct VerifyOutcome {
    qint64 dumpSize = 0;
    QList<BankVerdict> banks;
    qsizetype matching() const;
};

// Compares bank i of the dump with slot i's file (followed by the padding byte, where the request
// has one), for every bank, reading each file once, and tells why each differing bank differs
// (reading the dump and the files again for that). Refuses, before comparing, a dump that is not
// binCount x binFileSize bytes and a slot file that is missing or not binFileSize bytes (nor
// shorter, with a padding byte); why the comparison could not run.
// Stops, with cancelledText(), at the next block once progress is cancelled.
Result<VerifyOutcome> verifyDump(const VerifyRequest& request, ProgressSink& progress);

// The refusals of verifyDump alone, without reading a byte: a mode without banks, a dump that is not
// a regular file that opens or not of the mode's size, a slot file missing or of the wrong size.
Result<void> checkVerifyRequest(const VerifyRequest& request);

// "The verify was cancelled."
QString cancelledText();

// "0x1A10".
QString hexOffset(qint64 offset);

// A dump of size bytes must be the mode's binCount x binFileSize; else the message with both sizes,
// and with the mode of otherModes whose size it has, if any (a chip read with another setting).
Result<void> checkDumpSize(const QString& dumpName, qint64 size, const EPROMMode& mode,
                           const QList<EPROMMode>& otherModes);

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
