// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QStringList>

namespace quorlix {

// Where the programs look for their settings file, in this order: beside the program, the user's
// configuration folder, each system configuration folder, then the settings installed with the
// program (found relative to the program's folder, so any install prefix works). A file named on
// the command line replaces the whole search.
struct SettingsSearch {
    QString programFolder;
    QString commandLineFile;  // --settings FILE; empty when not given
    QString configHome;       // $XDG_CONFIG_HOME; empty or relative: home + "/.config"
    QString configDirs;       // $XDG_CONFIG_DIRS, ':'-separated; empty: "/etc/xdg"
    QString home;             // the user's home folder

    // The search of this process: its environment and the user's home.
    static SettingsSearch fromEnvironment(const QString& programFolder, const QString& commandLineFile);
};

struct SettingsLocation {
    QString file;       // the first candidate that is a regular file; empty when none is
    QStringList tried;  // every candidate, in search order
};

// The settings file a program reads: the one the search found; else the first place it tried (the
// file named on the command line), so that the failure names it; else, without a search, the one
// beside the program.
QString settingsFileOf(const SettingsLocation& location, const QString& programFolder);

// The installed settings folder relative to the program's folder ("../share/quorlix" for the usual layout).
QString installedSettingsFolder();

// The candidate files of a search, in order.
QStringList settingsCandidates(const SettingsSearch& search);

// The first candidate that is a regular file.
SettingsLocation locateSettings(const SettingsSearch& search);

// A path that starts with "~/" (or "~\", or is "~" alone) with the home folder put in for the "~".
QString expandHomePrefix(const QString& path, const QString& home);

}  // namespace quorlix
