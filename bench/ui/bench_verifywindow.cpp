// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "BenchFolder.h"
#include "Rounds.h"

#include "chip/VerifyDump.h"
#include "ui/VerifyDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <memory>

using namespace quorlix;

namespace {

constexpr int kRounds = 5;

// A mode of banks files of bankMiB MiB each, its files and a dump that matches them.
VerifyRequest request(int banks, int bankMiB)
{
    // Widened before multiplying, so the product is formed in 64 bits; the mode stores it as
    // qint32, which keeps bankMiB below 2048.
    const qint64 bankSize = qint64(bankMiB) * 1024 * 1024;
    VerifyRequest request;
    request.mode = {1, QStringLiteral("bench"), qint16(banks), qint32(bankSize), QString()};
    const QString folder = rounds::benchFolder().path();
    // The bank count and size are part of the name, so the 4 x 1 and 4 x 64 cases write dumps of
    // their own.
    request.dumpName = request.dumpPath = folder + QStringLiteral("/dump-%1x%2.bin").arg(banks).arg(bankMiB);
    QFile dump(request.dumpPath);
    if (!dump.open(QIODevice::WriteOnly))
        qFatal("cannot write the dump");
    for (int i = 0; i < banks; ++i) {
        // Bank i is filled with one value, 0x11, 0x22, 0x33 and 0x44 for four banks. The same
        // buffer goes to the bank's file and to the dump, so bank i starts at i * bankSize there
        // and matches.
        const QByteArray bytes(bankSize, char(0x11 * (i + 1)));
        const QString file = folder + QStringLiteral("/bank%1-%2.bin").arg(i).arg(bankMiB);
        QFile bank(file);
        if (!bank.open(QIODevice::WriteOnly) || bank.write(bytes) != bankSize || dump.write(bytes) != bankSize)
            qFatal("cannot write a bank");
        request.bankFiles.append(CompileSlot(QString::number(i), file));
    }
    return request;
}

void BM_WindowVerifyVsEngine(benchmark::State& state)
{
    const VerifyRequest verify = request(int(state.range(0)), int(state.range(1)));
    QWidget window;
    window.show();
    QApplication::processEvents();
    // Declared outside the lambda, so it keeps the worst gap of every run of ours.
    double longestGap = 0;
    const auto ours = [&] {
        // A timer of 1 ms counts how long the window's thread goes without running its events.
        QElapsedTimer clock;
        QTimer ticks;
        ticks.setInterval(1);
        qint64 last = 0;
        clock.start();
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longestGap = std::max(longestGap, double(clock.nsecsElapsed() - last) / 1e6);
            last = clock.nsecsElapsed();
        });
        ticks.start();
        const auto start = std::chrono::steady_clock::now();
        auto* dialog = new VerifyDialog(&window, verify, nullptr);
        dialog->show();
        // The wait blocks until an event arrives; the 1 ms timer keeps waking it, so isVerifying()
        // is asked again even when the dialog posts nothing.
        while (dialog->isVerifying())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double seconds = rounds::secondsSince(start);
        // A run counts only with one report line per bank and one more, 5 for four banks;
        // otherwise -1 is returned in place of a time.
        const bool matched = dialog->reportLines().size() == verify.mode.binCount + 1;
        delete dialog;
        return matched ? seconds : -1.0;
    };
    const auto engine = [&] {
        SharedProgress progress;
        const auto start = std::chrono::steady_clock::now();
        // The same request without a dialog or an event loop, as the reference time.
        const Result<VerifyOutcome, CheckFailure> outcome = verifyDump(verify, progress);
        const double seconds = rounds::secondsSince(start);
        return outcome && outcome->matching() == verify.mode.binCount ? seconds : -1.0;
    };
    rounds::compare(state,
                    "window verify " + std::to_string(state.range(0)) + " x " + std::to_string(state.range(1)) + " MiB",
                    "verifyDump on the calling thread", 0, kRounds, ours, engine);
    state.counters["longest_gap_ms"] = longestGap;
}

// Each pair is banks and MiB per bank, so the second case verifies a 256 MiB dump.
BENCHMARK(BM_WindowVerifyVsEngine)
    ->Args({4, 1})
    ->Args({4, 64})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[])
{
    // Has to come before QApplication, which picks its platform when constructed; a value already
    // set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int status = rounds::runBenchmarks(argc, argv);
    rounds::benchFolder().remove();
    return status;
}
