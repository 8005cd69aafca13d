#include "compile/FileHelpers.h"

#include "compile/SlotFile.h"
#include "core/PathText.h"

namespace quorlix {

bool fileExists(const QString& path)
{
    // Only a regular file (or a link to one) that can be opened counts; a folder is none, and a pipe
    // or a device is never opened.
    return SlotFile(path).isOpen();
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

}  // namespace quorlix
