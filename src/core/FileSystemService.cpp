// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/FileSystemService.h"

#include "core/NaturalOrder.h"
#include "core/PathEncoding.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace quorlix {

namespace {

// An open folder, read entry by entry in the order the system keeps them.
class FolderReader final {
public:
    explicit FolderReader(const QString& folder)
    {
        const int fd = ::open(encodePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && !(m_dir = ::fdopendir(fd)))
            ::close(fd);
    }
    ~FolderReader()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    FolderReader(const FolderReader&) = delete;
    FolderReader& operator=(const FolderReader&) = delete;

    bool isOpen() const { return m_dir != nullptr; }
    int fd() const { return ::dirfd(m_dir); }

    // The next entry other than "." and ".."; nullptr at the end.
    const dirent* next()
    {
        while (const dirent* entry = ::readdir(m_dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                return entry;
        }
        return nullptr;
    }

private:
    DIR* m_dir = nullptr;
};

// The folder with the separator that its entries' names follow.
QString entryPrefix(const QString& folder)
{
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

// Names that are not valid UTF-8 keep their bytes, so the path names the file.
QString nameOf(const dirent* entry)
{
    return decodePathBytes(QByteArrayView(entry->d_name, qsizetype(std::strlen(entry->d_name))));
}

QDateTime utcTime(const statx_timestamp& time)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(time.tv_sec) * 1000 + time.tv_nsec / 1000000, Qt::UTC);
}

// A folder entry's details when it is a regular file (a link counts as the file it leads to).
bool regularFile(const FolderReader& reader, const dirent* entry, const QString& prefix, const QString& name,
                 FileEntry& file)
{
    struct statx details;
    if (::statx(reader.fd(), entry->d_name, AT_STATX_SYNC_AS_STAT, STATX_BASIC_STATS | STATX_BTIME, &details) != 0
        || !S_ISREG(details.stx_mode))
        return false;
    // Linux keeps a birth time only on some file systems (statx reports it where it exists);
    // elsewhere the time of the last status change is the nearest it knows of a creation time.
    const bool born = details.stx_mask & STATX_BTIME;
    file = {name, prefix + name, qint64(details.stx_size), utcTime(born ? details.stx_btime : details.stx_ctime),
            utcTime(details.stx_mtime)};
    return true;
}

// Whether an entry is a sub-folder; a link is never taken as one.
bool isSubFolder(const FolderReader& reader, const dirent* entry)
{
    if (entry->d_type != DT_UNKNOWN)
        return entry->d_type == DT_DIR;
    // Not every file system tells the kind in the listing.
    struct stat details;
    return ::fstatat(reader.fd(), entry->d_name, &details, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(details.st_mode);
}

}  // namespace

QString FileSystemService::platformPath(const QString& path)
{
    QString converted = path;
    return converted.replace(u'\\', u'/');
}

namespace {

enum class Wanted { Files = 1, SubFolders = 2, Both = 3 };

// One reading of a folder: its sub-folders and the regular files whose names accept takes, each in
// natural order. Files are looked at closely (one statx each) only when they are wanted.
std::optional<FileSystemService::FolderContents> readFolder(const QString& folder,
                                                            const FileSystemService::NameFilter& accept, Wanted wanted)
{
    const QString dir = FileSystemService::platformPath(folder);
    FolderReader reader(dir);
    if (!reader.isOpen())
        return std::nullopt;
    const bool wantFiles = int(wanted) & int(Wanted::Files);
    const bool wantFolders = int(wanted) & int(Wanted::SubFolders);
    const QString prefix = entryPrefix(dir);
    FileSystemService::FolderContents contents;
    while (const dirent* entry = reader.next()) {
        if (isSubFolder(reader, entry)) {
            if (wantFolders)
                contents.subFolders.append(prefix + nameOf(entry));
            continue;
        }
        if (!wantFiles)
            continue;
        const QString name = nameOf(entry);
        if (accept && !accept(name))
            continue;
        FileEntry file;
        if (regularFile(reader, entry, prefix, name, file))
            contents.files.append(std::move(file));
    }
    std::sort(contents.files.begin(), contents.files.end(),
              [](const FileEntry& a, const FileEntry& b) { return naturalLess(a.name, b.name); });
    // All share the prefix, so the order of the paths is the order of the names.
    std::sort(contents.subFolders.begin(), contents.subFolders.end(),
              [](const QString& a, const QString& b) { return naturalLess(a, b); });
    return contents;
}

}  // namespace

std::optional<QList<FileEntry>> FileSystemService::files(const QString& folder, const NameFilter& accept)
{
    std::optional<FolderContents> read = readFolder(folder, accept, Wanted::Files);
    return read ? std::optional(std::move(read->files)) : std::nullopt;
}

std::optional<QStringList> FileSystemService::subFolders(const QString& folder)
{
    std::optional<FolderContents> read = readFolder(folder, {}, Wanted::SubFolders);
    return read ? std::optional(std::move(read->subFolders)) : std::nullopt;
}

std::optional<FileSystemService::FolderContents> FileSystemService::contents(const QString& folder,
                                                                             const NameFilter& accept)
{
    return readFolder(folder, accept, Wanted::Both);
}

}  // namespace quorlix
