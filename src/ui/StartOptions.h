// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QStringList>

namespace quorlix {

// What the window program's command line asks for: quorlix [--settings FILE] [PROJECT].
struct StartRequest {
    enum class Action { Run, ShowHelp, ShowVersion, BadUsage };
    Action action = Action::Run;
    QString settingsFile;  // --settings; empty when not given
    QString project;       // the project to load after start-up; empty when none
    QString text;          // the help or version text, or the usage error
};

// Reads a command line (arguments[0] is the program). Help and version win over any error, so
// that they work on the raw command line, before the window system has taken its own options out.
// The help text needs a QCoreApplication; the other results do not.
StartRequest parseStartArguments(const QStringList& arguments);

}  // namespace quorlix
