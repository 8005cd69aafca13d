// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/AnonymousFile.h"

#include "core/FileSystem.h"

#include <QDir>
#include <QFile>

#include <sys/mman.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace quorlix {

namespace {

// What a copy reads at a time.
constexpr qint64 kCopyBlockSize = 256 * 1024;

}  // namespace

AnonymousFile::~AnonymousFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

AnonymousFile::AnonymousFile(AnonymousFile&& other) noexcept : m_fd(other.m_fd)
{
    // The source gives up the descriptor here, so its destructor has nothing to close; without
    // this both objects would close the same number. From then on -1 marks an object that owns no
    // file.
    other.m_fd = -1;
}

AnonymousFile& AnonymousFile::operator=(AnonymousFile&& other) noexcept
{
    // Moving an object onto itself would otherwise close the very descriptor it is meant to keep.
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

Result<AnonymousFile, AnonymousFileFailure> AnonymousFile::create()
{
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    // O_TMPFILE makes a file that never has a directory entry, but not every file system supports
    // it; any failure here falls through to the memory file.
    int fd = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        fd = ::memfd_create("quorlix-cli", MFD_CLOEXEC);
    // When both calls fail, errno is the one memfd_create set, so the reason names the second
    // failure.
    if (fd < 0)
        return unexpected(AnonymousFileFailure{AnonymousFileFailure::Step::Create, systemReason(errno)});
    return AnonymousFile(fd);
}

Result<AnonymousFile, AnonymousFileFailure> AnonymousFile::copyOf(int fd)
{
    Result<AnonymousFile, AnonymousFileFailure> copy = create();
    if (!copy)
        return copy;
    std::vector<char> block(static_cast<std::size_t>(kCopyBlockSize));
    for (qint64 offset = 0;;) {
        const Result<qint64> read = readSome(fd, block.data(), qint64(block.size()));
        if (!read)
            return unexpected(AnonymousFileFailure{AnonymousFileFailure::Step::Read, read.error()});
        if (*read == 0)
            return copy;
        // A read may return less than a block, so offset advances by the bytes really read: after
        // 262144 and then 10 bytes, the next write starts at 262154.
        if (const Result<void> written = writeAllAt(copy->descriptor(), block.data(), *read, offset); !written)
            return unexpected(AnonymousFileFailure{AnonymousFileFailure::Step::Hold, written.error()});
        offset += *read;
    }
}

QString AnonymousFile::path() const
{
    // Holds only while this object keeps the descriptor open, and "self" means whichever process
    // opens the path.
    return QStringLiteral("/proc/self/fd/%1").arg(m_fd);
}

}  // namespace quorlix
