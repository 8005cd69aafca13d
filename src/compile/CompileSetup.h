// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/CompileRequest.h"
#include "core/EPROMMode.h"
#include "core/PathMappings.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorlix {

// How both programs set a compile up: the mode they compile in, found by its id, and the request
// built from the slots, the destination and what the settings say.

// The index of the first of the listed modes with that id, as choosing a mode by its id finds it;
// nothing when none has it.
std::optional<qsizetype> findModeById(const QList<EPROMMode>& listedModes, qint16 id);

// What a compile takes from the settings, and the file they were read from.
struct CompileSettings {
    QString programFolder;    // what "%APP" stands for
    QString settingsFile;     // never replaced by an image
    QString compilationPath;  // where a destination named without a folder goes
    PathMappingTable pathMappings;
};

// The request to compile slotFiles (slot order) in mode to destination (as typed or as the project
// has it). The compile sees every path with the path-mapping tags expanded, while the slots and the
// project keep them as written; the settings file and the project file (when there is one) are
// inputs the image must never replace.
CompileRequest compileRequest(const EPROMMode& mode, const QList<CompileSlot>& slotFiles, const QString& destination,
                              const QString& projectFile, const CompileSettings& settings);

}  // namespace quorlix
