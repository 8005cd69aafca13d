#pragma once

#include <QString>
#include <QtGlobal>

namespace quorlix {

// A slot file opened for reading, once for its check or its copy: only a regular file (or a link to
// one) is opened, so a folder, a pipe or a device is never opened at all, as fileExists asks. The
// path may separate folders with "/" or "\".
class SlotFile final {
public:
    explicit SlotFile(const QString& path);
    ~SlotFile();
    SlotFile(const SlotFile&) = delete;
    SlotFile& operator=(const SlotFile&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int handle() const { return m_fd; }
    // The file's length now, -1 when it cannot be asked.
    qint64 size() const;
    // Up to size bytes from the current position, fewer only at the end; -1 when the read fails.
    qint64 read(char* data, qint64 size);

private:
    int m_fd = -1;
};

}  // namespace quorlix
