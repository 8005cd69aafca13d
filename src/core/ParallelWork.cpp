// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/ParallelWork.h"

#include "core/SignalsHeld.h"

#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <mutex>

namespace quorlix {

namespace {

// Threads that wait for the disk (data syncs) take no processor: the pool has room for more of them
// than there are processors.
constexpr int kMinPoolThreads = 32;
// The work runs shallow code: a small stack leaves the address space to the data, where a limit of
// it (ulimit -v) is set.
constexpr uint kPoolStackSize = 512 * 1024;

// A pool of its own rather than Qt's global one: nothing waits for this pool when the program ends,
// which the global one does (for ever, once a thread of it could not be started).
QThreadPool& pool()
{
    static QThreadPool* const threads = [] {
        auto* created = new QThreadPool;
        created->setMaxThreadCount(qMax(QThread::idealThreadCount(), kMinPoolThreads));
        created->setStackSize(kPoolStackSize);
        return created;
    }();
    return *threads;
}

// Holds SIGINT and SIGTERM back from the pool thread that runs this, for good. A thread the pool
// starts inherits the held signals of the caller that started it (see startOnPool); this covers
// one that something else made the pool start.
void holdSignalsForGood()
{
    thread_local bool held = false;
    if (held)
        return;
    sigset_t blocked;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGINT);
    sigaddset(&blocked, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    held = true;
}

template <typename Function>
void startOnPool(Function&& function)
{
    pool().start([function = std::forward<Function>(function)] {
        holdSignalsForGood();
        function();
    });
}

}  // namespace

struct BackgroundJob::State {
    enum Stage { Waiting, Running, Done };
    std::mutex mutex;
    std::condition_variable done;
    Stage stage = Waiting;
    std::function<void()> work;

    // Takes the work for the caller's thread (a pool thread's or the caller's): false when another has it.
    bool take()
    {
        const std::lock_guard lock(mutex);
        if (stage != Waiting)
            return false;
        stage = Running;
        return true;
    }
    void run()
    {
        work();
        const std::lock_guard lock(mutex);
        stage = Done;
        done.notify_all();
    }
};

BackgroundJob::BackgroundJob(std::function<void()> work) : m_state(std::make_shared<State>())
{
    {
        // Handed over under the state's lock, which the thread that runs the work takes first.
        const std::lock_guard lock(m_state->mutex);
        m_state->work = std::move(work);
    }
    const SignalsHeld held;
    startOnPool([state = m_state] {
        if (state->take())
            state->run();
    });
}

BackgroundJob::~BackgroundJob()
{
    wait();
}

void BackgroundJob::wait()
{
    if (m_state->take()) {
        m_state->run();
        return;
    }
    std::unique_lock lock(m_state->mutex);
    m_state->done.wait(lock, [this] { return m_state->stage == State::Done; });
}

bool BackgroundJob::claim()
{
    const std::lock_guard lock(m_state->mutex);
    if (m_state->stage != State::Waiting)
        return false;
    m_state->stage = State::Done;
    return true;
}

namespace {

// The steps of one runInParallel, shared with the pool threads that help with them. A helper that
// starts after the caller has closed it leaves at once: the steps may be gone by then.
struct Steps {
    std::mutex mutex;
    std::condition_variable idle;
    const std::function<void(qsizetype)>* step = nullptr;
    qsizetype count = 0;
    qsizetype next = 0;
    int helping = 0;
    bool closed = false;

    // Runs steps until none is left, the lock held on entry and on return.
    void work(std::unique_lock<std::mutex>& lock)
    {
        while (next < count) {
            const qsizetype i = next++;
            lock.unlock();
            (*step)(i);
            lock.lock();
        }
    }
};

}  // namespace

void runInParallel(qsizetype count, qsizetype threads, const std::function<void(qsizetype)>& step)
{
    threads = std::clamp<qsizetype>(threads, 1, qMax<qsizetype>(count, 1));
    if (threads == 1) {
        for (qsizetype i = 0; i < count; ++i)
            step(i);
        return;
    }
    const auto steps = std::make_shared<Steps>();
    {
        const std::lock_guard lock(steps->mutex);
        steps->step = &step;
        steps->count = count;
    }
    {
        const SignalsHeld held;
        for (qsizetype t = 1; t < threads; ++t) {
            startOnPool([steps] {
                std::unique_lock lock(steps->mutex);
                if (steps->closed)
                    return;
                ++steps->helping;
                steps->work(lock);
                if (--steps->helping == 0)
                    steps->idle.notify_all();
            });
        }
    }
    std::unique_lock lock(steps->mutex);
    steps->work(lock);
    steps->idle.wait(lock, [&] { return steps->helping == 0; });
    steps->closed = true;
}

}  // namespace quorlix
