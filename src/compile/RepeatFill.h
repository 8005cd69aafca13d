// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/Result.h"
#include "core/SafeFileWriter.h"
#include "model/RepeatedRead.h"

#include <QtGlobal>

#include <vector>

namespace quorlix {

class ImageTarget;

// After the first fileSize bytes of a bank, the file of descriptor fd again and again up to bankSize
// bytes, written to target through block (or the blocks it lends) and marked as padding (the slot's
// sums stay the file's);
// the bytes written, else on which side it failed.
Result<qint64, CopyFailure> writeRepeats(int fd, qint64 fileSize, qint64 bankSize, ImageTarget& target,
                                         std::vector<char>& block);

}  // namespace quorlix
