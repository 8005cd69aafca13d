// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>

namespace quorlix {

class MainWindow;
struct StartRequest;

// The start of the installed program: the settings are searched for (or taken from --settings),
// the window shown, and a project given on the command line loaded as "Load Project" does.
// False when no settings file could be loaded.
bool startQuorlix(MainWindow& window, const QString& programFolder, const StartRequest& request);
// Starts the window so and runs it until it closes. Returns the program's exit status: 1 when the
// settings file could not be loaded (no window is shown then), otherwise the event loop's.
int runQuorlix(const QString& programFolder, const StartRequest& request);

}  // namespace quorlix
