#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace quorlix {

class BackgroundDataSync;

// What kind of thing a path names, links followed.
enum class FileKind { Missing, Regular, Folder, Pipe, Socket, Device, Other };

// The kind of the file at path (links followed); Missing also when it cannot be asked.
FileKind fileKindOf(const QString& path);

// "<path> is a folder, not a file." and the like for anything but a regular file; nothing for a
// regular file or a missing one, which can both be written.
std::optional<QString> notAFileReason(const QString& path);

// What tells one existing file from every other: its device and inode, links followed.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at path; nothing when there is none or it cannot be asked.
std::optional<FileIdentity> fileIdentityOf(const QString& path);

// True when both paths name one existing file: the same device and inode once links are followed,
// so a second name, a hard link or a symbolic link is caught.
bool isSameFile(const QString& first, const QString& second);

// Writes a file so that the earlier file of that path stays as it was until the new one is complete
// and on the disk. The data goes into a temporary file in the destination's folder (unnamed where
// the file system allows it), is synced, and then takes the old file's place by a rename; the folder
// is synced after it. Every step is checked; on any failure the temporary file is removed and the
// old file, or its absence, is left as it was. The new file keeps the old one's permission bits; a
// new file gets the default ones (0666 less the umask). A destination that is a symbolic link has its
// target replaced. The path may use "\" between folders.
class SafeFileWriter final {
public:
    explicit SafeFileWriter(const QString& path);
    ~SafeFileWriter();  // drops an uncommitted temporary file
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool open();
    // All size bytes, continued over short writes and interruptions.
    bool write(const char* data, qint64 size);
    // Appends up to size bytes read from sourceFd at its current position, in the kernel where the
    // system can (no pass through this process), else read and written here. Gives the bytes
    // appended, fewer than size where the source ends or the kernel copied less, 0 only at the
    // source's end. On failure nothing is put in place: -1
    // when the source could not be read, -2 when the file could not be written (the writer is
    // dropped then, and errorString says why).
    qint64 copyFrom(int sourceFd, qint64 size);
    // Puts the complete file in place of the old one.
    bool commit();
    // Drops the temporary file; the old file stays.
    void discard();

    // The temporary file, open for reading too (to map what was written), until commit; -1 when none.
    int handle() const { return m_fd; }

    // Why the last open, write or commit failed, in the system's words.
    QString errorString() const { return m_error; }

    // From now on SIGINT and SIGTERM remove the temporary file of a writer that is busy, then end the
    // program as the signal would have. For a program without an event loop of its own (quorlix-cli).
    static void removeTemporaryFilesOnSignal();

private:
    bool fail(int error);  // keeps the reason, drops the temporary file
    bool createTemporary();
    bool linkTemporary();
    bool writeBack();
    void removeNamed(QByteArray& name);

    QString m_path;
    QByteArray m_target;  // the file to replace, links resolved
    QByteArray m_folder;
    QByteArray m_name;
    int m_folderFd = -1;
    int m_fd = -1;
    bool m_unnamed = false;      // the temporary file has no name yet
    QByteArray m_temporaryName;  // in the folder, while it has one
    QByteArray m_backupName;     // a second name of the old file while it is being replaced
    bool m_keepMode = false;
    unsigned m_mode = 0;
    qint64 m_written = 0;
    qint64 m_writtenBack = 0;                        // bytes handed to early write-back so far
    std::unique_ptr<BackgroundDataSync> m_dataSync;  // syncs what is written while more comes
    bool m_copyInKernel = true;                      // copyFrom has not met files the kernel cannot copy between
    bool m_committed = false;
    QString m_error;
};

}  // namespace quorlix
