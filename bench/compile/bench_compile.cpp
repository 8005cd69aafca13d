// The image writer against cat of the same slot files into one file: 16 slots of 1 MiB and 64 slots
// of 4 MiB, on warm files in a temporary folder. The writer makes its image durable before it
// replaces the old one (it syncs the data to the disk), which cat does not; so cat is measured
// alone and followed by a data sync of its output. Prints the ratios of the medians and reports
// the writer's peak memory.
// A last benchmark runs the whole compile command on a stand-in for the main window (the strip
// sliding in, the compile with its bars, the strip sliding out) and reports where its time goes.
// Run: build/bench/compile/bench_compile (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "compile/CompileEngine.h"
#include "widgets/PictureBox.h"
#include "compile/StatusStripAnimation.h"
#include "compile/StatusStripFeedback.h"
#include "widgets/MessageBox.h"
#include "widgets/SizeLimiter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <unistd.h>
#include <map>
#include <vector>

namespace {

// A compile with nothing to show: any message means the benchmark measures the wrong thing.
class SilentFeedback final : public CompileFeedback {
public:
    MessageAnswer showMessage(const QString& text, MessageButtons, MessageIcon) override
    {
        qFatal("the compile stopped: %s", qPrintable(text));
    }
    void prepareBars(qint32, qint32) override {}
    void setAddingCaption(const QString&) override {}
    void setFileBarValue(qint32) override {}
    void setTotalBarValue(qint32) override {}
    void processEvents() override {}
};

struct SlotSet {
    qint32 fileSize = 0;
    QStringList files;
    QString folder;
};

QTemporaryDir& benchFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("cannot make the benchmark folder");
    return folder;
}

// count files of mib MiB of random bytes, written once and read once so that they are warm.
const SlotSet& slotSet(int count, int mib)
{
    static std::map<std::pair<int, int>, SlotSet> sets;
    SlotSet& set = sets[{count, mib}];
    if (!set.files.isEmpty())
        return set;
    set.fileSize = mib * 1024 * 1024;
    set.folder = QDir(benchFolder().path()).filePath(QStringLiteral("%1x%2").arg(count).arg(mib));
    QDir().mkpath(set.folder);
    std::vector<quint32> block(256 * 1024 / sizeof(quint32));
    for (int i = 0; i < count; ++i) {
        const QString path = QDir(set.folder).filePath(QStringLiteral("slot%1.bin").arg(i));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(path));
        for (qint64 written = 0; written < set.fileSize; written += qint64(block.size() * sizeof(quint32))) {
            QRandomGenerator::global()->fillRange(block.data(), qsizetype(block.size()));
            file.write(reinterpret_cast<const char*>(block.data()), qint64(block.size() * sizeof(quint32)));
        }
        file.close();
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        while (!file.read(1 << 20).isEmpty()) {
        }
        set.files.append(path);
    }
    return set;
}

// Peak resident memory since the last reset, and the reset, from /proc (Linux).
qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

CompileRequest requestFor(const SlotSet& set, const QString& imageName)
{
    CompileRequest request;
    request.binCount = qint16(set.files.size());
    request.binFileSize = set.fileSize;
    for (const QString& file : set.files)
        request.slotFiles.append(CompileSlot::of(QString(), file));
    request.destination = QDir(set.folder).filePath(imageName);
    return request;
}

