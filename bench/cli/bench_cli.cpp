// quorlix-cli compile (image plus CRC32 and SHA-1 of every slot and of the image) against cat of the
// same slot files into one file followed by sha1sum of it, on warm files in a temporary folder: 64
// slots of 4 MiB, and 16 slots of 4 MiB to show that the memory does not grow with the image. The
// image writer syncs the image to disk before it renames it over the old one, cat does not: the pair
// is measured without and with a sync of cat's output. Each case reports the peak memory (maxrss) of
// what it runs, as GNU time measures it.
// The checksum code was chosen with the second group: Qt's and libcrypto's SHA-1, zlib's CRC32 and a
// slice-by-8 CRC32 of our own, on a 4 MiB block in memory.
// Run: build/bench/cli/bench_cli
#include "cli/Checksum.h"
#include "projects/ProjectFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

constexpr qint32 kSlotSize = 4 * 1024 * 1024;

QTemporaryDir& workFolder()
{
    static QTemporaryDir folder;
    return folder;
}

QString workPath(const QString& name)
{
    return workFolder().filePath(name);
}

// 64 slot files, a settings file with a 16-slot and a 64-slot mode, and one project per mode; every
// file is read once so that the runs find them in the page cache.
void prepareFiles()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    QStringList slotFiles;
    QByteArray bytes(kSlotSize, Qt::Uninitialized);
    for (int i = 0; i < 64; ++i) {
        QRandomGenerator(quint32(i)).fillRange(reinterpret_cast<quint32*>(bytes.data()), kSlotSize / 4);
        const QString path = workPath(QStringLiteral("slot%1.bin").arg(i, 2, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != kSlotSize)
            qFatal("cannot write %s", qPrintable(path));
        slotFiles.append(path);
    }
    QString modes;
    for (const int count : {16, 64}) {
        QStringList labels;
        for (int i = 0; i < count; ++i)
            labels.append(QString::number(i));
        modes += QStringLiteral("<epromMode id=\"%1\"><description>%1 x 4 MiB</description><binCount>%1</binCount>"
                                "<binFileSize>%2</binFileSize><switchDisplay>%3</switchDisplay></epromMode>")
                     .arg(count)
                     .arg(kSlotSize)
                     .arg(labels.join(u','));
        ProjectFile project;
        project.epromMode = count;
        project.binFiles = slotFiles.mid(0, count);
        project.destinationBIN = workPath(QStringLiteral("image%1.bin").arg(count));
        if (writeProjectFile(workPath(QStringLiteral("project%1.xml").arg(count)), project))
            qFatal("cannot write the project");
    }
    QFile settings(workPath(QStringLiteral("settings.xml")));
    if (!settings.open(QIODevice::WriteOnly))
        qFatal("cannot write the settings");
    settings.write(QStringLiteral("<Quorlix><settings><compilationPath>%APP</compilationPath><projectPath>%APP"
                                  "</projectPath><startupMode>64</startupMode><epromModes>%1</epromModes></settings>"
                                  "</Quorlix>")
                       .arg(modes)
                       .toUtf8());
    settings.close();
    for (const QString& path : slotFiles) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            file.readAll();
    }
}

// Runs a shell command line and gives its peak resident memory in KiB, or -1 when GNU time (the
// Debian package "time") is not there to tell it. The peak is taken by GNU time because a process
// started from this one inherits this one's peak at its exec, which would hide a small figure.
long runShell(benchmark::State& state, const QString& command)
{
    static const bool haveTime = QFile::exists(QStringLiteral("/usr/bin/time"));
    const QString peakFile = workPath(QStringLiteral("peak.txt"));
    const QString shellQuoted = u'\'' + QString(command).replace(QStringLiteral("'"), QStringLiteral("'\\''")) + u'\'';
    const QByteArray line =
        (haveTime ? QStringLiteral("/usr/bin/time -f %M -o '%1' /bin/sh -c %2").arg(peakFile, shellQuoted) : command)
            .toLocal8Bit();
    char sh[] = "/bin/sh";
    char dashC[] = "-c";
    std::array<char*, 4> argv{sh, dashC, const_cast<char*>(line.constData()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, sh, nullptr, nullptr, argv.data(), environ) != 0) {
        state.SkipWithError("cannot start /bin/sh");
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        state.SkipWithError(qPrintable(QStringLiteral("failed: ") + command));
    if (!haveTime)
        return -1;
    QFile peak(peakFile);
    return peak.open(QIODevice::ReadOnly) ? peak.readAll().trimmed().toLong() : -1;
}

QString slotList(int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i)
        files.append(workPath(QStringLiteral("slot%1.bin").arg(i, 2, 10, QLatin1Char('0'))));
    return files.join(u' ');
}

