// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace quorlix {

// Exit statuses of quorlix-cli.
enum class CliStatus {
    Done = 0,              // the command did its work (for compile and split: everything was written)
    Failed = 1,            // a check or an I/O failure; the message went to standard error
    BadUsage = 2,          // the command line is wrong (unknown command or option, missing or extra argument)
    ChipDiffers = 3,       // burn, verify --read: the chip reads back other than the image
    ProgrammerFailed = 4,  // burn, read, verify --read: the programmer could not do its part
};

// Where a run of quorlix-cli reads its defaults and input and writes its output.
struct CliEnvironment {
    QString programFolder;  // holds the default settings.xml; what "%APP" stands for
    QTextStream& out;       // results
    QTextStream& err;       // messages and the progress line
    bool errIsTerminal = false;
    int standardInput = 0;   // what a file named "-" reads
    int standardOutput = 1;  // where an image named "-" goes
};

// Runs one command line; arguments[0] is the program name.
CliStatus runCli(const QStringList& arguments, const CliEnvironment& environment);

}  // namespace quorlix
