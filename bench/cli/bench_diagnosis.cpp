// quorlix-cli verify of a dump whose every bank differs, each by a fault that verify diagnoses (bytes
// swapped, a stuck data or address line, a burn stopped half-way, not erased, weak programming,
// random differences), against the same verify of another build of quorlix-cli named by
// QUORLIX_BASELINE_CLI (a build from before the diagnoses; target: at most 1.5), in interleaved
// rounds. Layouts: 4 banks of 1 MiB and 16 banks of 256 KiB, warm files in a temporary folder.
// Run: QUORLIX_BASELINE_CLI=... build/bench/cli/bench_diagnosis; rounds: QUORLIX_BENCH_ROUNDS (default 15).
#include "BenchFolder.h"
#include "Rounds.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QStringList>

#include <benchmark/benchmark.h>

namespace {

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
    QStringList labels;
    for (int i = 0; i < banks; ++i) {
        QRandomGenerator(quint32(i)).fillRange(reinterpret_cast<quint32*>(bytes.data()), bankSize / 4);
        files.append(benchPath(prefix + QStringLiteral("bank%1.bin").arg(i)));
        QFile file(files.last());
        const QByteArray faulty = withFault(bytes, (i * 7 + 6) / banks);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bankSize || dump.write(faulty) != bankSize)
            qFatal("cannot write the benchmark files");
        labels.append(QString::number(i));
    }
    QFile settings(benchPath(prefix + QStringLiteral("settings.xml")));
    if (!settings.open(QIODevice::WriteOnly))
        qFatal("cannot write the settings");
    settings.write(QStringLiteral("<Quorlix><settings><compilationPath>%APP</compilationPath><projectPath>%APP"
                                  "</projectPath><startupMode>1</startupMode><epromModes><epromMode id=\"1\">"
                                  "<description>bench</description><binCount>%1</binCount><binFileSize>%2"
                                  "</binFileSize><switchDisplay>%3</switchDisplay></epromMode></epromModes>"
                                  "</settings></Quorlix>")
                       .arg(banks)
                       .arg(bankSize)
                       .arg(labels.join(u','))
                       .toUtf8());
    std::vector<std::string> lines;
    for (const QString& cli : {QStringLiteral(QUORLIX_CLI), qEnvironmentVariable("QUORLIX_BASELINE_CLI")}) {
        lines.push_back(QStringLiteral("'%1' verify '%2' --mode 1 %3 --settings '%4' > /dev/null; test $? -eq 1")
                            .arg(cli, dump.fileName(), files.join(u' '), settings.fileName())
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
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    rounds::printTable();
    return 0;
}
