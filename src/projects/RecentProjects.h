// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QStringList>

namespace quorlix {

// The projects last loaded or saved, most recent first, at most kMaxCount, each path once.
QStringList withRecentProject(QStringList recent, const QString& projectFile);

// The recent projects of the user, kept in the user's configuration folder
// ($XDG_CONFIG_HOME/quorlix/quorlix.ini), never beside the program. Paths are kept as their bytes,
// so a name that is not valid UTF-8 comes back as the same lossless path (see PathEncoding.h).
class RecentProjects final {
public:
    static constexpr qsizetype kMaxCount = 8;

    // The list as the configuration folder holds it now.
    static QStringList paths();
    // Puts projectFile at the top of the list and writes the list at once.
    static void add(const QString& projectFile);
};

}  // namespace quorlix
