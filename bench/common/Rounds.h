// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

// Side-by-side measurements for the benchmarks: our side and a reference run in interleaved rounds
// (which side goes first alternates), so that a slow phase of the machine falls on both. Each
// comparison keeps every round's times; the table printed at the end gives the medians and the
// ratio ours / reference of each round as min, median and max.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <spawn.h>
#include <string>
#include <vector>

extern char** environ;

namespace rounds {

// Seconds on the steady clock since start.
inline double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs /bin/sh -c line, waits for it and gives the seconds from just before the start to just after
// its end; a negative value when it could not start or failed.
inline double timeShell(const std::string& line)
{
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    std::array<char*, 4> argv{sh, dashC, const_cast<char*>(line.c_str()), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, sh, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    const double seconds = secondsSince(start);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

struct Comparison {
    std::string name;
    std::string reference;
    double target = 0;  // the ratio aimed at, 0 for none
    std::vector<double> ours;
    std::vector<double> theirs;

    std::vector<double> ratios() const
    {
        std::vector<double> r;
        for (std::size_t i = 0; i < ours.size() && i < theirs.size(); ++i)
            r.push_back(theirs[i] > 0 ? ours[i] / theirs[i] : 0);
        return r;
    }
};

inline std::vector<Comparison>& comparisons()
{
    static std::vector<Comparison> all;
    return all;
}

// Runs count interleaved rounds of ours and theirs (each gives its time in seconds, negative for a
// failure, which ends the benchmark with an error) after one warm-up round of each, keeps them for
// the table and reports them as counters of state.
inline void compare(benchmark::State& state, const std::string& name, const std::string& reference, double target,
                    int count, const std::function<double()>& ours, const std::function<double()>& theirs)
{
    Comparison comparison{name, reference, target, {}, {}};
    if (ours() < 0 || theirs() < 0) {
        state.SkipWithError("a side failed");
        return;
    }
    for (auto _ : state) {
        for (int round = 0; round < count; ++round) {
            double a = 0;
            double b = 0;
            if (round % 2 == 0) {
                a = ours();
                b = theirs();
            } else {
                b = theirs();
                a = ours();
            }
            if (a < 0 || b < 0) {
                state.SkipWithError("a side failed");
                return;
            }
            comparison.ours.push_back(a);
            comparison.theirs.push_back(b);
        }
    }
    const std::vector<double> r = comparison.ratios();
    state.counters["ours_ms"] = median(comparison.ours) * 1e3;
    state.counters["ref_ms"] = median(comparison.theirs) * 1e3;
    state.counters["ratio_min"] = *std::min_element(r.begin(), r.end());
    state.counters["ratio_median"] = median(r);
    state.counters["ratio_max"] = *std::max_element(r.begin(), r.end());
    comparisons().push_back(std::move(comparison));
}

// The table of every comparison run.
inline void printTable()
{
    std::printf("\n%-44s %-34s %6s %9s %9s %6s %6s %6s %6s\n", "ours", "reference", "rounds", "ours ms", "ref ms",
                "min", "median", "max", "target");
    for (const Comparison& c : comparisons()) {
        const std::vector<double> r = c.ratios();
        std::printf("%-44s %-34s %6zu %9.1f %9.1f %6.2f %6.2f %6.2f ", c.name.c_str(), c.reference.c_str(), r.size(),
                    median(c.ours) * 1e3, median(c.theirs) * 1e3, *std::min_element(r.begin(), r.end()), median(r),
                    *std::max_element(r.begin(), r.end()));
        if (c.target > 0)
            std::printf("%6.2f\n", c.target);
        else
            std::printf("%6s\n", "-");
    }
}

// Runs the benchmarks named on the command line (all by default) and prints the table.
inline int runBenchmarks(int argc, char* argv[])
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printTable();
    return 0;
}

}  // namespace rounds
