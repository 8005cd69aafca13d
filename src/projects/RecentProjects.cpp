// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/RecentProjects.h"

#include "core/PathEncoding.h"

#include <QSettings>

#include <algorithm>

namespace quorlix {

namespace {

const QString kGroup = QStringLiteral("recentProjects");
const QString kPathKey = QStringLiteral("path");

// The program's own file in the user's configuration folder; no system-wide file is read.
class UserSettings final : public QSettings {
public:
    UserSettings()
        : QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorlix"), QStringLiteral("quorlix"))
    {
        setFallbacksEnabled(false);
    }
};

}  // namespace

QStringList withRecentProject(QStringList recent, const QString& projectFile)
{
    recent.removeAll(projectFile);
    recent.prepend(projectFile);
    return recent.first(std::min(recent.size(), RecentProjects::kMaxCount));
}

QStringList RecentProjects::paths()
{
    UserSettings settings;
    QStringList recent;
    const int count = settings.beginReadArray(kGroup);
    for (int i = 0; i < count && recent.size() < kMaxCount; ++i) {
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
