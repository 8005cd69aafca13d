// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/BlankCheck.h"
#include "chip/ChipImages.h"
#include "chip/VerifyDump.h"
#include "cli/CliMessages.h"
#include "cli/LoadFormat.h"
#include "cli/ProgressLine.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SlotSource.h"
#include "core/BankOrder.h"
#include "report/BlankReport.h"
#include "report/CheckFailureText.h"
#include "report/Report.h"
#include "report/VerifyReport.h"

namespace quorlix {

namespace {

// The dump's plain bytes: the file named, or standard input read once into a file of its own, or
// a load file read into plain bytes. The objects that hold those files live as long as this.
struct PlainDump {
    QString name;  // as the user named it
    QString path;  // where its plain bytes are read
    // Engaged only when the dump is named "-". path points into the file held here until a load
    // file is read from it.
    std::optional<AnonymousFile> input;
    // Engaged only for a format other than Binary, and then path names the file inside it. A load
    // file from standard input fills both members.
    std::optional<LoadedImage> loaded;
};

// Works in up to two steps, each moving path on to the file it made while name stays as given for
// messages. A binary file named on the command line takes neither step and is read where it lies.
Result<PlainDump> plainDump(const CommandContext& context, const QString& name)
{
    PlainDump dump{name, name, std::nullopt, std::nullopt};
    if (name == QLatin1String("-")) {
        Result<AnonymousFile, AnonymousFileFailure> copied = AnonymousFile::copyOf(context.environment().standardInput);
        if (!copied)
            return unexpected(
                cannotReadText(QStringLiteral("the dump "), name, anonymousFileFailureText(copied.error())));
        dump.input = std::move(*copied);
        // Taken from the member, because copied has just been moved from.
        dump.path = dump.input->path();
    }
    if (context.options().format != LoadFormat::Binary) {
        // Reads dump.path and not name: for "-" that is already the copy, so a load file can come
        // from standard input too.
        Result<LoadedImage> read = readLoadFile(dump.path, context.options().format, name);
        if (!read)
            return unexpected(read.error());
        dump.loaded = std::move(*read);
        dump.path = dump.loaded->file.path();
    }
    return dump;
}

// Quiet, a failure is told where the report would have shown it.
CliStatus quietFailure(CommandContext& context, const QString& message)
{
    return context.options().quiet ? context.failed(message) : CliStatus::Failed;
}

// verify --blank DUMP --mode ID: every bank of the dump must read 0xFF.
CliStatus runBlankCheck(CommandContext& context, const Settings& settings)
{
    const CliOptions& options = context.options();
    // The mode can be dereferenced without a test because runVerify lets a blank check through
    // only with a mode and exactly one argument. The first() below rests on the same check.
    const Result<EPROMMode> found = modeById(settings, *options.mode);
    if (!found)
        return context.failed(found.error());
    const EPROMMode& mode = *found;
    const Result<PlainDump> dump = plainDump(context, context.arguments().first());
    if (!dump)
        return context.failed(dump.error());

    // Widened before the multiplication, so a large image does not overflow int; a negative bank
    // size counts as 0. Eight banks of 524288 bytes give 4194304.
    const qint64 size = qint64(mode.binCount) * qMax(mode.binFileSize, 0);
    ProgressLine progress(context.environment().err, size, context.showsProgress(size), QStringLiteral("Checking: "));
    const Result<BlankOutcome, CheckFailure> outcome =
        blankCheck(dump->name, dump->path, mode, settings.listed(), progress);
    // The progress line shares the error stream with the messages, so it ends before a failure or
    // the report is told.
    progress.finish();
    if (!outcome)
        return context.failed(checkFailureText(outcome.error()));
    if (options.json)
        context.printJson(blankReportJson(dump->name, mode, *outcome));
    else
        context.results() << blankReportLines(dump->name, mode, *outcome).join(u'\n') << Qt::endl;
    // The report is out by now whatever the result; what follows only chooses the exit status and,
    // when quiet, the message.
    if (outcome->blankBanks() == outcome->banks.size())
        return CliStatus::Done;
    return quietFailure(
        context, QStringLiteral("The dump %1 is not blank: %2.").arg(quoted(dump->name), blankSummary(*outcome)));
}

}  // namespace

CliStatus runVerify(CommandContext& context)
{
    const CliOptions& options = context.options();
    // Reading a chip branches off before the argument checks below, which hold for dump files
    // only.
    if (options.readChip)
        return runVerifyRead(context);
    const QStringList& arguments = context.arguments();
    const QString usage =
        usageText(QStringLiteral("verify DUMP PROJECT [OPTIONS], verify DUMP --mode ID FILE..., "
                                 "verify CHIP-1 CHIP-2... PROJECT --interleave LAYOUT, or verify "
                                 "--blank DUMP --mode ID"));
    // The blank check compares with no file, gives no sums and takes no byte layout.
    const bool blankCheck = options.mode && arguments.size() == 1 && !options.datFile && !options.padByte
                            && !options.padRepeat && !options.sum && !options.interleave && !options.byteSwap;
    // Two arguments at least also keep the dump count below at 1 or more when it is taken from
    // their number.
    const bool wellFormed = options.blank ? blankCheck : arguments.size() >= 2;
    if (!wellFormed)
        return context.usageError(usage);
    const Result<Settings> settings = context.loadSettings();
    if (!settings)
        return context.failed(settings.error());
    if (options.blank)
        return runBlankCheck(context, *settings);
    // Loaded after the blank check has branched off, since that one refuses a dat file and has no
    // use for its entries.
    if (const Result<void> dat = context.loadDat(); !dat)
        return context.failed(dat.error());
    // How many dumps come first: one per chip of the layout. A project comes last, so without --mode
    // every argument before it is a dump, and the project's mode tells whether that many fit.
    qsizetype dumps = arguments.size() - 1;
    if (options.interleave && options.mode) {
        // A layout on the command line wins over the mode's own. Only the number of chips is asked
        // here, so the swap flag is left false; the full layout is worked out once the mode is
        // known.
        dumps = ByteLayout{false, *options.interleave}.chips();
    } else if (options.mode) {
        const Result<EPROMMode> mode = modeById(*settings, *options.mode);
        if (!mode)
            return context.failed(mode.error());
        dumps = mode->layout().chips();
    }
    // At least one argument must be left to compare with. With a layout over four chips, four
    // arguments are refused and five leave one.
    if (dumps >= arguments.size())
        return context.usageError(usage);
    // Everything after the dumps. For "A B PROJECT" without a mode, dumps is 2 and only PROJECT is
    // passed on.
    const Result<SlotSource, SlotSourceFailure> source =
        slotSource(options, *settings, arguments.mid(dumps), context.environment().programFolder);
    // Several dumps before something that is no project of a mode laid out over chips: the command
    // line has the wrong shape.
    if (!source && dumps > 1 && !options.mode && !options.interleave)
        return context.usageError(usage);
    if (!source) {
        // A copy, because the hint about the chips' dumps is appended to its text.
        SlotSourceFailure failure = source.error();
        if (dumps > 1)
            failure.text += QStringLiteral(
                                "\nThe image is laid out over %1 chips: the first %1 arguments are the "
                                "chips' dumps.")
                                .arg(dumps);
        return refused(context, failure);
    }
    // Only now is the mode certain, as it may have come from the project. Without a mode option,
    // dumps was merely the argument count less one, so three dumps before a project laid out over
    // two chips are caught here.
    const ByteLayout layout = options.layoutFor(source->mode);
    if (layout.chips() != dumps)
        return context.usageError(layout.chips() == 1
                                      ? usage
                                      : QStringLiteral("EPROM mode %1 lays its image out over %2 chips: give %2 "
                                                       "dumps, lowest lane first, not %3")
                                            .arg(source->mode.id)
                                            .arg(layout.chips())
                                            .arg(dumps));
    if (dumps > 1 && options.format != LoadFormat::Binary)
        return context.usageError(QStringLiteral("--interleave joins binary chip dumps: it takes no --format"));
    // Declared outside the lambda because the dump's path names this file, which must last until
    // verifyDump has read it.
    std::optional<AnonymousFile> joined;
    const Result<PlainDump> dump = [&]() -> Result<PlainDump> {
        // A single dump goes through plainDump, so "-" and load formats work for it; several are
        // joined into one image in the order given, lowest lane first.
        if (dumps == 1)
            return plainDump(context, arguments.first());
        Result<AnonymousFile, CheckFailure> read = joinChipImages(arguments.first(dumps), layout.interleave);
        if (!read)
            return unexpected(checkFailureText(read.error()));
        joined = std::move(*read);
        return PlainDump{joinedDumpName(arguments.first(dumps)), joined->path(), std::nullopt, std::nullopt};
    }();
    if (!dump)
        return context.failed(dump.error());

    VerifyRequest request;
    request.dumpName = dump->name;
    request.dumpPath = dump->path;
    request.mode = source->mode;
    request.bankFiles = inBankOrder(source->mode, source->slotFiles);
    request.otherModes = settings->listed();
    // SHA-1 sums are asked for only when a dat is loaded to look them up in.
    request.withSha1 = context.dat() != nullptr;
    request.sumKind = options.sumKind();
    // --pad takes the place of the mode's fill.
    const bool padGiven = options.padByte || options.padRepeat;
    // Either padding option replaces both fill settings of the mode, so they never mix: with
    // repeat alone, padByte stays empty even if the mode has a fill byte.
    request.padByte = padGiven ? options.padByte : source->mode.fillByte;
    request.repeatShortFiles = padGiven ? options.padRepeat : source->mode.fillRepeat;
    request.layout = layout;

    const qint64 size = qint64(request.mode.binCount) * qMax(request.mode.binFileSize, 0);
    ProgressLine progress(context.environment().err, size, context.showsProgress(size), QStringLiteral("Verifying: "));
    const Result<VerifyOutcome, CheckFailure> outcome = verifyDump(request, progress);
    progress.finish();
    if (!outcome)
        return context.failed(checkFailureText(outcome.error()));

    if (options.json)
        context.printJson(verifyReportJson(request, *outcome, context.dat()));
    else
        context.results() << verifyReportLines(request, *outcome, context.dat()).join(u'\n') << Qt::endl;
    // One bank that differs is enough for a failed status, though the report has already been
    // written in full.
    if (outcome->matching() == outcome->banks.size())
        return CliStatus::Done;
    return quietFailure(context, QStringLiteral("The dump %1 does not match: %2 of %3 banks match.")
                                     .arg(quoted(request.dumpName))
                                     .arg(outcome->matching())
                                     .arg(outcome->banks.size()));
}

}  // namespace quorlix
