#include "core/FileSystemService.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

bool isReadableFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isReadable() && info.isExecutable();
}

// Linux keeps a birth time only on some file systems (statx reports it where it exists); elsewhere
// the time of the last status change is the nearest the system knows of a creation time.
QDateTime creationTime(const QFileInfo& info)
{
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.metadataChangeTime();
}

}  // namespace

QString FileSystemService::platformPath(const QString& path)
{
    QString converted = path;
    return converted.replace(u'\\', u'/');
}

bool FileSystemService::folderExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(platformPath(path)).isDir();
}

bool FileSystemService::createFolder(const QString& path)
{
    const QString folder = platformPath(path);
    return QDir().mkdir(folder) || folderExists(folder);
}

std::optional<QList<FileEntry>> FileSystemService::files(const QString& folder)
{
    const QString dir = platformPath(folder);
    if (!isReadableFolder(dir))
        return std::nullopt;
    QList<FileEntry> entries;
    QDirIterator it(dir, QDir::Files | QDir::Hidden);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        entries.append({info.fileName(), info.filePath(), info.size(), creationTime(info), info.lastModified()});
    }
    return entries;
}

std::optional<QStringList> FileSystemService::subFolders(const QString& folder)
{
    const QString dir = platformPath(folder);
    if (!isReadableFolder(dir))
        return std::nullopt;
    QStringList folders;
    QDirIterator it(dir, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks);
    while (it.hasNext())
        folders.append(it.next());
    return folders;
}
