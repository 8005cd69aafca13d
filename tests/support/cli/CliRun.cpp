// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "CliRun.h"

#include <QTextStream>

// The two descriptors are handed on to runCli as they are; only what it writes to its two text
// streams ends up in the result.
CliRun runCliInProcess(QStringList arguments, const QString& programFolder, bool errIsTerminal, int standardInput,
                       int standardOutput)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    arguments.prepend(QStringLiteral("quorlix-cli"));
    const CliStatus status =
        runCli(arguments, {programFolder, outStream, errStream, errIsTerminal, standardInput, standardOutput});
    // Flushed before out and err are copied into the result.
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}
