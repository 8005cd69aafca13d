// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/BankDiagnosis.h"
#include "chip/CheckFailure.h"
#include "chip/Checksum.h"
#include "chip/ProgressSink.h"
#include "core/EPROMMode.h"
#include "core/Result.h"
#include "model/CompileSlot.h"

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
// Stops, as cancelled, at the next block once progress is cancelled.
Result<VerifyOutcome, CheckFailure> verifyDump(const VerifyRequest& request, ProgressSink& progress);

// The refusals of verifyDump alone, without reading a byte: a mode without banks, a dump that is not
// a regular file that opens or not of the mode's size, a slot file missing or of the wrong size.
Result<void, CheckFailure> checkVerifyRequest(const VerifyRequest& request);

// A dump of size bytes must be the mode's binCount x binFileSize; else the failure with both sizes,
// and with the mode of otherModes whose size it has, if any (a chip read with another setting).
Result<void, CheckFailure> checkDumpSize(const QString& dumpName, qint64 size, const EPROMMode& mode,
                                         const QList<EPROMMode>& otherModes);

}  // namespace quorlix
