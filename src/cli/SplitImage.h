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
// per bank, each written in full beside its final name and then put in place. Refuses an image whose
// size is not binCount x binFileSize, and, unless force, any bank file that exists already, before
// writing anything; a bank that would be the image itself (a second name, a link) or that is not a
// regular file is refused even with force. The image is read once; the checksums are computed on the way.
// sourcePaths are the files the user named when imagePath holds their bytes (read from a load file,
// or joined from the chips' images): no bank replaces them either, and messages name them. With
// byteSwap the two bytes of every 16-bit word of each bank are swapped as it is written (an odd bank
// size is refused), and the banks' checksums are those of the files written. Why nothing, or not
// everything, was written when the split failed.
Result<SplitOutcome> splitImage(const QString& imagePath, const EPROMMode& mode, const QString& outputDir, bool force,
                                bool byteSwap, ProgressLine& progress, const QStringList& sourcePaths = {});

}  // namespace quorlix
