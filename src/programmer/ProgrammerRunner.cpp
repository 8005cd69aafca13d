// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "programmer/ProgrammerRunner.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <sys/prctl.h>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace quorlix {

namespace {

// Whether the program the command names can be found: by its path when it has one, else on PATH.
bool programFound(const QString& program)
{
    if (program.contains(u'/'))
        return QFileInfo(program).isFile();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

}  // namespace

ProgrammerRunner::ProgrammerRunner(QObject* parent) : QObject(parent)
{
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_watchdog.setSingleShot(true);
    m_killTimer.setSingleShot(true);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &ProgrammerRunner::onOutput);
    connect(&m_process, &QProcess::finished, this, &ProgrammerRunner::onFinished);
    connect(&m_process, &QProcess::errorOccurred, this, &ProgrammerRunner::onErrorOccurred);
    connect(&m_watchdog, &QTimer::timeout, this, [this] { stop(RunResult::Ending::Silent); });
    connect(&m_killTimer, &QTimer::timeout, this, [this] { signalGroup(SIGKILL); });
    connect(&m_process, &QProcess::started, this, [this] { m_group = m_process.processId(); });
}

ProgrammerRunner::~ProgrammerRunner()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.disconnect(this);
    signalGroup(SIGKILL);
    m_process.waitForFinished(-1);
}

void ProgrammerRunner::start(const ProgrammerInvocation& invocation)
{
    m_output = ProgrammerOutput();
    m_stoppedBecause.reset();
    m_program = invocation.arguments.value(0);
    m_group = 0;
    m_running = true;
    if (!programFound(m_program)) {
        RunResult result;
        result.ending = RunResult::Ending::NotFound;
        result.program = m_program;
        // Told after start returns, as every other ending is.
        QMetaObject::invokeMethod(
            this, [this, result] { finish(result); }, Qt::QueuedConnection);
        return;
    }
    const QList<int> passed = invocation.passedDescriptors;
    m_process.setChildProcessModifier([passed] {
        // In the child, between fork and exec: a group of its own, ended with us when we are killed,
        // and the private files inherited.
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        for (const int fd : passed)
            ::fcntl(fd, F_SETFD, 0);
    });
    m_watchdog.setInterval(invocation.watchdog);
    m_process.start(m_program, invocation.arguments.mid(1), QIODevice::ReadOnly);
    m_watchdog.start();
}

void ProgrammerRunner::cancel()
{
    if (m_running)
        stop(RunResult::Ending::Cancelled);
}

void ProgrammerRunner::onOutput()
{
    const QByteArray bytes = m_process.readAllStandardOutput();
    if (bytes.isEmpty())
        return;
    if (!m_stoppedBecause)
        m_watchdog.start();
    emit outputReceived(bytes);
    if (const std::optional<int> percent = m_output.feed(bytes))
        emit progressHinted(*percent);
}

void ProgrammerRunner::onFinished(int exitCode, QProcess::ExitStatus status)
{
    onOutput();
    RunResult result;
    result.program = m_program;
    result.exitStatus = exitCode;
    result.ending = m_stoppedBecause                ? *m_stoppedBecause
                    : status == QProcess::CrashExit ? RunResult::Ending::Crashed
                                                    : RunResult::Ending::Exited;
    // Whatever the programmer started and left in its group goes with it when it was stopped.
    if (m_stoppedBecause && m_group > 0)
        ::kill(-pid_t(m_group), SIGKILL);
    finish(result);
}

void ProgrammerRunner::onErrorOccurred(QProcess::ProcessError error)
{
    if (error != QProcess::FailedToStart)
        return;
    RunResult result;
    result.ending = RunResult::Ending::NotStarted;
    result.program = m_program;
    result.reason = m_process.errorString();
    finish(result);
}

void ProgrammerRunner::stop(RunResult::Ending why)
{
    if (m_stoppedBecause || m_process.state() == QProcess::NotRunning)
        return;
    m_stoppedBecause = why;
    m_watchdog.stop();
    signalGroup(SIGINT);
    m_killTimer.start(m_killGrace);
}

void ProgrammerRunner::signalGroup(int signalNumber) const
{
    // Only while the programmer has not been waited for: its pid (and so its group) is still its own.
    const qint64 pid = m_process.processId();
    if (pid <= 0)
        return;
    // The group is the programmer's own from before its exec; before that, it is the child alone.
    if (::kill(-pid_t(pid), signalNumber) != 0)
        ::kill(pid_t(pid), signalNumber);
}

void ProgrammerRunner::finish(RunResult result)
{
    m_watchdog.stop();
    m_killTimer.stop();
    m_running = false;
    result.lastLines = m_output.lastLines();
    emit finished(result);
}

}  // namespace quorlix
