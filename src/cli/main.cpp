// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/CliCommands.h"
#include "cli/CliMessages.h"
#include "core/PathEncoding.h"
#include "core/SafeFileWriter.h"
#include "report/WriteNotices.h"

#include <QFileInfo>
#include <QIODevice>
#include <QTextStream>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <unistd.h>

using namespace quorlix;

namespace {

// The folder of this program's file, links resolved: what QCoreApplication::applicationDirPath gives.
QString programFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).path();
}

}  // namespace

int main(int argc, char* argv[])
{
    // No QCoreApplication: the commands run no event loop, and its set-up is a measurable part of a
    // short command's start. Of the locale it would take from the environment, the parts the system's
    // messages are given in are taken here; loading the others costs a file each and nothing uses them
    // (Qt formats numbers and dates by its own locale, and XML numbers keep their point).
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    // An interrupted compile or split leaves no temporary file behind.
    SafeFileWriter::removeTemporaryFilesOnSignal();
    // The space of a replaced file is freed while the results are told; it is free when this ends.
    SafeFileWriter::dropOldFilesInBackground();
    QTextStream out(stdout);
    QTextStream err(stderr);
    // A set of files that a killed run left half in place is put back before it is written again.
    SetJournal::setReporter([&err](const RolledBackSet& set) { err << errorText(rolledBackText(set)) << Qt::endl; });
    const QString folder = programFolder();
    const CliEnvironment environment{folder, out, err, isatty(STDERR_FILENO) == 1, STDIN_FILENO, STDOUT_FILENO};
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
    SafeFileWriter::waitForOldFiles();
    // The new files stand and the command did its work: a copy left beside one is told, and the
    // status stays.
    for (const LeftEarlierCopy& copy : SafeFileWriter::takeLeftEarlierCopies())
        err << errorText(leftEarlierCopyText(copy)) << Qt::endl;
    return int(status);
}
