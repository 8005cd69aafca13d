// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ParallelWork.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>

namespace quorlix {

// Work the window runs beside its own thread, on the program's one pool: finished runs on the
// receiver's thread once the work is done. Where no pool thread has begun the work a while after
// the start (the system refused the thread), the window's thread takes it over and does it itself,
// so that the result always comes. The receiver owns the job: its destruction waits for the work.
class WindowJob final {
public:
    WindowJob(QObject* receiver, std::function<void()> work, std::function<void()> finished);
    ~WindowJob();
    Q_DISABLE_COPY_MOVE(WindowJob)

    // Returns once the work is done, done here when no thread has begun it; finished still follows
    // through the receiver's events.
    void wait();

private:
    void takeOverIfNotBegun();

    QObject* m_receiver;
    std::function<void()> m_work;
    std::function<void()> m_finished;
    std::unique_ptr<BackgroundJob> m_job;
    QTimer m_takeOver;
};

}  // namespace quorlix
