// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/Result.h"
#include "identify/DumpIdentify.h"
#include "projects/ProjectFile.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorlix {

// The file that gives each bank of the reading back when a project of its mode is compiled (the
// mode's byte swap applied), in bank order; "" for a bank that no file found gives so: an unknown
// one, one named by the hash list alone, an erased one, one that holds its file repeated, or one
// whose file is swapped the other way than the mode compiles.
QStringList rebuildingFiles(const DumpReading& reading);

// The banks of the dump that no file gives back (the "" of rebuildingFiles).
QList<qsizetype> banksWithoutFile(const DumpReading& reading);

// Writes each bank of `banks` of the dump to the path of the same place in `paths`, as a compile of
// the reading's mode takes it (swapped back where the mode swaps), all or none through the safe
// writer. Refuses, before writing, a path where a file stands already or that is the dump itself.
// Why nothing was written (or what was left where not every file could be put back).
Result<void, IdentifyFailure> extractBanks(const QString& dumpPath, const DumpReading& reading,
                                           const QList<qsizetype>& banks, const QStringList& paths);

// The project of the reading: its mode, the files of slotFiles (one per bank, in image order) in
// their slots, the title and notes given.
ProjectFile identifiedProject(const DumpReading& reading, const QStringList& slotFiles, const QString& title,
                              const QString& notes);

}  // namespace quorlix
