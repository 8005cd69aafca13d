// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/CliMessages.h"
#include "cli/SplitImage.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SlotSource.h"
#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "core/PathText.h"
#include "identify/DumpIdentify.h"
#include "identify/IdentifiedProject.h"
#include "identify/KnownFiles.h"
#include "report/IdentifyText.h"
#include "report/Report.h"
#include "report/SwitchFaultText.h"

#include <QDir>
#include <QJsonArray>

#include <algorithm>

namespace quorlix {

namespace {

// "mode 4 TAB Test: 4 x 16 bytes TAB as read TAB 3 of 4 banks named", and "; " and the banks that
// repeat others where they do.
QString readingLine(const DumpReading& reading)
{
    // The three texts go in through one arg() call, which fills its places in a single pass, so a
    // "%3" inside a mode's description stays as it is. Chained calls would take it for the next
    // place to fill.
    return QStringLiteral("mode %1\t%2\t%3\t%4")
        .arg(reading.mode.id)
        .arg(terminalText(reading.mode.description), readingName(reading), terminalText(readingSummary(reading)));
}

// The index must be valid in both banks and labels, which run in parallel. The keys file, dat and
// repeats are added only where they apply, so a reader of the JSON has to test for them rather
// than expect an empty value.
QJsonObject bankJson(const DumpReading& reading, qsizetype index)
{
    const BankIdentity& bank = reading.banks[index];
    QJsonObject object{
        {QStringLiteral("index"), qint64(index)},       {QStringLiteral("label"), reading.labels[index]},
        {QStringLiteral("name"), bankName(bank)},       {QStringLiteral("foundAs"), foundAsName(bank.foundAs)},
        {QStringLiteral("crc32"), bank.sum.crc32Hex()}, {QStringLiteral("sha1"), bank.sum.sha1Hex()}};
    if (!bank.name.file.isEmpty())
        object.insert(QStringLiteral("file"), bank.name.file);
    if (bank.name.rom)
        object.insert(QStringLiteral("dat"), QJsonObject{{QStringLiteral("game"), bank.name.rom->game},
                                                         {QStringLiteral("rom"), bank.name.rom->name}});
    // The number of the repeated bank is given only with this way of finding; for other banks the
    // key is left out.
    if (bank.foundAs == FoundAs::Repeated)
        object.insert(QStringLiteral("repeats"), bank.repeats);
    return object;
}

QJsonObject readingJson(const DumpReading& reading)
{
    // The banks keep the order of the reading, so a bank's place in this array equals its own
    // "index" value.
    QJsonArray banks;
    for (qsizetype i = 0; i < reading.banks.size(); ++i)
        banks.append(bankJson(reading, i));
    return {{QStringLiteral("mode"), reading.mode.id},
            {QStringLiteral("description"), reading.mode.description},
            {QStringLiteral("reading"), readingName(reading)},
            {QStringLiteral("named"), qint64(reading.named())},
            {QStringLiteral("repeatedBanks"),
             repeatedBanksText(reading.firstEqualBanks(), reading.labels, reading.mode.binFileSize)},
            {QStringLiteral("banks"), banks}};
}

// The hash list of --dat, else the settings' datFile.
Result<void> loadHashList(CommandContext& context, const Settings& settings)
{
    // The command line wins over the settings. With neither, the function succeeds without loading
    // a list, because identifying can still go by the scanned files.
    if (context.options().datFile)
        return context.loadDat();
    if (settings.datFile.isEmpty())
        return {};
    return context.loadDat(settings.datFile);
}

// The files of --files, no longer than the largest bank of a mode.
Result<KnownFiles, IdentifyFailure> scanFiles(const CliOptions& options, const QList<EPROMMode>& modes)
{
    QStringList folders;
    for (const QString& folder : options.fileFolders)
        folders.append(commandLinePath(folder));
    // Without --files the folder list is empty and the scan is still called, so the caller gets a
    // KnownFiles in either case.
    return KnownFiles::scan(folders, largestBank(modes));
}

// The files written for the best reading: the banks without a file (--extract), then the project
// (--project); the paths written, else why nothing more was.
Result<QStringList> writeRebuild(const CliOptions& options, const QString& dumpPath, const DumpReading& reading)
{
    // This list is indexed by bank number. The extraction below fills in entries by that number,
    // and the project then takes the completed list.
    QStringList slotFiles = rebuildingFiles(reading);
    QStringList written;
    if (options.extractDir) {
        const QString folder = FileSystemService::platformPath(commandLinePath(*options.extractDir));
        // Whether this worked is judged by the check that follows, so a folder that was already
        // there passes just like a new one. The error quotes the folder as the user typed it, not
        // the converted path.
        createFolderPath(folder + u'/');
        if (!folderExists(folder))
            return unexpected(QStringLiteral("Cannot create the folder ") + quoted(*options.extractDir) + u'.');
        const QList<qsizetype> banks = banksWithoutFile(reading);
        QStringList paths;
        // Entry i of paths belongs to bank banks[i], not to bank i. If banks 1 and 3 have no file,
        // paths[0] is for bank 1 and paths[1] for bank 3. extractBanks gets both lists and needs
        // them in step.
        for (const qsizetype bank : banks)
            paths.append(QDir(folder).filePath(bankFileName(bank, reading.banks.size(), reading.labels[bank])));
        if (const Result<void, IdentifyFailure> extracted = extractBanks(dumpPath, reading, banks, paths); !extracted)
            return unexpected(identifyFailureText(extracted.error()));
        // This has to come before the project is written, so that its slots name the files just
        // extracted. With banks 1 and 3 as above, slotFiles[1] and slotFiles[3] are set and the
        // others keep the files already known for them.
        for (qsizetype i = 0; i < banks.size(); ++i)
            slotFiles[banks[i]] = paths[i];
        written += paths;
    }
    if (options.projectOut) {
        const QString project = commandLinePath(*options.projectOut);
        const QString notes = QStringLiteral("Identified from %1: EPROM mode %2, %3.")
                                  .arg(dumpPath)
                                  .arg(reading.mode.id)
                                  .arg(readingName(reading));
        // A value here is the text of a failure, and no value means the project was written. Only
        // then is its path added to the list.
        if (const std::optional<QString> failure =
                writeProjectFile(project, identifiedProject(reading, slotFiles, fileNameOf(dumpPath), notes)))
            return unexpected(*failure);
        written.append(project);
    }
    return written;
}

// Every reading is printed, not just the one files were written for. JSON gathers all into one
// object, while text gives each reading a line, followed by a line per bank, with the written
// paths at the end.
void printReadings(CommandContext& context, const DumpIdentification& identification, const QString& dumpPath,
                   const QStringList& written)
{
    if (context.options().json) {
        QJsonArray readings;
        for (const DumpReading& reading : identification.readings)
            readings.append(readingJson(reading));
        context.printJson({{QStringLiteral("dump"), QJsonObject{{QStringLiteral("path"), dumpPath},
                                                                {QStringLiteral("size"), identification.dumpSize}}},
                           {QStringLiteral("readings"), readings},
                           {QStringLiteral("written"), QJsonArray::fromStringList(written)}});
        return;
    }
    QTextStream& out = context.results();
    for (const DumpReading& reading : identification.readings) {
        out << readingLine(reading) << u'\n';
        for (qsizetype i = 0; i < reading.banks.size(); ++i) {
            const BankIdentity& bank = reading.banks[i];
            out << terminalText(reading.labels[i]) << u'\t' << terminalText(bankName(bank)) << u'\t'
                << terminalText(howFound(bank)) << u'\t' << bank.sum.crc32Hex() << u'\n';
        }
    }
    for (const QString& path : written)
        out << QStringLiteral("wrote\t") << terminalText(path) << u'\n';
    // The lines above end in a plain newline, which does not flush the stream, so the whole
    // listing is pushed out once here.
    out.flush();
}

}  // namespace

// Settings come first, since they supply the modes and perhaps the hash list. The hash list and
// the scanned files must both be ready before the dump is read, as its banks are named from them.
// Files are written before anything is printed, so a failed write ends the command without a
// listing.
CliStatus runIdentify(CommandContext& context)
{
    const CliOptions& options = context.options();
    const Result<Settings> settings = context.loadSettings();
    if (!settings)
        return context.failed(settings.error());
    if (const Result<void> dat = loadHashList(context, *settings); !dat)
        return context.failed(dat.error());
    const QList<EPROMMode> modes = settings->listed();
    const Result<KnownFiles, IdentifyFailure> files = scanFiles(options, modes);
    if (!files)
        return context.failed(identifyFailureText(files.error()));
    const QString dumpPath = commandLinePath(context.arguments().first());
    // This is given a pointer into the files result, which therefore has to stay alive and
    // unchanged for as long as known is in use.
    const KnownBytes known(context.dat(), &*files);
    const Result<DumpIdentification, IdentifyFailure> identification = identifyDump(dumpPath, modes, known);
    if (!identification)
        return context.failed(identifyFailureText(identification.error()));
    // A dump that was read but fits no mode is a success with an empty list, so it needs its own
    // test. The test also guards the first() call below, which requires a non-empty list.
    if (identification->readings.isEmpty())
        return context.failed(noModeFitsText(context.arguments().first(), identification->dumpSize, modes));
    // The readings are taken to arrive best first. Changing their order would change which one is
    // extracted, written as a project and used for the exit status.
    const DumpReading& best = identification->readings.first();
    const Result<QStringList> written = writeRebuild(options, dumpPath, best);
    if (!written)
        return context.failed(written.error());
    printReadings(context, *identification, dumpPath, *written);
    // The status reports whether the best reading is fully named, not whether the command ran.
    // With 3 of 4 banks named, the listing and any files are still produced, yet the status is
    // Failed.
    return best.allNamed() ? CliStatus::Done : CliStatus::Failed;
}

}  // namespace quorlix
