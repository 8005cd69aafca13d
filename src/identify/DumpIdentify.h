// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/EPROMMode.h"
#include "core/Result.h"
#include "identify/BankIdentity.h"
#include "identify/IdentifyFailure.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace quorlix {

// One way of reading a dump: a mode whose image has the dump's size, the bytes as read or with the
// two bytes of every 16-bit word swapped, and what each bank was found to be.
struct DumpReading {
    EPROMMode mode;
    bool byteSwapped = false;
    QStringList labels;  // the switch label of each bank (in the mode's bank order), "" past the mode's labels
    QList<BankIdentity> banks;

    qsizetype named() const;
    bool allNamed() const { return named() == banks.size(); }
    // For each bank the first bank with the same bytes (itself when none before it has them); -1
    // for an erased bank.
    std::vector<int> firstEqualBanks() const;
};

struct DumpIdentification {
    qint64 dumpSize = 0;
    // Every reading of every mode that fits, best first: most banks named by what files or the hash
    // list hold, then most named byte for byte, then most named at all (erased ones too); then as
    // read before byte-swapped, and the settings' order. Empty when no mode has the dump's size.
    QList<DumpReading> readings;
};

// The largest bank of the modes: no longer file can be one.
qint64 largestBank(const QList<EPROMMode>& modes);

// Cuts the dump into banks in each reading of each mode whose image is as long as it (a byte-swapped
// reading only for an even bank size) and names every bank; why the dump cannot be read.
Result<DumpIdentification, IdentifyFailure> identifyDump(const QString& dumpPath, const QList<EPROMMode>& modes,
                                                         const KnownBytes& known);

class DatFile;

// identifyDump with the banks looked up in the hash list (if any) and among the files in the dump's
// folder and below it, as the window does; why the dump or the folder cannot be read.
Result<DumpIdentification, IdentifyFailure> identifyWithFilesBeside(const QString& dumpPath,
                                                                    const QList<EPROMMode>& modes, const DatFile* dat);

}  // namespace quorlix
