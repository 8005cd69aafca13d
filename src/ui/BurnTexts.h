// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "programmer/BurnPlan.h"
#include "programmer/BurnSequence.h"

#include <QString>

namespace quorlix {

// The window's texts about the user's programmer.

// Why the programmer cannot be run for the current mode.
QString burnRefusedText(const PlanFault& fault);

// Why a programmer of the settings cannot be used, naming it.
QString unusableProgrammerText(const Programmer& programmer);

// "Writing part 2 of 4" above the command that runs.
QString stepCaption(const ProgrammerStep& step);

// The question before each pass of a multi-pass mode.
QString passQuestion(qint32 pass, qint32 passes);

// How the programmer's run ended, when it did not succeed.
QString runEndedText(const SequenceResult& result);

}  // namespace quorlix
