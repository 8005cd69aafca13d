// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>

class QWidget;

namespace quorlix {

// The file dialogs of the project commands, each owned by mainWindow and run once. Each gives the
// chosen file's full path, or "" when the user cancelled.

// Load Project: an existing project file, starting in the project folder.
QString chooseProjectToLoad(QWidget* mainWindow, const QString& projectPath);
// Save Project: a project file in an existing folder (an existing file is replaced without a question).
QString chooseProjectToSave(QWidget* mainWindow, const QString& projectPath);
// Destination browse: an image name in an existing folder, starting in the compilation folder; the
// file need not exist yet.
QString chooseDestinationBIN(QWidget* owner, const QString& compilationPath);

// The file dialog for a chip dump to verify, opened in the compilation folder; "" when cancelled. An
// image laid out over several chips takes one dump per chip: the title names chip (from 0) of chips.
QString chooseDumpToVerify(QWidget* owner, const QString& compilationPath, qsizetype chip = 0, qsizetype chips = 1);

}  // namespace quorlix
