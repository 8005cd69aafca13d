// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "cli/CliCommands.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace quorlix {

class CommandContext;

// One command of quorlix-cli: how its help shows it, what its command line must hold, what it runs.
struct CommandEntry {
    QString name;
    QStringList forms;            // its usages, each after "quorlix-cli ", on one line (the help wraps them)
    QString description;          // on one line (the help wraps it)
    QStringList options;          // the options it takes besides help and version
    QStringList requiredOptions;  // of those, the ones it cannot do without
    qsizetype minArguments = 0;
    qsizetype maxArguments = -1;  // -1: no limit
    std::function<CliStatus(CommandContext&)> run;
};

// Every command, in the order the help lists them.
const QList<CommandEntry>& commandTable();

CliStatus runModes(CommandContext& context);
CliStatus runCompile(CommandContext& context);
CliStatus runSplit(CommandContext& context);
CliStatus runVerify(CommandContext& context);
CliStatus runChecksum(CommandContext& context);
CliStatus runMap(CommandContext& context);
CliStatus runIdentify(CommandContext& context);
CliStatus runBurn(CommandContext& context);
CliStatus runRead(CommandContext& context);
// verify --read: the chip read through the programmer and verified.
CliStatus runVerifyRead(CommandContext& context);

}  // namespace quorlix
