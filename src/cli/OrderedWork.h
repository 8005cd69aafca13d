// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ParallelWork.h"

#include <QtGlobal>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace quorlix {

// Runs compute(i) for i = 0 .. count - 1 in the background, up to threads at a time, and hands each
// result to report(i, result) on the calling thread, in the order of i, as soon as it and all before
// it are done. Results wait only while an earlier one is still being computed; one that no thread has
// begun when its turn comes is computed by the caller.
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
    std::vector<std::unique_ptr<BackgroundJob>> jobs(static_cast<std::size_t>(count));
    const auto start = [&](qsizetype i) {
        jobs[std::size_t(i)] = std::make_unique<BackgroundJob>([&, i] { results[std::size_t(i)] = compute(i); });
    };
    for (qsizetype i = 0; i < threads; ++i)
        start(i);
    for (qsizetype i = 0; i < count; ++i) {
        jobs[std::size_t(i)].reset();  // waits for the result, or computes it
        if (i + threads < count)
            start(i + threads);
        Value result = std::move(*results[std::size_t(i)]);
        results[std::size_t(i)].reset();
        report(i, std::move(result));
    }
}

}  // namespace quorlix
