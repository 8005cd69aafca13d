// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/ProjectCommands.h"

#include "projects/CommonDialog.h"

namespace quorlix {

namespace {

// Asks the user for project, image and dump paths. Each public function picks a title, flags, a
// start folder and a filter, and one helper runs a new dialog with them, so no choice carries over
// between calls. The flags decide which typed names are refused.
const QString kProjectDialogTitle = QStringLiteral("Choose A Project File");
const QString kDestinationDialogTitle = QStringLiteral("Choose A BIN File");
const QString kDumpDialogTitle = QStringLiteral("Choose A Chip Dump");
const QString kProjectFilter = QStringLiteral("Quorlix Project Files (*.xml)|*.XML|All Files (*.*)|*.*");
const QString kBINFilter = QStringLiteral("Binary Files (*.BIN)|*.BIN|All Files (*.*)|*.*");

enum class Run { Open, Save };

QString chooseFile(QWidget* owner, Run run, const QString& title, DialogFlags flags, const QString& folder,
                   const QString& filter)
{
    CommonDialog dialog;
    dialog.setDialogTitle(title);
    dialog.setCancelError(false);
    dialog.setHwnd(owner);
    dialog.setFlags(flags);
    dialog.setInitDir(folder);
    dialog.setFilter(filter);
    dialog.setFilterIndex(1);
    if (run == Run::Open)
        dialog.showOpen();
    else
        dialog.showSave();
    // Cancelling raises no separate signal here, so callers have to test for an empty path.
    return dialog.fileName();
}

}  // namespace

QString chooseProjectToLoad(QWidget* mainWindow, const QString& projectPath)
{
    return chooseFile(mainWindow, Run::Open, kProjectDialogTitle, DialogFlag::PathMustExist | DialogFlag::FileMustExist,
                      projectPath, kProjectFilter);
}

QString chooseProjectToSave(QWidget* mainWindow, const QString& projectPath)
{
    // Without FileMustExist a new file name is accepted, while its folder still has to exist.
    return chooseFile(mainWindow, Run::Save, kProjectDialogTitle, DialogFlag::PathMustExist, projectPath,
                      kProjectFilter);
}

QString chooseDestinationBIN(QWidget* owner, const QString& compilationPath)
{
    // This runs as an open dialog although the file may be missing, since only the folder is
    // required.
    return chooseFile(owner, Run::Open, kDestinationDialogTitle, DialogFlag::PathMustExist, compilationPath,
                      kBINFilter);
}

QString chooseDumpToVerify(QWidget* owner, const QString& compilationPath, qsizetype chip, qsizetype chips)
{
    // The title counts from 1: chip 0 of 2 gives "Chip 1 of 2 Dump", and a single chip gets the
    // plain title.
    const QString title = chips == 1 ? kDumpDialogTitle : QStringLiteral("Chip %1 of %2 Dump").arg(chip + 1).arg(chips);
    return chooseFile(owner, Run::Open, title, DialogFlag::PathMustExist | DialogFlag::FileMustExist, compilationPath,
                      kBINFilter);
}

}  // namespace quorlix
