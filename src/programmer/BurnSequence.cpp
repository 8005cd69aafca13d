// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "programmer/BurnSequence.h"

namespace quorlix {

// Runs the steps through the event loop: next picks the step at m_next or ends the sequence,
// proceed starts it and moves m_next on, and onRunFinished queues next after a success. While a
// command runs, m_next is thus already one past it. A pass that needs the user halts this cycle
// until proceed or cancel is called.
BurnSequence::BurnSequence(QList<ProgrammerStep> steps, bool asksForEachPass, QObject* parent)
    : QObject(parent), m_steps(std::move(steps)), m_asksForEachPass(asksForEachPass)
{
    connect(&m_runner, &ProgrammerRunner::finished, this, &BurnSequence::onRunFinished);
}

void BurnSequence::start()
{
    m_next = 0;
    m_cancelled = false;
    next();
}

void BurnSequence::proceed()
{
    // Ignores a call that answers no wait, so a repeated one cannot skip a step.
    if (!m_waitingForPass)
        return;
    m_waitingForPass = false;
    const ProgrammerStep& step = m_steps[m_next++];
    emit stepStarted(step);
    m_runner.start(step.invocation);
}

void BurnSequence::cancel()
{
    if (m_runner.isRunning()) {
        m_runner.cancel();
        return;
    }
    // Waiting for a pass to be set, or between two commands: the next one does not start.
    m_cancelled = true;
    if (m_waitingForPass) {
        m_waitingForPass = false;
        // Queued, so that finished is emitted after cancel has returned.
        QMetaObject::invokeMethod(this, &BurnSequence::next, Qt::QueuedConnection);
    }
}

void BurnSequence::next()
{
    // A cancel that comes after the last step changes nothing: the sequence still ends as
    // succeeded.
    if (m_cancelled && m_next < m_steps.size()) {
        m_cancelled = false;
        SequenceResult result;
        result.step = m_steps[m_next];
        result.run.ending = RunResult::Ending::Cancelled;
        emit finished(result);
        return;
    }
    if (m_next >= m_steps.size()) {
        SequenceResult result;
        result.succeeded = true;
        if (!m_steps.isEmpty())
            result.step = m_steps.last();
        emit finished(result);
        return;
    }
    const ProgrammerStep& step = m_steps[m_next];
    const bool passBegins = m_next == 0 || m_steps[m_next - 1].pass != step.pass;
    // Set before the signal, since a directly connected slot may call proceed at once; the call
    // below needs it too.
    m_waitingForPass = true;
    if (m_asksForEachPass && passBegins)
        emit passWanted(step.pass, step.passes);
    else
        proceed();
}

void BurnSequence::onRunFinished(const RunResult& run)
{
    if (!run.succeeded()) {
        emit finished({false, m_steps[m_next - 1], run});
        return;
    }
    // The next command starts once the process object has done with the one that ended.
    QMetaObject::invokeMethod(this, &BurnSequence::next, Qt::QueuedConnection);
}

}  // namespace quorlix
