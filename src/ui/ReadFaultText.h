// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/SettingsReader.h"
#include "projects/ProjectFile.h"

#include <QString>

namespace quorlix {

// The window's standard-error lines for files it reads. The line, ending in a newline, for settings that were not read
// whole: "quorlix: FILE:LINE:COLUMN: not well-formed XML (REASON); no mode was read" or "quorlix: FILE: mode 3:
// <binCount> is '8x', not a 16-bit number; modes 1, 2 were kept".
QString settingsFaultLine(const SettingsFault& fault);

// The same for a project that was not read whole: "quorlix: FILE:LINE:COLUMN: not well-formed XML
// (REASON); nothing was read", "quorlix: FILE: <epromMode> is 'two', not a 16-bit number" or
// "quorlix: FILE: <projectTitle> is missing".
QString projectFaultLine(const QString& projectFile, const ProjectReading& reading);

}  // namespace quorlix
