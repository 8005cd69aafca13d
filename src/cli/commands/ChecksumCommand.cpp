#include "cli/CliMessages.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"

#include <QJsonArray>

namespace quorlix {

CliStatus runChecksum(CommandContext& context)
{
    // Every file is tried; one that cannot be read is reported and makes the status a failure.
    const Result<void> dat = context.loadDat();
    if (!dat)
        return context.failed(dat.error());
    CliStatus status = CliStatus::Done;
    QJsonArray files;
    for (const QString& path : context.arguments()) {
        const Result<ChecksumResult> checksum =
            path == QLatin1String("-") ? checksumOf(context.environment().standardInput) : checksumFile(path);
        if (!checksum) {
            status = context.failed(cannotReadText({}, path, checksum.error()));
            continue;
        }
        const ChecksumRecord record{-1, {}, path, *checksum};
        ExtraFields extras;
        extras.addDatMatch(context.dat(), *checksum);
        if (context.options().json)
            files.append(extras.addTo(checksumJson(record, context.options().sumKind())));
        else
            context.results() << extras.addTo(checksumLine(record, context.options().sumKind())) << Qt::endl;
    }
    if (context.options().json)
        context.printJson(QJsonObject{{QStringLiteral("files"), files}});
    return status;
}

}  // namespace quorlix
