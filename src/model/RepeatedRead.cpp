// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "model/RepeatedRead.h"

#include "core/FileSystem.h"

#include <cerrno>
#include <unistd.h>

namespace quorlix {

// Fills data with as many positional reads as it takes, each ending at the file's end at the
// latest, so the next one wraps to its start; fileSize must be above 0, since offset is divided by
// it.
Result<void> readRepeated(int fd, qint64 fileSize, qint64 offset, char* data, qint64 size)
{
    while (size > 0) {
        // In a 16 KiB file, offset 20 KiB reads from 4 KiB, at most 12 KiB at once.
        const qint64 at = offset % fileSize;
        const ssize_t read = ::pread(fd, data, std::size_t(qMin(size, fileSize - at)), off_t(at));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            return unexpected(systemReason(errno));
        if (read == 0)
            return unexpected(QString());
        data += read;
        offset += read;
        size -= read;
    }
    return {};
}

}  // namespace quorlix
