// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/SettingsLocation.h"

#include "core/FileSystem.h"

#include <QDir>

#ifndef QUORLIX_SETTINGS_FROM_BIN
// Applies when the build defines no other path; it is relative to the program's folder, not to the
// working folder.
#define QUORLIX_SETTINGS_FROM_BIN "../share/quorlix"
#endif

namespace quorlix {

namespace {

const QString kSettingsFile = QStringLiteral("settings.xml");
const QString kSubfolder = QStringLiteral("quorlix");

// Only absolute entries count: a relative one would depend on the working folder.
bool usable(const QString& folder)
{
    return !folder.isEmpty() && QDir::isAbsolutePath(folder);
}

QString joined(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

}  // namespace

SettingsSearch SettingsSearch::fromEnvironment(const QString& programFolder, const QString& commandLineFile)
{
    return {programFolder, commandLineFile, qEnvironmentVariable("XDG_CONFIG_HOME"),
            qEnvironmentVariable("XDG_CONFIG_DIRS"), QDir::homePath()};
}

QString settingsFileOf(const SettingsLocation& location, const QString& programFolder)
{
    if (!location.file.isEmpty())
        return location.file;
    return location.tried.isEmpty() ? joined(programFolder, kSettingsFile) : location.tried.constFirst();
}

QString installedSettingsFolder()
{
    return QStringLiteral(QUORLIX_SETTINGS_FROM_BIN);
}

QStringList settingsCandidates(const SettingsSearch& search)
{
    // No fallback is added, so a named file that does not exist is not replaced by another one
    // found elsewhere.
    if (!search.commandLineFile.isEmpty())
        return {search.commandLineFile};

    QStringList candidates{joined(search.programFolder, kSettingsFile)};
    const QString configHome =
        usable(search.configHome) ? search.configHome : joined(search.home, QStringLiteral(".config"));
    candidates.append(joined(joined(configHome, kSubfolder), kSettingsFile));

    QStringList configDirs;
    for (const QString& folder : search.configDirs.split(u':', Qt::SkipEmptyParts)) {
        if (usable(folder))
            configDirs.append(folder);
    }
    // Also reached when the variable is set but holds only relative entries, as those were dropped
    // above.
    if (configDirs.isEmpty())
        configDirs.append(QStringLiteral("/etc/xdg"));
    for (const QString& folder : configDirs)
        candidates.append(joined(joined(folder, kSubfolder), kSettingsFile));

    // cleanPath works out the ".." in the text: "/usr/bin" with the default path gives
    // "/usr/share/quorlix".
    const QString installed = QDir::cleanPath(joined(search.programFolder, installedSettingsFolder()));
    candidates.append(joined(installed, kSettingsFile));
    // The first of equal entries stays, so a repeated folder keeps its highest rank.
    candidates.removeDuplicates();
    return candidates;
}

SettingsLocation locateSettings(const SettingsSearch& search)
{
    // tried holds the whole list even when an early candidate is found, and settingsFileOf falls
    // back to its first entry when none is.
    SettingsLocation location{QString(), settingsCandidates(search)};
    for (const QString& candidate : location.tried) {
        if (isRegularFile(candidate)) {
            location.file = candidate;
            break;
        }
    }
    return location;
}

QString expandHomePrefix(const QString& path, const QString& home)
{
    if (path == u"~")
        return home;
    // mid(1) drops only the "~" and keeps the separator: "~/x" with home "/home/u" gives
    // "/home/u/x". A form such as "~other/x" is returned unchanged.
    if (path.startsWith(QStringLiteral("~/")) || path.startsWith(QStringLiteral("~\\")))
        return home + path.mid(1);
    return path;
}

}  // namespace quorlix
