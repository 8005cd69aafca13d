// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "cli/CliOptions.h"
#include "cli/commands/CommandContext.h"
#include "compile/CompileRequest.h"
#include "core/EPROMMode.h"
#include "core/FileSystem.h"
#include "core/Result.h"
#include "core/SettingsReader.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace quorlix {

// The mode and the slot files of a compile or a verify.
struct SlotSource {
    EPROMMode mode;
    QList<CompileSlot> slotFiles;
    QString destinationBIN;  // the project's; "" without a project
    QString projectFile;     // the project read, which the image must not replace; "" without one
};

// Why there is no slot source: a check that failed, or a command line of the wrong shape (a count of
// FILEs that is not the mode's), which exits as bad usage.
struct SlotSourceFailure {
    QString text;
    bool badUsage = false;
};

// From the project at arguments[0], read as "Load Project" reads it ("%APP" is programFolder), or
// with --mode from the FILEs in arguments, in slot order; else why not.
Result<SlotSource, SlotSourceFailure> slotSource(const CliOptions& options, const Settings& settings,
                                                 const QStringList& arguments, const QString& programFolder);

// The files that stand in the project file's own folder under the names of the slots' files, for
// slots whose files are missing (a project moved with its files).
QStringList besideProject(const QList<CompileSlot>& missing, const QString& projectFile);

// Tells the failure on standard error; the exit status it gives.
CliStatus refused(CommandContext& context, const SlotSourceFailure& failure);

// The mode of the settings that --mode ID names; else that there is none, or that it cannot hold an
// image.
Result<EPROMMode> modeById(const Settings& settings, qint16 id);

// The slots of mode holding files, in slot order, each with its switch label; "" for a slot past
// the end of files.
QList<CompileSlot> labelledSlots(const EPROMMode& mode, const QStringList& files);

// A path from the command line, made absolute from the working folder.
QString commandLinePath(const QString& path, const QString& workingFolder = workingFolderPath());

}  // namespace quorlix
