// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// quorlix-cli compile (image plus CRC32 and SHA-1 of every slot and of the image) against cat of the
// same slot files into one file followed by a data sync of it (the image counts as written only once
// it is on the disk), and against cat followed by sha1sum of the output; both sides are started as
// processes through /bin/sh, in interleaved rounds, on warm files: 64 slots of 4 MiB and 256 slots of
// 64 KiB. The peak memory (maxrss) of the compile is taken for images of 16 MiB, 256 MiB and 1 GiB.
// The checksum code was chosen with the second group: Qt's and libcrypto's SHA-1 and ours (libcrypto's
// through the incremental SHA-1 the commands use), zlib's CRC32 and a slice-by-8 CRC32 of our own, on
// a 4 MiB block in memory.
// The data (about 2.6 GiB) goes to a temporary folder under QUORLIX_BENCH_DIR, or the system's
// temporary folder; it should be a disk, not a tmpfs. It is removed at the end.
// Run: build/bench/cli/bench_cli
#include "BenchFolder.h"
#include "Rounds.h"

#include "chip/Checksum.h"
#include "chip/ChecksumPipeline.h"
#include "projects/ProjectFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <zlib.h>

using namespace quorlix;

namespace {

constexpr int kRounds = 9;
constexpr qint32 kLargeSlot = 4 * 1024 * 1024;
constexpr qint32 kSmallSlot = 64 * 1024;
constexpr int kLargeSlots = 256;  // 1 GiB
constexpr int kSmallSlots = 256;

QString workPath(const QString& name)
{
    return rounds::benchFolder().filePath(name);
}

QString slotPath(qint32 size, int index)
{
    return workPath(QStringLiteral("s%1_%2.bin").arg(size).arg(index, 3, 10, QLatin1Char('0')));
}

QString projectPath(int count, qint32 size)
{
    return workPath(QStringLiteral("project%1x%2.xml").arg(count).arg(size));
}

QString imagePath(int count, qint32 size)
{
    return workPath(QStringLiteral("image%1x%2.bin").arg(count).arg(size));
}

struct Case {
    int count;
    qint32 size;
};
// The modes of the settings: the timed cases and the memory cases.
constexpr std::array<Case, 4> kCases{
    {{64, kLargeSlot}, {kSmallSlots, kSmallSlot}, {4, kLargeSlot}, {kLargeSlots, kLargeSlot}}};

// The slot files, a settings file with one mode per case and one project per mode; every slot file
// is read once so that the runs find them in the page cache.
void prepareFiles()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    QByteArray bytes(kLargeSlot, Qt::Uninitialized);
    for (const auto& [count, size] : {std::pair{kLargeSlots, kLargeSlot}, std::pair{kSmallSlots, kSmallSlot}}) {
        for (int i = 0; i < count; ++i) {
            QRandomGenerator(quint32(i * 7 + size)).fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
            QFile file(slotPath(size, i));
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes.constData(), size) != size)
                qFatal("cannot write %s", qPrintable(file.fileName()));
        }
    }
    QString modes;
    for (int id = 0; id < int(kCases.size()); ++id) {
        const auto [count, size] = kCases[std::size_t(id)];
        QStringList labels;
        QStringList files;
        for (int i = 0; i < count; ++i) {
            labels.append(QString::number(i));
            files.append(slotPath(size, i));
        }
        modes += QStringLiteral(
                     "<epromMode id=\"%1\"><description>%2 x %3</description><binCount>%2</binCount>"
                     "<binFileSize>%3</binFileSize><switchDisplay>%4</switchDisplay></epromMode>")
                     .arg(id + 1)
                     .arg(count)
                     .arg(size)
                     .arg(labels.join(u','));
        ProjectFile project;
        project.epromMode = qint16(id + 1);
        project.binFiles = files;
        project.destinationBIN = imagePath(count, size);
        if (writeProjectFile(projectPath(count, size), project))
            qFatal("cannot write the project");
    }
    QFile settings(workPath(QStringLiteral("settings.xml")));
    if (!settings.open(QIODevice::WriteOnly))
        qFatal("cannot write the settings");
    settings.write(QStringLiteral("<Quorlix><settings><compilationPath>%APP</compilationPath><projectPath>%APP"
                                  "</projectPath><startupMode>1</startupMode><epromModes>%1</epromModes></settings>"
                                  "</Quorlix>")
                       .arg(modes)
                       .toUtf8());
    settings.close();
    for (const auto& [count, size] : {std::pair{kLargeSlots, kLargeSlot}, std::pair{kSmallSlots, kSmallSlot}}) {
        for (int i = 0; i < count; ++i) {
            QFile file(slotPath(size, i));
            if (file.open(QIODevice::ReadOnly))
                file.readAll();
        }
    }
}

