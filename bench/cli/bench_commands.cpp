// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// quorlix-cli's commands against the plain tools that do the same work, in interleaved rounds on warm
// files, each round's ratio ours / reference kept (min, median, max printed at the end):
//   split 64 x 4 MiB and 1024 x 16 KiB   split -b, then sync -d of every piece (target 1.3)
//   checksum of 64 files of 4 MiB        xargs -P8 -n8 rhash --crc32 --sha1 (target 1.0; skipped
//                                        without rhash, which only this benchmark uses)
//   verify 1024 x 16 KiB                 cat of the bank files | cmp - dump (target 1.2)
//   compile 64 x 64 KiB and 1024 x 16 KiB cat of the slot files into one file, then sync -d of it
//                                        (targets 1.25 and 1.3)
// Both sides replace what the round before wrote. The data (about 600 MiB) goes to a temporary
// folder under QUORLIX_BENCH_DIR, or the system's temporary folder; it should be a disk, not a tmpfs.
// Run: build/bench/cli/bench_commands; rounds: QUORLIX_BENCH_ROUNDS (default 9); QUORLIX_BENCH_CLI names
// another build of quorlix-cli to measure instead of this one (the numbers before a change).
#include "BenchFolder.h"
#include "BenchSettings.h"
#include "Rounds.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>

#include <benchmark/benchmark.h>

#include <string>

namespace {

int roundCount()
{
    const int rounds = qEnvironmentVariableIntValue("QUORLIX_BENCH_ROUNDS");
    return rounds > 0 ? rounds : 9;
}

std::string quoted(const QString& text)
{
    return (u'\'' + QString(text).replace(QStringLiteral("'"), QStringLiteral("'\\''")) + u'\'').toStdString();
}

// The files of one layout, in a folder of their own: count bank files of size bytes (b0000.bin, ...,
// which a glob lists in slot order), the image made of them and a settings file of one mode.
struct Layout {
    int count;
    qint32 size;

    QString folder() const { return rounds::benchFolder().filePath(QStringLiteral("%1x%2").arg(count).arg(size)); }
    std::string path(const QString& name) const { return quoted(folder() + u'/' + name); }
    std::string banks() const { return quoted(folder()) + "/b*.bin"; }
    // quorlix-cli, with the layout's settings where the command reads them.
    std::string cli(const std::string& command, bool settings = true) const
    {
        const QString program = qEnvironmentVariable("QUORLIX_BENCH_CLI", QStringLiteral(QUORLIX_CLI));
        return "exec " + quoted(program) + ' ' + command
               + (settings ? " --settings " + path(QStringLiteral("settings.xml")) : std::string()) + " > /dev/null";
    }
    std::string name(const char* command) const
    {
        return std::string(command) + ' ' + std::to_string(count) + " x "
               + (size >= 1024 * 1024 ? std::to_string(size / 1024 / 1024) + " MiB"
                                      : std::to_string(size / 1024) + " KiB");
    }

    void prepare() const
    {
        if (QDir(folder()).exists())
            return;
        QDir().mkpath(folder());
        QDir().mkpath(folder() + QStringLiteral("/ours"));
        QDir().mkpath(folder() + QStringLiteral("/theirs"));
        QFile image(folder() + QStringLiteral("/image.bin"));
        if (!image.open(QIODevice::WriteOnly))
            qFatal("cannot write the image");
        QByteArray bytes(size, Qt::Uninitialized);
        for (int i = 0; i < count; ++i) {
            QRandomGenerator(quint32(i * 7 + size)).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
            QFile bank(folder() + QStringLiteral("/b%1.bin").arg(i, 4, 10, QLatin1Char('0')));
            if (!bank.open(QIODevice::WriteOnly) || bank.write(bytes) != size || image.write(bytes) != size)
                qFatal("cannot write the banks");
        }
        rounds::writeModeSettings(folder() + QStringLiteral("/settings.xml"), count, size);
    }
};

constexpr Layout kLarge{64, 4 * 1024 * 1024};
constexpr Layout kSmall{1024, 16 * 1024};
constexpr Layout kCompileSized{64, 64 * 1024};

void compareShell(benchmark::State& state, const std::string& name, const std::string& reference, double target,
                  const std::string& ours, const std::string& theirs)
{
    rounds::compare(
        state, name, reference, target, roundCount(), [&] { return rounds::timeShell(ours); },
        [&] { return rounds::timeShell(theirs); });
}

void BM_Split(benchmark::State& state, const Layout& layout)
{
    layout.prepare();
    compareShell(state, layout.name("split"), "split -b, sync -d each piece", 1.3,
                 layout.cli("split " + layout.path(QStringLiteral("image.bin")) + " --mode 1 --force --output-dir "
                            + layout.path(QStringLiteral("ours"))),
                 "cd " + layout.path(QStringLiteral("theirs")) + " && split -a 4 -b " + std::to_string(layout.size)
                     + " ../image.bin p && sync -d p*");
}

void BM_Checksum(benchmark::State& state, const Layout& layout)
{
    if (QStandardPaths::findExecutable(QStringLiteral("rhash")).isEmpty()) {
        state.SkipWithError("rhash is not installed");
        return;
    }
    layout.prepare();
    compareShell(state, layout.name("checksum"), "xargs -P8 -n8 rhash --crc32 --sha1", 1.0,
                 layout.cli("checksum " + layout.banks(), false),
                 "ls " + layout.banks() + " | xargs -P8 -n8 rhash --crc32 --sha1 > /dev/null");
}

void BM_Verify(benchmark::State& state, const Layout& layout)
{
    layout.prepare();
    const std::string image = layout.path(QStringLiteral("image.bin"));
    compareShell(state, layout.name("verify"), "cat banks | cmp - dump", 1.2,
                 layout.cli("verify " + image + " --mode 1 " + layout.banks()),
                 "cat " + layout.banks() + " | cmp - " + image);
}

void BM_Compile(benchmark::State& state, const Layout& layout, double target)
{
    layout.prepare();
    const std::string out = layout.path(QStringLiteral("cat.img"));
    compareShell(
        state, layout.name("compile"), "cat > out && sync -d out", target,
        layout.cli("compile --mode 1 " + layout.banks() + " --output " + layout.path(QStringLiteral("out.img"))),
        "cat " + layout.banks() + " > " + out + " && sync -d " + out);
}

void registerAll()
{
    const auto add = [](const std::string& name, auto function) {
        benchmark::RegisterBenchmark(name.c_str(), function)
            ->Iterations(1)
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    };
    add(kLarge.name("split"), [](benchmark::State& state) { BM_Split(state, kLarge); });
    add(kSmall.name("split"), [](benchmark::State& state) { BM_Split(state, kSmall); });
    add(kLarge.name("checksum"), [](benchmark::State& state) { BM_Checksum(state, kLarge); });
    add(kSmall.name("verify"), [](benchmark::State& state) { BM_Verify(state, kSmall); });
    add(kCompileSized.name("compile"), [](benchmark::State& state) { BM_Compile(state, kCompileSized, 1.25); });
    add(kSmall.name("compile"), [](benchmark::State& state) { BM_Compile(state, kSmall, 1.3); });
}

}  // namespace

int main(int argc, char* argv[])
{
    registerAll();
    return rounds::runBenchmarks(argc, argv);
}
