#include "cli/CliCommands.h"

#include "cli/ChecksumTarget.h"
#include "cli/ProgressLine.h"
#include "cli/Report.h"
#include "cli/SplitImage.h"
#include "cli/TerminalFeedback.h"
#include "compile/CompileEngine.h"
#include "core/FileSystemService.h"
#include "core/IntegerText.h"
#include "core/PathText.h"
#include "core/SettingsReader.h"
#include "projects/ProjectFile.h"
#include "slots/SlotLayout.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <optional>

namespace {

const QString kProgramName = QStringLiteral("quorlix-cli");

struct OptionSpec {
    QString name;
    QString valueName;  // "" for a switch
    QString description;
};

const QList<OptionSpec> kOptions = {
    {QStringLiteral("settings"), QStringLiteral("FILE"),
     QStringLiteral("Settings to read instead of settings.xml beside the program.")},
    {QStringLiteral("output"), QStringLiteral("IMAGE"),
     QStringLiteral("compile: the image to write, not the project's destination.")},
    {QStringLiteral("create-folders"), {},
     QStringLiteral("compile: create a missing destination folder.")},
    {QStringLiteral("mode"), QStringLiteral("ID"), QStringLiteral("split: the id of the image's EPROM mode.")},
    {QStringLiteral("output-dir"), QStringLiteral("DIR"),
     QStringLiteral("split: the folder of the bank files (created if missing).")},
    {QStringLiteral("force"), {}, QStringLiteral("split: replace bank files that exist already.")},
    {QStringLiteral("json"), {}, QStringLiteral("Print the result as one JSON object.")},
    {QStringLiteral("help"), {}, QStringLiteral("Show this help and exit.")},
    {QStringLiteral("version"), {}, QStringLiteral("Show the version and exit.")},
};

// One run of a command: its arguments after the command name, the parsed options, the streams.
struct Invocation {
    const QCommandLineParser& parser;
    QStringList arguments;
    const CliEnvironment& environment;

