// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/SafeFileWriter.h"

#include "core/BackgroundWriteBack.h"
#include "core/FileSystem.h"
#include "core/ParallelWork.h"
#include "core/PathEncoding.h"
#include "core/SetJournal.h"
#include "core/SignalsHeld.h"

#include <QRandomGenerator>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorlix {

namespace {

// The old file's name is shortened to this in temporary names, which stay within the name limit.
constexpr qsizetype kMaxNameInTemporary = 200;
constexpr int kNameAttempts = 100;
// A name that another process keeps taking and freeing while a file is put in place is given up on
// after this many tries.
constexpr int kPlaceAttempts = 4;
// The piece a copy that passes through this process reads at a time.
constexpr qint64 kCopyBufferSize = 64 * 1024;

// What a signal must undo for each writer of the process: remove its temporary file and the old
// file's second name; or, for a file put in place whose old file is still kept aside (one of several
// files put in place together), put the old file back. Writers claim a slot each. Written only
// outside signal handlers, with the signals held where a name changes hands; the handler reads the
// slots with async-signal-safe calls only. Lock-free atomics, so that writers on several threads may
// set them too.
enum RemovedOnSignal { TemporaryFile = 0, OldFileAside = 1, RemovedCount = 2 };
constexpr int kSignalSlots = 8;
struct SignalSlot {
    std::atomic<int> inUse{0};
    char paths[RemovedCount][PATH_MAX];
    std::atomic<int> pathSet[RemovedCount] = {0, 0};
    char target[PATH_MAX];
    std::atomic<int> placed{0};  // the file is in place; the old one, if any, under its second name
    std::atomic<int> hadOld{0};
    // The file traded names with what stood at the target, which now has the temporary file's name
    // until it is checked: a signal trades them back.
    std::atomic<int> traded{0};
};
SignalSlot s_signalSlots[kSignalSlots];
static_assert(std::atomic<int>::is_always_lock_free);
// The journal of the set being put in place, removed by a signal once the set is as it was.
char s_journalPath[PATH_MAX];
std::atomic<int> s_journalSet{0};

// A free slot, or -1 when every one is taken (that writer's names then stay on a signal).
int claimSignalSlot()
{
    for (int slot = 0; slot < kSignalSlots; ++slot) {
        int free = 0;
        if (s_signalSlots[slot].inUse.compare_exchange_strong(free, 1))
            return slot;
    }
    return -1;
}

void setSignalPath(char* into, std::atomic<int>& set, const QByteArray& path)
{
    set = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (path.isEmpty() || path.size() >= PATH_MAX)
        return;
    std::memcpy(into, path.constData(), std::size_t(path.size()) + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    set = 1;
}

void registerForSignal(int slot, RemovedOnSignal entry, const QByteArray& path)
{
    if (slot >= 0)
        setSignalPath(s_signalSlots[slot].paths[entry], s_signalSlots[slot].pathSet[entry], path);
}

void forgetForSignal(int slot, RemovedOnSignal entry)
{
    if (slot >= 0)
        s_signalSlots[slot].pathSet[entry] = 0;
}

void releaseSignalSlot(int& slot)
{
    if (slot < 0)
        return;
    SignalSlot& held = s_signalSlots[slot];
    held.placed = 0;
    held.traded = 0;
    for (std::atomic<int>& set : held.pathSet)
        set = 0;
    held.inUse = 0;
    slot = -1;
}

extern "C" void removeOnSignal(int signalNumber)
{
    const int savedErrno = errno;
    for (SignalSlot& slot : s_signalSlots) {
        if (!slot.inUse)
            continue;
        if (slot.traded && slot.pathSet[TemporaryFile]) {
            // What stood at the target gets its name back; the new file, at the temporary name, goes.
            if (::renameat2(AT_FDCWD, slot.paths[TemporaryFile], AT_FDCWD, slot.target, RENAME_EXCHANGE) == 0)
                ::unlink(slot.paths[TemporaryFile]);
            if (slot.pathSet[OldFileAside])
                ::unlink(slot.paths[OldFileAside]);
            continue;
        }
        if (slot.placed) {
            // Put in place with the others not yet: the old file goes back, or the new one away.
            if (slot.pathSet[OldFileAside])
                ::rename(slot.paths[OldFileAside], slot.target);
            else if (!slot.hadOld)
                ::unlink(slot.target);
            continue;
        }
        for (int entry = 0; entry < RemovedCount; ++entry) {
            if (slot.pathSet[entry])
                ::unlink(slot.paths[entry]);
        }
    }
    if (s_journalSet)
        ::unlink(s_journalPath);
    errno = savedErrno;
    // The handler was reset to the default by SA_RESETHAND: the signal now ends the program as usual.
    ::raise(signalNumber);
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The file name whose leftover name is one that claimFreeName gives beside it: "." + the file's name
// (cut to kMaxNameInTemporary) + "." + a random part of digits and small letters + ".tmp" or ".old";
// empty for another name.
QByteArrayView leftoverOf(QByteArrayView name)
{
    if (!name.startsWith('.') || !(name.endsWith(".tmp") || name.endsWith(".old")))
        return {};
    const QByteArrayView rest = name.sliced(1).chopped(4);
    const qsizetype dot = rest.lastIndexOf('.');
    if (dot <= 0 || dot == rest.size() - 1)
        return {};
    const QByteArrayView random = rest.sliced(dot + 1);
    const bool own = std::all_of(random.begin(), random.end(),
                                 [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
    return own ? rest.first(dot) : QByteArrayView();
}

// The old files whose second names are being dropped beside the program's other work, when a
// program asks for that; waited for at the latest when the program ends.
class OldFileDrops final {
public:
    static OldFileDrops& get()
    {
        static OldFileDrops drops;
        return drops;
    }
    ~OldFileDrops() { wait(); }

    std::atomic<bool> inBackground{false};

    void add(std::function<void()> drop)
    {
        const std::lock_guard lock(m_mutex);
        m_drops.push_back(std::make_unique<BackgroundJob>(std::move(drop)));
    }
    void wait()
    {
        std::vector<std::unique_ptr<BackgroundJob>> drops;
        {
            const std::lock_guard lock(m_mutex);
            drops.swap(m_drops);
        }
        for (const std::unique_ptr<BackgroundJob>& drop : drops)
            drop->wait();
    }

private:
    OldFileDrops() = default;
    std::mutex m_mutex;
    std::vector<std::unique_ptr<BackgroundJob>> m_drops;
};

// The earlier copies that could not be removed, gathered from every thread until they are told.
class LeftCopies final {
public:
    static LeftCopies& get()
    {
        static LeftCopies copies;
        return copies;
    }
    void add(LeftEarlierCopy copy)
    {
        const std::lock_guard lock(m_mutex);
        m_copies.append(std::move(copy));
    }
    QList<LeftEarlierCopy> take()
    {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_copies, {});
    }

private:
    std::mutex m_mutex;
    QList<LeftEarlierCopy> m_copies;
};

// Removes a name of the earlier file of file; one that stays is noted with its size.
void dropEarlierCopy(const QString& file, const QByteArray& path)
{
    if (::unlink(path.constData()) == 0 || errno == ENOENT)
        return;
    const int error = errno;
    struct stat details;
    const qint64 size = ::lstat(path.constData(), &details) == 0 ? qint64(details.st_size) : -1;
    LeftCopies::get().add({file, decodePathBytes(path), size, error});
}

void closeIfOpen(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

bool isUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// Gives a new file in folder a free name beside the file name: "." + name + "." + a random part +
// suffix. claim makes the file under the name it is given and returns 0, or the errno of its failure;
// a name that is taken is tried again with another. The signal handler knows the name from the moment
// the file has it. The name, or the errno of the failure.
template <typename Claim>
Result<QByteArray, int> claimFreeName(const QByteArray& folder, const QByteArray& name, const char* suffix, int slot,
                                      RemovedOnSignal entry, Claim claim)
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QByteArray candidate = '.' + name.left(kMaxNameInTemporary) + '.'
                                     + QByteArray::number(QRandomGenerator::global()->generate(), 36) + suffix;
        const SignalsHeld held;
        const int error = claim(candidate);
        if (error == 0) {
            registerForSignal(slot, entry, joined(folder, candidate));
            return candidate;
        }
        if (error != EEXIST)
            return unexpected(error);
    }
    return unexpected(EEXIST);
}

}  // namespace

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

void SafeFileWriter::removeJournalOnSignal(const QByteArray& path)
{
    setSignalPath(s_journalPath, s_journalSet, path);
}

void SafeFileWriter::dropOldFilesInBackground()
{
    OldFileDrops::get().inBackground = true;
}

void SafeFileWriter::waitForOldFiles()
{
    OldFileDrops::get().wait();
}

Result<void> SafeFileWriter::replaceWith(const QString& path, const QByteArray& bytes)
{
    SafeFileWriter file(path);
    if (Result<void> opened = file.open(); !opened)
        return opened;
    if (Result<void> reserved = file.reserve(bytes.size()); !reserved)
        return reserved;
    if (Result<void> written = file.write(bytes.constData(), bytes.size()); !written)
        return written;
    return file.commit();
}

SafeFileWriter::SafeFileWriter(const QString& path) : m_path(path)
{
    QByteArray target = systemPath(path);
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

Unexpected<QString> SafeFileWriter::fail(int error)
{
    return fail(systemReason(error));
}

Unexpected<QString> SafeFileWriter::fail(const QString& reason)
{
    discard();
    return unexpected(reason);
}

Result<const ProtectedFile*, int> SafeFileWriter::protectedFileAt(const QByteArray& name) const
{
    if (m_protected.isEmpty())
        return nullptr;
    // Links followed: what a later reader of the name would find.
    struct stat now;
    if (::fstatat(m_folderFd, name.constData(), &now, 0) != 0)
        return errno == ENOENT ? Result<const ProtectedFile*, int>(nullptr) : unexpected(errno);
    return protectedFileWith(now);
}

const ProtectedFile* SafeFileWriter::protectedFileWith(const struct stat& details) const
{
    const FileIdentity found{quint64(details.st_dev), quint64(details.st_ino)};
    for (const ProtectedFile& file : m_protected) {
        if (file.identity == found)
            return &file;
    }
    return nullptr;
}

Result<void> SafeFileWriter::replacesNoProtectedFile()
{
    const Result<const ProtectedFile*, int> found = protectedFileAt(m_name);
    if (!found)
        return fail(found.error());
    return replacesNot(*found);
}

Result<void> SafeFileWriter::replacesNot(const ProtectedFile* found)
{
    if (found)
        return fail(QStringLiteral("It is the same file as ") + found->name
                    + QStringLiteral(", which it must not replace."));
    return {};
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

Result<void> SafeFileWriter::removeLeftovers()
{
    if (const int error = removeLeftoversOf(m_folderFd, {leftoverKey()}); error != 0)
        return fail(error);
    return {};
}

int SafeFileWriter::removeLeftoversOf(int folderFd, const QSet<QByteArray>& names)
{
    const int listing = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0)
        return errno;
    DIR* const folder = ::fdopendir(listing);
    if (!folder) {
        const int error = errno;
        ::close(listing);
        return error;
    }
    // The sets that killed runs left half in place go back first: their earlier files have names of
    // leftovers until then.
    QList<QByteArray> journals;
    QList<QByteArray> leftovers;
    while (const dirent* entry = ::readdir(folder)) {
        if (entry->d_type == DT_LNK)
            continue;
        const QByteArrayView of = leftoverOf(entry->d_name);
        if (!of.isEmpty() && names.contains(of.toByteArray()))
            leftovers.append(entry->d_name);
        else if (SetJournal::isJournalName(entry->d_name))
            journals.append(entry->d_name);
    }
    if (::closedir(folder) != 0)
        return errno;
    if (const int error = SetJournal::recover(folderFd, journals, names); error != 0)
        return error;
    for (const QByteArray& name : std::as_const(leftovers))
        removeIfStale(folderFd, name.constData());
    return 0;
}

QString SafeFileWriter::keptEarlierFile() const
{
    return m_keptOld.isEmpty() ? QString() : decodePathBytes(m_keptOld);
}

QByteArray SafeFileWriter::absoluteFolder(const QByteArray& folder)
{
    char* const absolute = ::realpath(folder.constData(), nullptr);
    if (!absolute)
        return folder;
    QByteArray resolved(absolute);
    std::free(absolute);
    return resolved;
}

SetJournalEntry SafeFileWriter::journalEntry(const QByteArray& absoluteFolder) const
{
    SetJournalEntry entry;
    entry.folder = absoluteFolder.isEmpty() ? SafeFileWriter::absoluteFolder(m_folder) : absoluteFolder;
    entry.name = m_name;
    entry.hadOld = m_hadOld;
    entry.oldName = m_backupName;
    struct stat old;
    if (!m_backupName.isEmpty() && ::lstat(joined(m_folder, m_backupName).constData(), &old) == 0)
        entry.oldIdentity = {quint64(old.st_dev), quint64(old.st_ino)};
    entry.newName = m_temporaryName;
    // Once it has taken the file's name and its descriptor is closed, the new file is found there.
    struct stat placed;
    if (m_fd >= 0
            ? ::fstat(m_fd, &placed) == 0
            : ::lstat(joined(m_folder, m_temporaryName.isEmpty() ? m_name : m_temporaryName).constData(), &placed) == 0)
        entry.newIdentity = {quint64(placed.st_dev), quint64(placed.st_ino)};
    return entry;
}

void SafeFileWriter::removeIfStale(int folderFd, const char* name)
{
    // Only a regular file is opened; one whose lock can be taken has no writer left.
    int fd = ::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat details;
    if (fd >= 0 && ::fstat(fd, &details) == 0 && S_ISREG(details.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folderFd, name, 0);
    closeIfOpen(fd);
}

QByteArray SafeFileWriter::leftoverKey() const
{
    return m_name.left(kMaxNameInTemporary);
}

void SafeFileWriter::discard()
{
    if (m_committed) {
        releaseOld();
        releaseSignalSlot(m_signalSlot);
        return;
    }
    m_writeBack.reset();  // it works through the descriptor closed here
    closeIfOpen(m_fd);
    removeNamed(m_temporaryName);
    forgetForSignal(m_signalSlot, TemporaryFile);
    removeNamed(m_backupName);
    forgetForSignal(m_signalSlot, OldFileAside);
    closeIfOpen(m_backupLock);
    if (m_folderFd >= 0 && !m_folderShared)
        ::close(m_folderFd);
    m_folderFd = -1;
    m_unnamed = false;
    releaseSignalSlot(m_signalSlot);
}

Result<void> SafeFileWriter::open()
{
    return open(true);
}

Result<void> SafeFileWriter::open(bool removesLeftovers, int folderFd)
{
    discard();
    m_written = 0;
    m_reserved = 0;
    m_copyInKernel = true;
    m_hadOld = false;
    m_dataSynced = false;
    m_syncError = 0;
    m_staged = false;
    m_holdsOld = false;
    m_committed = false;
    m_keptOld.clear();
    m_keptByJournal = false;
    m_signalSlot = claimSignalSlot();
    if (m_name.isEmpty() || m_name == "." || m_name == "..")
        return fail(EISDIR);

    struct stat old;
    const ProtectedFile* replaced = nullptr;  // what the name leads to now, when it must stay
    if (::stat(m_target.constData(), &old) == 0) {
        replaced = protectedFileWith(old);
        if (!S_ISREG(old.st_mode)) {
            // The reason names what stands there.
            const Result<void> writable = writableAsFile(m_path);
            const Unexpected<QString> failed = fail(EINVAL);
            return writable ? failed : unexpected(writable.error());
        }
        m_keepMode = true;
        m_mode = old.st_mode & 07777;
    } else if (errno != ENOENT) {
        return fail(errno);
    } else {
        m_keepMode = false;  // open applies the umask to 0666
    }

    m_folderShared = folderFd >= 0;
    m_folderFd = m_folderShared ? folderFd : ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_folderFd < 0)
        return fail(errno);
    if (const Result<void> allowed = replacesNot(replaced); !allowed)
        return allowed;
    if (removesLeftovers) {
        if (const Result<void> removed = removeLeftovers(); !removed)
            return removed;
    }
    if (const Result<void> created = createTemporary(); !created)
        return created;
    m_writeBack = std::make_unique<BackgroundWriteBack>(m_fd);
    return {};
}

Result<void> SafeFileWriter::createTemporary()
{
    m_fd = ::openat(m_folderFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        m_unnamed = true;
        ::flock(m_fd, LOCK_SH | LOCK_NB);  // before it gets a name
        return {};
    }
    if (!isUnsupported(errno))
        return fail(errno);

    // This file system has no unnamed files: a named one beside the old file, removed on failure.
    const Result<QByteArray, int> named =
        claimFreeName(m_folder, m_name, ".tmp", m_signalSlot, TemporaryFile, [this](const QByteArray& name) {
            m_fd = ::openat(m_folderFd, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            return m_fd >= 0 ? 0 : errno;
        });
    if (!named)
        return fail(named.error());
    m_temporaryName = *named;
    ::flock(m_fd, LOCK_SH | LOCK_NB);
    return {};
}

Result<void> SafeFileWriter::reserve(qint64 size)
{
    if (m_fd < 0)
        return fail(EBADF);
    struct statvfs system;
    if (::fstatvfs(m_fd, &system) == 0) {
        const qint64 free = qint64(system.f_bavail) * qint64(system.f_frsize);
        if (size > free)
            return fail(QStringLiteral("The file needs %1 bytes, but only %2 bytes are free on its file system.")
                            .arg(size)
                            .arg(free));
    }
    if (size <= 0 || ::fallocate(m_fd, 0, 0, size) == 0) {
        m_reserved = qMax<qint64>(size, 0);
        return {};
    }
    if (errno == ENOSPC || errno == EDQUOT)
        return fail(systemReason(errno) + QStringLiteral(": the file needs %1 bytes.").arg(size));
    // Other failures mean the file system reserves nothing ahead; the writes find out then.
    return {};
}

Result<void> SafeFileWriter::write(const char* data, qint64 size)
{
    if (m_fd < 0 || m_dataSynced)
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
    m_writeBack->written(m_written);
    return {};
}

Result<qint64, CopyFailure> SafeFileWriter::copyFrom(int sourceFd, qint64 size)
{
    const auto unreadable = [](const QString& reason) {
        return unexpected(CopyFailure{CopyFailure::Side::Source, reason});
    };
    const auto unwritable = [](const QString& reason) {
        return unexpected(CopyFailure{CopyFailure::Side::Written, reason});
    };
    if (m_fd < 0 || m_dataSynced)
        return unwritable(fail(EBADF).error());
    qint64 copied = 0;
    while (copied < size) {
        // Pieces of at most a write-back step, so that the written range goes to the disk as it grows.
        const qint64 piece = std::min(size - copied, BackgroundWriteBack::kStep);
        if (m_copyInKernel) {
            const ssize_t part = ::copy_file_range(sourceFd, nullptr, m_fd, nullptr, std::size_t(piece), 0);
            // Nothing copied is the source's end, which the plain read below confirms: some file
            // systems report nothing for files they cannot copy.
            if (part > 0) {
                copied += part;
                m_written += part;
                m_writeBack->written(m_written);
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
                if (const Result<qint64> probed = readSome(sourceFd, probe, 1); !probed)
                    return unreadable(probed.error());
                return unwritable(fail(error).error());
            }
        }
        char buffer[kCopyBufferSize];
        const Result<qint64> part = readSome(sourceFd, buffer, std::min(piece, kCopyBufferSize));
        if (!part)
            return unreadable(part.error());
        if (*part == 0)
            break;
        if (const Result<void> written = write(buffer, *part); !written)
            return unwritable(written.error());
        copied += *part;
    }
    return copied;
}

Result<void> SafeFileWriter::linkTemporary()
{
    // The descriptor itself, where the process may link one (no path to look up); else its name in
    // /proc. A process that may not is found out once.
    static std::atomic<bool> s_linksDescriptors{true};
    const QByteArray procPath = "/proc/self/fd/" + QByteArray::number(m_fd);
    const Result<QByteArray, int> named =
        claimFreeName(m_folder, m_name, ".tmp", m_signalSlot, TemporaryFile, [&](const QByteArray& name) {
            if (s_linksDescriptors) {
                if (::linkat(m_fd, "", m_folderFd, name.constData(), AT_EMPTY_PATH) == 0)
                    return 0;
                if (errno != ENOENT && errno != EPERM && errno != EINVAL)
                    return errno;
                s_linksDescriptors = false;
            }
            return ::linkat(AT_FDCWD, procPath.constData(), m_folderFd, name.constData(), AT_SYMLINK_FOLLOW) == 0
                       ? 0
                       : errno;
        });
    if (!named)
        return fail(named.error());
    m_temporaryName = *named;
    m_unnamed = false;
    return {};
}

Result<void> SafeFileWriter::keepOldFileAside()
{
    // Locked before it gets its second name, so that no other writer takes that name for a leftover.
    // A file this process may not read, or a link, goes without; the open tells whether a file stands
    // there at all.
    m_backupLock = ::openat(m_folderFd, m_name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (m_backupLock >= 0)
        ::flock(m_backupLock, LOCK_SH | LOCK_NB);
    else if (errno == ENOENT)
        return {};
    else if (errno != EACCES && errno != EPERM && errno != ELOOP)
        return fail(errno);
    m_hadOld = true;
    const Result<QByteArray, int> named =
        claimFreeName(m_folder, m_name, ".old", m_signalSlot, OldFileAside, [this](const QByteArray& name) {
            return ::linkat(m_folderFd, m_name.constData(), m_folderFd, name.constData(), 0) == 0 ? 0 : errno;
        });
    if (named) {
        m_backupName = *named;
        return {};
    }
    // A file system without hard links (or no free name): the replace goes ahead without a way back.
    const int error = named.error();
    if (error == EPERM || error == EOPNOTSUPP || error == EMLINK || error == ENOSYS || error == EEXIST)
        return {};
    return fail(error);
}

Result<void> SafeFileWriter::stage()
{
    if (m_fd < 0)
        return fail(EBADF);
    if (m_staged)
        return {};
    if (const int error = syncData(); error != 0)
        return fail(error);
    if (m_unnamed) {
        if (const Result<void> linked = linkTemporary(); !linked)
            return linked;
    }
    // The old file gets a second name first, so that a failure after the rename can put it back.
    if (const Result<void> aside = keepOldFileAside(); !aside)
        return aside;
    if (const Result<void> allowed = replacesNoProtectedFile(); !allowed)
        return allowed;
    m_staged = true;
    return {};
}

int SafeFileWriter::syncData()
{
    if (m_fd < 0)
        return EBADF;
    if (m_dataSynced || m_syncError != 0)
        return m_syncError;
    const auto failed = [this](int error) {
        m_syncError = error;
        return error;
    };
    if (m_keepMode && ::fchmod(m_fd, m_mode) != 0)
        return failed(errno);
    // Space reserved beyond what was written is not part of the file.
    if (m_reserved > m_written && ::ftruncate(m_fd, m_written) != 0)
        return failed(errno);
    // A write-back that could not be started in the background counts as the final sync's failure.
    if (const int error = m_writeBack->finish(); error != 0)
        return failed(error);
    m_writeBack.reset();
    if (::fdatasync(m_fd) != 0)
        return failed(errno);
    m_dataSynced = true;
    return 0;
}

Result<void> SafeFileWriter::putOldBack()
{
    const QByteArray target = joined(m_folder, m_name);
    Result<void> restored;
    if (!m_backupName.isEmpty()) {
        const SignalsHeld held;
        // The earlier file keeps its second name when it cannot go back: it is its only one now.
        if (::rename(joined(m_folder, m_backupName).constData(), target.constData()) != 0) {
            restored = unexpected(systemReason(errno));
            m_keptOld = joined(m_folder, m_backupName);
        }
        m_backupName.clear();
        forgetForSignal(m_signalSlot, OldFileAside);
        if (m_signalSlot >= 0)
            s_signalSlots[m_signalSlot].placed = 0;
    } else if (m_hadOld) {
        restored = unexpected(QStringLiteral("The earlier file has no second name to be put back from."));
    } else {
        ::unlink(target.constData());
    }
    closeIfOpen(m_backupLock);
    return restored;
}

Result<void> SafeFileWriter::restoreOld()
{
    if (!m_holdsOld)
        return {};
    m_holdsOld = false;
    const Result<void> restored = putOldBack();
    releaseSignalSlot(m_signalSlot);
    // The folder's entries go to the disk as they now are.
    if (const int folder = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return restored;
}

Result<void> SafeFileWriter::syncPlaced()
{
    if (!m_holdsOld)
        return {};
    const int folder = ::open(m_folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return unexpected(systemReason(errno));
    const int synced = ::fsync(folder) == 0 ? 0 : errno;
    ::close(folder);
    if (synced != 0)
        return unexpected(systemReason(synced));
    return {};
}

void SafeFileWriter::releaseOldFiles(const std::vector<SafeFileWriter*>& writers)
{
    OldFileDrops& drops = OldFileDrops::get();
    if (!drops.inBackground) {
        for (SafeFileWriter* writer : writers)
            writer->releaseOld();
        return;
    }
    // One job removes them one after the other: removals from one folder wait for its lock in turn.
    // A signal leaves the new files in place from here, and removes an old file's second name
    // until the job has.
    struct OldFile {
        QString file;
        QByteArray backup;
        int slot;
    };
    std::vector<OldFile> olds;
    for (SafeFileWriter* writer : writers) {
        if (!writer->m_holdsOld)
            continue;
        writer->m_holdsOld = false;
        if (writer->m_signalSlot >= 0)
            s_signalSlots[writer->m_signalSlot].placed = 0;
        closeIfOpen(writer->m_backupLock);
        if (writer->m_backupName.isEmpty()) {
            releaseSignalSlot(writer->m_signalSlot);
            continue;
        }
        olds.push_back({writer->m_path, joined(writer->m_folder, std::exchange(writer->m_backupName, {})),
                        std::exchange(writer->m_signalSlot, -1)});
    }
    if (olds.empty())
        return;
    drops.add([olds = std::move(olds)]() mutable {
        for (auto& [file, backup, slot] : olds) {
            dropEarlierCopy(file, backup);
            forgetForSignal(slot, OldFileAside);
            releaseSignalSlot(slot);
        }
    });
}

void SafeFileWriter::releaseOld()
{
    if (!m_holdsOld)
        return;
    m_holdsOld = false;
    // From here a signal leaves the new file in place.
    if (m_signalSlot >= 0)
        s_signalSlots[m_signalSlot].placed = 0;
    closeIfOpen(m_backupLock);
    dropBackup();
    forgetForSignal(m_signalSlot, OldFileAside);
    releaseSignalSlot(m_signalSlot);
}

void SafeFileWriter::dropBackup()
{
    if (m_backupName.isEmpty())
        return;
    dropEarlierCopy(m_path, joined(m_folder, std::exchange(m_backupName, {})));
}

QList<LeftEarlierCopy> SafeFileWriter::takeLeftEarlierCopies()
{
    return LeftCopies::get().take();
}

Result<void> SafeFileWriter::commit()
{
    const bool holdOld = m_staged;
    if (const Result<void> staged = stage(); !staged)
        return staged;
    // As late as can be: between this check and the rename the name can still change hands.
    if (holdOld) {
        if (const Result<void> allowed = replacesNoProtectedFile(); !allowed)
            return allowed;
    }

    {
        // A file put in place while others wait for their turn is taken back by a signal: the signals
        // wait while it changes hands.
        std::optional<SignalsHeld> held;
        if (holdOld)
            held.emplace();
        if (holdOld && m_signalSlot >= 0) {
            SignalSlot& slot = s_signalSlots[m_signalSlot];
            slot.hadOld = m_hadOld ? 1 : 0;
            std::atomic<int> targetSet{0};
            setSignalPath(slot.target, targetSet, joined(m_folder, m_name));
            slot.placed = targetSet.load();
        }
        if (const Result<void> placed = putInPlace(); !placed) {
            if (m_signalSlot >= 0)
                s_signalSlots[m_signalSlot].placed = 0;
            return placed;
        }
    }

    const auto rollBack = [this](int error) {
        // Puts the old file back (or removes the new one when there was none) so that a failure
        // leaves things as they were. An old file that cannot go back keeps its second name, and a
        // journal that the next write of the file finds puts it back then.
        const SetJournalEntry entry = journalEntry();
        const Result<void> back = putOldBack();
        if (!back && !m_keptOld.isEmpty())
            m_keptByJournal = SetJournal::write({SetOrigin::Kind::Write, m_path}, {entry}).has_value();
        return fail(back ? systemReason(error) : systemReason(error) + u'\n' + back.error());
    };
    // The temporary file's descriptor holds its lock, so it is closed only once its name is gone; a
    // close that reports a failure of the data puts the old file back.
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return rollBack(errno);
    if (!holdOld && ::fsync(m_folderFd) != 0)
        return rollBack(errno);
    const int folderFd = m_folderFd;
    m_folderFd = -1;
    if (!m_folderShared && ::close(folderFd) != 0)
        return rollBack(errno);
    m_committed = true;
    if (holdOld) {
        m_holdsOld = true;
        return {};
    }
    // The old file's lock goes just before its second name.
    const int backupLock = std::exchange(m_backupLock, -1);
    if (backupLock >= 0 && ::close(backupLock) != 0) {
        m_committed = false;
        return rollBack(errno);
    }
    dropOldFile();
    return {};
}

int SafeFileWriter::renameIntoPlace(bool& exchanged)
{
    const char* const from = m_temporaryName.constData();
    const char* const to = m_name.constData();
    // Where a file stands, the two trade names in one step, so that what the name held can still be
    // checked; where none does, the name is taken only while it is free. A name that comes or goes
    // meanwhile tries the other way.
    unsigned flags = m_hadOld ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    int error = 0;
    for (int attempt = 0; attempt < kPlaceAttempts; ++attempt) {
        if (::renameat2(m_folderFd, from, m_folderFd, to, flags) == 0) {
            exchanged = flags == RENAME_EXCHANGE;
            return 0;
        }
        error = errno;
        if (flags == RENAME_EXCHANGE && error == ENOENT)
            flags = RENAME_NOREPLACE;
        else if (flags == RENAME_NOREPLACE && error == EEXIST)
            flags = RENAME_EXCHANGE;
        else if (error == EINVAL || error == ENOSYS || error == EOPNOTSUPP)
            break;
        else
            return error;
    }
    if (error == ENOENT || error == EEXIST)
        return error;
    // A file system that cannot trade names: a plain rename, as the check just before it allows.
    exchanged = false;
    return ::renameat(m_folderFd, from, m_folderFd, to) == 0 ? 0 : errno;
}

void SafeFileWriter::markTraded(bool traded)
{
    if (m_signalSlot < 0)
        return;
    SignalSlot& slot = s_signalSlots[m_signalSlot];
    if (traded) {
        std::atomic<int> targetSet{0};
        setSignalPath(slot.target, targetSet, joined(m_folder, m_name));
        slot.traded = targetSet.load();
    } else {
        slot.traded = 0;
    }
}

Result<void> SafeFileWriter::putInPlace()
{
    bool exchanged = false;
    {
        // A signal that comes once the names are traded trades them back.
        const SignalsHeld held;
        if (const int error = renameIntoPlace(exchanged); error != 0)
            return fail(error);
        markTraded(exchanged);
    }
    const SignalsHeld held;
    markTraded(false);
    if (exchanged) {
        // What the name held now has the temporary name. An input moved there since the last check
        // (or a file that cannot be told from one) gets its name back, and nothing is replaced.
        const Result<const ProtectedFile*, int> displaced = protectedFileAt(m_temporaryName);
        if (!displaced || *displaced) {
            const QString refusal = !displaced ? systemReason(displaced.error())
                                               : QStringLiteral("It became one of the inputs, ") + (*displaced)->name
                                                     + QStringLiteral(", while it was written; nothing was replaced.");
            if (::renameat2(m_folderFd, m_temporaryName.constData(), m_folderFd, m_name.constData(), RENAME_EXCHANGE)
                != 0) {
                // The input stays where it is now: the temporary name is its only one.
                const QString reason = systemReason(errno);
                const QString at = decodePathBytes(joined(m_folder, m_temporaryName));
                m_temporaryName.clear();
                forgetForSignal(m_signalSlot, TemporaryFile);
                return fail(refusal + QStringLiteral("\nIts name could not be given back (") + reason
                            + QStringLiteral("): it is now ") + at + u'.');
            }
            return fail(refusal);
        }
        // The earlier file goes from the name it was given; a second name keeps it while one is held.
        dropEarlierCopy(m_path, joined(m_folder, m_temporaryName));
    }
    m_temporaryName.clear();
    forgetForSignal(m_signalSlot, TemporaryFile);
    return {};
}

void SafeFileWriter::dropOldFile()
{
    OldFileDrops& drops = OldFileDrops::get();
    if (m_backupName.isEmpty() || !drops.inBackground) {
        dropBackup();
        forgetForSignal(m_signalSlot, OldFileAside);
        releaseSignalSlot(m_signalSlot);
        return;
    }
    // The new file stays on a signal from here; the old one's second name is still removed by it
    // until the background job has removed it.
    if (m_signalSlot >= 0)
        s_signalSlots[m_signalSlot].placed = 0;
    const QByteArray backup = joined(m_folder, std::exchange(m_backupName, {}));
    drops.add([file = m_path, backup, slot = std::exchange(m_signalSlot, -1)]() mutable {
        dropEarlierCopy(file, backup);
        forgetForSignal(slot, OldFileAside);
        releaseSignalSlot(slot);
    });
}

}  // namespace quorlix
