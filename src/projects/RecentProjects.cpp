// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/RecentProjects.h"

#include "core/FileSystem.h"
#include "core/PathEncoding.h"

#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace quorlix {

namespace {

const QString kGroup = QStringLiteral("recentProjects");
const QString kPathKey = QStringLiteral("path");

// Far more than eight paths of any length take: a larger file is not one the program wrote.
constexpr qint64 kMaxFileSize = 1024 * 1024;

// The program's own file in the user's configuration folder; no system-wide file is read.
class UserSettings final : public QSettings {
public:
    UserSettings()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorlix"), QStringLiteral("quorlix"))
    {
        setFallbacksEnabled(false);
    }

    // Whether the file may be read and written: missing, or a regular file of a size the list can
    // have. QSettings reads the file whole as it is made, and opening a pipe would wait for a
    // writer, so this is asked first, of the path QSettings takes.
    static bool usable()
    {
        const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                             + QStringLiteral("/quorlix/quorlix.ini");
        if (!pathExists(file))
            return true;
        return isRegularFile(file) && fileSize(file) <= kMaxFileSize;
    }
};

}  // namespace

QStringList withRecentProject(QStringList recent, const QString& projectFile)
{
    // Removing before prepending keeps the path unique: adding B to A, B, C gives B, A, C.
    recent.removeAll(projectFile);
    recent.prepend(projectFile);
    return recent.first(std::min(recent.size(), RecentProjects::kMaxCount));
}

QStringList RecentProjects::paths()
{
    if (!UserSettings::usable())
        return {};
    UserSettings settings;
    QStringList recent;
    // Only the entries a full list holds are read, whatever size the file claims.
    const int count = std::min(settings.beginReadArray(kGroup), int(kMaxCount));
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        const QString path = decodePathBytes(settings.value(kPathKey).toByteArray());
        if (!path.isEmpty() && !recent.contains(path))
            recent.append(path);
    }
    settings.endArray();
    return recent;
}

void RecentProjects::add(const QString& projectFile)
{
    // Something else in the file's place is left alone.
    if (!UserSettings::usable())
        return;
    const QStringList recent = withRecentProject(paths(), projectFile);
    UserSettings settings;
    settings.remove(kGroup);
    settings.beginWriteArray(kGroup, int(recent.size()));
    for (int i = 0; i < recent.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(kPathKey, encodePath(recent[i]));
    }
    settings.endArray();
    settings.sync();
}

}  // namespace quorlix
