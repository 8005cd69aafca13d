// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/commands/SlotSource.h"

#include "cli/CliMessages.h"
#include "compile/CompileSetup.h"
#include "core/EPROMMode.h"
#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "core/PathText.h"
#include "projects/ProjectFile.h"
#include "report/Report.h"

namespace quorlix {

namespace {

// Each text is the rest of a sentence that fromProject begins with the file's name and ends with a
// full stop, so it starts with a verb and has no stop of its own. NotLoaded and Read give an empty
// text because fromProject deals with both without asking for a detail.
QString projectReadDetail(const ProjectReading& reading)
{
    switch (reading.status) {
    case ProjectReadStatus::NoDestinationBIN:
        return QStringLiteral("has no QuorlixProject/destinationBIN element");
    case ProjectReadStatus::NoLastCompiled:
        return QStringLiteral("has no QuorlixProject/lastCompiled element");
    case ProjectReadStatus::NoProjectTitle:
        return QStringLiteral("has no QuorlixProject/projectTitle element");
    case ProjectReadStatus::NoProjectNotes:
        return QStringLiteral("has no QuorlixProject/projectNotes element");
    case ProjectReadStatus::BadEPROMMode:
        // The offending text is quoted when the reading kept one; otherwise the message can only
        // say that no usable element was found.
        if (reading.badEPROMMode)
            return QStringLiteral("has ") + quoted(*reading.badEPROMMode)
                   + QStringLiteral(" as its QuorlixProject/epromMode, not a 16-bit whole number");
        return QStringLiteral("has no QuorlixProject/epromMode element holding a 16-bit whole number");
    case ProjectReadStatus::NotLoaded:
    case ProjectReadStatus::Read:
        break;
    }
    return {};
}

// The mode is looked up first because the expected number of files comes from it. An unknown mode
// is an ordinary failure; only a wrong number of files is marked as bad usage.
Result<SlotSource, SlotSourceFailure> fromFiles(qint16 id, const Settings& settings, const QStringList& arguments)
{
    const Result<EPROMMode> mode = modeById(settings, id);
    if (!mode)
        return unexpected(SlotSourceFailure{mode.error()});
    SlotSource source;
    source.mode = *mode;
    // The count must match exactly, so no slot is left empty or file ignored. Three files for mode
    // 4 with four slots give "EPROM mode 4 has 4 slots, but 3 files were given."
    if (arguments.size() != source.mode.binCount)
        return unexpected(
            SlotSourceFailure{QStringLiteral("EPROM mode %1 has %2 slots, but %3 given.")
                                  .arg(source.mode.id)
                                  .arg(source.mode.binCount)
                                  .arg(arguments.size() == 1 ? QStringLiteral("1 file was")
                                                             : QStringLiteral("%1 files were").arg(arguments.size())),
                              true});
    QStringList files;
    // Asked once, so that all relative paths are resolved against the same folder.
    const QString workingFolder = workingFolderPath();
    for (const QString& argument : arguments)
        files.append(commandLinePath(argument, workingFolder));
    source.slotFiles = labelledSlots(source.mode, files);
    return source;
}

// The checks run from the file inward: it exists, it loads, its elements are readable, its mode is
// listed, its file list is not too long and its mode can hold an image. The first that fails
// supplies the message.
Result<SlotSource> fromProject(const QString& projectPath, const Settings& settings, const QString& programFolder)
{
    const ProjectReading reading = readProjectFile(projectPath, programFolder);
    // Nothing there is not a file in the wrong format.
    if (reading.status == ProjectReadStatus::NotLoaded && !pathExists(projectPath))
        return unexpected(QStringLiteral("The project file ") + quoted(projectPath)
                          + QStringLiteral(" does not exist."));
    if (reading.status == ProjectReadStatus::NotLoaded)
        return unexpected(kProjectNotLoadedMessage + QStringLiteral("\nProject file: ") + quoted(projectPath)
                          + (reading.syntax ? xmlSyntaxDetails(*reading.syntax) : QString()));
    const QString readError = kProjectReadErrorMessage + QStringLiteral("\nThe project file ") + quoted(projectPath);
    if (reading.status != ProjectReadStatus::Read)
        return unexpected(readError + u' ' + projectReadDetail(reading) + u'.');
    const ProjectFile& project = reading.project;
    const std::optional<qsizetype> index = findModeById(settings.listed(), qint16(project.epromMode));
    if (!index)
        return unexpected(
            QStringLiteral("The project's EPROM mode %1 is not a mode of the settings.").arg(project.epromMode));
    // The limit is the largest slot count in the settings, not that of the project's own mode. If
    // the limit is 16 and the mode has 4 slots, a project listing 6 files passes here and
    // labelledSlots takes the first 4.
    if (project.binFiles.size() > settings.maxBinCount)
        return unexpected(readError
                          + QStringLiteral(" lists %1 BIN files; no EPROM mode of the settings has more than %2 slots.")
                                .arg(project.binFiles.size())
                                .arg(settings.maxBinCount));
    SlotSource source;
    // The index was found in listed() but is used on modes, so both lists must number their modes
    // alike. modeById relies on the same rule.
    source.mode = settings.modes[*index];
    if (!source.mode.holdsImage())
        return unexpected(modeWithoutImageText(source.mode));
    source.slotFiles = labelledSlots(source.mode, project.binFiles);
    source.destinationBIN = project.destinationBIN;
    source.projectFile = projectPath;
    return source;
}

}  // namespace

// Only listed modes can be found. A mode that exists but cannot hold an image gets a message of
// its own, so callers may build slots from the result without testing it again.
Result<EPROMMode> modeById(const Settings& settings, qint16 id)
{
    const std::optional<qsizetype> index = findModeById(settings.listed(), id);
    if (!index)
        return unexpected(noSuchModeText(id));
    if (!settings.modes[*index].holdsImage())
        return unexpected(modeWithoutImageText(settings.modes[*index]));
    return settings.modes[*index];
}

QList<CompileSlot> labelledSlots(const EPROMMode& mode, const QStringList& files)
{
    const QStringList labels = switchLabels(mode.switchDisplay);
    QList<CompileSlot> slotFiles;
    // The mode alone decides how many slots there are. value() gives an empty string past the end
    // of a list, so 2 files for 4 slots leave slots 2 and 3 without a file, and files beyond the
    // last slot are dropped.
    for (qsizetype i = 0; i < mode.binCount; ++i)
        slotFiles.append(CompileSlot(labels.value(i), files.value(i)));
    return slotFiles;
}

Result<SlotSource, SlotSourceFailure> slotSource(const CliOptions& options, const Settings& settings,
                                                 const QStringList& arguments, const QString& programFolder)
{
    if (options.mode)
        return fromFiles(*options.mode, settings, arguments);
    // Without a mode there must be at least one argument, since first() requires a non-empty list;
    // callers check this beforehand.
    Result<SlotSource> source = fromProject(arguments.first(), settings, programFolder);
    // The text is wrapped with badUsage left false, so a project that cannot be used is never
    // reported as a wrong command line.
    if (!source)
        return unexpected(SlotSourceFailure{source.error()});
    return std::move(*source);
}

QStringList besideProject(const QList<CompileSlot>& missing, const QString& projectFile)
{
    // The project path is made absolute first, so that a bare file name also yields its real
    // folder.
    const QString folder = parentFolderOf(commandLinePath(projectFile));
    QStringList beside;
    for (const CompileSlot& slot : missing) {
        const QString name = fileNameOf(slot.binFile);
        const QString candidate = folder + u'/' + name;
        // An empty name would make the candidate the folder itself, and a candidate equal to the
        // slot's own path offers nothing new. For a slot naming /old/a.bin and a project in /new,
        // /new/a.bin is returned if it is a regular file. Slots without a match add nothing, so
        // the result can be shorter than missing.
        if (!name.isEmpty() && candidate != slot.binFile && isRegularFile(FileSystemService::platformPath(candidate)))
            beside.append(candidate);
    }
    return beside;
}

CliStatus refused(CommandContext& context, const SlotSourceFailure& failure)
{
    return failure.badUsage ? context.usageError(failure.text) : context.failed(failure.text);
}

QString commandLinePath(const QString& path, const QString& workingFolder)
{
    return absolutePathOf(FileSystemService::platformPath(path), workingFolder);
}

}  // namespace quorlix
