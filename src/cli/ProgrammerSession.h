// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "cli/CliCommands.h"
#include "programmer/BurnPlan.h"
#include "programmer/BurnSequence.h"

namespace quorlix {

// Runs the steps of a plan for quorlix-cli: each command's output goes to standard error as it
// comes (nothing of it with quiet), SIGINT and SIGTERM stop the programmer's whole group, and before
// each pass of a multi-pass plan the terminal is asked to have the adapter set.
class ProgrammerSession final {
public:
    ProgrammerSession(const CliEnvironment& environment, bool quiet) : m_environment(environment), m_quiet(quiet) {}

    SequenceResult run(const BurnPlan& plan);

private:
    // Asks on the terminal and waits for Enter; false when the user ends the run instead.
    bool askForPass(qint32 pass, qint32 passes);

    const CliEnvironment& m_environment;
    const bool m_quiet;
};

}  // namespace quorlix
