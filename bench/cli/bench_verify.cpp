// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// quorlix-cli verify of a 256 MiB dump against its 64 banks of 4 MiB, against cmp of the dump with
// the cat of the bank files, on warm files in a temporary folder beside this program (on the disk
// of the build, not in memory). The two run in turns, round after round, so that both meet the same
// state of the machine; the medians of the rounds and their ratio are reported (target: at most 1.2).
// Run: build/bench/cli/bench_verify [--benchmark_min_time=...]; rounds: QUORLIX_BENCH_ROUNDS (default 9).
//
// Also quorlix-cli verify of a dump whose every bank differs, each by a fault that verify diagnoses
// (bytes swapped, a stuck data or address line, a burn stopped half-way, not erased, weak programming,
// random differences), against the same verify of another build of quorlix-cli named by
// QUORLIX_BASELINE_CLI (a build from before the diagnoses; target: at most 1.5), in interleaved rounds
// (QUORLIX_BENCH_ROUNDS, default 15). Layouts: 4 banks of 1 MiB and 16 banks of 256 KiB, warm files
// in a temporary folder; without QUORLIX_BASELINE_CLI it is skipped.
#include "BenchFolder.h"
#include "BenchSettings.h"
#include "Rounds.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <spawn.h>
#include <vector>

extern char** environ;

