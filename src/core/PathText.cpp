// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/PathText.h"

namespace quorlix {

namespace {

// Splits paths at their last "/" or "\"; the other functions rest on this backward scan and on its
// -1 for text without a separator.
qsizetype lastSeparator(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isPathSeparator(path[i]))
            return i;
    }
    return -1;
}

}  // namespace

bool isPathSeparator(QChar c)
{
    return c == u'/' || c == u'\\';
}

bool containsPathSeparator(const QString& path)
{
    return lastSeparator(path) >= 0;
}

QString fileNameOf(const QString& path)
{
    // Without a separator this is mid(0), the whole text.
    return path.mid(lastSeparator(path) + 1);
}

QString parentFolderOf(const QString& path)
{
    const qsizetype separator = lastSeparator(path);
    // "/a" gives "" as well, since its separator is at 0.
    return separator < 0 ? QString() : path.left(separator);
}

}  // namespace quorlix
