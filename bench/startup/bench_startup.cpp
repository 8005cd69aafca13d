// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// Start-up of `quorlix-cli modes` against a minimal Qt Core program that prints one line: both are
// started as processes, in interleaved rounds, and timed from the spawn to the end of the wait.
// Prints min / median / max of each side and of the per-round ratio.
// Run: build/bench/startup/bench_startup [rounds]
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

double runMilliseconds(std::vector<std::string> command)
{
    std::vector<char*> argv;
    for (std::string& part : command)
        argv.push_back(part.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::perror(argv[0]);
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed\n", argv[0]);
        std::exit(1);
    }
    return std::chrono::duration<double, std::milli>(end - start).count();
}

struct Summary {
    double min, median, max;
};

Summary summarize(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values.front(), values[values.size() / 2], values.back()};
}

void print(const char* name, const Summary& s, const char* unit)
{
    std::printf("%-28s min %8.3f  median %8.3f  max %8.3f %s\n", name, s.min, s.median, s.max, unit);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(7, std::atoi(argv[1])) : 31;
    std::vector<double> cli, minimal, ratios;
    // One warm-up round of each, so that both find their libraries in the page cache.
    runMilliseconds({QUORLIX_CLI, "modes"});
    runMilliseconds({MINIMAL_QT});
    for (int round = 0; round < rounds; ++round) {
        const double ours = runMilliseconds({QUORLIX_CLI, "modes"});
        const double reference = runMilliseconds({MINIMAL_QT});
        cli.push_back(ours);
        minimal.push_back(reference);
        ratios.push_back(ours / reference);
    }
    std::printf("%d interleaved rounds\n", rounds);
    print("quorlix-cli modes", summarize(cli), "ms");
    print("minimal Qt Core program", summarize(minimal), "ms");
    print("ratio (target <= 1.3)", summarize(ratios), "x");
    return 0;
}
