// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/EPROMMode.h"
#include "core/PathMappings.h"
#include "core/ProgrammerSettings.h"
#include "core/XmlText.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorlix {

// Why a reading of settings.xml stopped: the file is not well-formed XML, or one element or attribute
// is missing or has a bad value. Each face words it.
struct SettingsFault {
    enum class Expected { Text, Number16, Number32, InterleaveName, FillValue, BankOrder };  // what the value should be

    QString file;
    std::optional<XmlSyntaxFault> syntax;  // set when the file is not well-formed XML

    // The element or attribute missing or bad, by its name in the file ("binCount", "id"), and the
    // element it belongs to when that is one of a list ("epromMode", "customPath"), by its 1-based
    // place in the list and, for a mode whose id was read, that id.
    QString name;
    bool attribute = false;
    QString owner;
    qsizetype ownerNumber = 0;
    std::optional<qint16> modeId;
    std::optional<QString> value;  // the bad text; nothing when the element is missing
    Expected expected = Expected::Text;

    QList<qint16> keptModes;  // the ids of the modes read whole before the fault, in settings order

    bool operator==(const SettingsFault&) const = default;
};

// What one reading of settings.xml gave. A reading stops at the first missing element or bad value
// and keeps everything read before it.
struct Settings {
    enum class Outcome {
        Read,           // every value was read
        FileNotLoaded,  // missing, unreadable or not well-formed XML: nothing was read
        ReadError       // reading stopped at a missing element or a bad value
    };
    Outcome outcome = Outcome::FileNotLoaded;
    SettingsFault fault;  // why the reading stopped, unless it read everything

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

    // The user's programmers and what each mode tells them (optional, read whenever the file is XML).
    ProgrammerSettings programmers;

    // The modes that were read whole, in settings order: the ones a user can choose.
    QList<EPROMMode> listed() const { return modes.first(listedModes); }
};

// Reads a settings file; "%APP" stands for programFolder.
Settings readSettings(const QString& settingsFile, const QString& programFolder);

}  // namespace quorlix
