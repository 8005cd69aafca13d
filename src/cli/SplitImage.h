// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/Checksum.h"
#include "cli/ProgressLine.h"
#include "core/EPROMMode.h"
#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorlix {

// The file name of bank index of count: the index, zero-padded so that the names sort in slot order
// and are unique even when labels repeat, then the switch label made safe for a file name
// (characters other than letters, digits, "-", "_", "." and "+" become "_"), then ".bin".
// Label "ON/OFF" of bank 3 of 16 gives "03-ON_OFF.bin"; an empty label gives "03.bin".
QString bankFileName(qsizetype index, qsizetype count, const QString& label);

struct SplitBank {
    QString label;
    QString path;
    ChecksumResult sum;
};

struct SplitOutcome {
    QList<SplitBank> banks;
    ChecksumResult image;
};

// Writes the binCount banks of an image of mode into outputDir (created when missing), one file
// per bank, all written in full beside their final names and synced before any is put in place,
// then put in place together: a failure replaces no bank (see SafeFileBatch). Refuses an image whose
// size is not binCount x binFileSize, and, unless force, any bank file that exists already, before
// writing anything; a bank that would be the image itself (a second name, a link) or that is not a
// regular file is refused even with force. The kernel copies the banks from the image (with byteSwap
// they pass through here, swapped); the checksums are computed on worker threads from the banks
// written. sourcePaths are the files the user named when imagePath holds their bytes (read from a
// load file, or joined from the chips' images): no bank replaces them either, and messages name them.
// With byteSwap the two bytes of every 16-bit word of each bank are swapped as it is written (an odd
// bank size is refused). Why nothing was written when the split failed.
Result<SplitOutcome> splitImage(const QString& imagePath, const EPROMMode& mode, const QString& outputDir, bool force,
                                bool byteSwap, ProgressLine& progress, const QStringList& sourcePaths = {});

}  // namespace quorlix
