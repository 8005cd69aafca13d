// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/ProgrammerSession.h"

#include "cli/BurnMessages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QStringDecoder>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace quorlix {

namespace {

// The write end of the pipe that tells the event loop of a signal.
int s_signalPipe = -1;

extern "C" void onStopSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(s_signalPipe, &byte, 1);
}

// While it lives, SIGINT and SIGTERM stop the programmer instead of ending quorlix-cli at once: the
// handler tells the event loop, which stops the programmer's group. The handlers before come back.
class StopSignals final {
public:
    StopSignals()
    {
        if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
            return;
        s_signalPipe = m_pipe[1];
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        // No SA_RESTART: the question of a pass, waiting on the terminal, ends on the signal.
        ::sigaction(SIGINT, &action, &m_oldInterrupt);
        ::sigaction(SIGTERM, &action, &m_oldTerminate);
        m_notifier.emplace(m_pipe[0], QSocketNotifier::Read);
    }
    ~StopSignals()
    {
        if (!m_notifier)
            return;
        m_notifier.reset();
        ::sigaction(SIGINT, &m_oldInterrupt, nullptr);
        ::sigaction(SIGTERM, &m_oldTerminate, nullptr);
        s_signalPipe = -1;
        ::close(m_pipe[0]);
        ::close(m_pipe[1]);
    }
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    QSocketNotifier* notifier() { return m_notifier ? &*m_notifier : nullptr; }
    bool caught() const
    {
        char byte = 0;
        return m_notifier && ::read(m_pipe[0], &byte, 1) == 1;
    }

private:
    int m_pipe[2] = {-1, -1};
    struct sigaction m_oldInterrupt = {};
    struct sigaction m_oldTerminate = {};
    std::optional<QSocketNotifier> m_notifier;
};

}  // namespace

SequenceResult ProgrammerSession::run(const BurnPlan& plan)
{
    // The commands of quorlix-cli run without an application object; a programmer needs its event loop.
    static int argc = 1;
    static char name[] = "quorlix-cli";
    static char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> application;
    if (!QCoreApplication::instance())
        application.emplace(argc, argv);

    StopSignals stopSignals;
    BurnSequence sequence(plan.steps(), plan.asksForEachPass());
    QEventLoop loop;
    SequenceResult result;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QObject::connect(&sequence.runner(), &ProgrammerRunner::outputReceived, [&](const QByteArray& bytes) {
        if (m_quiet)
            return;
        m_environment.err << decoder.decode(bytes);
        m_environment.err.flush();
    });
    QObject::connect(&sequence, &BurnSequence::stepStarted, [&](const ProgrammerStep& step) {
        if (!m_quiet)
            m_environment.err << stepStartText(step) << Qt::endl;
    });
    QObject::connect(&sequence, &BurnSequence::passWanted, [&](qint32 pass, qint32 passes) {
        if (askForPass(pass, passes))
            sequence.proceed();
        else
            sequence.cancel();
    });
    QObject::connect(&sequence, &BurnSequence::finished, [&](const SequenceResult& ended) {
        result = ended;
        loop.quit();
    });
    if (QSocketNotifier* notifier = stopSignals.notifier())
        QObject::connect(notifier, &QSocketNotifier::activated, [&] {
            if (stopSignals.caught())
                sequence.cancel();
        });
    QMetaObject::invokeMethod(&sequence, &BurnSequence::start, Qt::QueuedConnection);
    loop.exec();
    return result;
}

bool ProgrammerSession::askForPass(qint32 pass, qint32 passes)
{
    m_environment.err << passQuestionText(pass, passes) << Qt::flush;
    for (;;) {
        char byte = 0;
        const ssize_t read = ::read(m_environment.standardInput, &byte, 1);
        if (read != 1)
            return false;  // the end of the input, or a signal to stop
        if (byte == '\n')
            return true;
    }
}

}  // namespace quorlix