std::string quoted(const QString& text)
{
    return (u'\'' + QString(text).replace(QStringLiteral("'"), QStringLiteral("'\\''")) + u'\'').toStdString();
}

std::string slotList(int count, qint32 size)
{
    std::string files;
    for (int i = 0; i < count; ++i)
        files += quoted(slotPath(size, i)) + ' ';
    return files;
}

std::string compileLine(int count, qint32 size)
{
    return "exec " + quoted(QStringLiteral(QUORLIX_CLI)) + " compile " + quoted(projectPath(count, size))
           + " --settings " + quoted(workPath(QStringLiteral("settings.xml"))) + " > /dev/null";
}

// The compile against cat followed by the data sync of its output.
void BM_CompileVsCatSync(benchmark::State& state)
{
    prepareFiles();
    const int count = int(state.range(0));
    const qint32 size = qint32(state.range(1));
    const std::string ours = compileLine(count, size);
    const std::string out = quoted(workPath(QStringLiteral("cat.bin")));
    const std::string theirs = "cat " + slotList(count, size) + "> " + out + " && sync -d " + out;
    rounds::compare(
        state, "cli compile " + std::to_string(count) + " x " + std::to_string(size / 1024) + " KiB",
        "cat > out && sync -d out", 1.2, kRounds, [&] { return rounds::timeShell(ours); },
        [&] { return rounds::timeShell(theirs); });
}

// The compile against cat followed by sha1sum of its output.
void BM_CompileVsCatSha1sum(benchmark::State& state)
{
    prepareFiles();
    const int count = int(state.range(0));
    const qint32 size = qint32(state.range(1));
    const std::string ours = compileLine(count, size);
    const std::string out = quoted(workPath(QStringLiteral("cat.bin")));
    const std::string theirs = "cat " + slotList(count, size) + "> " + out + " && sha1sum " + out + " > /dev/null";
    rounds::compare(
        state, "cli compile " + std::to_string(count) + " x " + std::to_string(size / 1024) + " KiB",
        "cat > out && sha1sum out", 0.7, kRounds, [&] { return rounds::timeShell(ours); },
        [&] { return rounds::timeShell(theirs); });
}

BENCHMARK(BM_CompileVsCatSync)
    ->Args({64, kLargeSlot})
    ->Args({kSmallSlots, kSmallSlot})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileVsCatSha1sum)
    ->Args({64, kLargeSlot})
    ->Args({kSmallSlots, kSmallSlot})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The compile's peak resident memory in KiB, as GNU time (the Debian package "time") reports it for
// its child. A process spawned from this one would carry this one's peak past its exec; GNU time's
// child is forked from the small time process, so the figure is the compile's own.
std::vector<std::pair<std::string, double>>& peaks()
{
    static std::vector<std::pair<std::string, double>> all;
    return all;
}

void BM_CompilePeakMemory(benchmark::State& state)
{
    if (!QFile::exists(QStringLiteral("/usr/bin/time"))) {
        state.SkipWithError("the peak memory needs GNU time: apt-get install time");
        return;
    }
    prepareFiles();
    const int count = int(state.range(0));
    const qint32 size = qint32(state.range(1));
    const QString peakFile = workPath(QStringLiteral("peak.txt"));
    const std::string line = "/usr/bin/time -f %M -o " + quoted(peakFile) + ' ' + compileLine(count, size).substr(5);
    long peak = 0;
    for (auto _ : state) {
        for (int round = 0; round < 3; ++round) {
            if (rounds::timeShell(line) < 0) {
                state.SkipWithError("the compile failed");
                return;
            }
            QFile file(peakFile);
            peak = std::max(peak, file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLong() : -1);
        }
    }
    state.counters["peak_rss_MiB"] = double(peak) / 1024.0;
    peaks().emplace_back(std::to_string(qint64(count) * size / (1024 * 1024)) + " MiB image", double(peak) / 1024.0);
    QFile::remove(imagePath(count, size));
}
BENCHMARK(BM_CompilePeakMemory)
    ->Args({4, kLargeSlot})
    ->Args({64, kLargeSlot})
    ->Args({kLargeSlots, kLargeSlot})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The candidates for the checksum code.

