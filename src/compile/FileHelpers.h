#pragma once

#include "core/FileSystemService.h"

#include <QString>

namespace quorlix {

// File and folder questions of the compile. Paths may separate folders with "/" or "\".

// True when a regular file of that path can be opened for reading (it is closed again at once);
// false for "", a folder, a pipe or device, a missing file or one that cannot be opened.
bool fileExists(const QString& path);

inline bool folderExists(const QString& path)
{
    return FileSystemService::folderExists(path);
}

// Creates every missing folder along path, one level after the other from its first part. A path
// without a separator is one part and creates nothing; a leading "/" makes the first part the root.
// Creation stops at the first folder that cannot be made.
void createFolderPath(const QString& path);

}  // namespace quorlix
