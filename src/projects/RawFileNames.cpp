// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/RawFileNames.h"

#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "core/PathEncoding.h"

#include <algorithm>

namespace quorlix {

// Turns file names with raw bytes into text a user can read and type, and back. There is no
// decoder for the way back: fileForTypedPath escapes the raw names in the folder with
// escapedFileName and compares the results with the typed name.
bool holdsRawBytes(const QString& name)
{
    return std::any_of(name.cbegin(), name.cend(), isRawByte);
}

QString escapedFileName(const QString& name)
{
    QString shown;
    shown.reserve(name.size());
    for (const QChar unit : name) {
        if (isRawByte(unit))
            shown += rawByteText(unit);
        else
            shown += unit;
    }
    return shown;
}

QString fileForTypedPath(const QString& path)
{
    // The escapes hold a "\\", which is no separator here: the name is what follows the last "/".
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString typedName = path.mid(slash + 1);
    if (slash < 0 || !typedName.contains(QStringLiteral("\\x")) || pathExists(path))
        return path;
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    const auto named = FileSystemService::files(folder, [&typedName](const QString& name) {
        return holdsRawBytes(name) && escapedFileName(name) == typedName;
    });
    // Two names can show alike, such as a raw 0xFE followed by a literal "\xFF" and the reverse.
    // Then, as with no match or a failed listing, the path stays as typed.
    return named && named->size() == 1 ? named->first().path : path;
}

}  // namespace quorlix