    bool isSet(const QString& option) const { return parser.isSet(option); }
    QString value(const QString& option) const { return parser.value(option); }
    QTextStream& out() const { return environment.out; }
    QTextStream& err() const { return environment.err; }
};

struct CommandEntry {
    QString name;
    QString synopsis;
    QString description;
    QStringList options;  // the options it takes besides help and version
    qsizetype minArguments;
    qsizetype maxArguments;  // -1: no limit
    std::function<CliStatus(const Invocation&)> run;
};

CliStatus usageError(const CliEnvironment& environment, const QString& text)
{
    environment.err << kProgramName << QStringLiteral(": ") << text << Qt::endl
                    << QStringLiteral("Try '") << kProgramName << QStringLiteral(" --help' for more information.")
                    << Qt::endl;
    return CliStatus::BadUsage;
}

CliStatus failed(const Invocation& run, const QString& message)
{
    run.err() << terminalText(message) << Qt::endl;
    return CliStatus::Failed;
}

QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

void printJson(const Invocation& run, const QJsonObject& object)
{
    run.out() << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << Qt::endl;
}

// Reads the settings as the window does, from beside the program unless --settings names a file.
// Settings that stop at a bad value are refused: a script must not build from half a mode table.
QString settingsFileOf(const Invocation& run)
{
    return run.isSet(QStringLiteral("settings")) ? run.value(QStringLiteral("settings"))
                                                 : settingsFilePath(run.environment.programFolder);
}

std::optional<Settings> loadSettings(const Invocation& run)
{
    const QString& programFolder = run.environment.programFolder;
    const QString file = settingsFileOf(run);
    Settings settings = readSettings(file, programFolder);
    switch (settings.outcome) {
    case Settings::Outcome::FileNotLoaded:
        failed(run, QStringLiteral("The settings file ") + quoted(file)
                        + QStringLiteral(" could not be loaded.  Please make sure this file exists and is well-formed XML."));
        return std::nullopt;
    case Settings::Outcome::ReadError:
        failed(run, QStringLiteral("Error\nThe settings file ") + quoted(file)
                        + QStringLiteral(" stops at a missing element or a bad value."));
        return std::nullopt;
    case Settings::Outcome::Read:
        break;
    }
    return settings;
}

// The first listed mode of that id, as selecting a mode by id finds it.
const EPROMMode* findMode(const Settings& settings, qint16 id)
{
    for (qsizetype i = 0; i < settings.listedModes; ++i) {
        if (settings.modes[i].id == id)
            return &settings.modes[i];
    }
    return nullptr;
}

CliStatus runModes(const Invocation& run)
{
    const std::optional<Settings> settings = loadSettings(run);
    if (!settings)
        return CliStatus::Failed;
    QJsonArray modes;
    for (qsizetype i = 0; i < settings->listedModes; ++i) {
        const EPROMMode& mode = settings->modes[i];
        if (run.isSet(QStringLiteral("json"))) {
            modes.append(QJsonObject{{QStringLiteral("id"), mode.id},
                                     {QStringLiteral("description"), mode.description},
                                     {QStringLiteral("binCount"), mode.binCount},
                                     {QStringLiteral("binFileSize"), mode.binFileSize},
                                     {QStringLiteral("switchLabels"),
                                      QJsonArray::fromStringList(switchLabels(mode.switchDisplay))}});
        } else {
            run.out() << mode.id << u'\t' << mode.description << u'\t' << mode.binCount << u'\t' << mode.binFileSize
                      << u'\t' << mode.switchDisplay << Qt::endl;
        }
    }
    if (run.isSet(QStringLiteral("json")))
        printJson(run, QJsonObject{{QStringLiteral("modes"), modes}});
    return CliStatus::Done;
}

// Prints slot (or bank) lines and the image line, or the same as JSON with the list under listKey.
void printChecksums(const Invocation& run, const QString& listKey, const QList<ChecksumRecord>& slotRecords,
                    const ChecksumRecord& image)
{
    if (run.isSet(QStringLiteral("json"))) {
        QJsonArray list;
        for (const ChecksumRecord& record : slotRecords)
            list.append(checksumJson(record));
        printJson(run, QJsonObject{{listKey, list}, {QStringLiteral("image"), checksumJson(image)}});
        return;
    }
    for (const ChecksumRecord& record : slotRecords)
        run.out() << checksumLine(record) << Qt::endl;
    run.out() << checksumLine(image) << Qt::endl;
}

QString projectReadDetail(ProjectReadStatus status)
{
    switch (status) {
    case ProjectReadStatus::NoDestinationBIN:
        return QStringLiteral("has no QuorlixProject/destinationBIN element");
    case ProjectReadStatus::NoLastCompiled:
        return QStringLiteral("has no QuorlixProject/lastCompiled element");
    case ProjectReadStatus::NoProjectTitle:
        return QStringLiteral("has no QuorlixProject/projectTitle element");
    case ProjectReadStatus::NoProjectNotes:
        return QStringLiteral("has no QuorlixProject/projectNotes element");
    case ProjectReadStatus::BadEPROMMode:
        return QStringLiteral("has no QuorlixProject/epromMode element holding a 16-bit whole number");
    case ProjectReadStatus::NotLoaded:
    case ProjectReadStatus::Read:
        break;
    }
    return {};
}

CliStatus runCompile(const Invocation& run)
{
    const std::optional<Settings> settings = loadSettings(run);
    if (!settings)
        return CliStatus::Failed;
    const QString& programFolder = run.environment.programFolder;
    const QString projectPath = run.arguments.first();

    const ProjectReading reading = readProjectFile(projectPath, programFolder);
    if (reading.status == ProjectReadStatus::NotLoaded)
        return failed(run, kProjectNotLoadedMessage + QStringLiteral("\nProject file: ") + quoted(projectPath));
    if (reading.status != ProjectReadStatus::Read)
        return failed(run, kProjectReadErrorMessage + QStringLiteral("\nThe project file ") + quoted(projectPath)
                               + u' ' + projectReadDetail(reading.status) + u'.');
    const ProjectFile& project = reading.project;
    const EPROMMode* mode = findMode(*settings, qint16(project.epromMode));
    if (!mode)
        return failed(run, QStringLiteral("The project's EPROM mode %1 is not a mode of the settings.").arg(project.epromMode));
    if (project.binFiles.size() > settings->maxBinCount)
        return failed(run, kProjectReadErrorMessage + QStringLiteral("\nThe project file ") + quoted(projectPath)
                               + QStringLiteral(" lists %1 BIN files; no EPROM mode of the settings has more than %2 slots.")
                                     .arg(project.binFiles.size())
                                     .arg(settings->maxBinCount));

    CompileRequest request;
    request.binCount = mode->binCount;
    request.binFileSize = mode->binFileSize;
    const QStringList labels = switchLabels(mode->switchDisplay);
    for (qsizetype i = 0; i < mode->binCount; ++i)
        request.slotFiles.append(CompileSlot::of(labels.value(i), project.binFiles.value(i)));
    // An output named on the command line is a path from the working folder, whatever its form.
    request.destination = run.isSet(QStringLiteral("output"))
                              ? QFileInfo(FileSystemService::platformPath(run.value(QStringLiteral("output"))))
                                    .absoluteFilePath()
                              : project.destinationBIN;
    request.compilationPath = settings->compilationPath;
    request.programFolder = programFolder;
    request.protectedInputs = {settingsFileOf(run), projectPath};

    const qint64 imageSize = qint64(qMax<qint16>(mode->binCount, 0)) * qMax(mode->binFileSize, 0);
    ProgressLine progress(run.err(), imageSize, ProgressLine::wanted(run.environment.errIsTerminal, imageSize));
    TerminalFeedback feedback(run.err(), run.isSet(QStringLiteral("create-folders")), progress);
    ImageChecksums sums;
    const auto openTarget = [&](const QString& path) -> std::unique_ptr<ImageTarget> {
        return std::make_unique<ChecksumTarget>(makeSaveFileTarget(path), FileSystemService::platformPath(path),
                                                mode->binCount, mode->binFileSize, sums);
    };
    const bool written = CompileEngine(feedback, openTarget).compile(request);
    progress.finish();
    if (!written) {
        if (feedback.folderDeclined()) {
            const QString destination =
                CompileEngine::destinationPath(request.destination, request.compilationPath, programFolder);
            failed(run, QStringLiteral("The folder ") + quoted(parentFolderOf(destination))
                            + QStringLiteral(" does not exist.  Give --create-folders to create it."));
        }
        return CliStatus::Failed;
    }

    QList<ChecksumRecord> slotRecords;
    for (qsizetype i = 0; i < request.binCount; ++i)
        slotRecords.append({i, request.slotFiles[i].switchPosition, request.slotFiles[i].binFile, sums.slotSums.value(i)});
    printChecksums(run, QStringLiteral("slots"), slotRecords, {-1, {}, sums.path, sums.image});
    return CliStatus::Done;
}

CliStatus runSplit(const Invocation& run)
{
    // The mode id is checked before any file is read: a wrong one is a wrong command line.
    const std::optional<qint16> id = toInt16(run.value(QStringLiteral("mode")));
    if (!id)
        return usageError(run.environment, QStringLiteral("--mode needs the id of an EPROM mode, a whole number, not ")
                                               + quoted(run.value(QStringLiteral("mode"))));
    const std::optional<Settings> settings = loadSettings(run);
    if (!settings)
        return CliStatus::Failed;
    const EPROMMode* mode = findMode(*settings, *id);
    if (!mode)
        return failed(run, QStringLiteral("There is no EPROM mode %1 in the settings.").arg(*id));

    const QString imagePath = run.arguments.first();
    const qint64 imageSize = QFileInfo(FileSystemService::platformPath(imagePath)).size();
    ProgressLine progress(run.err(), imageSize, ProgressLine::wanted(run.environment.errIsTerminal, imageSize));
    const SplitOutcome outcome = splitImage(imagePath, *mode, run.value(QStringLiteral("output-dir")),
                                            run.isSet(QStringLiteral("force")), progress);
    progress.finish();
    if (!outcome.ok)
        return failed(run, outcome.message);

    QList<ChecksumRecord> bankRecords;
    for (qsizetype i = 0; i < outcome.banks.size(); ++i)
        bankRecords.append({i, outcome.banks[i].label, outcome.banks[i].path, outcome.banks[i].sum});
    printChecksums(run, QStringLiteral("banks"), bankRecords,
                   {-1, {}, FileSystemService::platformPath(imagePath), outcome.image});
    return CliStatus::Done;
}

CliStatus runChecksum(const Invocation& run)
{
    // Every file is tried; one that cannot be read is reported and makes the status a failure.
    CliStatus status = CliStatus::Done;
    QJsonArray files;
    for (const QString& path : run.arguments) {
        const FileChecksum checksum = checksumFile(path);
        if (!checksum.ok) {
            failed(run, QStringLiteral("Cannot read ") + quoted(path) + QStringLiteral(": ") + checksum.error);
            status = CliStatus::Failed;
            continue;
        }
        const ChecksumRecord record{-1, {}, path, checksum.result};
        if (run.isSet(QStringLiteral("json")))
            files.append(checksumJson(record));
        else
            run.out() << checksumLine(record) << Qt::endl;
    }
    if (run.isSet(QStringLiteral("json")))
        printJson(run, QJsonObject{{QStringLiteral("files"), files}});
    return status;
}

const QList<CommandEntry>& commands()
{
    static const QList<CommandEntry> all = {
        {QStringLiteral("modes"), QStringLiteral("modes [--settings FILE] [--json]"),
         QStringLiteral("List the EPROM modes: id, description, slot count, slot size and\n"
                        "switch labels."),
         {QStringLiteral("settings"), QStringLiteral("json")}, 0, 0, runModes},
        {QStringLiteral("compile"),
         QStringLiteral("compile PROJECT [--output IMAGE] [--create-folders] [--settings FILE] [--json]"),
         QStringLiteral("Check the project's BIN files and write its image; print label, file,\n"
                        "size, CRC32 and SHA-1 of every slot, then path, size, CRC32 and SHA-1\n"
                        "of the image."),
         {QStringLiteral("settings"), QStringLiteral("output"), QStringLiteral("create-folders"), QStringLiteral("json")},
         1, 1, runCompile},
        {QStringLiteral("split"),
         QStringLiteral("split IMAGE --mode ID --output-dir DIR [--force] [--settings FILE] [--json]"),
         QStringLiteral("Write every bank of an image to a file of its own, NN-LABEL.bin, and\n"
                        "print the same lines as compile."),
         {QStringLiteral("settings"), QStringLiteral("mode"), QStringLiteral("output-dir"), QStringLiteral("force"),
          QStringLiteral("json")},
         1, 1, runSplit},
        {QStringLiteral("checksum"), QStringLiteral("checksum FILE... [--json]"),
         QStringLiteral("Print path, size, CRC32 and SHA-1 of every file."), {QStringLiteral("json")}, 1, -1,
         runChecksum},
    };
    return all;
}

QString helpText()
{
    QString text = QStringLiteral("Usage: ") + kProgramName + QStringLiteral(" COMMAND [ARGUMENTS] [OPTIONS]\n\n")
                   + QStringLiteral("Builds EPROM images from Quorlix projects, splits images into their banks and\n"
                                    "prints checksums (CRC32 and SHA-1). Output fields are separated by tabs.\n\n")
                   + QStringLiteral("Commands:\n");
    for (const CommandEntry& command : commands()) {
        text += QStringLiteral("  ") + kProgramName + u' ' + command.synopsis + u'\n';
        for (const QString& line : command.description.split(u'\n'))
            text += QStringLiteral("      ") + line + u'\n';
    }
    text += QStringLiteral("\nOptions:\n");
    for (const OptionSpec& option : kOptions) {
        const QString names = QStringLiteral("--") + option.name
                              + (option.valueName.isEmpty() ? QString() : u' ' + option.valueName);
        text += QStringLiteral("  ") + names.leftJustified(20) + u' ' + option.description + u'\n';
    }
    text += QStringLiteral("\nExit status: 0 done, 1 a check or I/O failure (message on standard error),\n"
                           "2 bad usage.\n");
    return text;
}

}  // namespace

