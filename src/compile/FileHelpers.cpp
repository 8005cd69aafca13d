#include "compile/FileHelpers.h"

#include "core/PathEncoding.h"
#include "core/PathText.h"

#include <QFile>

bool fileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Only a regular file (or a link to one) counts: a folder is none, and opening a pipe or a
    // device could wait for ever or never end.
    if (!isRegularFile(path))
        return false;
    QFile file;
    return openForReading(file, path);
}

void createFolderPath(const QString& path)
{
    QStringList parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isPathSeparator(path[i])) {
            parts.append(path.mid(start, i - start));
            start = i + 1;
        }
    }
    if (parts.size() < 2)
        return;

    QString folder;
    for (const QString& part : parts) {
        folder += part + u'/';
        if (!folderExists(folder) && !FileSystemService::createFolder(folder))
            return;
    }
}
