// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "identify/KnownFiles.h"

#include "core/FileSystem.h"
#include "core/PathEncoding.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <memory>

namespace quorlix {

namespace {

// Lets a unique_ptr close the folder on every way out. The pointer does not call it for null, so a
// failed opendir closes nothing.
struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

// The names in a folder, sorted by their bytes, without "." and ".."; nothing when it cannot be read.
std::optional<QList<QByteArray>> namesIn(const QByteArray& folder)
{
    const std::unique_ptr<DIR, FolderCloser> listing(opendir(folder.constData()));
    if (!listing)
        return std::nullopt;
    QList<QByteArray> names;
    // The name is copied at once, because the entry may be overwritten by the next readdir.
    while (const dirent* entry = readdir(listing.get())) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.append(name);
    }
    // readdir promises no order. Sorting makes the scan order, and so the file that find returns
    // among equal ones, the same each time.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

Result<KnownFiles, IdentifyFailure> KnownFiles::scan(const QStringList& folders, qint64 maxSize)
{
    KnownFiles files;
    for (const QString& folder : folders) {
        // The first folder that is missing or is no folder ends the scan with a failure, and the
        // files gathered so far are dropped.
        if (!folderExists(folder))
            return unexpected(IdentifyFailure{IdentifyFailure::Kind::FolderUnreadable,
                                              {},
                                              folder,
                                              pathExists(folder) ? systemReason(ENOTDIR) : systemReason(ENOENT)});
        files.addFolder(folder, maxSize);
    }
    return files;
}

void KnownFiles::addFolder(const QString& folder, qint64 maxSize)
{
    // Two forms of each path are carried along: the encoded bytes for the system calls, the
    // decoded text for recursion and for the recorded path.
    const QByteArray encoded = systemPath(folder);
    const std::optional<QList<QByteArray>> names = namesIn(encoded);
    if (!names)
        return;
    for (const QByteArray& name : *names) {
        const QString path = folder + u'/' + decodePathBytes(name);
        const QByteArray systemName = encoded + '/' + name;
        // lstat looks at the link itself, so a link to a folder does not count as a folder here
        // and is not entered; this keeps a link to a parent folder from causing endless recursion.
        struct stat link {};
        if (lstat(systemName.constData(), &link) != 0)
            continue;
        if (S_ISDIR(link.st_mode)) {
            addFolder(path, maxSize);
            continue;
        }
        // A link to a file counts as the file.
        struct stat target {};
        // stat follows links, so broken ones fail here and links to folders are dropped as not
        // regular. The size is tested before the file is read for its checksum.
        if (stat(systemName.constData(), &target) != 0 || !S_ISREG(target.st_mode) || target.st_size > maxSize)
            continue;
        // A file whose checksum cannot be made is left out and the scan goes on.
        if (const Result<ChecksumResult> sum = checksumFile(path))
            add(path, *sum);
    }
}

void KnownFiles::add(const QString& path, const ChecksumResult& sum)
{
    // A key can hold several entries: copies of one file, or different files that share size and
    // CRC32. They stay in scan order, and each counts, so two copies add 2 to m_count.
    m_files[{sum.size, sum.crc32}].append({path, sum.sha1});
    ++m_count;
}

QString KnownFiles::find(const ChecksumResult& sum) const
{
    const auto found = m_files.constFind({sum.size, sum.crc32});
    if (found == m_files.constEnd())
        return {};
    // Size and CRC32 already match here; SHA-1 decides, and the first entry in scan order wins.
    for (const Entry& entry : *found) {
        if (entry.sha1 == sum.sha1)
            return entry.path;
    }
    return {};
}

// Both sources are asked, so a name can carry a file and a rom together. A source given as null is
// skipped.
KnownName KnownBytes::find(const ChecksumResult& sum) const
{
    KnownName name;
    if (m_files)
        name.file = m_files->find(sum);
    if (m_dat) {
        if (const DatMatch match = m_dat->match(sum); match.kind == DatMatch::Kind::Match)
            name.rom = match.rom;
    }
    return name;
}

}  // namespace quorlix
