// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "programmer/ProgrammerOutput.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>

namespace quorlix {

// One run of a programmer's command: its argument vector (the program first) and the private files
// it reaches through "/proc/self/fd/N", which it inherits and no other program does.
struct ProgrammerInvocation {
    QStringList arguments;
    QList<int> passedDescriptors;
    std::chrono::milliseconds watchdog{std::chrono::minutes(10)};
};

// How a run ended, with the last lines the programmer printed.
struct RunResult {
    enum class Ending {
        Exited,      // it ended by itself with exitStatus
        NotFound,    // the program is not installed (or not where the command says)
        NotStarted,  // it is there but could not be started: reason says why
        Crashed,     // a signal ended it
        Silent,      // the watchdog stopped it: it printed nothing for too long
        Cancelled,   // the user stopped it
    };
    Ending ending = Ending::Exited;
    int exitStatus = 0;
    QString program;  // as the command names it
    QString reason;
    QStringList lastLines;

    bool succeeded() const { return ending == Ending::Exited && exitStatus == 0; }
};

// Runs a programmer as an argument vector, never through a shell, with its standard input empty and
// its output (standard output and error together) passed on as it comes, with a percentage found in
// it as a hint. It runs in a process group of its own, so that stopping it (Cancel, the watchdog)
// ends everything it started: SIGINT to the group, SIGKILL after a grace time. Needs an event loop.
class ProgrammerRunner final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgrammerRunner)

public:
    static constexpr std::chrono::milliseconds kDefaultKillGrace = std::chrono::seconds(5);

    explicit ProgrammerRunner(QObject* parent = nullptr);
    // A programmer still running is killed with its group.
    ~ProgrammerRunner() override;

    // Starts the run; finished follows, also when the program is not there.
    void start(const ProgrammerInvocation& invocation);
    // Stops the run: SIGINT to its group, SIGKILL once the grace time has passed.
    void cancel();
    bool isRunning() const { return m_running; }
    void setKillGrace(std::chrono::milliseconds grace) { m_killGrace = grace; }

signals:
    void outputReceived(const QByteArray& bytes);
    void progressHinted(int percent);
    void finished(const RunResult& result);

private:
    void onOutput();
    void onFinished(int exitCode, QProcess::ExitStatus status);
    void onErrorOccurred(QProcess::ProcessError error);
    void stop(RunResult::Ending why);
    void signalGroup(int signalNumber) const;
    void finish(RunResult result);

    QProcess m_process;
    QTimer m_watchdog;
    QTimer m_killTimer;
    ProgrammerOutput m_output;
    std::chrono::milliseconds m_killGrace = kDefaultKillGrace;
    QString m_program;
    qint64 m_group = 0;  // the programmer's process group: its own pid
    std::optional<RunResult::Ending> m_stoppedBecause;
    bool m_running = false;
};

}  // namespace quorlix
