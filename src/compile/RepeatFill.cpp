// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/RepeatFill.h"

#include "compile/ImageTarget.h"

namespace quorlix {

Result<qint64, CopyFailure> writeRepeats(int fd, qint64 fileSize, qint64 bankSize, ImageTarget& target,
                                         std::vector<char>& block)
{
    target.beginPadding();
    for (qint64 at = fileSize; at < bankSize;) {
        const qint64 piece = qMin(bankSize - at, qint64(block.size()));
        // A target that works on a block after write returned lends the next one: the engine's own
        // block is written over by the next piece.
        char* const lent = target.lendBlock(qint64(block.size()));
        char* const buffer = lent ? lent : block.data();
        if (const Result<void> read = readRepeated(fd, fileSize, at, buffer, piece); !read)
            return unexpected(CopyFailure{CopyFailure::Side::Source, read.error()});
        if (const Result<void> written = target.write(buffer, piece); !written)
            return unexpected(CopyFailure{CopyFailure::Side::Written, written.error()});
        at += piece;
    }
    return bankSize - fileSize;
}

}  // namespace quorlix
