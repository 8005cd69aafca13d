#include "cli/CliCommands.h"
#include "cli/CliMessages.h"
#include "core/PathEncoding.h"
#include "core/SafeFileWriter.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QTextStream>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace quorlix;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(kProgramName);
    // An interrupted compile or split leaves no temporary file behind.
    SafeFileWriter::removeTemporaryFilesOnSignal();
    QTextStream out(stdout);
    QTextStream err(stderr);
    const CliEnvironment environment{
        QCoreApplication::applicationDirPath(), out, err, isatty(STDERR_FILENO) == 1, STDIN_FILENO, STDOUT_FILENO};
    // Arguments are bytes: a file name that is not valid UTF-8 keeps them.
    CliStatus status = runCli(decodeArguments(argc, argv), environment);
    // A script that reads the results must learn when they did not reach it (a full disk, a closed pipe).
    out.flush();
    const bool streamFailed = out.status() != QTextStream::Ok;
    errno = 0;
    const bool outputLost = streamFailed || std::fflush(stdout) != 0 || std::ferror(stdout);
    if (outputLost) {
        const QString reason = streamFailed && out.device() ? out.device()->errorString()
                               : errno != 0                 ? QString::fromLocal8Bit(std::strerror(errno))
                                                            : QString();
        err << errorText(QStringLiteral("cannot write the results to standard output")
                         + (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason))
            << Qt::endl;
        status = CliStatus::Failed;
    }
    err.flush();
    return int(status);
}
