// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/SettingsReader.h"

#include <QString>

namespace quorlix {

// The window's standard-error line, ending in a newline, for settings that were not read whole:
// "quorlix: FILE:LINE:COLUMN: not well-formed XML (REASON); no mode was read" or
// "quorlix: FILE: mode 3: <binCount> is '8x', not a 16-bit number; modes 1, 2 were kept".
QString settingsFaultLine(const SettingsFault& fault);

}  // namespace quorlix