void runCase(benchmark::State& state, const QString& command)
{
    prepareFiles();
    long maxRss = 0;
    for (auto _ : state)
        maxRss = runShell(state, command);
    state.SetBytesProcessed(state.iterations() * state.range(0) * kSlotSize);
    state.counters["maxrss_MiB"] = double(maxRss) / 1024.0;
}

void BM_QuorlixCliCompile(benchmark::State& state)
{
    const int count = int(state.range(0));
    runCase(state, QStringLiteral("exec '%1' compile '%2' --settings '%3' > /dev/null")
                       .arg(QStringLiteral(QUORLIX_CLI), workPath(QStringLiteral("project%1.xml").arg(count)),
                            workPath(QStringLiteral("settings.xml"))));
}

void BM_CatThenSha1sum(benchmark::State& state)
{
    const QString out = workPath(QStringLiteral("cat.bin"));
    runCase(state, QStringLiteral("cat %1 > '%2' && sha1sum '%2' > /dev/null").arg(slotList(int(state.range(0))), out));
}

void BM_CatSyncThenSha1sum(benchmark::State& state)
{
    const QString out = workPath(QStringLiteral("cat.bin"));
    runCase(state, QStringLiteral("cat %1 > '%2' && sync '%2' && sha1sum '%2' > /dev/null")
                       .arg(slotList(int(state.range(0))), out));
}

BENCHMARK(BM_QuorlixCliCompile)->Arg(16)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatThenSha1sum)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatSyncThenSha1sum)->Arg(64)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

// The candidates for the checksum code.

const QByteArray& block()
{
    static const QByteArray bytes = [] {
        QByteArray b(kSlotSize, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(b.data()), kSlotSize / 4);
        return b;
    }();
    return bytes;
}

void BM_Sha1_Qt(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(block(), QCryptographicHash::Sha1));
    state.SetBytesProcessed(state.iterations() * kSlotSize);
}

void BM_Sha1_libcrypto(benchmark::State& state)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    for (auto _ : state) {
        unsigned int length = 0;
        EVP_Digest(block().constData(), std::size_t(block().size()), digest.data(), &length, EVP_sha1(), nullptr);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(state.iterations() * kSlotSize);
}

void BM_Crc32_zlib(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            crc32_z(0, reinterpret_cast<const Bytef*>(block().constData()), z_size_t(block().size())));
    state.SetBytesProcessed(state.iterations() * kSlotSize);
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
    state.SetBytesProcessed(state.iterations() * kSlotSize);
}

// What the compile pays per byte: CRC32 and SHA-1 of the slot, SHA-1 of the image beside it.
void BM_ChecksumsOfCompile(benchmark::State& state)
{
    Checksum slot;
    BackgroundSha1 image;
    constexpr qsizetype kPiece = 256 * 1024;
    for (auto _ : state) {
        for (qsizetype at = 0; at < block().size(); at += kPiece) {
            image.start(block().constData() + at, kPiece);
            slot.add(block().constData() + at, kPiece);
            image.wait();
        }
        benchmark::DoNotOptimize(slot.takeResult());
    }
    state.SetBytesProcessed(state.iterations() * kSlotSize);
}

BENCHMARK(BM_Sha1_Qt);
BENCHMARK(BM_Sha1_libcrypto);
BENCHMARK(BM_Crc32_zlib);
BENCHMARK(BM_Crc32_sliceBy8);
BENCHMARK(BM_ChecksumsOfCompile);

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