namespace {

constexpr qint32 kBankSize = 4 * 1024 * 1024;
constexpr int kBanks = 64;

QTemporaryDir& workFolder()
{
    static QTemporaryDir folder(QCoreApplication::applicationDirPath() + QStringLiteral("/bench-verify-XXXXXX"));
    return folder;
}

QString workPath(const QString& name)
{
    return workFolder().filePath(name);
}

QString bankPath(int index)
{
    return workPath(QStringLiteral("bank%1.bin").arg(index, 2, 10, QLatin1Char('0')));
}

// The 64 bank files, the dump made of them and a settings file with a 64-bank mode; all read once so
// that the runs find them in the page cache.
void prepareFiles()
{
    QFile dump(workPath(QStringLiteral("dump.bin")));
    if (!workFolder().isValid() || !dump.open(QIODevice::WriteOnly))
        qFatal("cannot create the benchmark files");
    QByteArray bytes(kBankSize, Qt::Uninitialized);
    for (int i = 0; i < kBanks; ++i) {
        QRandomGenerator(quint32(i)).fillRange(reinterpret_cast<quint32*>(bytes.data()), kBankSize / 4);
        QFile bank(bankPath(i));
        if (!bank.open(QIODevice::WriteOnly) || bank.write(bytes) != kBankSize || dump.write(bytes) != kBankSize)
            qFatal("cannot write the benchmark files");
    }
    dump.close();
    rounds::writeModeSettings(workPath(QStringLiteral("settings.xml")), kBanks, kBankSize, 64);
}

// Runs a shell command line; its wall-clock time in milliseconds, or -1 when it failed.
double runShell(const QString& command)
{
    const QByteArray line = command.toLocal8Bit();
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    std::array<char*, 4> argv{sh, dashC, const_cast<char*>(line.constData()), nullptr};
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, sh, nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? elapsed : -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_VerifyAgainstCmp(benchmark::State& state)
{
    prepareFiles();
    QStringList banks;
    for (int i = 0; i < kBanks; ++i)
        banks.append(bankPath(i));
    const QString dump = workPath(QStringLiteral("dump.bin"));
    const QString verify =
        QStringLiteral("exec '%1' verify '%2' --mode 64 %3 --settings '%4' > /dev/null")
            .arg(QStringLiteral(QUORLIX_CLI), dump, banks.join(u' '), workPath(QStringLiteral("settings.xml")));
    const QString cmp = QStringLiteral("cat %1 | cmp '%2' -").arg(banks.join(u' '), dump);
    const int rounds = qMax(7, qEnvironmentVariableIntValue("QUORLIX_BENCH_ROUNDS") ?: 9);
    // One round of each first warms the page cache and the program's libraries.
    if (runShell(verify) < 0 || runShell(cmp) < 0) {
        state.SkipWithError("verify or cmp failed");
        return;
    }
    for (auto _ : state) {
        std::vector<double> verifyTimes;
        std::vector<double> cmpTimes;
        for (int round = 0; round < rounds; ++round) {
            verifyTimes.push_back(runShell(verify));
            cmpTimes.push_back(runShell(cmp));
        }
        if (*std::min_element(verifyTimes.begin(), verifyTimes.end()) < 0
            || *std::min_element(cmpTimes.begin(), cmpTimes.end()) < 0) {
            state.SkipWithError("verify or cmp failed");
            return;
        }
        state.counters["verify_ms"] = median(verifyTimes);
        state.counters["cmp_ms"] = median(cmpTimes);
        state.counters["ratio"] = median(verifyTimes) / median(cmpTimes);
        state.counters["rounds"] = rounds;
    }
    state.SetBytesProcessed(state.iterations() * rounds * qint64(kBanks) * kBankSize);
}

BENCHMARK(BM_VerifyAgainstCmp)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

QString benchPath(const QString& name)
{
    return rounds::benchFolder().filePath(name);
}

// What fault `fault` (0 to 6) makes of a file.
QByteArray withFault(QByteArray bytes, int fault)
{
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        char& byte = bytes[i];
        switch (fault) {
        case 0:
            if (i % 2 == 0)
                std::swap(byte, bytes[i + 1]);
            break;
        case 1:
            byte = char(byte & ~0x08);
            break;
        case 2:
            byte = bytes[i | 0x20];
            break;
        case 3:
            byte = i < size / 2 ? byte : char(0xFF);
            break;
        default:
            if (i % 64 == 0)
                byte = fault == 4 ? char(byte & 0x5A) : fault == 5 ? char(byte | 0x5A) : char(byte ^ 0x81);
            break;
        }
    }
    return bytes;
}

// Writes `banks` random files of bankSize bytes, a dump of them with a fault in each bank and a
// settings file with that mode; the command line of a verify with the program `cli`, which succeeds
// when it finds differing banks.
std::vector<std::string> prepare(int banks, qint32 bankSize)
{
    const QString prefix = QStringLiteral("%1x%2-").arg(banks).arg(bankSize);
    QFile dump(benchPath(prefix + QStringLiteral("dump.bin")));
    if (!dump.open(QIODevice::WriteOnly))
        qFatal("cannot create the benchmark files");
    QByteArray bytes(bankSize, Qt::Uninitialized);
    QStringList files;
    for (int i = 0; i < banks; ++i) {
        QRandomGenerator(quint32(i)).fillRange(reinterpret_cast<quint32*>(bytes.data()), bankSize / 4);
        files.append(benchPath(prefix + QStringLiteral("bank%1.bin").arg(i)));
        QFile file(files.last());
        const QByteArray faulty = withFault(bytes, (i * 7 + 6) / banks);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bankSize || dump.write(faulty) != bankSize)
            qFatal("cannot write the benchmark files");
    }
    const QString settings = benchPath(prefix + QStringLiteral("settings.xml"));
    rounds::writeModeSettings(settings, banks, bankSize);
    std::vector<std::string> lines;
    for (const QString& cli : {QStringLiteral(QUORLIX_CLI), qEnvironmentVariable("QUORLIX_BASELINE_CLI")}) {
        lines.push_back(QStringLiteral("'%1' verify '%2' --mode 1 %3 --settings '%4' > /dev/null; test $? -eq 1")
                            .arg(cli, dump.fileName(), files.join(u' '), settings)
                            .toStdString());
    }
    return lines;
}

void BM_DiagnosingVerify(benchmark::State& state)
{
    if (qEnvironmentVariableIsEmpty("QUORLIX_BASELINE_CLI")) {
        state.SkipWithError("QUORLIX_BASELINE_CLI names no build to compare with");
        return;
    }
    const int banks = int(state.range(0));
    const std::vector<std::string> lines = prepare(banks, qint32(state.range(1)));
    const int count = qMax(7, qEnvironmentVariableIntValue("QUORLIX_BENCH_ROUNDS") ?: 15);
    rounds::compare(
        state, "verify, " + std::to_string(banks) + " differing banks", "the baseline's verify", 1.5, count,
        [&] { return rounds::timeShell(lines[0]); }, [&] { return rounds::timeShell(lines[1]); });
}

BENCHMARK(BM_DiagnosingVerify)
    ->Args({4, 1024 * 1024})
    ->Args({16, 256 * 1024})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return rounds::runBenchmarks(argc, argv);
}
