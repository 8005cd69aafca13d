// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/FileSystem.h"

#include "core/PathEncoding.h"
#include "core/PathText.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <linux/magic.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quorlix {

namespace {

// Answers questions about paths and opens, reads and writes files through POSIX calls, with path
// text turned into bytes by systemPath before the system sees it. The questions of kind, size and
// identity rest on one stat call, which follows links, so a broken link counts as missing.
// Failures come back as values: false, -1, nothing, or a Result with a reason that is mostly the
// system's text for errno. The descriptor functions work on the process-wide limit and table, so
// their effect outlasts the call.
bool statPath(const QString& path, struct stat& details)
{
    return !path.isEmpty() && ::stat(systemPath(path).constData(), &details) == 0;
}

// Whether the open file lies on one of the kernel's own file systems, whose files report a length
// that is not their content (a file of /proc reports 0 bytes and gives more).
bool onKernelFileSystem(int fd)
{
    struct statfs system;
    // When the file system cannot be asked, the file is taken as an ordinary one.
    if (::fstatfs(fd, &system) != 0)
        return false;
    switch (system.f_type) {
    case PROC_SUPER_MAGIC:
    case SYSFS_MAGIC:
    case DEBUGFS_MAGIC:
    case TRACEFS_MAGIC:
    case SECURITYFS_MAGIC:
    case CGROUP_SUPER_MAGIC:
    case CGROUP2_SUPER_MAGIC:
    case DEVPTS_SUPER_MAGIC:
    case BPF_FS_MAGIC:
    case EFIVARFS_MAGIC:
    case PSTOREFS_MAGIC:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString systemReason(int error)
{
    return qt_error_string(error);
}

FileKind fileKindOf(const QString& path)
{
    struct stat details;
    if (!statPath(path, details))
        return FileKind::Missing;
    if (S_ISREG(details.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(details.st_mode))
        return FileKind::Folder;
    if (S_ISFIFO(details.st_mode))
        return FileKind::Pipe;
    if (S_ISSOCK(details.st_mode))
        return FileKind::Socket;
    if (S_ISCHR(details.st_mode) || S_ISBLK(details.st_mode))
        return FileKind::Device;
    return FileKind::Other;
}

bool pathExists(const QString& path)
{
    return fileKindOf(path) != FileKind::Missing;
}

bool isRegularFile(const QString& path)
{
    return fileKindOf(path) == FileKind::Regular;
}

bool folderExists(const QString& path)
{
    return fileKindOf(path) == FileKind::Folder;
}

qint64 fileSize(const QString& path)
{
    struct stat details;
    // A folder or device gets its st_size too, so the value is a content length only for a regular
    // file.
    return statPath(path, details) ? qint64(details.st_size) : -1;
}

Result<int> openRegularFile(const QString& path)
{
    struct stat details;
    // The empty path is tested before errno, because statPath makes no system call for it and
    // errno would hold an older value. ENOTDIR arises when a file stands where a folder is needed,
    // as in "a.bin/x", so nothing can be at that path either.
    if (!statPath(path, details))
        return unexpected(path.isEmpty() || errno == ENOENT || errno == ENOTDIR ? QString() : systemReason(errno));
    if (!S_ISREG(details.st_mode))
        return unexpected(QStringLiteral("Not a regular file"));
    const int fd = ::open(systemPath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return unexpected(systemReason(errno));
    if (onKernelFileSystem(fd)) {
        ::close(fd);
        return unexpected(QStringLiteral("Not a regular file"));
    }
    // The caller owns the descriptor from here and must close it, as fileExists does.
    return fd;
}

bool fileExists(const QString& path)
{
    const Result<int> fd = openRegularFile(path);
    if (!fd)
        return false;
    ::close(*fd);
    return true;
}

Result<void> writableAsFile(const QString& path)
{
    switch (fileKindOf(path)) {
    // Missing also covers a path that stat could not ask about, so success here is no promise that
    // a later write works.
    case FileKind::Missing:
    case FileKind::Regular:
        return {};
    case FileKind::Folder:
        return unexpected(path + QStringLiteral(" is a folder, not a file."));
    case FileKind::Pipe:
        return unexpected(path + QStringLiteral(" is a pipe, not a file."));
    case FileKind::Socket:
        return unexpected(path + QStringLiteral(" is a socket, not a file."));
    case FileKind::Device:
        return unexpected(path + QStringLiteral(" is a device, not a file."));
    case FileKind::Other:
        break;
    }
    return unexpected(path + QStringLiteral(" is not a regular file."));
}

std::optional<FileIdentity> fileIdentityOf(const QString& path)
{
    struct stat details;
    if (!statPath(path, details))
        return std::nullopt;
    return FileIdentity{quint64(details.st_dev), quint64(details.st_ino)};
}

std::optional<FileIdentity> openFileIdentity(int fd)
{
    struct stat details;
    if (::fstat(fd, &details) != 0)
        return std::nullopt;
    return FileIdentity{quint64(details.st_dev), quint64(details.st_ino)};
}

bool isSameFile(const QString& first, const QString& second)
{
    const std::optional<FileIdentity> identity = fileIdentityOf(first);
    // The first test matters: two missing files give two empty optionals, which would compare
    // equal.
    return identity && identity == fileIdentityOf(second);
}

QString absolutePathOf(const QString& path)
{
    return absolutePathOf(path, path.startsWith(u'/') ? QString() : workingFolderPath());
}

QString absolutePathOf(const QString& path, const QString& workingFolder)
{
    // With an empty workingFolder a relative path stays relative and is only cleaned. Otherwise
    // "/work" and "../a/./b.bin" join to "/work/../a/./b.bin" and give "/a/b.bin".
    if (path.startsWith(u'/') || workingFolder.isEmpty())
        return QDir::cleanPath(path);
    return QDir::cleanPath(workingFolder + u'/' + path);
}

qint64 allowOpenFiles(qint64 wanted)
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    // Only the soft limit is raised, at most up to the hard one: with wanted 4096, soft 1024 and
    // hard 2048 it becomes 2048. A soft limit that already suffices is never lowered.
    if (limit.rlim_cur != RLIM_INFINITY && qint64(limit.rlim_cur) < wanted) {
        const rlim_t raised =
            limit.rlim_max == RLIM_INFINITY ? rlim_t(wanted) : std::min(rlim_t(wanted), limit.rlim_max);
        if (raised > limit.rlim_cur) {
            limit.rlim_cur = raised;
            if (::setrlimit(RLIMIT_NOFILE, &limit) != 0)
                ::getrlimit(RLIMIT_NOFILE, &limit);
        }
    }
    return roomForOpenFiles(wanted);
}

qint64 roomForOpenFiles(qint64 wanted)
{
    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 0;
    const qint64 allowed = limit.rlim_cur == RLIM_INFINITY ? wanted : qint64(limit.rlim_cur);
    // Duplicating descriptor 0 onto a high number makes the kernel grow the table in one step, and
    // closing the copy keeps the room. Descriptors count from 0, hence the -1: wanted 4096 under a
    // limit of 1024 asks for number 1023. If the call fails, no room is made, but the limit is
    // still returned.
    const int highest = ::fcntl(0, F_DUPFD_CLOEXEC, int(std::min(wanted, allowed) - 1));
    if (highest >= 0)
        ::close(highest);
    return allowed;
}

QString workingFolderPath()
{
    // With a null buffer and size 0, getcwd allocates as much as the path needs, so the result
    // must go back through free.
    char* const folder = ::getcwd(nullptr, 0);
    if (!folder)
        return {};
    const QString path = decodePathBytes(folder);
    std::free(folder);
    return path;
}

bool createFolder(const QString& path)
{
    // mkdir also fails when the folder already exists, so the second test turns that case into
    // success, even if another process has just made it.
    return ::mkdir(systemPath(path).constData(), 0777) == 0 || folderExists(path);
}

void createFolderPath(const QString& path)
{
    QStringList parts;
    qsizetype start = 0;
    // The loop runs one step past the last character so that the final part is added too: "/a/b"
    // gives "", "a" and "b", and the folders tried are "/", "/a/" and "/a/b/".
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isPathSeparator(path[i])) {
            parts.append(path.mid(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() < 2)
        return;

    QString folder;
    for (const QString& part : parts) {
        folder += part + u'/';
        if (!folderExists(folder) && !createFolder(folder))
            return;
    }
}

Result<qint64> readSome(int fd, char* data, qint64 size)
{
    for (;;) {
        const ssize_t read = ::read(fd, data, std::size_t(size));
        if (read >= 0)
            return qint64(read);
        if (errno != EINTR)
            return unexpected(systemReason(errno));
    }
}

Result<void> writeAllAt(int fd, const char* data, qint64 size, qint64 offset)
{
    while (size > 0) {
        // pwrite may take fewer bytes than asked, so the rest is tried again: 60 of 100 bytes
        // written at offset 10 leave 40 for offset 70. After an error, the bytes already written
        // stay in the file.
        const ssize_t written = ::pwrite(fd, data, std::size_t(size), off_t(offset));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return unexpected(systemReason(errno));
        }
        data += written;
        size -= written;
        offset += written;
    }
    return {};
}

Result<void> openForReading(QFile& file, const QString& path, QIODevice::OpenMode extra)
{
    const int fd = path.isEmpty() ? -1 : ::open(systemPath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return unexpected(systemReason(path.isEmpty() ? ENOENT : errno));
    // Once this succeeds, file owns the descriptor and closes it; until then it must be closed
    // here.
    if (!file.open(fd, QIODevice::ReadOnly | extra, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return unexpected(file.errorString());
    }
    return {};
}

}  // namespace quorlix
