#include "projects/ProjectCommands.h"

#include "projects/cNewDialog.h"

namespace {

const QString kProjectDialogTitle = QStringLiteral("Choose A Project File");
const QString kDestinationDialogTitle = QStringLiteral("Choose A BIN File");
const QString kProjectFilter = QStringLiteral("Quorlix Project Files (*.xml)|*.XML|All Files (*.*)|*.*");
const QString kBINFilter = QStringLiteral("Binary Files (*.BIN)|*.BIN|All Files (*.*)|*.*");

enum class Run { Open, Save };

QString chooseFile(QWidget* owner, Run run, const QString& title, qint32 flags, const QString& folder,
                   const QString& filter)
{
    cNewDialog dialog;
    dialog.setDialogTitle(title);
    dialog.setCancelError(false);
    dialog.setHwnd(owner);
    dialog.setFlags(flags);
    dialog.setInitDir(folder);
    dialog.setFilter(filter);
    dialog.setFilterIndex(1);
    if (run == Run::Open)
        dialog.ShowOpen();
    else
        dialog.ShowSave();
    return dialog.FileName();
}

}  // namespace

QString chooseProjectToLoad(QWidget* mainWindow, const QString& mstr_ProjectPath)
{
    return chooseFile(mainWindow, Run::Open, kProjectDialogTitle,
                      DialogFlags::PathMustExist | DialogFlags::FileMustExist, mstr_ProjectPath, kProjectFilter);
}

QString chooseProjectToSave(QWidget* mainWindow, const QString& mstr_ProjectPath)
{
    return chooseFile(mainWindow, Run::Save, kProjectDialogTitle, DialogFlags::PathMustExist, mstr_ProjectPath,
                      kProjectFilter);
}

QString chooseDestinationBIN(QWidget* owner, const QString& mstr_CompilationPath)
{
    return chooseFile(owner, Run::Open, kDestinationDialogTitle, DialogFlags::PathMustExist, mstr_CompilationPath,
                      kBINFilter);
}
