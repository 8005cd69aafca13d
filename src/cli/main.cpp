#include "cli/CliCommands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quorlix-cli"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    const CliEnvironment environment{QCoreApplication::applicationDirPath(), out, err, isatty(STDERR_FILENO) == 1};
    const CliStatus status = runCli(QCoreApplication::arguments(), environment);
    out.flush();
    err.flush();
    return int(status);
}
