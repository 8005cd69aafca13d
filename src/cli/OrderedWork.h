// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ParallelWork.h"

#include <QtGlobal>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quorlix {

// Runs compute(i) for i = 0 .. count - 1 on up to threads threads side by side (background jobs and
// the caller), and hands each result to report(i, result) on the calling thread, in the order of i,
// as soon as it and all before it are done. Each thread takes the next i that none has taken; while
// a result it must report is not ready, the caller computes the next one itself, so that no result
// waits for a thread that never started.
template <typename Value, typename Compute, typename Report>
void runInOrder(qsizetype count, qsizetype threads, Compute compute, Report report)
{
    threads = std::clamp<qsizetype>(threads, 1, qMax<qsizetype>(count, 1));
    std::vector<std::optional<Value>> results(static_cast<std::size_t>(count));
    std::mutex mutex;
    std::condition_variable done;
    qsizetype next = 0;
    // Computes the next i none has taken, the lock held on entry and on return; false when none is left.
    const auto computeNext = [&](std::unique_lock<std::mutex>& lock) {
        if (next == count)
            return false;
        const qsizetype i = next++;
        lock.unlock();
        Value result = compute(i);
        lock.lock();
        results[std::size_t(i)] = std::move(result);
        done.notify_all();
        return true;
    };
    std::vector<std::unique_ptr<BackgroundJob>> jobs;
    for (qsizetype t = 1; t < threads; ++t) {
        jobs.push_back(std::make_unique<BackgroundJob>([&] {
            std::unique_lock lock(mutex);
            while (computeNext(lock)) {
            }
        }));
    }
    for (qsizetype i = 0; i < count; ++i) {
        std::unique_lock lock(mutex);
        while (!results[std::size_t(i)] && computeNext(lock)) {
        }
        done.wait(lock, [&] { return results[std::size_t(i)].has_value(); });
        Value result = std::move(*results[std::size_t(i)]);
        results[std::size_t(i)].reset();
        lock.unlock();
        report(i, std::move(result));
    }
}

}  // namespace quorlix
