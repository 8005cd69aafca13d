// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// quorlix-cli with a large Logiqx DAT: checksum of one file and split of a 4096-bank image, each with
// --dat, against the same command of another build named by QUORLIX_BASELINE_CLI (a build from
// before the DAT index), or against the same command without --dat when none is named. The DAT is
// made here, in the benchmark's folder (QUORLIX_BENCH_DIR): 1.66 million roms in 207,500 games, about
// 200 MB, with the banks of the image among them. Interleaved rounds (QUORLIX_BENCH_ROUNDS, default 5)
// give min, median and max of the ratio; the peak resident size of each side is printed as well.
// Run: build/bench/cli/bench_dat
#include "BenchFolder.h"
#include "BenchSettings.h"
#include "Rounds.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <spawn.h>
#include <zlib.h>

extern char** environ;

namespace {

constexpr int kGames = 207500;
constexpr int kRomsPerGame = 8;
constexpr int kBanks = 4096;
constexpr qint32 kBankSize = 256;

QString benchPath(const QString& name)
{
    return rounds::benchFolder().filePath(name);
}

QByteArray hex(const QByteArray& bytes)
{
    return bytes.toHex();
}

QByteArray romLine(const QByteArray& game, int index, qint64 size, quint32 crc, const QByteArray& sha1)
{
    return "\t\t<rom name=\"" + game + '.' + QByteArray::number(index) + "\" size=\"" + QByteArray::number(size)
           + "\" crc=\"" + QByteArray::number(crc, 16).rightJustified(8, '0') + "\" sha1=\"" + hex(sha1) + "\"/>\n";
}

// The image of kBanks random banks, a settings file with its mode and the DAT: random roms of common
// sizes (among them kBankSize, so that lookups meet roms of the right size), the image's banks in
// the last game.
void prepareFiles()
{
    QFile image(benchPath(QStringLiteral("image.bin")));
    QFile dat(benchPath(QStringLiteral("big.dat")));
    if (!image.open(QIODevice::WriteOnly) || !dat.open(QIODevice::WriteOnly))
        qFatal("cannot create the benchmark files");
    QRandomGenerator random(21);
    dat.write(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
        "\"http://www.logiqx.com/Dats/datafile.dtd\">\n<datafile>\n\t<header>\n\t\t<name>bench</name>\n"
        "\t</header>\n");
    const std::array<qint64, 6> sizes{kBankSize, 1024, 4096, 16384, 65536, 1048576};
    QByteArray sha1(20, Qt::Uninitialized);
    for (int g = 0; g < kGames; ++g) {
        const QByteArray game = "game" + QByteArray::number(g).rightJustified(6, '0');
        QByteArray text =
            "\t<game name=\"" + game + "\">\n\t\t<description>Game " + QByteArray::number(g) + "</description>\n";
        for (int r = 0; r < kRomsPerGame; ++r) {
            random.fillRange(reinterpret_cast<quint32*>(sha1.data()), 5);
            text += romLine(game, r, sizes[random.bounded(int(sizes.size()))], random.generate(), sha1);
        }
        dat.write(text + "\t</game>\n");
    }
    QByteArray bank(kBankSize, Qt::Uninitialized);
    QByteArray banks = "\t<game name=\"banks\">\n";
    for (int i = 0; i < kBanks; ++i) {
        random.fillRange(reinterpret_cast<quint32*>(bank.data()), kBankSize / 4);
        image.write(bank);
        const auto crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(bank.constData()), uInt(kBankSize)));
        banks += romLine("bank", i, kBankSize, crc, QCryptographicHash::hash(bank, QCryptographicHash::Sha1));
    }
    dat.write(banks + "\t</game>\n</datafile>\n");
    rounds::writeModeSettings(benchPath(QStringLiteral("settings.xml")), kBanks, kBankSize);
}

// One side of a comparison: a shell line run with exec, so that the rusage of the wait is the
// program's own; keeps the largest peak resident size seen.
struct Side {
    std::string line;
    long peakKiB = 0;

    double run()
    {
        char sh[] = "/bin/sh";
        char dashC[] = "-c";
        std::array<char*, 4> argv{sh, dashC, line.data(), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, sh, nullptr, nullptr, argv.data(), environ) != 0)
            return -1;
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) != pid)
            return -1;
        const double seconds = rounds::secondsSince(start);
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
    }
};

void compareWithDat(benchmark::State& state, const std::string& name, const QString& arguments)
{
    static const bool prepared = (prepareFiles(), true);
    Q_UNUSED(prepared);
    const QString baseline = qEnvironmentVariable("QUORLIX_BASELINE_CLI");
    const QString dat = QStringLiteral(" --dat '%1'").arg(benchPath(QStringLiteral("big.dat")));
    const QString tail = QStringLiteral(" > /dev/null");
    Side ours{QStringLiteral("exec '%1' %2%3%4").arg(QStringLiteral(QUORLIX_CLI), arguments, dat, tail).toStdString()};
    Side theirs{(baseline.isEmpty() ? QStringLiteral("exec '%1' %2%3").arg(QStringLiteral(QUORLIX_CLI), arguments, tail)
                                    : QStringLiteral("exec '%1' %2%3%4").arg(baseline, arguments, dat, tail))
                    .toStdString()};
    const int count = qMax(3, qEnvironmentVariableIntValue("QUORLIX_BENCH_ROUNDS") ?: 5);
    rounds::compare(
        state, name, baseline.isEmpty() ? "the same without --dat" : "the baseline, --dat", 0, count,
        [&] { return ours.run(); }, [&] { return theirs.run(); });
    state.counters["ours_peak_MiB"] = double(ours.peakKiB) / 1024;
    state.counters["ref_peak_MiB"] = double(theirs.peakKiB) / 1024;
    std::printf("%s: peak resident size %.1f MiB, reference %.1f MiB\n", name.c_str(), double(ours.peakKiB) / 1024,
                double(theirs.peakKiB) / 1024);
}

void BM_ChecksumWithDat(benchmark::State& state)
{
    compareWithDat(state, "checksum --dat, 1.66 M roms",
                   QStringLiteral("checksum '%1'").arg(benchPath(QStringLiteral("image.bin"))));
}

void BM_SplitWithDat(benchmark::State& state)
{
    compareWithDat(state, "split --dat, 4096 banks, 1.66 M roms",
                   QStringLiteral("split '%1' --mode 1 --force --output-dir '%2' --settings '%3'")
                       .arg(benchPath(QStringLiteral("image.bin")), benchPath(QStringLiteral("banks")),
                            benchPath(QStringLiteral("settings.xml"))));
}

BENCHMARK(BM_ChecksumWithDat)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitWithDat)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return rounds::runBenchmarks(argc, argv);
}
