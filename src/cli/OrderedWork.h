// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/SignalsHeld.h"

#include <QtGlobal>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace quorlix {

// Runs compute(i) for i = 0 .. count - 1 on up to threads threads side by side, and hands each result
// to report(i, result) on the calling thread, in the order of i, as soon as it and all before it are
// done. Results wait only while an earlier one is still being computed.
template <typename Value, typename Compute, typename Report>
void runInOrder(qsizetype count, qsizetype threads, Compute compute, Report report)
{
    threads = std::clamp<qsizetype>(threads, 1, qMax<qsizetype>(count, 1));
    if (threads == 1) {
        for (qsizetype i = 0; i < count; ++i)
            report(i, compute(i));
        return;
    }
    std::vector<std::optional<Value>> results(static_cast<std::size_t>(count));
    std::mutex mutex;
    std::condition_variable done;
    qsizetype next = 0;
    const auto work = [&] {
        for (;;) {
            qsizetype i = 0;
            {
                const std::lock_guard lock(mutex);
                if (next == count)
                    return;
                i = next++;
            }
            Value result = compute(i);
            const std::lock_guard lock(mutex);
            results[std::size_t(i)] = std::move(result);
            done.notify_one();
        }
    };
    std::vector<std::thread> workers;
    for (qsizetype t = 0; t < threads; ++t)
        workers.push_back(startWorkerThread(work));
    for (qsizetype i = 0; i < count; ++i) {
        std::unique_lock lock(mutex);
        done.wait(lock, [&] { return results[std::size_t(i)].has_value(); });
        Value result = std::move(*results[std::size_t(i)]);
        results[std::size_t(i)].reset();
        lock.unlock();
        report(i, std::move(result));
    }
    for (std::thread& worker : workers)
        worker.join();
}

}  // namespace quorlix
