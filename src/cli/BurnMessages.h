// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "programmer/BurnPlan.h"
#include "programmer/BurnSequence.h"

#include <QString>

namespace quorlix {

// The texts of quorlix-cli about the user's programmer.

// Why the programmer cannot be run as the command line asks.
QString planFaultText(const PlanFault& fault);

// "Writing part 2 of 4: minipro -p 27C801@DIP32 -w /proc/self/fd/3": the command that starts now.
QString stepStartText(const ProgrammerStep& step);

// "Set the adapter to part 2 of 4 and press Enter".
QString passQuestionText(qint32 pass, qint32 passes);

// Why a command of the programmer did not succeed, with the last lines it printed.
QString runFailureText(const SequenceResult& result);

}  // namespace quorlix
