// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "programmer/BurnPlan.h"
#include "programmer/ProgrammerRunner.h"

#include <QList>
#include <QObject>

namespace quorlix {

// How a sequence of programmer commands ended: all of them succeeded, or the step that did not and
// how its run ended.
struct SequenceResult {
    bool succeeded = false;
    ProgrammerStep step;  // the last step run (the failed one)
    RunResult run;
};

// Runs the steps of a plan one after the other, each only once the one before succeeded; before the
// first step of each pass of a multi-pass plan, passWanted asks the face to have the adapter set, and
// proceed (or cancel) answers it. Needs an event loop.
class BurnSequence final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BurnSequence)

public:
    BurnSequence(QList<ProgrammerStep> steps, bool asksForEachPass, QObject* parent = nullptr);

    void start();
    // After passWanted: the adapter is set, the pass runs.
    void proceed();
    // Stops the programmer that runs (or the sequence waiting for a pass): finished follows.
    void cancel();
    ProgrammerRunner& runner() { return m_runner; }

signals:
    void passWanted(qint32 pass, qint32 passes);
    void stepStarted(const quorlix::ProgrammerStep& step);
    void finished(const quorlix::SequenceResult& result);

private:
    void next();
    void onRunFinished(const RunResult& run);

    const QList<ProgrammerStep> m_steps;
    const bool m_asksForEachPass;
    qsizetype m_next = 0;
    bool m_waitingForPass = false;
    bool m_cancelled = false;  // asked to stop while no command ran
    ProgrammerRunner m_runner;
};

}  // namespace quorlix
