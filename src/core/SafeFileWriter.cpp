#include "core/SafeFileWriter.h"

#include "core/BackgroundDataSync.h"
#include "core/FileSystemService.h"
#include "core/PathEncoding.h"
#include "core/SignalsHeld.h"

#include <QFile>
#include <QRandomGenerator>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quorlix {

namespace {

// Early write-back: every this many bytes the written range is handed to the disk, so that the final
// sync has little left to do and a large image does not pile up in memory first. Small enough that
// the disk starts at once on a small image too, while the checksums are still being summed.
constexpr qint64 kWriteBackInterval = 2 * 1024 * 1024;
// The old file's name is shortened to this in temporary names, which stay within the name limit.
constexpr qsizetype kMaxNameInTemporary = 200;
constexpr int kNameAttempts = 100;
// The piece a copy that passes through this process reads at a time.
constexpr qint64 kCopyBufferSize = 64 * 1024;

// Paths are converted to the system's bytes as every other open of the program does.
QByteArray encoded(const QString& path)
{
    return systemPath(path);
}

QString systemReason(int error)
{
    return qt_error_string(error);
}

// Full paths of files that a signal must remove: the temporary file and the old file's second name.
// Written only outside signal handlers; the handler reads them with async-signal-safe calls only.
enum SignalSlot { TemporarySlot = 0, BackupSlot = 1, SlotCount = 2 };
char s_signalPaths[SlotCount][PATH_MAX];
volatile sig_atomic_t s_signalPathSet[SlotCount] = {0, 0};

void registerForSignal(SignalSlot slot, const QByteArray& path)
{
    s_signalPathSet[slot] = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (path.isEmpty() || path.size() >= PATH_MAX)
        return;
    std::memcpy(s_signalPaths[slot], path.constData(), std::size_t(path.size()) + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    s_signalPathSet[slot] = 1;
}

void forgetForSignal(SignalSlot slot)
{
    s_signalPathSet[slot] = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

extern "C" void removeOnSignal(int signalNumber)
{
    const int savedErrno = errno;
    for (int slot = 0; slot < SlotCount; ++slot) {
        if (s_signalPathSet[slot])
            ::unlink(s_signalPaths[slot]);
    }
    errno = savedErrno;
    // The handler was reset to the default by SA_RESETHAND: the signal now ends the program as usual.
    ::raise(signalNumber);
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

bool isUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

}  // namespace

FileKind fileKindOf(const QString& path)
{
    struct stat details;
    if (path.isEmpty() || ::stat(encoded(path).constData(), &details) != 0)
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

std::optional<QString> notAFileReason(const QString& path)
{
    switch (fileKindOf(path)) {
    case FileKind::Missing:
    case FileKind::Regular:
        return std::nullopt;
    case FileKind::Folder:
        return path + QStringLiteral(" is a folder, not a file.");
    case FileKind::Pipe:
        return path + QStringLiteral(" is a pipe, not a file.");
    case FileKind::Socket:
        return path + QStringLiteral(" is a socket, not a file.");
    case FileKind::Device:
        return path + QStringLiteral(" is a device, not a file.");
    case FileKind::Other:
        break;
    }
    return path + QStringLiteral(" is not a regular file.");
}

std::optional<FileIdentity> fileIdentityOf(const QString& path)
{
    struct stat details;
    if (path.isEmpty() || ::stat(encoded(path).constData(), &details) != 0)
        return std::nullopt;
    return FileIdentity{quint64(details.st_dev), quint64(details.st_ino)};
}

bool isSameFile(const QString& first, const QString& second)
{
    const std::optional<FileIdentity> identity = fileIdentityOf(first);
    return identity && identity == fileIdentityOf(second);
}

void SafeFileWriter::removeTemporaryFilesOnSignal()
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = removeOnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

SafeFileWriter::SafeFileWriter(const QString& path) : m_path(path)
{
    QByteArray target = encoded(path);
    // A symbolic link stays: the file it leads to is replaced. A link that leads nowhere is replaced
    // itself.
    struct stat link;
    if (::lstat(target.constData(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = ::realpath(target.constData(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    m_target = target;
    const qsizetype slash = target.lastIndexOf('/');
    m_folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : target.left(slash);
    m_name = target.mid(slash + 1);
}

SafeFileWriter::~SafeFileWriter()
{
    discard();
}

bool SafeFileWriter::fail(int error)
{
    m_error = systemReason(error);
    discard();
    return false;
}

void SafeFileWriter::removeNamed(QByteArray& name)
{
    if (name.isEmpty())
        return;
    if (m_folderFd >= 0)
        ::unlinkat(m_folderFd, name.constData(), 0);
    else
        ::unlink(joined(m_folder, name).constData());
    name.clear();
}

void SafeFileWriter::discard()
{
    if (m_committed)
        return;
    m_dataSync.reset();  // it syncs through the descriptor closed here
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    removeNamed(m_temporaryName);
    forgetForSignal(TemporarySlot);
    removeNamed(m_backupName);
    forgetForSignal(BackupSlot);
    if (m_folderFd >= 0) {
        ::close(m_folderFd);
        m_folderFd = -1;
    }
    m_unnamed = false;
}

bool SafeFileWriter::open()
{
    discard();
    m_error.clear();
    m_written = 0;
    m_writtenBack = 0;
    m_copyInKernel = true;
    m_committed = false;
    if (m_name.isEmpty() || m_name == "." || m_name == "..")
        return fail(EISDIR);

    struct stat old;
    if (::stat(m_target.constData(), &old) == 0) {
        if (!S_ISREG(old.st_mode)) {
            fail(EINVAL);
            m_error = notAFileReason(m_path).value_or(m_error);  // names what it is
            return false;
        }
        m_keepMode = true;
        m_mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        return fail(errno);
    } else {
        m_keepMode = false;  // open applies the umask to 0666
    }

    m_folderFd = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        return fail(errno);
    if (!createTemporary())
        return false;
    m_dataSync = std::make_unique<BackgroundDataSync>(m_fd);
    return true;
}

bool SafeFileWriter::createTemporary()
{
    m_fd = ::openat(m_folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        m_unnamed = true;
        return true;
    }
    if (!isUnsupported(errno))
        return fail(errno);

    // This file system has no unnamed files: a named one beside the old file, removed on failure.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = '.' + m_name.left(kMaxNameInTemporary) + '.'
                                + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const SignalsHeld held;
        m_fd = ::openat(m_folderFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0) {
            registerForSignal(TemporarySlot, joined(m_folder, name));
            m_temporaryName = name;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

bool SafeFileWriter::write(const char* data, qint64 size)
{
    if (m_fd < 0)
        return fail(EBADF);
    while (size > 0) {
        const ssize_t part = ::write(m_fd, data, std::size_t(size));
        if (part < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (part == 0)
            return fail(ENOSPC);  // a regular file that takes nothing has no room left
        data += part;
        size -= part;
        m_written += part;
    }
    return writeBack();
}

bool SafeFileWriter::writeBack()
{
    m_dataSync->written(m_written);
    if (m_written - m_writtenBack >= kWriteBackInterval) {
        if (::sync_file_range(m_fd, m_writtenBack, m_written - m_writtenBack, SYNC_FILE_RANGE_WRITE) != 0
            && (errno == EIO || errno == ENOSPC))
            return fail(errno);
        // Other failures mean the system does not offer it here; the final sync does the work then.
        m_writtenBack = m_written;
    }
    return true;
}

qint64 SafeFileWriter::copyFrom(int sourceFd, qint64 size)
{
    if (m_fd < 0) {
        fail(EBADF);
        return -2;
    }
    qint64 copied = 0;
    while (copied < size) {
        // Pieces of at most the write-back interval, so that the written range goes to the disk as
        // it grows.
        const qint64 piece = std::min(size - copied, kWriteBackInterval);
        if (m_copyInKernel) {
            const ssize_t part = ::copy_file_range(sourceFd, nullptr, m_fd, nullptr, std::size_t(piece), 0);
            // Nothing copied is the source's end, which the plain read below confirms: some file
            // systems report nothing for files they cannot copy.
            if (part > 0) {
                copied += part;
                m_written += part;
                if (!writeBack())
                    return -2;
                // A short copy is mostly the source's end: the caller's next copy finds out.
                if (part < piece)
                    break;
                continue;
            }
            if (part < 0 && errno == EINTR)
                continue;
            const int error = part < 0 ? errno : 0;
            // Files the kernel cannot copy between (another file system, a pipe, an older system)
            // pass through here from now on.
            if (isUnsupported(error) || error == EXDEV || error == EBADF || error == ESPIPE) {
                m_copyInKernel = false;
            } else if (error != 0) {
                // A failure of either side: a source that can still be read leaves it to the image.
                char probe[1];
                if (::read(sourceFd, probe, 1) < 0)
                    return -1;
                fail(error);
                return -2;
            }
        }
        char buffer[kCopyBufferSize];
        ssize_t part = 0;
        do
            part = ::read(sourceFd, buffer, std::size_t(std::min(piece, kCopyBufferSize)));
        while (part < 0 && errno == EINTR);
        if (part < 0)
            return -1;
        if (part == 0)
            break;
        if (!write(buffer, part))
            return -2;
        copied += part;
    }
    return copied;
}

bool SafeFileWriter::linkTemporary()
{
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(m_fd);
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray name = '.' + m_name.left(kMaxNameInTemporary) + '.'
                                + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const SignalsHeld held;
        int result = ::linkat(AT_FDCWD, procPath.constData(), m_folderFd, name.constData(), AT_SYMLINK_FOLLOW);
        if (result != 0 && errno == ENOENT)  // no /proc: the descriptor itself, where allowed
            result = ::linkat(m_fd, "", m_folderFd, name.constData(), AT_EMPTY_PATH);
        if (result == 0) {
            registerForSignal(TemporarySlot, joined(m_folder, name));
            m_temporaryName = name;
            m_unnamed = false;
            return true;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    return fail(EEXIST);
}

bool SafeFileWriter::commit()
{
    if (m_fd < 0)
        return fail(EBADF);
    if (m_keepMode && ::fchmod(m_fd, m_mode) != 0)
        return fail(errno);
    // A write-back that failed in the background counts as the final sync's failure: the system
    // tells it only once.
    if (const int error = m_dataSync->finish(); error != 0)
        return fail(error);
    m_dataSync.reset();
    if (::fdatasync(m_fd) != 0)
        return fail(errno);
    if (m_unnamed && !linkTemporary())
        return false;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return fail(errno);

    // The old file gets a second name first, so that a failure after the rename can put it back.
    struct stat old;
    if (::fstatat(m_folderFd, m_name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0) {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            const QByteArray name = '.' + m_name.left(kMaxNameInTemporary) + '.'
                                    + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".old";
            const SignalsHeld held;
            if (::linkat(m_folderFd, m_name.constData(), m_folderFd, name.constData(), 0) == 0) {
                registerForSignal(BackupSlot, joined(m_folder, name));
                m_backupName = name;
                break;
            }
            // A file system without hard links: the replace goes ahead without a way back.
            if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK || errno == ENOSYS)
                break;
            if (errno != EEXIST)
                return fail(errno);
        }
    } else if (errno != ENOENT) {
        return fail(errno);
    }

    if (::renameat(m_folderFd, m_temporaryName.constData(), m_folderFd, m_name.constData()) != 0)
        return fail(errno);
    m_temporaryName.clear();
    forgetForSignal(TemporarySlot);

    const auto rollBack = [this](int error) {
        // Puts the old file back (or removes the new one when there was none) so that a failure
        // leaves things as they were.
        const QByteArray target = joined(m_folder, m_name);
        if (!m_backupName.isEmpty()) {
            ::rename(joined(m_folder, m_backupName).constData(), target.constData());
            m_backupName.clear();
            forgetForSignal(BackupSlot);
        } else {
            ::unlink(target.constData());
        }
        return fail(error);
    };
    if (::fsync(m_folderFd) != 0)
        return rollBack(errno);
    const int folderFd = m_folderFd;
    m_folderFd = -1;
    if (::close(folderFd) != 0)
        return rollBack(errno);
    removeNamed(m_backupName);
    forgetForSignal(BackupSlot);
    m_committed = true;
    return true;
}

}  // namespace quorlix
