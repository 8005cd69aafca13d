/*
 * Runs runCli within the test process on streams that write to strings, and returns its status
 * with both texts.
 */
#include "CliRun.h"

#include <QTextStream>

CliRun runCliInProcess(QStringList arguments, const QString& programFolder, bool errIsTerminal)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // runCli gets the program name first.
    arguments.prepend(QStringLiteral("quorlix-cli"));
    const CliStatus status = runCli(arguments, {programFolder, outStream, errStream, errIsTerminal});
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}
