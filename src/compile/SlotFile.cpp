#include "compile/SlotFile.h"

#include "core/PathEncoding.h"
#include "core/SignalsHeld.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quorlix {

namespace {

constexpr qsizetype kFilesPerThread = 32;
constexpr qsizetype kMaxThreads = 4;

}  // namespace

SlotFile::SlotFile(const QString& path)
{
    if (path.isEmpty())
        return;
    const QByteArray name = systemPath(path);
    // The kind is asked before the open, which could wait for ever on a pipe or act on a device.
    struct stat details;
    if (::stat(name.constData(), &details) != 0 || !S_ISREG(details.st_mode))
        return;
    m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
}

SlotFile::~SlotFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 SlotFile::size() const
{
    struct stat details;
    return m_fd >= 0 && ::fstat(m_fd, &details) == 0 ? qint64(details.st_size) : -1;
}

std::vector<SlotCheck> checkSlotFiles(const QStringList& paths)
{
    std::vector<SlotCheck> found(std::size_t(paths.size()));
    const auto check = [&](qsizetype first, qsizetype step) {
        for (qsizetype i = first; i < paths.size(); i += step) {
            const SlotFile file(paths[i]);
            if (!file.isOpen())
                continue;
            struct stat details;
            if (::fstat(file.handle(), &details) != 0)
                continue;
            found[std::size_t(i)] = {true, qint64(details.st_size),
                                     FileIdentity{quint64(details.st_dev), quint64(details.st_ino)}};
        }
    };
    // A thread pays for itself from some tens of files on.
    const qsizetype threads = std::clamp<qsizetype>(paths.size() / kFilesPerThread, 1, kMaxThreads);
    std::vector<std::thread> helpers;
    for (qsizetype t = 1; t < threads; ++t)
        helpers.push_back(startWorkerThread([&check, t, threads] { check(t, threads); }));
    check(0, threads);
    for (std::thread& helper : helpers)
        helper.join();
    return found;
}

qint64 SlotFile::read(char* data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t part = ::read(m_fd, data + done, std::size_t(size - done));
        if (part < 0 && errno == EINTR)
            continue;
        if (part < 0)
            return -1;
        if (part == 0)
            break;
        done += part;
    }
    return done;
}

}  // namespace quorlix
