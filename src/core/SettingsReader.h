// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/EPROMMode.h"
#include "core/PathMappings.h"

#include <QList>
#include <QString>

namespace quorlix {

// What one reading of settings.xml gave. A reading stops at the first missing element or bad value
// and keeps everything read before it.
struct Settings {
    enum class Outcome {
        Read,           // every value was read
        FileNotLoaded,  // missing, unreadable or not well-formed XML: nothing was read
        ReadError       // reading stopped at a missing element or a bad value
    };
    Outcome outcome = Outcome::FileNotLoaded;

    QString compilationPath;  // "%APP" replaced
    QString projectPath;      // "%APP" replaced
    QString startupMode;      // decimal text of a 16-bit id; empty when not read

    // One record per epromMode element once the list was selected; only the first listedModes records
    // were read whole, the others stay empty.
    QList<EPROMMode> modes;
    qsizetype listedModes = 0;
    qint16 maxBinCount = 0;  // the largest binCount of the listed modes

    PathMappingTable pathMappings;  // built only when every mode was read

    // The hash list the window looks files up in, where the settings name one (optional, read once
    // everything else was): every path tag expanded, a leading "~/" for the home folder, and a
    // relative path taken from the settings file's folder. "" for none.
    QString datFile;

    // The modes that were read whole, in settings order: the ones a user can choose.
    QList<EPROMMode> listed() const { return modes.first(listedModes); }
};

// Reads a settings file; "%APP" stands for programFolder.
Settings readSettings(const QString& settingsFile, const QString& programFolder);

}  // namespace quorlix