CliStatus runCli(const QStringList& arguments, const CliEnvironment& environment)
{
    QCommandLineParser parser;
    for (const OptionSpec& option : kOptions) {
        const QStringList names = option.name == QLatin1String("help")
                                      ? QStringList{QStringLiteral("h"), option.name}
                                      : QStringList{option.name};
        parser.addOption(QCommandLineOption(names, option.description, option.valueName));
    }
    if (!parser.parse(arguments))
        return usageError(environment, parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        environment.out << helpText();
        environment.out.flush();
        return CliStatus::Done;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        environment.out << kProgramName << u' ' << QStringLiteral(QUORLIX_VERSION) << Qt::endl;
        return CliStatus::Done;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usageError(environment, QStringLiteral("no command given"));
    const QList<CommandEntry>& all = commands();
    const auto command = std::find_if(all.begin(), all.end(),
                                      [&](const CommandEntry& entry) { return entry.name == positional.first(); });
    if (command == all.end())
        return usageError(environment, QStringLiteral("unknown command ") + quoted(positional.first()));

    for (const OptionSpec& option : kOptions) {
        if (parser.isSet(option.name) && !command->options.contains(option.name))
            return usageError(environment, QStringLiteral("--") + option.name
                                               + QStringLiteral(" does not apply to ") + command->name);
    }
    if (command->name == QLatin1String("split")) {
        for (const QString& required : {QStringLiteral("mode"), QStringLiteral("output-dir")}) {
            if (!parser.isSet(required))
                return usageError(environment, QStringLiteral("split needs --") + required);
        }
    }
    const QStringList commandArguments = positional.mid(1);
    if (commandArguments.size() < command->minArguments
        || (command->maxArguments >= 0 && commandArguments.size() > command->maxArguments))
        return usageError(environment, QStringLiteral("usage: ") + kProgramName + u' ' + command->synopsis);

    return command->run(Invocation{parser, commandArguments, environment});
}
