// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/VerifyDump.h"
#include "cli/BurnMessages.h"
#include "cli/CliMessages.h"
#include "cli/ProgrammerSession.h"
#include "cli/ProgressLine.h"
#include "cli/TerminalFeedback.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SlotSource.h"
#include "core/BankOrder.h"
#include "core/SafeFileWriter.h"
#include "programmer/BurnPlan.h"
#include "programmer/CommandLine.h"
#include "programmer/PrivateImage.h"
#include "report/CheckFailureText.h"
#include "report/CompileTexts.h"
#include "report/VerifyReport.h"

#include <QJsonArray>

#include <memory>
#include <unistd.h>

namespace quorlix {

namespace {

// The read-back chip as verify's lines name it.
const QString kChipName = QStringLiteral("chip");

// Everything a run of the programmer needs, read and checked before it runs.
struct ProgrammerWork {
    Settings settings;
    SlotSource source;
    // Empty only until prepareWork has made the plan. Its callers dereference it without a test,
    // because a successful result holds one.
    std::optional<BurnPlan> plan;
    std::shared_ptr<const AnonymousFile> image;  // compiled from the slots; none for a plain read
};

BurnOptions burnOptions(const CliOptions& options, BurnOptions::Job job)
{
    BurnOptions burn;
    burn.job = job;
    burn.readBack = !options.noVerify;
    burn.device = options.device;
    burn.onlyPass = options.pass;
    return burn;
}

// Reads the settings, the slots (or only the mode, for a plain read), makes the plan and compiles the
// image; a failure is told and gives the exit status.
Result<ProgrammerWork, CliStatus> prepareWork(CommandContext& context, BurnOptions::Job job, bool withSlots)
{
    const CliOptions& options = context.options();
    ProgrammerWork work;
    Result<Settings> settings = context.loadSettings();
    if (!settings)
        return unexpected(context.failed(settings.error()));
    work.settings = std::move(*settings);
    if (withSlots) {
        Result<SlotSource, SlotSourceFailure> source =
            slotSource(options, work.settings, context.arguments(), context.environment().programFolder);
        if (!source)
            return unexpected(refused(context, source.error()));
        work.source = std::move(*source);
    } else {
        // A plain read has no slots to take the mode from, so options.mode must hold a value here:
        // it is dereferenced without a test.
        const Result<EPROMMode> mode = modeById(work.settings, *options.mode);
        if (!mode)
            return unexpected(context.failed(mode.error()));
        work.source.mode = *mode;
    }
    Result<BurnPlan, PlanFault> plan =
        BurnPlan::make(work.settings.programmers, options.programmer, work.source.mode, burnOptions(options, job));
    if (!plan)
        return unexpected(context.failed(planFaultText(plan.error())));
    work.plan = std::move(*plan);
    // The passes are asked for on a terminal; elsewhere one pass at a time is run with --pass.
    if (work.plan->asksForEachPass() && !options.dryRun && ::isatty(context.environment().standardInput) != 1)
        return unexpected(context.usageError(
            QStringLiteral("EPROM mode %1 is burned in %2 parts with the adapter set for each: run this on a "
                           "terminal to be asked before each part, or give --pass N to run one part")
                .arg(work.source.mode.id)
                .arg(work.plan->passes())));

    // The image is compiled only after the plan and the terminal check have passed, so a refused
    // command line does not cost a compile.
    if (withSlots) {
        CompileRequest request = compileRequest(work.source.mode, work.source.slotFiles, QString(),
                                                work.source.projectFile, context.compileSettings(work.settings));
        request.layout = work.source.mode.layout();
        // Multiplied in 64 bits, with a negative bank size counted as 0, so that large images do
        // not overflow: 16 banks of 536870912 bytes give 8589934592.
        const qint64 size = qint64(work.source.mode.binCount) * qMax(work.source.mode.binFileSize, 0);
        ProgressLine progress(context.environment().err, size, context.showsProgress(size));
        // With false, confirmCreateFolder answers no, so this compile gets no leave to create a
        // folder.
        TerminalFeedback feedback(false, progress);
        Result<std::shared_ptr<const AnonymousFile>, CompileFailure> image = compilePrivateImage(request, feedback);
        // Erased here because the destructor would run only after context.failed has printed its
        // message, which would then start on the progress line.
        progress.finish();
        if (!image)
            return unexpected(context.failed(compileFailureDetails(image.error())));
        work.image = *image;
    }
    // work.image is null for a plain read, and the plan is prepared all the same. This also
    // happens for a dry run, as the callers print the commands only after prepareWork returns.
    if (const Result<void> prepared = work.plan->prepare(work.image); !prepared)
        return unexpected(context.failed(prepared.error()));
    return work;
}

// --dry-run: the commands one per line, as a shell would take them, each part's after a comment.
CliStatus printCommands(CommandContext& context, const BurnPlan& plan)
{
    QTextStream& out = context.results();
    qint32 pass = 0;
    for (const ProgrammerStep& step : plan.steps()) {
        // A heading appears where the part number changes. Steps with passes 1, 1, 2, 2 of 2 get
        // one before the first and one before the third; pass starts at 0 so that part 1 gets its
        // heading too. A plan of one pass prints none.
        if (step.passes > 1 && step.pass != pass)
            out << QStringLiteral("# part %1 of %2\n").arg(step.pass).arg(step.passes);
        pass = step.pass;
        out << shellQuoted(step.invocation.arguments) << u'\n';
    }
    out.flush();
    return CliStatus::Done;
}

// Runs the plan's commands; the exit status of a failure, none when all succeeded.
std::optional<CliStatus> runProgrammer(CommandContext& context, const BurnPlan& plan)
{
    const SequenceResult result = ProgrammerSession(context.environment(), context.options().quiet).run(plan);
    if (result.succeeded)
        return std::nullopt;
    context.failed(runFailureText(result));
    // A cancelled run gives the general Failed; any other unsuccessful ending gives
    // ProgrammerFailed, so a calling script can tell the two apart.
    return result.run.ending == RunResult::Ending::Cancelled ? CliStatus::Failed : CliStatus::ProgrammerFailed;
}

// The banks the plan read: all, or those the one pass holds a part of.
QList<qsizetype> banksRead(const BurnPlan& plan, const EPROMMode& mode)
{
    QList<qsizetype> banks;
    const qint64 first = plan.firstByteRead();
    const qint64 end = first + plan.bytesRead();
    for (qsizetype bank = 0; bank < mode.binCount; ++bank) {
        const qint64 start = qint64(bank) * mode.binFileSize;
        // Both ranges exclude their end, and a bank counts even when only partly read. With banks
        // of 100 bytes and 150 bytes read from offset 100, the range ends at 250: bank 0 ends
        // where it begins and is left out, bank 1 is in, and so is bank 2, which starts at 200.
        if (start < end && start + mode.binFileSize > first)
            banks.append(bank);
    }
    return banks;
}

// Verifies what the programmer read against the slot files: verify's lines (of the banks read), exit
// status 3 when one differs.
CliStatus verifyChip(CommandContext& context, const ProgrammerWork& work)
{
    // Must follow a successful runProgrammer, whose commands produce the dump.
    const Result<AnonymousFile> chip = work.plan->dumpOfChip();
    if (!chip)
        return context.failed(chip.error());
    VerifyRequest request;
    request.dumpName = kChipName;
    request.dumpPath = chip->path();
    request.mode = work.source.mode;
    // The chip holds the slots' files in the mode's bank order, filled as the mode's fill says.
    request.bankFiles = inBankOrder(work.source.mode, work.source.slotFiles);
    request.padByte = work.source.mode.fillByte;
    request.repeatShortFiles = work.source.mode.fillRepeat;
    request.otherModes = work.settings.listed();
    request.layout = work.source.mode.layout();
    request.sumKind = context.options().sumKind();
    const qint64 size = qint64(request.mode.binCount) * qMax(request.mode.binFileSize, 0);
    ProgressLine progress(context.environment().err, size, context.showsProgress(size));
    // The request describes the whole mode even when a single pass was read; the banks outside
    // that pass are sorted out afterwards.
    const Result<VerifyOutcome, CheckFailure> outcome = verifyDump(request, progress);
    progress.finish();
    if (!outcome)
        return context.failed(checkFailureText(outcome.error()));

    const QList<qsizetype> banks = banksRead(*work.plan, request.mode);
    qsizetype matching = 0;
    for (const qsizetype bank : banks)
        matching += outcome->banks[bank].matches ? 1 : 0;
    // False when the pass touches every bank, as one that reads a part of each does; the full
    // report is then printed. Where it is true, options.pass is dereferenced without a test, so a
    // partial set of banks must come only from --pass.
    const bool onePart = banks.size() < outcome->banks.size();
    if (context.options().json) {
        // The JSON report keeps its entries for the whole mode and gains a "part" object that
        // names the banks read, whereas the text form drops the other banks' lines.
        QJsonObject report = verifyReportJson(request, *outcome, nullptr);
        if (onePart) {
            QJsonArray read;
            for (const qsizetype bank : banks)
                read.append(bank);
            report.insert(QStringLiteral("part"), QJsonObject{{QStringLiteral("number"), *context.options().pass},
                                                              {QStringLiteral("of"), work.plan->passes()},
                                                              {QStringLiteral("banks"), read}});
        }
        context.printJson(report);
    } else {
        QStringList lines = verifyReportLines(request, *outcome, nullptr);
        if (onePart) {
            QStringList partLines;
            // Relies on verifyReportLines giving one line per bank first, in bank order. Any lines
            // after those are dropped, and the part's own count takes their place.
            for (const qsizetype bank : banks)
                partLines.append(lines[bank]);
            partLines.append(QStringLiteral("%1\tpart %2 of %3\t%4 of %5 banks match")
                                 .arg(kChipName)
                                 .arg(*context.options().pass)
                                 .arg(work.plan->passes())
                                 .arg(matching)
                                 .arg(banks.size()));
            lines = partLines;
        }
        context.results() << lines.join(u'\n') << Qt::endl;
    }
    // Only the banks read decide the status: if banks 0 and 1 of 4 were read and both match, 2
    // equals 2 and the result is Done, whatever the comparison found for banks 2 and 3.
    if (matching == banks.size())
        return CliStatus::Done;
    context.failed(
        QStringLiteral("The chip does not hold the image: %1 of %2 banks match.").arg(matching).arg(banks.size()));
    return CliStatus::ChipDiffers;
}

// burn and verify --read: the slots' image, burned (or not) and read back for a verify.
CliStatus runWithVerify(CommandContext& context, BurnOptions::Job job)
{
    Result<ProgrammerWork, CliStatus> work = prepareWork(context, job, true);
    if (!work)
        return work.error();
    // Tested after prepareWork, so a dry run reports a bad project, mode or plan just as a real
    // run does, but starts no programmer.
    if (context.options().dryRun)
        return printCommands(context, *work->plan);
    if (const std::optional<CliStatus> failed = runProgrammer(context, *work->plan))
        return *failed;
    // Without a read-back there is no dump to compare, so the success of the commands is the whole
    // result.
    if (!work->plan->readsChip())
        return CliStatus::Done;
    return verifyChip(context, *work);
}

// The dump into its file, the safe way.
Result<void> saveDump(const AnonymousFile& dump, const QString& path)
{
    // step carries the first failure of open or reserve past the loop and the commit to the final
    // return, so each later stage runs only if the earlier ones succeeded.
    SafeFileWriter writer(path);
    const qint64 size = fileSize(dump.path());
    Result<void> step = writer.open();
    if (step)
        step = writer.reserve(size);
    for (qint64 done = 0; step && done < size;) {
        const Result<qint64, CopyFailure> copied = writer.copyFrom(dump.descriptor(), size - done);
        if (!copied)
            return unexpected(copied.error().reason);
        // A copy of 0 bytes adds nothing to done, so without this exit the loop would never end on
        // a dump shorter than size.
        if (*copied == 0)
            return unexpected(QStringLiteral("the dump ends early"));
        done += *copied;
    }
    // Reached only with all size bytes copied; the returns inside the loop leave without a commit.
    if (step)
        step = writer.commit();
    return step;
}

}  // namespace

CliStatus runBurn(CommandContext& context)
{
    const CliOptions& options = context.options();
    // Without --mode the single argument is the project. With it, the arguments are the slots'
    // files, and any number passes this test.
    if (!options.mode && context.arguments().size() != 1)
        return context.usageError(
            usageText(QStringLiteral("burn PROJECT [OPTIONS], or burn --mode ID FILE... [OPTIONS]")));
    // Refused before prepareWork, so nothing is read or compiled for this combination.
    if (options.noVerify && options.pass)
        return context.usageError(QStringLiteral("--pass verifies the part it burns: it takes no --no-verify"));
    return runWithVerify(context, BurnOptions::Job::Burn);
}

CliStatus runVerifyRead(CommandContext& context)
{
    const CliOptions& options = context.options();
    if (!options.mode && context.arguments().size() != 1)
        return context.usageError(
            usageText(QStringLiteral("verify --read PROJECT [OPTIONS], or verify --read --mode ID FILE...")));
    // The Read job burns nothing, yet the slots are still compiled as for a burn, and their files
    // are what the chip is verified against.
    return runWithVerify(context, BurnOptions::Job::Read);
}

CliStatus runRead(CommandContext& context)
{
    const CliOptions& options = context.options();
    if (options.outputIsStream())
        return context.usageError(QStringLiteral("read writes its dump to a file: it takes no --output -"));
    Result<ProgrammerWork, CliStatus> work = prepareWork(context, BurnOptions::Job::Read, false);
    if (!work)
        return work.error();
    if (options.dryRun)
        return printCommands(context, *work->plan);
    // Nothing is written to the output path until the programmer has succeeded, so a failed read
    // does not reach saveDump.
    if (const std::optional<CliStatus> failed = runProgrammer(context, *work->plan))
        return *failed;
    const Result<AnonymousFile> chip = work->plan->dumpOfChip();
    if (!chip)
        return context.failed(chip.error());
    // options.output must be set by now, as it is dereferenced without a test.
    const QString path = commandLinePath(*options.output);
    if (const Result<void> saved = saveDump(*chip, path); !saved)
        return context.failed(QStringLiteral("Cannot write the dump ") + quoted(path) + QStringLiteral(": ")
                              + saved.error());
    return CliStatus::Done;
}

}  // namespace quorlix
