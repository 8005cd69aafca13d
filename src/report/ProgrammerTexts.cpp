// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/ProgrammerTexts.h"

namespace quorlix {

// Tells why a programmer did not start: NotFound gets advice, and any other ending is worded as a
// failed start with the run's reason.
QString programmerNotStartedText(const RunResult& run)
{
    if (run.ending == RunResult::Ending::NotFound)
        return run.program
               + QStringLiteral(" was not found: install it, or set the programmer's command in settings.xml");
    return run.program + QStringLiteral(" could not be started: ") + run.reason;
}

}  // namespace quorlix
