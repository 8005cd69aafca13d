// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/ChipImages.h"
#include "cli/CliMessages.h"
#include "cli/LoadFormat.h"
#include "cli/ProgressLine.h"
#include "cli/SplitImage.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SlotSource.h"
#include "core/FileSystem.h"
#include "report/Report.h"

namespace quorlix {

// Whatever form the input takes, it is first brought down to one path to plain image bytes, which
// is then split. The checksums are printed from the outcome of that split, so the files are not
// read again here.
CliStatus runSplit(CommandContext& context)
{
    const CliOptions& options = context.options();
    const Result<Settings> settings = context.loadSettings();
    if (!settings)
        return context.failed(settings.error());
    // The mode option must be set before this is called, as it is read without a test.
    const Result<EPROMMode> found = modeById(*settings, *options.mode);
    if (!found)
        return context.failed(found.error());
    const EPROMMode& mode = *found;
    // Loaded before the split, so that a hash list that cannot be read stops the command before
    // any bank file is written.
    if (const Result<void> dat = context.loadDat(); !dat)
        return context.failed(dat.error());

    const ByteLayout layout = options.layoutFor(mode);
    const QStringList& arguments = context.arguments();
    if (layout.chips() == 1 && arguments.size() != 1)
        return context.usageError(usageText(QStringLiteral("split IMAGE --mode ID --output-dir DIR [OPTIONS]")));
    if (layout.chips() > 1 && options.format != LoadFormat::Binary)
        return context.usageError(QStringLiteral("--interleave joins binary chip images: it takes no --format"));
    const QString imagePath = arguments.first();
    // The chips' images are joined into the image first.
    std::optional<AnonymousFile> joined;
    // The holders joined and loaded are declared outside their blocks because bytesPath later
    // names the file they own, which has to last until the split is done.
    if (layout.chips() > 1) {
        Result<AnonymousFile, CheckFailure> read = joinChipImages(arguments, layout.interleave);
        if (!read)
            return context.failed(checkFailureText(read.error()));
        joined = std::move(*read);
    }
    // A load file is read into plain bytes first; its size is checked here, where its name is known.
    std::optional<LoadedImage> loaded;
    if (options.format != LoadFormat::Binary) {
        Result<LoadedImage> read = readLoadFile(imagePath, options.format, imagePath);
        if (!read)
            return context.failed(read.error());
        // Widened before multiplying, to work in 64 bits. Four banks of 16384 bytes need exactly
        // 65536; a shorter or longer image is refused.
        const qint64 expected = qint64(mode.binCount) * mode.binFileSize;
        if (read->size != expected)
            return context.failed(
                QStringLiteral("The image %1 holds %2 bytes, but EPROM mode %3 needs %4 x %5 = %6 bytes.")
                    .arg(quoted(imagePath))
                    .arg(read->size)
                    .arg(mode.id)
                    .arg(mode.binCount)
                    .arg(mode.binFileSize)
                    .arg(expected));
        loaded = std::move(*read);
    }
    // At most one of the two is set, because several chips together with a load format were
    // refused above. With neither, the user's own file is read directly.
    const QString bytesPath = loaded ? loaded->file.path() : joined ? joined->path() : imagePath;
    const qint64 imageSize = fileSize(bytesPath);
    ProgressLine progress(context.environment().err, imageSize, context.showsProgress(imageSize));
    const Result<SplitOutcome> outcome =
        splitImage(bytesPath, mode, options.outputDir, options.force, layout.byteSwap, progress, arguments);
    // Called on success and on failure alike, before any error text is printed.
    progress.finish();
    if (!outcome)
        return context.failed(outcome.error());

    // The two lists run in parallel: entry i of each describes bank i.
    QList<ChecksumRecord> bankRecords;
    QList<ExtraFields> bankExtras;
    const QString workingFolder = workingFolderPath();  // asked once for all the banks
    for (qsizetype i = 0; i < outcome->banks.size(); ++i) {
        const SplitBank& bank = outcome->banks[i];
        bankRecords.append({i, bank.label, commandLinePath(bank.path, workingFolder), bank.sum});
        ExtraFields extras;
        extras.addDatMatch(context.dat(), bank.sum);
        bankExtras.append(extras);
    }
    ExtraFields imageExtras;
    imageExtras.addDatMatch(context.dat(), outcome->image);
    // The image line: the image split, or the chips' images joined into it. Every line names its file
    // by its absolute path, as compile does.
    QStringList imageNames;
    // The names come from the command line and not from bytesPath, which may be a file made only
    // for this run. Two chip images are shown as both absolute paths joined by "+".
    for (const QString& name : layout.chips() > 1 ? arguments : QStringList{imagePath})
        imageNames.append(commandLinePath(name, workingFolder));
    // The image record has -1 where the bank records have their index, and an empty label.
    context.printChecksums(QStringLiteral("banks"), bankRecords, {{-1, {}, imageNames.join(u'+'), outcome->image}},
                           bankExtras, {imageExtras});
    return CliStatus::Done;
}

}  // namespace quorlix
