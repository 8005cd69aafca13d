// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/CliMessages.h"
#include "cli/OrderedWork.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"

#include <QJsonArray>
#include <QThread>

namespace quorlix {

namespace {

// The hash list that names the files: --dat's; else the one the settings name in datFile, as the
// window's File Details uses it. Settings named by --settings must be read, as for every command.
// Settings that the search finds only lend their names: a checksum does not need them, so without
// them it goes on unnamed, with a word on why where they or their list could not be read.
Result<void> loadNames(CommandContext& context)
{
    const CliOptions& options = context.options();
    const bool named = !options.settingsFile.isEmpty();
    if (options.datFile && !named)
        return context.loadDat();
    const Result<Settings> settings = context.loadSettings();
    if (named && !settings)
        return unexpected(settings.error());
    if (options.datFile)
        return context.loadDat();
    if (!settings || settings->datFile.isEmpty()) {
        if (!settings && context.settingsFound() && !options.quiet)
            context.environment().err << errorText(QStringLiteral("warning: ") + settings.error()
                                                   + QStringLiteral("\nThe files are not named from its datFile."))
                                      << Qt::endl;
        return {};
    }
    const Result<void> dat = context.loadDat(settings->datFile);
    if (!dat && !named) {
        if (!options.quiet)
            context.environment().err << errorText(QStringLiteral("warning: ") + dat.error()
                                                   + QStringLiteral("\nThe files are not named from it."))
                                      << Qt::endl;
        return {};
    }
    return dat;
}

}  // namespace

CliStatus runChecksum(CommandContext& context)
{
    // Every file is tried; one that cannot be read is reported and makes the status a failure.
    const Result<void> dat = loadNames(context);
    if (!dat)
        return context.failed(dat.error());
    CliStatus status = CliStatus::Done;
    QJsonArray files;
    const QStringList& paths = context.arguments();
    const int standardInput = context.environment().standardInput;
    // Several files are hashed side by side, each in a background job with a block of its own;
    // the lines still come in the order of the arguments.
    runInOrder<Result<ChecksumResult>>(
        paths.size(), qsizetype(QThread::idealThreadCount()),
        [&](qsizetype i) {
            return paths[i] == QLatin1String("-") ? checksumOf(standardInput) : checksumFile(paths[i]);
        },
        [&](qsizetype i, const Result<ChecksumResult>& checksum) {
            const QString& path = paths[i];
            if (!checksum) {
                status = context.failed(cannotReadText({}, path, checksum.error()));
                return;
            }
            const ChecksumRecord record{-1, {}, path, *checksum};
            ExtraFields extras;
            extras.addDatMatch(context.dat(), *checksum);
            if (context.options().json)
                files.append(extras.addTo(checksumJson(record, context.options().sumKind())));
            else
                context.results() << extras.addTo(checksumLine(record, context.options().sumKind())) << Qt::endl;
        });
    if (context.options().json)
        context.printJson(QJsonObject{{QStringLiteral("files"), files}});
    return status;
}

}  // namespace quorlix
