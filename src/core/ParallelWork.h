// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QtGlobal>

#include <functional>
#include <memory>

namespace quorlix {

// The one way this program runs work beside the caller: on a Qt thread pool of its own, with work
// that the caller can always finish itself. A pool loses work whose thread cannot be started (the
// system's limit of threads or of memory) without a word, so nothing here waits for work that no
// thread has begun: the caller takes it over and does it on its own thread. A thread that cannot
// start then costs the parallelism, never the work. The pool's threads take no SIGINT or SIGTERM:
// those reach the thread that writes the files, which holds them back while names change hands.

// One piece of work handed to the pool.
class BackgroundJob final {
public:
    explicit BackgroundJob(std::function<void()> work);
    ~BackgroundJob();  // waits, as wait()
    Q_DISABLE_COPY_MOVE(BackgroundJob)

    // Returns once the work is done: done here when no thread has begun it, else waited for.
    void wait();
    // Takes the work over when no thread has begun it: then it never runs on the pool, the caller
    // runs it (or what it stands for) and wait() returns at once. False when a thread has it.
    bool claim();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// Runs step(i) for every i from 0 to count - 1 on up to threads threads, the caller's among them,
// and returns when every step is done. Each thread takes the next i that none has taken, so a
// thread that starts late (or never) does less, and the caller does the rest.
void runInParallel(qsizetype count, qsizetype threads, const std::function<void(qsizetype)>& step);

}  // namespace quorlix
