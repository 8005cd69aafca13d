// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace quorlix {

// What the listing and the search read of one file.
struct FileEntry {
    QString name;  // with its extension, without folder
    QString path;  // folder, separator, name
    qint64 size = 0;
    QDateTime created;   // UTC (toLocalTime() to show it); see FileSystemService::files
    QDateTime modified;  // UTC
};

// The folder readings of the folder listing and the search. Paths may use "\" as well as "/" between
// folders; both are taken as separators. The questions about one path are in FileSystem.h.
class FileSystemService final {
public:
    // A path with every "\" turned into "/", the form in which this platform opens it.
    static QString platformPath(const QString& path);

    // The regular files of a folder (not its sub-folders; a link counts as the file it leads to), in
    // natural order of their names (see naturalCompare), with their details. With accept, only the files whose name it
    // accepts, and only those are looked at closely, which keeps large folders fast. A file whose
    // details cannot be read (removed meanwhile, a broken link) is left out. Nothing when the folder
    // cannot be read.
    using NameFilter = std::function<bool(const QString& name)>;
    static std::optional<QList<FileEntry>> files(const QString& folder, const NameFilter& accept = {});

    // The full paths of a folder's sub-folders, in natural order of their names. Symbolic links
    // to folders are not sub-folders, so a walk down the tree cannot loop. Nothing when the folder
    // cannot be read.
    static std::optional<QStringList> subFolders(const QString& folder);

    // A folder's sub-folders and its regular files, from one reading of the folder: the same as
    // subFolders and files (with accept) give, without reading the folder twice.
    struct FolderContents {
        QStringList subFolders;
        QList<FileEntry> files;
    };
    static std::optional<FolderContents> contents(const QString& folder, const NameFilter& accept = {});
};

}  // namespace quorlix
