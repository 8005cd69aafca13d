#include "cli/CliMessages.h"
#include "cli/LoadFormat.h"
#include "cli/ProgressLine.h"
#include "cli/Report.h"
#include "cli/VerifyDump.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SlotSource.h"

namespace quorlix {

CliStatus runVerify(CommandContext& context)
{
    const CliOptions& options = context.options();
    const QStringList& arguments = context.arguments();
    if (!options.mode && arguments.size() != 2)
        return context.usageError(
            usageText(QStringLiteral("verify DUMP PROJECT [OPTIONS], or verify DUMP --mode ID FILE...")));
    const Result<Settings> settings = context.loadSettings();
    if (!settings)
        return context.failed(settings.error());
    if (const Result<void> dat = context.loadDat(); !dat)
        return context.failed(dat.error());
    const Result<SlotSource> source =
        slotSource(options, *settings, arguments.mid(1), context.environment().programFolder);
    if (!source)
        return context.failed(source.error());

    VerifyRequest request;
    request.dumpName = arguments.first();
    request.dumpPath = request.dumpName;
    request.mode = source->mode;
    request.bankFiles = source->slotFiles;
    request.otherModes = settings->listed();
    request.withSha1 = context.dat() != nullptr;
    // Standard input is read once, into a file of its own, which the comparison reads again where a
    // bank differs; a load file is read into plain bytes.
    std::optional<AnonymousFile> input;
    if (request.dumpName == QLatin1String("-")) {
        Result<AnonymousFile> copied = AnonymousFile::copyOf(context.environment().standardInput);
        if (!copied)
            return context.failed(cannotReadText(QStringLiteral("the dump "), request.dumpName, copied.error()));
        input = std::move(*copied);
        request.dumpPath = input->path();
    }
    std::optional<LoadedImage> loaded;
    if (options.format != LoadFormat::Binary) {
        Result<LoadedImage> read = readLoadFile(request.dumpPath, options.format, request.dumpName);
        if (!read)
            return context.failed(read.error());
        loaded = std::move(*read);
        request.dumpPath = loaded->file.path();
    }

    const qint64 size = qint64(request.mode.binCount) * qMax(request.mode.binFileSize, 0);
    ProgressLine progress(context.environment().err, size, context.showsProgress(size));
    const Result<VerifyOutcome> outcome = verifyDump(request, progress);
    progress.finish();
    if (!outcome)
        return context.failed(outcome.error());

    if (options.json)
        context.printJson(verifyReportJson(request, *outcome, context.dat()));
    else
        context.results() << verifyReportLines(request, *outcome, context.dat()).join(u'\n') << Qt::endl;
    if (outcome->matching() == outcome->banks.size())
        return CliStatus::Done;
    // Quiet, the failure is told where the report would have shown it.
    if (options.quiet)
        return context.failed(QStringLiteral("The dump %1 does not match: %2 of %3 banks match.")
                                  .arg(quoted(request.dumpName))
                                  .arg(outcome->matching())
                                  .arg(outcome->banks.size()));
    return CliStatus::Failed;
}

}  // namespace quorlix
