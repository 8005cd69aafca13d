// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/Result.h"

#include <QtGlobal>

namespace quorlix {

// A file shorter than its bank fills it by repetition only when its size divides the bank's: 16 KiB
// twice into 32 KiB, 256 KiB twice into a 512 KiB window.
constexpr bool fillsByRepeating(qint64 fileSize, qint64 bankSize)
{
    return fileSize > 0 && fileSize <= bankSize && bankSize % fileSize == 0;
}

// The bytes from offset on of the file of descriptor fd (fileSize bytes long) repeated without end,
// size of them into data, read at their places without moving the file's position; else the
// system's reason, or "" when the file ended early.
Result<void> readRepeated(int fd, qint64 fileSize, qint64 offset, char* data, qint64 size);

}  // namespace quorlix
