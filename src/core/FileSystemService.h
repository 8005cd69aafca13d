#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What the listing and the search read of one file.
struct FileEntry {
    QString name;  // with its extension, without folder
    QString path;  // folder, separator, name
    qint64 size = 0;
    QDateTime created;   // local time; see FileSystemService::files
    QDateTime modified;  // local time
};

// The folder and file questions the compile, the folder listing and the search ask. Paths may use
// "\" as well as "/" between folders; both are taken as separators.
class FileSystemService final {
public:
    // A path with every "\" turned into "/", the form in which this platform opens it.
    static QString platformPath(const QString& path);

    // True for an existing folder (the root "/" included), false otherwise, also for "".
    static bool folderExists(const QString& path);

    // Creates the folder; its parent must exist. True when the folder exists afterwards.
    static bool createFolder(const QString& path);

    // The files of a folder (not its sub-folders), in the order the system yields them;
    // nothing when the folder cannot be read.
    static std::optional<QList<FileEntry>> files(const QString& folder);

    // The full paths of a folder's sub-folders, in the order the system yields them. Symbolic links
    // to folders are not sub-folders, so a walk down the tree cannot loop. Nothing when the folder
    // cannot be read.
    static std::optional<QStringList> subFolders(const QString& folder);
};
