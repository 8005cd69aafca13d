// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "cli/CliCommands.h"

#include <QString>
#include <QStringList>

using namespace quorlix;

// What a command of quorlix-cli gave when run in-process.
struct CliRun {
    CliStatus status;
    QString out;
    QString err;
};

// Runs the command logic of quorlix-cli in-process with programFolder as the program's folder;
// arguments without the program name. A file named "-" reads standardInput, an image named "-" goes
// to standardOutput (file descriptors).
CliRun runCliInProcess(QStringList arguments, const QString& programFolder, bool errIsTerminal = false,
                       int standardInput = 0, int standardOutput = 1);
