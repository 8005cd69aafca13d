#include "cli/CliCommands.h"

#include "cli/ChecksumTarget.h"
#include "cli/DatFile.h"
#include "cli/LoadFormat.h"
#include "cli/ProgressLine.h"
#include "cli/Report.h"
#include "cli/SplitImage.h"
#include "cli/TerminalFeedback.h"
#include "cli/VerifyCommand.h"
#include "compile/CompileEngine.h"
#include "compile/CompilePaths.h"
#include "compile/FileHelpers.h"
#include "core/FileSystemService.h"
#include "core/IntegerText.h"
#include "core/PathEncoding.h"
#include "core/PathText.h"
#include "core/SettingsLocation.h"
#include "core/SettingsReader.h"
#include "projects/ProjectFile.h"
#include "slots/SlotLayout.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <functional>
#include <optional>

namespace quorlix {

namespace {

const QString kProgramName = QStringLiteral("quorlix-cli");

struct OptionSpec {
    QString name;
    QString valueName;  // "" for a switch
    QString description;
};

const QList<OptionSpec> kOptions = {
    {QStringLiteral("settings"), QStringLiteral("FILE"),
     QStringLiteral("Settings to read instead of searching for settings.xml.")},
    {QStringLiteral("output"), QStringLiteral("IMAGE"),
     QStringLiteral("compile: the image to write, not the project's destination.")},
    {QStringLiteral("create-folders"), {}, QStringLiteral("compile: create a missing destination folder.")},
    {QStringLiteral("mode"), QStringLiteral("ID"),
     QStringLiteral(
         "split: the image's EPROM mode; compile, verify: the mode of the FILEs given instead of a project.")},
    {QStringLiteral("pad"), QStringLiteral("BYTE"),
     QStringLiteral("compile: fill a file shorter than the slot size up with BYTE (0xFF, 255).")},
    {QStringLiteral("format"), QStringLiteral("FORMAT"),
     QStringLiteral("compile: write, split and verify: read the image as binary (default), ihex or srec.")},
    {QStringLiteral("dat"), QStringLiteral("FILE"),
     QStringLiteral("checksum, compile, split, verify: name files and banks from a Logiqx XML DAT.")},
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

void printJson(const Invocation& run, const QJsonObject& object)
{
    run.out() << QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) << Qt::endl;
}

// Reads the settings as the window does, from where the search finds them unless --settings names a file.
// Settings that stop at a bad value are refused: a script must not build from half a mode table.
// Where the settings are: --settings, else the first of the usual places that holds the file.
SettingsLocation settingsLocationOf(const Invocation& run)
{
    const QString commandLineFile =
        run.isSet(QStringLiteral("settings")) ? run.value(QStringLiteral("settings")) : QString();
    return locateSettings(SettingsSearch::fromEnvironment(run.environment.programFolder, commandLineFile));
}

// The settings file a command reads; the first place tried when none was found.
QString settingsFileOf(const SettingsLocation& location)
{
    return location.file.isEmpty() ? location.tried.constFirst() : location.file;
}

// The settings of the command; readFile, when given, gets the file they were read from.
std::optional<Settings> loadSettings(const Invocation& run, QString* readFile = nullptr)
{
    const QString& programFolder = run.environment.programFolder;
    const SettingsLocation location = settingsLocationOf(run);
    const QString file = settingsFileOf(location);
    if (readFile)
        *readFile = file;
    Settings settings = readSettings(file, programFolder);
    switch (settings.outcome) {
    case Settings::Outcome::FileNotLoaded:
        // Nothing found by the search: the places it looked; else the one file that was found or named.
        if (location.file.isEmpty() && location.tried.size() > 1)
            failed(run, settingsTriedText(location.tried).trimmed());
        else
            failed(run, QStringLiteral("The settings file ") + quoted(file)
                            + QStringLiteral(
                                " could not be loaded.  Please make sure this file exists and is well-formed XML."));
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
            modes.append(QJsonObject{
                {QStringLiteral("id"), mode.id},
                {QStringLiteral("description"), mode.description},
                {QStringLiteral("binCount"), mode.binCount},
                {QStringLiteral("binFileSize"), mode.binFileSize},
                {QStringLiteral("switchLabels"), QJsonArray::fromStringList(switchLabels(mode.switchDisplay))}});
        } else {
            run.out() << mode.id << u'\t' << mode.description << u'\t' << mode.binCount << u'\t' << mode.binFileSize
                      << u'\t' << mode.switchDisplay << Qt::endl;
        }
    }
    if (run.isSet(QStringLiteral("json")))
        printJson(run, QJsonObject{{QStringLiteral("modes"), modes}});
    return CliStatus::Done;
}

// Fields that options add to the end of an output line, and to its JSON object.
struct ExtraFields {
    QStringList fields;
    QJsonObject json;

