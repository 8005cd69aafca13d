#include "compile/FileHelpers.h"

#include "core/PathEncoding.h"
#include "core/PathText.h"

#include <QFile>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

namespace quorlix {

bool fileExists(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray name = systemPath(path);
    // Only a regular file (or a link to one) counts: a folder is none, and opening a pipe or a
    // device could wait for ever or never end. The compile asks this twice per slot, so it goes to
    // the system directly.
    struct stat details;
    if (::stat(name.constData(), &details) != 0 || !S_ISREG(details.st_mode))
        return false;
    const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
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
