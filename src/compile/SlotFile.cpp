#include "compile/SlotFile.h"

#include "core/PathEncoding.h"

#include <sys/stat.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quorlix {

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