    QString addTo(const QString& line) const { return fields.isEmpty() ? line : line + u'\t' + fields.join(u'\t'); }
    QJsonObject addTo(QJsonObject object) const
    {
        for (auto it = json.begin(); it != json.end(); ++it)
            object.insert(it.key(), it.value());
        return object;
    }
    void add(const QString& field, const QString& key, const QJsonValue& value)
    {
        fields.append(field);
        json.insert(key, value);
    }
};

// The hash list named by --dat, read before any work; false (the message given) when it cannot be read.
bool loadDat(const Invocation& run, std::optional<DatFile>& dat)
{
    if (!run.isSet(QStringLiteral("dat")))
        return true;
    QString error;
    dat = DatFile::load(run.value(QStringLiteral("dat")), error);
    if (!dat)
        failed(run, error);
    return bool(dat);
}

void addDatMatch(ExtraFields& extras, const std::optional<DatFile>& dat, const ChecksumResult& sum)
{
    if (!dat)
        return;
    const DatMatch match = dat->match(sum);
    extras.add(match.text(), QStringLiteral("dat"), match.json());
}

// The format named by --format; nothing when the name is none of binary, ihex and srec.
std::optional<LoadFormat> formatOption(const Invocation& run)
{
    return run.isSet(QStringLiteral("format")) ? loadFormatFromName(run.value(QStringLiteral("format")))
                                               : std::optional<LoadFormat>(LoadFormat::Binary);
}

CliStatus badFormat(const Invocation& run)
{
    return usageError(run.environment, QStringLiteral("--format needs binary, ihex or srec, not ")
                                           + quoted(run.value(QStringLiteral("format"))));
}

// A path from the command line, made absolute from the working folder.
QString commandLinePath(const QString& path)
{
    return QFileInfo(FileSystemService::platformPath(path)).absoluteFilePath();
}

// The mode and slot files of a command: from the project at arguments[0], or with --mode from the
// FILEs that follow it, in slot order.
struct SlotSource {
    const EPROMMode* mode = nullptr;
    QList<CompileSlot> slotFiles;
    QString destinationBIN;  // the project's; "" without a project
    QString projectFile;     // the project read, which the image must not replace; "" without one
};

std::optional<SlotSource> slotSource(const Invocation& run, const Settings& settings, const QStringList& arguments);
bool modeOptionValid(const Invocation& run);
CliStatus badMode(const Invocation& run);

// Prints slot (or bank) lines and the image line, or the same as JSON with the list under listKey.
void printChecksums(const Invocation& run, const QString& listKey, const QList<ChecksumRecord>& slotRecords,
                    const ChecksumRecord& image, const QList<ExtraFields>& slotExtras = {},
                    const ExtraFields& imageExtras = {})
{
    if (run.isSet(QStringLiteral("json"))) {
        QJsonArray list;
        for (qsizetype i = 0; i < slotRecords.size(); ++i)
            list.append(slotExtras.value(i).addTo(checksumJson(slotRecords[i])));
        printJson(run, QJsonObject{{listKey, list}, {QStringLiteral("image"), imageExtras.addTo(checksumJson(image))}});
        return;
    }
    // The report is written at once, in one go rather than a write per line.
    for (qsizetype i = 0; i < slotRecords.size(); ++i)
        run.out() << slotExtras.value(i).addTo(checksumLine(slotRecords[i])) << u'\n';
    run.out() << imageExtras.addTo(checksumLine(image)) << Qt::endl;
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

std::optional<SlotSource> slotSource(const Invocation& run, const Settings& settings, const QStringList& arguments)
{
    const QString& programFolder = run.environment.programFolder;
    SlotSource source;
    if (run.isSet(QStringLiteral("mode"))) {
        source.mode = findMode(settings, *toInt16(run.value(QStringLiteral("mode"))));
        if (!source.mode) {
            failed(run,
                   QStringLiteral("There is no EPROM mode %1 in the settings.").arg(run.value(QStringLiteral("mode"))));
            return std::nullopt;
        }
        if (arguments.size() != source.mode->binCount) {
            failed(run, QStringLiteral("EPROM mode %1 has %2 slots, but %3 given.")
                            .arg(source.mode->id)
                            .arg(source.mode->binCount)
                            .arg(arguments.size() == 1 ? QStringLiteral("1 file was")
                                                       : QStringLiteral("%1 files were").arg(arguments.size())));
            return std::nullopt;
        }
        const QStringList labels = switchLabels(source.mode->switchDisplay);
        for (qsizetype i = 0; i < arguments.size(); ++i)
            source.slotFiles.append(CompileSlot(labels.value(i), commandLinePath(arguments[i])));
        return source;
    }

    const QString projectPath = arguments.first();
    const ProjectReading reading = readProjectFile(projectPath, programFolder);
    if (reading.status == ProjectReadStatus::NotLoaded) {
        failed(run, kProjectNotLoadedMessage + QStringLiteral("\nProject file: ") + quoted(projectPath));
        return std::nullopt;
    }
    if (reading.status != ProjectReadStatus::Read) {
        failed(run, kProjectReadErrorMessage + QStringLiteral("\nThe project file ") + quoted(projectPath) + u' '
                        + projectReadDetail(reading.status) + u'.');
        return std::nullopt;
    }
    const ProjectFile& project = reading.project;
    source.mode = findMode(settings, qint16(project.epromMode));
    if (!source.mode) {
        failed(run,
               QStringLiteral("The project's EPROM mode %1 is not a mode of the settings.").arg(project.epromMode));
        return std::nullopt;
    }
    if (project.binFiles.size() > settings.maxBinCount) {
        failed(run, kProjectReadErrorMessage + QStringLiteral("\nThe project file ") + quoted(projectPath)
                        + QStringLiteral(" lists %1 BIN files; no EPROM mode of the settings has more than %2 slots.")
                              .arg(project.binFiles.size())
                              .arg(settings.maxBinCount));
        return std::nullopt;
    }
    const QStringList labels = switchLabels(source.mode->switchDisplay);
    for (qsizetype i = 0; i < source.mode->binCount; ++i)
        source.slotFiles.append(CompileSlot(labels.value(i), project.binFiles.value(i)));
    source.destinationBIN = project.destinationBIN;
    source.projectFile = projectPath;
    return source;
}

// --pad's byte: 0 to 255, decimal or with 0x in hex.
std::optional<quint8> padByteOption(const QString& text)
{
    bool ok = false;
    const uint value =
        text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? text.mid(2).toUInt(&ok, 16) : text.toUInt(&ok, 10);
    if (!ok || value > 255
        || text.mid(text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive) ? 2 : 0).startsWith(u'+'))
        return std::nullopt;
    return quint8(value);
}

CliStatus runCompile(const Invocation& run)
{
    if (!modeOptionValid(run))
        return badMode(run);
    // Without a project there is no destination to fall back on; one project is all a compile takes.
    if (run.isSet(QStringLiteral("mode")) && !run.isSet(QStringLiteral("output")))
        return usageError(run.environment, QStringLiteral("compile --mode needs --output"));
    if (!run.isSet(QStringLiteral("mode")) && run.arguments.size() != 1)
        return usageError(
            run.environment,
            QStringLiteral("usage: ") + kProgramName
                + QStringLiteral(" compile PROJECT [OPTIONS], or compile --mode ID FILE... --output IMAGE"));
    const std::optional<LoadFormat> format = formatOption(run);
    if (!format)
        return badFormat(run);
    std::optional<quint8> padByte;
    if (run.isSet(QStringLiteral("pad"))) {
        padByte = padByteOption(run.value(QStringLiteral("pad")));
        if (!padByte)
            return usageError(run.environment, QStringLiteral("--pad needs a byte, 0 to 255 or 0x00 to 0xFF, not ")
                                                   + quoted(run.value(QStringLiteral("pad"))));
    }
    // The checksums' code loads while the settings, the project and the slot files are read.
    const Sha1Preload sha1;
    QString settingsFile;
    const std::optional<Settings> settings = loadSettings(run, &settingsFile);
    if (!settings)
        return CliStatus::Failed;
    std::optional<DatFile> dat;
    if (!loadDat(run, dat))
        return CliStatus::Failed;
    const QString& programFolder = run.environment.programFolder;
    const std::optional<SlotSource> source = slotSource(run, *settings, run.arguments);
    if (!source)
        return CliStatus::Failed;
    const EPROMMode* mode = source->mode;

    CompileRequest request;
    request.binCount = mode->binCount;
    request.binFileSize = mode->binFileSize;
    request.slotFiles = source->slotFiles;
    request.padByte = padByte;
    // An output named on the command line is a path from the working folder, whatever its form.
    request.destination = run.isSet(QStringLiteral("output")) ? commandLinePath(run.value(QStringLiteral("output")))
                                                              : source->destinationBIN;
    request.compilationPath = settings->compilationPath;
    request.programFolder = programFolder;
    request.protectedInputs = {settingsFile};
    if (!source->projectFile.isEmpty())
        request.protectedInputs.append(source->projectFile);
    request = withPathMappingsExpanded(request, settings->pathMappings);

    const qint64 imageSize = qint64(qMax<qint16>(mode->binCount, 0)) * qMax(mode->binFileSize, 0);
    ProgressLine progress(run.err(), imageSize, ProgressLine::wanted(run.environment.errIsTerminal, imageSize));
    TerminalFeedback feedback(run.err(), run.isSet(QStringLiteral("create-folders")), progress);
    ImageChecksums sums;
    if (*format != LoadFormat::Binary && imageSize > kMaxLoadFileImage)
        return failed(
            run,
            QStringLiteral("An image of %1 bytes does not fit the 32-bit addresses of a load file.").arg(imageSize));
    // How much of each slot the padding fills, as the files are now; the compile checks them again.
    QList<qint64> padding;
    if (padByte) {
        for (const CompileSlot& slot : request.slotFiles) {
            const qint64 size = fileSize(slot.path);
            padding.append(fileExists(slot.binFile) && size < mode->binFileSize ? mode->binFileSize - size : 0);
        }
    }
    const auto openTarget = [&](const QString& path) -> std::unique_ptr<ImageTarget> {
        std::unique_ptr<ImageTarget> file = makeSaveFileTarget(path);
        if (*format != LoadFormat::Binary)
            file = makeLoadFileTarget(std::move(file), *format, imageSize);
        return std::make_unique<ChecksumTarget>(std::move(file), FileSystemService::platformPath(path), mode->binCount,
                                                mode->binFileSize, sums);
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
    QList<ExtraFields> slotExtras;
    for (qsizetype i = 0; i < request.binCount; ++i) {
        slotRecords.append(
            {i, request.slotFiles[i].switchPosition, request.slotFiles[i].binFile, sums.slotSums.value(i)});
        ExtraFields extras;
        if (padByte)
            extras.add(QStringLiteral("padded %1 bytes").arg(padding.value(i)), QStringLiteral("padded"),
                       padding.value(i));
        addDatMatch(extras, dat, sums.slotSums.value(i));
        slotExtras.append(extras);
    }
    ExtraFields imageExtras;
    addDatMatch(imageExtras, dat, sums.image);
    printChecksums(run, QStringLiteral("slots"), slotRecords, {-1, {}, sums.path, sums.image}, slotExtras, imageExtras);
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

    const std::optional<LoadFormat> format = formatOption(run);
    if (!format)
        return badFormat(run);
    std::optional<DatFile> dat;
    if (!loadDat(run, dat))
        return CliStatus::Failed;

    const QString imagePath = run.arguments.first();
    // A load file is read into plain bytes first; its size is checked here, where its name is known.
    LoadedImage loaded;
    if (*format != LoadFormat::Binary) {
        loaded = readLoadFile(imagePath, *format);
        if (!loaded.ok)
            return failed(run, loaded.message);
        const qint64 expected = qint64(mode->binCount) * mode->binFileSize;
        if (loaded.size != expected)
            return failed(run,
                          QStringLiteral("The image %1 holds %2 bytes, but EPROM mode %3 needs %4 x %5 = %6 bytes.")
                              .arg(quoted(imagePath))
                              .arg(loaded.size)
                              .arg(mode->id)
                              .arg(mode->binCount)
                              .arg(mode->binFileSize)
                              .arg(expected));
    }
    const QString bytesPath = *format == LoadFormat::Binary ? imagePath : loaded.file.path();
    const qint64 imageSize = fileSize(bytesPath);
    ProgressLine progress(run.err(), imageSize, ProgressLine::wanted(run.environment.errIsTerminal, imageSize));
    const SplitOutcome outcome = splitImage(bytesPath, *mode, run.value(QStringLiteral("output-dir")),
                                            run.isSet(QStringLiteral("force")), progress, imagePath);
    progress.finish();
    if (!outcome.ok)
        return failed(run, outcome.message);

    QList<ChecksumRecord> bankRecords;
    QList<ExtraFields> bankExtras;
    for (qsizetype i = 0; i < outcome.banks.size(); ++i) {
        bankRecords.append({i, outcome.banks[i].label, outcome.banks[i].path, outcome.banks[i].sum});
        ExtraFields extras;
        addDatMatch(extras, dat, outcome.banks[i].sum);
        bankExtras.append(extras);
    }
    ExtraFields imageExtras;
    addDatMatch(imageExtras, dat, outcome.image);
    printChecksums(run, QStringLiteral("banks"), bankRecords,
                   {-1, {}, FileSystemService::platformPath(imagePath), outcome.image}, bankExtras, imageExtras);
    return CliStatus::Done;
}

CliStatus runChecksum(const Invocation& run)
{
    // Every file is tried; one that cannot be read is reported and makes the status a failure.
    std::optional<DatFile> dat;
    if (!loadDat(run, dat))
        return CliStatus::Failed;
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
        ExtraFields extras;
        addDatMatch(extras, dat, checksum.result);
        if (run.isSet(QStringLiteral("json")))
            files.append(extras.addTo(checksumJson(record)));
        else
            run.out() << extras.addTo(checksumLine(record)) << Qt::endl;
    }
    if (run.isSet(QStringLiteral("json")))
        printJson(run, QJsonObject{{QStringLiteral("files"), files}});
    return status;
}

// A --mode that is no 16-bit whole number is a wrong command line.
bool modeOptionValid(const Invocation& run)
{
    return !run.isSet(QStringLiteral("mode")) || toInt16(run.value(QStringLiteral("mode")));
}

CliStatus badMode(const Invocation& run)
{
    return usageError(run.environment, QStringLiteral("--mode needs the id of an EPROM mode, a whole number, not ")
                                           + quoted(run.value(QStringLiteral("mode"))));
}

CliStatus runVerify(const Invocation& run)
{
    if (!modeOptionValid(run))
        return badMode(run);
    if (!run.isSet(QStringLiteral("mode")) && run.arguments.size() != 2)
        return usageError(run.environment,
                          QStringLiteral("usage: ") + kProgramName
                              + QStringLiteral(" verify DUMP PROJECT [OPTIONS], or verify DUMP --mode ID FILE..."));
    const std::optional<LoadFormat> format = formatOption(run);
    if (!format)
        return badFormat(run);
    const std::optional<Settings> settings = loadSettings(run);
    if (!settings)
        return CliStatus::Failed;
    std::optional<DatFile> dat;
    if (!loadDat(run, dat))
        return CliStatus::Failed;
    const std::optional<SlotSource> source = slotSource(run, *settings, run.arguments.mid(1));
    if (!source)
        return CliStatus::Failed;

    VerifyRequest request;
    request.dumpName = run.arguments.first();
    request.dumpPath = request.dumpName;
    request.mode = *source->mode;
    for (const CompileSlot& slot : source->slotFiles)
        request.bankFiles.append({slot.switchPosition, slot.binFile});
    request.otherModes = settings->modes.mid(0, settings->listedModes);
    request.withSha1 = dat.has_value();
    LoadedImage loaded;
    if (*format != LoadFormat::Binary) {
        loaded = readLoadFile(request.dumpName, *format);
        if (!loaded.ok)
            return failed(run, loaded.message);
        request.dumpPath = loaded.file.path();
    }

    const qint64 size = qint64(request.mode.binCount) * qMax(request.mode.binFileSize, 0);
    ProgressLine progress(run.err(), size, ProgressLine::wanted(run.environment.errIsTerminal, size));
    const VerifyOutcome outcome = verifyDump(request, progress);
    progress.finish();
    if (!outcome.ok)
        return failed(run, outcome.message);

    const DatFile* list = dat ? &*dat : nullptr;
    if (run.isSet(QStringLiteral("json")))
        printJson(run, verifyReportJson(request, outcome, list));
    else
        run.out() << verifyReportLines(request, outcome, list).join(u'\n') << Qt::endl;
    return outcome.matching() == outcome.banks.size() ? CliStatus::Done : CliStatus::Failed;
}

const QList<CommandEntry>& commands()
{
    static const QList<CommandEntry> all = {
        {QStringLiteral("modes"),
         QStringLiteral("modes [--settings FILE] [--json]"),
         QStringLiteral("List the EPROM modes: id, description, slot count, slot size and\n"
                        "switch labels."),
         {QStringLiteral("settings"), QStringLiteral("json")},
         0,
         0,
         runModes},
        {QStringLiteral("compile"),
         QStringLiteral("compile PROJECT [--output IMAGE] [--create-folders] [--pad BYTE] [--format FORMAT]\n"
                        "          [--dat FILE] [--settings FILE] [--json]\n"
                        "  quorlix-cli compile --mode ID FILE... --output IMAGE [same options]"),
         QStringLiteral("Check the project's BIN files (or the FILEs, in slot order) and write the\n"
                        "image; print label, file, size, CRC32 and SHA-1 of every slot, then path,\n"
                        "size, CRC32 and SHA-1 of the image. --pad adds \"padded N bytes\" to every\n"
                        "slot line; --format ihex or srec writes a load file, the checksums stay\n"
                        "those of the plain image."),
         {QStringLiteral("settings"), QStringLiteral("output"), QStringLiteral("create-folders"),
          QStringLiteral("mode"), QStringLiteral("pad"), QStringLiteral("format"), QStringLiteral("dat"),
          QStringLiteral("json")},
         1,
         -1,
         runCompile},
        {QStringLiteral("split"),
         QStringLiteral("split IMAGE --mode ID --output-dir DIR [--force] [--format FORMAT] [--dat FILE]\n"
                        "          [--settings FILE] [--json]"),
         QStringLiteral("Write every bank of an image to a file of its own, NN-LABEL.bin, and\n"
                        "print the same lines as compile."),
         {QStringLiteral("settings"), QStringLiteral("mode"), QStringLiteral("output-dir"), QStringLiteral("force"),
          QStringLiteral("format"), QStringLiteral("dat"), QStringLiteral("json")},
         1,
         1,
         runSplit},
        {QStringLiteral("verify"),
         QStringLiteral("verify DUMP PROJECT [--format FORMAT] [--dat FILE] [--settings FILE] [--json]\n"
                        "  quorlix-cli verify DUMP --mode ID FILE... [same options]"),
         QStringLiteral("Compare a chip's read-back dump bank by bank with the slot files; print\n"
                        "label, file, match or differs, first differing offset in the bank and in\n"
                        "the dump, differing bytes, CRC32 of the bank and of the file, and a note\n"
                        "(\"holds FILE\" for a bank burned in the wrong place, \"empty: not\n"
                        "programmed\" for an all-0xFF bank); then path, size and \"N of M banks\n"
                        "match\". Exit status 1 when a bank differs."),
         {QStringLiteral("settings"), QStringLiteral("mode"), QStringLiteral("format"), QStringLiteral("dat"),
          QStringLiteral("json")},
         2,
         -1,
         runVerify},
        {QStringLiteral("checksum"),
         QStringLiteral("checksum FILE... [--dat FILE] [--json]"),
         QStringLiteral("Print path, size, CRC32 and SHA-1 of every file."),
         {QStringLiteral("dat"), QStringLiteral("json")},
         1,
         -1,
         runChecksum},
    };
    return all;
}

QString helpText()
{
    QString text = QStringLiteral("Usage: ") + kProgramName + QStringLiteral(" COMMAND [ARGUMENTS] [OPTIONS]\n\n")
                   + QStringLiteral(
                       "Builds EPROM images from Quorlix projects, splits images into their banks,\n"
                       "verifies a chip's dump bank by bank and prints checksums (CRC32 and SHA-1).\n"
                       "Output fields are separated by tabs.\n\n")
                   + QStringLiteral("Commands:\n");
    for (const CommandEntry& command : commands()) {
        text += QStringLiteral("  ") + kProgramName + u' ' + command.synopsis + u'\n';
        for (const QString& line : command.description.split(u'\n'))
            text += QStringLiteral("      ") + line + u'\n';
    }
    text += QStringLiteral("\nOptions:\n");
    for (const OptionSpec& option : kOptions) {
        const QString names =
            QStringLiteral("--") + option.name + (option.valueName.isEmpty() ? QString() : u' ' + option.valueName);
        text += QStringLiteral("  ") + names.leftJustified(20) + u' ' + option.description + u'\n';
    }
    text += QStringLiteral(
        "\n--dat adds a field to every file, slot, bank and image line: \"matches game\n"
        "`NAME`, rom `NAME`\" (same size and CRC32, and SHA-1 where the DAT has one),\n"
        "\"SHA-1 differs from game ...\" or \"unknown to the DAT\".\n");
    text += QStringLiteral(
        "\nExamples:\n"
        "  quorlix-cli verify dump.bin field.xml\n"
        "  quorlix-cli verify dump.hex --format ihex --mode 2 a.bin b.bin c.bin d.bin\n"
        "  quorlix-cli compile --mode 2 a.bin b.bin c.bin d.bin --output rom.bin\n"
        "  quorlix-cli compile field.xml --pad 0xFF --output rom.bin\n"
        "  quorlix-cli compile field.xml --format srec --output rom.s28\n"
        "  quorlix-cli checksum banks/*.bin --dat pacman.dat\n");
    text += QStringLiteral(
        "\nExit status: 0 done, 1 a check or I/O failure (message on standard error),\n"
        "2 bad usage.\n");
    return text;
}

}  // namespace

CliStatus runCli(const QStringList& arguments, const CliEnvironment& environment)
{
    QCommandLineParser parser;
    for (const OptionSpec& option : kOptions) {
        const QStringList names = option.name == QLatin1String("help") ? QStringList{QStringLiteral("h"), option.name}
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
            return usageError(environment, QStringLiteral("--") + option.name + QStringLiteral(" does not apply to ")
                                               + command->name);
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

}  // namespace quorlix