void BM_Writer(benchmark::State& state)
{
    const SlotSet& set = slotSet(int(state.range(0)), int(state.range(1)));
    const CompileRequest request = requestFor(set, QStringLiteral("writer.img"));

    SilentFeedback feedback;
    CompileEngine engine(feedback);
    qint64 peak = 0, peakAbove = 0;
    for (auto _ : state) {
        state.PauseTiming();
        resetPeakMemory();
        const qint64 before = statusKiB("VmRSS:");
        state.ResumeTiming();
        if (!engine.compile(request))
            state.SkipWithError("compile failed");
        state.PauseTiming();
        peak = qMax(peak, statusKiB("VmHWM:"));
        peakAbove = qMax(peakAbove, statusKiB("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["peak_rss_KiB"] = double(peak);
    state.counters["peak_above_start_KiB"] = double(peakAbove);
    state.SetBytesProcessed(state.iterations() * qint64(set.files.size()) * set.fileSize);
}

void runCat(benchmark::State& state, bool syncAfter)
{
    const SlotSet& set = slotSet(int(state.range(0)), int(state.range(1)));
    const QString output = QDir(set.folder).filePath(QStringLiteral("cat.img"));
    for (auto _ : state) {
        QProcess cat;
        cat.setStandardOutputFile(output, QIODevice::Truncate);
        cat.start(QStringLiteral("cat"), set.files);
        if (!cat.waitForFinished(-1) || cat.exitCode() != 0)
            state.SkipWithError("cat failed");
        if (syncAfter) {
            QFile written(output);
            if (!written.open(QIODevice::ReadWrite) || ::fdatasync(written.handle()) != 0)
                state.SkipWithError("sync failed");
        }
    }
    state.SetBytesProcessed(state.iterations() * qint64(set.files.size()) * set.fileSize);
}

void BM_Cat(benchmark::State& state)
{
    runCat(state, false);
}

void BM_CatThenSync(benchmark::State& state)
{
    runCat(state, true);
}

void BM_CompileThroughTheStrip(benchmark::State& state)
{
    const SlotSet& set = slotSet(int(state.range(0)), int(state.range(1)));
    const CompileRequest request = requestFor(set, QStringLiteral("window.img"));
    const MessageBox::ScopedAnswerer noMessages([](const MessageRequest& message) -> MessageAnswer {
        qFatal("the compile stopped: %s", qPrintable(message.text));
    });

    // The parts of the main window the command uses, at their places.
    const TwipsScale twips = TwipsScale::ofScreen();
    QWidget window;
    window.resize(twips.toPixelsX(7515) - kNominalFramePixels.width(),
                  twips.toPixelsY(5400) - kNominalFramePixels.height());
    auto* strip = new QWidget(&window);
    strip->setGeometry(twips.toPixels(15, 5040, 7350, 255));
    auto* label = new QLabel(QStringLiteral("Adding: "), strip);
    label->setGeometry(twips.toPixels(3270, 15, 2535, 210));
    auto* totalBar = new PictureBox(strip);
    totalBar->setGeometry(twips.toPixels(2325, 30, 810, 165));
    auto* fileBar = new PictureBox(strip);
    fileBar->setGeometry(twips.toPixels(5865, 30, 1395, 165));
    SizeLimiter limiter;
    limiter.setLimits({twips.toPixelsX(7515), twips.toPixelsY(5400), twips.toPixelsX(18285), twips.toPixelsY(5400)});
    limiter.install(&window);
    auto* animation = new StatusStripAnimation(&window, limiter, twips);
    window.show();
    QApplication::processEvents();

    qint64 growing = 0, compiling = 0, shrinking = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        animation->toggleStatusBar();
        animation->waitForHeight(StatusStripAnimation::kShownHeight);
        growing += clock.nsecsElapsed();

        clock.restart();
        {
            StatusStripFeedback feedback(&window, label, fileBar, totalBar);
            CompileEngine(feedback).compile(request);
        }
        compiling += clock.nsecsElapsed();

        clock.restart();
        animation->toggleStatusBar();
        while (animation->timer()->isActive())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        shrinking += clock.nsecsElapsed();
    }
    const double perRun = 1e6 * double(state.iterations());
    state.counters["strip_in_ms"] = double(growing) / perRun;
    state.counters["compile_ms"] = double(compiling) / perRun;
    state.counters["strip_out_ms"] = double(shrinking) / perRun;
    limiter.uninstall(&window);
}

constexpr int kRepetitions = 15;
BENCHMARK(BM_Writer)->Args({16, 1})->Args({64, 4})->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_Cat)->Args({16, 1})->Args({64, 4})->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_CatThenSync)->Args({16, 1})->Args({64, 4})->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions);
BENCHMARK(BM_CompileThroughTheStrip)->Args({16, 1})->Unit(benchmark::kMillisecond)->Iterations(10);

// Keeps the median real time of every benchmark and its arguments to print the ratios at the end.
class MedianReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name][run.run_name.args] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, std::map<std::string, double>> medians;
};

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [args, writer] : reporter.medians["BM_Writer"]) {
        for (const char* baseline : {"BM_Cat", "BM_CatThenSync"}) {
            const auto other = reporter.medians[baseline].find(args);
            if (other != reporter.medians[baseline].end())
                std::printf("slots/MiB %s: writer median / %s median = %.3f\n", args.c_str(), baseline,
                            writer / other->second);
        }
    }
    benchmark::Shutdown();
    return 0;
}
