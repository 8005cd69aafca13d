#pragma once

#include <QString>

// Starts the main window with the settings of programFolder and runs it until it closes.
// Returns the program's exit status: 1 when the settings file could not be loaded (no window is
// shown then), otherwise the event loop's.
int runQuorlix(const QString& programFolder);
