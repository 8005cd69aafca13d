// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "programmer/ProgrammerRunner.h"

#include <QString>

namespace quorlix {

// Why a programmer did not start, as the window and quorlix-cli both say it: "minipro was not found:
// install it, or set the programmer's command in settings.xml", or "minipro could not be started:
// <reason>". Only for a run that ended NotFound or NotStarted.
QString programmerNotStartedText(const RunResult& run);

}  // namespace quorlix
