// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/BurnedSums.h"
#include "cli/CliMessages.h"
#include "cli/LoadFormat.h"
#include "cli/ProgressLine.h"
#include "cli/TerminalFeedback.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SlotSource.h"
#include "compile/ChecksumTarget.h"
#include "compile/CompileEngine.h"
#include "compile/CompileSetup.h"
#include "core/FileSystem.h"
#include "report/CheckFailureText.h"
#include "report/CompileTexts.h"
#include "report/Report.h"

#include <memory>

namespace quorlix {

namespace {

// "repeated 2 times", or "not repeated" for a file as long as its bank.
void addRepeats(ExtraFields& extras, qint64 repeats)
{
    extras.add(repeats > 1 ? QStringLiteral("repeated %1 times").arg(repeats) : QStringLiteral("not repeated"),
               QStringLiteral("repeated"), repeats);
}

// The image target of one file (or standard output), as a load file where the format says so.
std::unique_ptr<ImageTarget> imageFile(const CommandContext& context, const QString& path, qint64 imageSize)
{
    const CliOptions& options = context.options();
    std::unique_ptr<ImageTarget> file =
        options.outputIsStream() ? makeStreamTarget(context.environment().standardOutput) : makeSaveFileTarget(path);
    if (options.format != LoadFormat::Binary)
        file = makeLoadFileTarget(std::move(file), options.format, imageSize);
    return file;
}

// What ended the compile; several missing files are told at once, with those that stand beside the
// project under their names (a project moved with its files).
QString failureText(const CompileFailure& failure, const SlotSource& source, bool streamed)
{
    // A file that is there but cannot be read says why, as one failure.
    if (failure.kind == CompileFailureKind::SlotFileMissing && failure.reason.isEmpty()) {
        const bool ofProject = !source.projectFile.isEmpty();
        const QStringList beside = ofProject ? besideProject(failure.missingSlots, source.projectFile) : QStringList();
        if (failure.missingSlots.size() > 1 || !beside.isEmpty())
            return missingFilesText(failure.missingSlots, ofProject, beside);
    }
    if (failure.kind == CompileFailureKind::FolderDeclined)
        return QStringLiteral("The folder ") + quoted(failure.path)
               + QStringLiteral(" does not exist.  Give --create-folders to create it.");
    // An image on standard output has no earlier file.
    if (streamed && failure.kind == CompileFailureKind::ImageNotWritten)
        return QStringLiteral("Cannot write the image to standard output: ") + failure.reason;
    return compileFailureDetails(failure);
}

}  // namespace

CliStatus runCompile(CommandContext& context)
{
    const CliOptions& options = context.options();
    const QStringList& arguments = context.arguments();
    // Without a project there is no destination to fall back on; one project is all a compile takes.
    if (options.mode && !options.output)
        return context.usageError(QStringLiteral("compile --mode needs --output"));
    if (!options.mode && arguments.size() != 1)
        return context.usageError(
            usageText(QStringLiteral("compile PROJECT [OPTIONS], or compile --mode ID FILE... --output IMAGE")));
    const Result<Settings> settings = context.loadSettings();
    if (!settings)
        return context.failed(settings.error());
    const Result<void> dat = context.loadDat();
    if (!dat)
        return context.failed(dat.error());
    const Result<SlotSource, SlotSourceFailure> source =
        slotSource(options, *settings, arguments, context.environment().programFolder);
    if (!source)
        return refused(context, source.error());
    const EPROMMode& mode = source->mode;

    // An output named on the command line is a path from the working folder, whatever its form.
    const bool streamed = options.outputIsStream();
    const QString destination = !options.output ? source->destinationBIN
                                : streamed      ? *options.output
                                                : commandLinePath(*options.output);
    CompileRequest request =
        compileRequest(mode, source->slotFiles, destination, source->projectFile, context.compileSettings(*settings));
    // --pad takes the place of the mode's fill.
    if (options.padByte || options.padRepeat) {
        request.padByte = options.padByte;
        request.repeatShortFiles = options.padRepeat;
    }
    request.streamed = streamed;
    request.layout = options.layoutFor(mode);
    if (request.layout.chips() > 1 && (streamed || options.format != LoadFormat::Binary))
        return context.usageError(
            QStringLiteral("--interleave writes one binary file per chip: it takes neither "
                           "--output - nor --format"));

    const qint64 imageSize = qint64(qMax<qint16>(mode.binCount, 0)) * qMax(mode.binFileSize, 0);
    if (options.format != LoadFormat::Binary && imageSize > kMaxLoadFileImage)
        return context.failed(
            QStringLiteral("An image of %1 bytes does not fit the 32-bit addresses of a load file.").arg(imageSize));
    ProgressLine progress(context.environment().err, imageSize, context.showsProgress(imageSize));
    TerminalFeedback feedback(options.createFolders, progress);
    ImageChecksums sums;
    QList<ImageChecksums> chipSums;
    const ChecksummedTargets targets =
        checksummedTargets([&context](const QString& path, qint64 size) { return imageFile(context, path, size); },
                           mode, request.layout, sums, chipSums);
    const Result<CompileReport, CompileFailure> compiled =
        CompileEngine(feedback, targets.factory, targets.tap).compile(request);
    progress.finish();
    if (!compiled)
        return context.failed(failureText(compiled.error(), *source, streamed));
    if (sums.readError != 0)
        return context.failed(QStringLiteral("The image %1 is written, but its slot files could not be read again for "
                                             "the checksums: %2")
                                  .arg(quoted(commandLinePath(sums.path)), systemReason(sums.readError)));

    // Every line names its file by the absolute path of what was read or written, as split does; an
    // image on standard output stays "-".
    QList<ChecksumRecord> slotRecords;
    QList<ExtraFields> slotExtras;
    const QString workingFolder = workingFolderPath();  // asked once for all the slots
    for (qsizetype i = 0; i < request.binCount; ++i) {
        const CompileSlot& slot = request.slotFiles[i];
        slotRecords.append(
            {i, slot.switchPosition, commandLinePath(slot.binFile, workingFolder), sums.slotSums.value(i)});
        ExtraFields extras;
        if (request.padByte || request.repeatShortFiles) {
            // The line gives the file as it is; the bank it filled up is told by its CRC32.
            const qint64 padded = compiled->paddedBytes.value(i);
            const QString bankCrc32 = sums.bankSums.value(i).crc32Hex();
            if (request.repeatShortFiles)
                addRepeats(extras, request.binFileSize / qMax<qint64>(request.binFileSize - padded, 1));
            else
                extras.add(QStringLiteral("padded %1 bytes").arg(padded), QStringLiteral("padded"), padded);
            extras.fields.last() += QStringLiteral(", bank CRC32 ") + bankCrc32;
            extras.json.insert(QStringLiteral("bankCrc32"), bankCrc32);
        }
        if (request.layout.byteSwap) {
            // The line gives the file as it is, as verify does; the JSON adds the bank as burned (the text
            // line stays as scripts read it).
            const Result<ChecksumResult> burned =
                burnedBankSum(slot.binFile, request.binFileSize, {request.padByte, request.repeatShortFiles});
            if (!burned)
                return context.failed(cannotReadText({}, slot.binFile, burned.error()));
            extras.json.insert(QStringLiteral("burnedCrc32"), burned->crc32Hex());
            extras.json.insert(QStringLiteral("burnedSum"), sumJson(burned->bytes, options.sumKind()));
        }
        extras.addDatMatch(context.dat(), sums.slotSums.value(i));
        slotExtras.append(extras);
    }
    // The image lines give the bytes written: of the image, or of each chip's image.
    QList<ChecksumRecord> imageRecords;
    QList<ExtraFields> imageExtras;
    for (const ImageChecksums& image : request.layout.isPlain() ? QList<ImageChecksums>{sums} : chipSums) {
        imageRecords.append({-1, {}, streamed ? image.path : commandLinePath(image.path), image.image});
        ExtraFields extras;
        extras.addDatMatch(context.dat(), image.image);
        imageExtras.append(extras);
    }
    context.printChecksums(QStringLiteral("slots"), slotRecords, imageRecords, slotExtras, imageExtras);
    return CliStatus::Done;
}

}  // namespace quorlix
