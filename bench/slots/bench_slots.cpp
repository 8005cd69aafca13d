// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// Start-up and mode switching with many slots: how long they take and how many slot backgrounds
// are painted again; then the window's start in a process of its own with settings that hold a
// 256-slot mode against settings with only the 4-slot mode, in interleaved rounds, and the peak
// memory each slot of a 4096-slot mode costs while the 4-slot mode is shown.
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/slots/bench_slots
#include "BenchFolder.h"
#include "Rounds.h"

#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <spawn.h>
#include <string>

using namespace quorlix;

namespace {

// Settings with a mode of largeSlots slots (none for 0) and the 4-slot mode, the mode started with.
QString settingsXml(int largeSlots, int startupMode)
{
    QString large;
    if (largeSlots > 0) {
        QStringList labels;
        for (int i = 0; i < largeSlots; ++i)
            labels.append(QString::number(i, 16).toUpper());
        large = QStringLiteral(
                    "<epromMode id=\"1\"><description>%1 banks</description><binCount>%1</binCount>"
                    "<binFileSize>16</binFileSize><switchDisplay>%2</switchDisplay></epromMode>")
                    .arg(largeSlots)
                    .arg(labels.join(u','));
    }
    return QStringLiteral(
               "<Quorlix><settings><compilationPath>%APP</compilationPath><projectPath>%APP</projectPath>"
               "<startupMode>%1</startupMode><epromModes>%2"
               "<epromMode id=\"2\"><description>4 banks</description><binCount>4</binCount>"
               "<binFileSize>16</binFileSize><switchDisplay>0,1,2,3</switchDisplay></epromMode>"
               "</epromModes></settings></Quorlix>")
        .arg(startupMode)
        .arg(large);
}

// A program folder whose settings.xml holds the given settings; it lasts until the program ends.
QString programFolder(int largeSlots, int startupMode)
{
    auto* folder = new QTemporaryDir(rounds::benchFolder().filePath(QStringLiteral("program-XXXXXX")));
    QFile file(folder->filePath(QStringLiteral("settings.xml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(settingsXml(largeSlots, startupMode).toUtf8()) <= 0)
        qFatal("cannot write the benchmark settings");
    return folder->path();
}

QString programFolder()
{
    static const QString folder = programFolder(256, 1);
    return folder;
}

// The window's start in a new process of this program, up to its first paint and its end.
struct ProcessRun {
    double seconds = -1;
    long peakKiB = 0;
};

std::string g_self;

ProcessRun startWindowProcess(const QString& folder)
{
    const std::string path = folder.toStdString();
    std::string option = "--start-window";
    std::array<char*, 4> argv{g_self.data(), option.data(), const_cast<char*>(path.c_str()), nullptr};
    ProcessRun run;
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, g_self.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return run;
    run.seconds = rounds::secondsSince(start);
    run.peakKiB = usage.ru_maxrss;
    return run;
}

// What --start-window does in the new process.
int startWindow(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    MainWindow window(QString::fromLocal8Bit(argv[2]));
    window.start();
    window.show();
    QApplication::processEvents();
    return window.slotPanel().slotWidgets().isEmpty() ? 1 : 0;
}

constexpr int kRounds = 9;

void BM_StartWith256SlotModeVs4SlotOnly(benchmark::State& state)
{
    const QString large = programFolder(256, 2);
    const QString small = programFolder(0, 2);
    rounds::compare(
        state, "window start, a 256-slot mode in the settings", "4-slot settings", 1.15, kRounds,
        [&] { return startWindowProcess(large).seconds; }, [&] { return startWindowProcess(small).seconds; });
}
BENCHMARK(BM_StartWith256SlotModeVs4SlotOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

std::vector<double> g_kibPerHiddenSlot;

// Peak memory of a start with a 4096-slot mode in the settings (the 4-slot mode shown) less that of
// the 4-slot settings, per slot the large mode adds, in interleaved rounds.
void BM_PeakMemoryPerHiddenSlot(benchmark::State& state)
{
    const QString large = programFolder(4096, 2);
    const QString small = programFolder(0, 2);
    std::vector<double> largeMs;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            const ProcessRun a = startWindowProcess(round % 2 ? small : large);
            const ProcessRun b = startWindowProcess(round % 2 ? large : small);
            if (a.seconds < 0 || b.seconds < 0) {
                state.SkipWithError("a start failed");
                return;
            }
            const ProcessRun& withLarge = round % 2 ? b : a;
            const ProcessRun& without = round % 2 ? a : b;
            g_kibPerHiddenSlot.push_back(double(withLarge.peakKiB - without.peakKiB) / (4096 - 4));
            largeMs.push_back(withLarge.seconds * 1e3);
        }
    }
    state.counters["kib_per_hidden_slot"] = rounds::median(g_kibPerHiddenSlot);
    state.counters["start_4096_ms"] = rounds::median(largeMs);
}
BENCHMARK(BM_PeakMemoryPerHiddenSlot)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int backgroundPaints(const MainWindow& window)
{
    int paints = 0;
    for (const SlotWidget* slot : window.slotPanel().slotWidgets())
        paints += slot->backgroundPaints();
    return paints;
}

void pick(QComboBox* selector, int index)
{
    selector->setCurrentIndex(index);
    emit selector->activated(index);
    QApplication::processEvents();
}

void BM_StartWith256Slots(benchmark::State& state)
{
    const QString folder = programFolder();
    for (auto _ : state) {
        MainWindow window(folder);
        window.start();
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.slotPanel().slotWidgets().size());
    }
}
BENCHMARK(BM_StartWith256Slots)->Unit(benchmark::kMillisecond);

void BM_SwitchBetween256And4Slots(benchmark::State& state)
{
    MainWindow window(programFolder());
    window.start();
    window.show();
    QApplication::processEvents();
    auto* selector = window.findChild<QComboBox*>(QStringLiteral("cboEPROMType"));
    const int paintsBefore = backgroundPaints(window);
    qint64 switches = 0;
    for (auto _ : state) {
        pick(selector, 1);
        pick(selector, 0);
        switches += 2;
    }
    state.counters["switch_ms"] =
        benchmark::Counter(double(switches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["repaints_per_switch"] = double(backgroundPaints(window) - paintsBefore) / double(switches);
}
BENCHMARK(BM_SwitchBetween256And4Slots)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--start-window") == 0)
        return startWindow(argc, argv);
    g_self = argv[0];
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    rounds::printTable();
    if (!g_kibPerHiddenSlot.empty())
        std::printf(
            "peak memory per hidden slot of a 4096-slot mode: min %.2f, median %.2f, max %.2f KiB "
            "(target at most 4)\n",
            *std::min_element(g_kibPerHiddenSlot.begin(), g_kibPerHiddenSlot.end()), rounds::median(g_kibPerHiddenSlot),
            *std::max_element(g_kibPerHiddenSlot.begin(), g_kibPerHiddenSlot.end()));
    benchmark::Shutdown();
    return 0;
}