const QByteArray& block()
{
    static const QByteArray bytes = [] {
        QByteArray b(kLargeSlot, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(b.data()), kLargeSlot / 4);
        return b;
    }();
    return bytes;
}

void BM_Sha1_Qt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(block(), QCryptographicHash::Sha1));
    state.SetBytesProcessed(state.iterations() * kLargeSlot);
}

void BM_Sha1_libcrypto(benchmark::State& state)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    for (auto _ : state) {
        unsigned int length = 0;
        EVP_Digest(block().constData(), std::size_t(block().size()), digest.data(), &length, EVP_sha1(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * kLargeSlot);
}

// Ours: the same libcrypto, through the incremental SHA-1 the commands use.
void BM_Sha1_ours(benchmark::State& state)
{
    Sha1 sha1;
    for (auto _ : state) {
        sha1.add(block().constData(), block().size());
        benchmark::DoNotOptimize(sha1.takeResult());
    }
    state.SetBytesProcessed(state.iterations() * kLargeSlot);
}

void BM_Crc32_zlib(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            crc32_z(0, reinterpret_cast<const Bytef*>(block().constData()), z_size_t(block().size())));
    state.SetBytesProcessed(state.iterations() * kLargeSlot);
}

// The programmer's byte sums, which share the CRC32's worker: they must cost it a fraction only.
void BM_ByteSums(benchmark::State& state)
{
    for (auto _ : state) {
        ByteSums sums;
        sums.add(block().constData(), block().size(), 0);
        benchmark::DoNotOptimize(sums);
    }
    state.SetBytesProcessed(state.iterations() * kLargeSlot);
}

// The CRC32 we would write ourselves: slice-by-8 tables.
quint32 sliceBy8Crc32(const unsigned char* data, std::size_t size)
{
    static const auto tables = [] {
        std::array<std::array<quint32, 256>, 8> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[0][i] = c;
        }
        for (std::size_t s = 1; s < 8; ++s)
            for (std::size_t i = 0; i < 256; ++i)
                t[s][i] = (t[s - 1][i] >> 8) ^ t[0][t[s - 1][i] & 0xFFu];
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (; size >= 8; data += 8, size -= 8) {
        quint32 low = 0;
        quint32 high = 0;
        std::memcpy(&low, data, 4);
        std::memcpy(&high, data + 4, 4);
        low ^= crc;
        crc = tables[7][low & 0xFFu] ^ tables[6][(low >> 8) & 0xFFu] ^ tables[5][(low >> 16) & 0xFFu]
              ^ tables[4][low >> 24] ^ tables[3][high & 0xFFu] ^ tables[2][(high >> 8) & 0xFFu]
              ^ tables[1][(high >> 16) & 0xFFu] ^ tables[0][high >> 24];
    }
    for (; size > 0; ++data, --size)
        crc = tables[0][(crc ^ *data) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

void BM_Crc32_sliceBy8(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            sliceBy8Crc32(reinterpret_cast<const unsigned char*>(block().constData()), std::size_t(block().size())));
    state.SetBytesProcessed(state.iterations() * kLargeSlot);
}

// What the compile pays per byte: CRC32 and SHA-1 of the slot and SHA-1 of the image, each on its
// worker, fed 256 KiB at a time through the pipeline's ring.
void BM_ChecksumsOfCompile(benchmark::State& state)
{
    constexpr qsizetype kPiece = ChecksumPipeline::kBlockSize;
    for (auto _ : state) {
        ChecksumPipeline sums(kLargeSlot);
        for (qsizetype at = 0; at < block().size(); at += kPiece) {
            char* into = sums.nextBlock();
            std::memcpy(into, block().constData() + at, std::size_t(kPiece));
            sums.add(into, kPiece);
        }
        benchmark::DoNotOptimize(sums.finish(1));
    }
    state.SetBytesProcessed(state.iterations() * kLargeSlot);
}

BENCHMARK(BM_Sha1_Qt);
BENCHMARK(BM_Sha1_libcrypto);
BENCHMARK(BM_Sha1_ours);
BENCHMARK(BM_Crc32_zlib);
BENCHMARK(BM_ByteSums);
BENCHMARK(BM_Crc32_sliceBy8);
BENCHMARK(BM_ChecksumsOfCompile);

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    rounds::printTable();
    for (const auto& [image, mib] : peaks())
        std::printf("peak RSS of quorlix-cli compile, %-16s %6.1f MiB (target at most 32)\n", image.c_str(), mib);
    rounds::benchFolder().remove();
    benchmark::Shutdown();
    return 0;
}
