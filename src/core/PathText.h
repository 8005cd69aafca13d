// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>

namespace quorlix {

// Paths as the user, the settings and the projects write them: "/" and "\" both separate folders.
bool isPathSeparator(QChar c);
bool containsPathSeparator(const QString& path);

// The text after the last separator; the whole text when it has none ("" when it ends in one).
QString fileNameOf(const QString& path);

// The text before the last separator, without it; "" when the text has no separator.
QString parentFolderOf(const QString& path);

}  // namespace quorlix
