// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// The window's compile (the engine without checksums, writing through the image target, on a
// stand-in for the window's status strip with its caption and bars) against cat of the same slot
// files into one file followed by a data sync of it: the image counts as written only once it is on
// the disk. Interleaved rounds, on warm files: 64 slots of 4 MiB and 256 slots of 64 KiB. The
// reference is started as processes, our side is not: the reference's time is that of the full
// command less that of the same command on no data, run in the same round. A second comparison runs
// the engine with no feedback at all, to show what the window's events cost, and a third the engine
// with the command-line companion's checksum target; each reports how much of its time is the
// target's commit (the sync and the rename).
// Another runs the engine through each byte layout (swap, interleaves) against the plain compile.
// A last benchmark runs the whole compile command on a stand-in for the main window (the strip
// sliding in, the compile with its bars, the strip sliding out) and reports where its time goes.
// The data goes to a temporary folder under QUORLIX_BENCH_DIR or the system's temporary folder (a
// disk, not a tmpfs) and is removed at the end.
// Run: build/bench/compile/bench_compile (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "BenchFolder.h"
#include "Rounds.h"

#include "compile/ChecksumTarget.h"
#include "compile/CompileEngine.h"
#include "compile/StatusStripAnimation.h"
#include "ui/StatusStripFeedback.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureBox.h"
#include "widgets/SizeLimiter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <unistd.h>
#include <vector>

using namespace quorlix;

namespace {

constexpr int kRounds = 9;

// A compile with nothing to show: a question means the benchmark measures the wrong thing.
class SilentFeedback final : public CompileFeedback {
public:
    bool confirmCreateFolder(const QString& folder) override { qFatal("the compile asked for %s", qPrintable(folder)); }
    void prepareBars(qint32, qint32) override {}
    void setAddingFile(const QString&) override {}
    void setFileBarValue(qint32) override {}
    void setTotalBarValue(qint32) override {}
    void processEvents() override {}
};

struct SlotSet {
    qint32 fileSize = 0;
    QStringList files;
    QString folder;
};

// count files of mib MiB of random bytes, written once and read once so that they are warm.
const SlotSet& slotSet(int count, int kib)
{
    static std::map<std::pair<int, int>, SlotSet> sets;
    SlotSet& set = sets[{count, kib}];
    if (!set.files.isEmpty())
        return set;
    set.fileSize = kib * 1024;
    set.folder = QDir(rounds::benchFolder().path()).filePath(QStringLiteral("%1x%2").arg(count).arg(kib));
    QDir().mkpath(set.folder);
    std::vector<quint32> block(qMin(256 * 1024, set.fileSize) / sizeof(quint32));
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

CompileRequest requestFor(const SlotSet& set, const QString& imageName)
{
    CompileRequest request;
    request.binCount = qint16(set.files.size());
    request.binFileSize = set.fileSize;
    for (const QString& file : set.files)
        request.slotFiles.append(CompileSlot(QString(), file));
    request.destination = QDir(set.folder).filePath(imageName);
    return request;
}

std::vector<std::pair<std::string, double>>& commitTimes()
{
    static std::vector<std::pair<std::string, double>> all;
    return all;
}

// Gives the time of the target's commits, and passes everything on to the target, also the copies
// straight from the slot files when the target takes them.
class TimedCommitTarget final : public ImageTarget, public FileCopier {
public:
    TimedCommitTarget(std::unique_ptr<ImageTarget> inner, double& commitSeconds)
        : m_inner(std::move(inner)), m_commitSeconds(commitSeconds)
    {
    }
    Result<void> open() override { return m_inner->open(); }
    Result<void> write(const char* data, qint64 size) override { return m_inner->write(data, size); }
    FileCopier* fileCopier() override { return m_inner->fileCopier() ? this : nullptr; }
    Result<qint64, CopyFailure> copyFrom(int sourceFd, qint64 size) override
    {
        return m_inner->fileCopier()->copyFrom(sourceFd, size);
    }
    int imageHandle() const override { return m_inner->fileCopier()->imageHandle(); }
    Result<void> commit() override
    {
        const auto start = std::chrono::steady_clock::now();
        Result<void> done = m_inner->commit();
        m_commitSeconds = rounds::secondsSince(start);
        return done;
    }

private:
    std::unique_ptr<ImageTarget> m_inner;
    double& m_commitSeconds;
};

std::string quoted(const QString& text)
{
    return (u'\'' + QString(text).replace(QStringLiteral("'"), QStringLiteral("'\\''")) + u'\'').toStdString();
}

// cat of the slot files followed by the data sync of its output, less the same on no data.
std::function<double()> catThenSync(const SlotSet& set)
{
    std::string files;
    for (const QString& file : set.files)
        files += quoted(file) + ' ';
    const std::string out = quoted(QDir(set.folder).filePath(QStringLiteral("cat.img")));
    const std::string empty = quoted(QDir(set.folder).filePath(QStringLiteral("empty.img")));
    const std::string full = "cat " + files + "> " + out + " && sync -d " + out;
    const std::string start = "cat /dev/null > " + empty + " && sync -d " + empty;
    return [full, start] {
        const double all = rounds::timeShell(full);
        const double none = rounds::timeShell(start);
        return all < 0 || none < 0 ? -1.0 : all - none;
    };
}

// The parts of the main window the compile shows its progress in, at their places.
struct StandInWindow {
    TwipsScale twips = TwipsScale::ofScreen();
    QWidget window;
    QWidget* strip = new QWidget(&window);
    QLabel* label = new QLabel(QStringLiteral("Adding: "), strip);
    PictureBox* totalBar = new PictureBox(strip);
    PictureBox* fileBar = new PictureBox(strip);

    StandInWindow()
    {
        window.resize(twips.toPixelsX(7515) - kNominalFramePixels.width(),
                      twips.toPixelsY(5400) - kNominalFramePixels.height());
        strip->setGeometry(twips.toPixels(15, 5040, 7350, 255));
        label->setGeometry(twips.toPixels(3270, 15, 2535, 210));
        totalBar->setGeometry(twips.toPixels(2325, 30, 810, 165));
        fileBar->setGeometry(twips.toPixels(5865, 30, 1395, 165));
    }
};

std::string caseName(const char* what, const SlotSet& set)
{
    return std::string(what) + ' ' + std::to_string(set.files.size()) + " x " + std::to_string(set.fileSize / 1024)
           + " KiB";
}

void BM_WindowCompileVsCatSync(benchmark::State& state)
{
    const SlotSet& set = slotSet(int(state.range(0)), int(state.range(1)));
    const CompileRequest request = requestFor(set, QStringLiteral("window.img"));
    StandInWindow stand;
    stand.window.show();
    QApplication::processEvents();
    double commitSeconds = 0;
    std::vector<double> commits;
    const auto openTarget = [&](const QString& path) -> std::unique_ptr<ImageTarget> {
        return std::make_unique<TimedCommitTarget>(makeSaveFileTarget(path), commitSeconds);
    };
    const auto ours = [&] {
        const auto start = std::chrono::steady_clock::now();
        StatusStripFeedback feedback(&stand.window, stand.label, stand.fileBar, stand.totalBar);
        const bool written = bool(CompileEngine(feedback, openTarget).compile(request));
        const double seconds = rounds::secondsSince(start);
        commits.push_back(commitSeconds);
        return written ? seconds : -1.0;
    };
    rounds::compare(state, caseName("window compile", set), "cat > out && sync -d out (less start)", 1.1, kRounds, ours,
                    catThenSync(set));
    state.counters["commit_ms"] = rounds::median(commits) * 1e3;
    commitTimes().emplace_back(rounds::comparisons().empty() ? std::string() : rounds::comparisons().back().name,
                               rounds::median(commits) * 1e3);
}

void BM_SilentCompileVsCatSync(benchmark::State& state)
{
    const SlotSet& set = slotSet(int(state.range(0)), int(state.range(1)));
    const CompileRequest request = requestFor(set, QStringLiteral("silent.img"));
    SilentFeedback feedback;
    double commitSeconds = 0;
    std::vector<double> commits;
    const auto openTarget = [&](const QString& path) -> std::unique_ptr<ImageTarget> {
        return std::make_unique<TimedCommitTarget>(makeSaveFileTarget(path), commitSeconds);
    };
    CompileEngine engine(feedback, openTarget);
    const auto ours = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool written = bool(engine.compile(request));
        const double seconds = rounds::secondsSince(start);
        commits.push_back(commitSeconds);
        return written ? seconds : -1.0;
    };
    rounds::compare(state, caseName("engine, no feedback", set), "cat > out && sync -d out (less start)", 0, kRounds,
                    ours, catThenSync(set));
    state.counters["commit_ms"] = rounds::median(commits) * 1e3;
    commitTimes().emplace_back(rounds::comparisons().empty() ? std::string() : rounds::comparisons().back().name,
                               rounds::median(commits) * 1e3);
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
            if (!CompileEngine(feedback).compile(request))
                qFatal("the compile stopped");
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

// The command-line companion's compile in this process: the engine writing through the checksum
// target (CRC32 and SHA-1 of every slot and of the image), no process start on our side.
void BM_ChecksumCompileVsCatSync(benchmark::State& state)
{
    const SlotSet& set = slotSet(int(state.range(0)), int(state.range(1)));
    const CompileRequest request = requestFor(set, QStringLiteral("checksums.img"));
    SilentFeedback feedback;
    double commitSeconds = 0;
    std::vector<double> commits;
    ImageChecksums sums;
    const auto openTarget = [&](const QString& path) -> std::unique_ptr<ImageTarget> {
        return std::make_unique<ChecksumTarget>(
            std::make_unique<TimedCommitTarget>(makeSaveFileTarget(path), commitSeconds), path,
            qsizetype(set.files.size()), set.fileSize, sums);
    };
    CompileEngine engine(feedback, openTarget);
    const auto ours = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool written = bool(engine.compile(request));
        const double seconds = rounds::secondsSince(start);
        commits.push_back(commitSeconds);
        return written && sums.slotSums.size() == set.files.size() ? seconds : -1.0;
    };
    rounds::compare(state, caseName("engine + checksums", set), "cat > out && sync -d out (less start)", 0, kRounds,
                    ours, catThenSync(set));
    state.counters["commit_ms"] = rounds::median(commits) * 1e3;
    commitTimes().emplace_back(rounds::comparisons().empty() ? std::string() : rounds::comparisons().back().name,
                               rounds::median(commits) * 1e3);
}

// A compile through a byte layout (swapped, spread over chips or both) against the plain compile of
// the same slots, both by the engine as the window runs it: the layout costs a pass over the bytes
// in this process where the plain image is copied by the kernel.
void BM_LayoutCompileVsPlain(benchmark::State& state)
{
    const SlotSet& set = slotSet(int(state.range(0)), int(state.range(1)));
    const ByteLayout layouts[] = {{true, Interleave::None},
                                  {false, Interleave::TwoByEight},
                                  {false, Interleave::TwoBySixteen},
                                  {false, Interleave::FourByEight},
                                  {true, Interleave::TwoByEight}};
    const ByteLayout layout = layouts[state.range(2)];
    CompileRequest laidOut = requestFor(set, QStringLiteral("laid-out.img"));
    laidOut.layout = layout;
    const CompileRequest plain = requestFor(set, QStringLiteral("plain.img"));
    SilentFeedback feedback;
    CompileEngine engine(feedback);
    const auto timed = [&engine](const CompileRequest& request) {
        return [&engine, &request] {
            const auto start = std::chrono::steady_clock::now();
            const bool written = bool(engine.compile(request));
            return written ? rounds::secondsSince(start) : -1.0;
        };
    };
    const std::string name = (layout.byteSwap ? std::string("swapped ") : std::string())
                             + (layout.interleave == Interleave::None ? std::string("one chip")
                                                                      : interleaveName(layout.interleave).toStdString())
                             + ", " + caseName("engine", set);
    rounds::compare(state, name, "plain compile of the same slots", 1.3, kRounds, timed(laidOut), timed(plain));
}

BENCHMARK(BM_LayoutCompileVsPlain)
    ->ArgsProduct({{4}, {1024}, {0, 1, 2, 3, 4}})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChecksumCompileVsCatSync)
    ->Args({64, 4096})
    ->Args({256, 64})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowCompileVsCatSync)
    ->Args({64, 4096})
    ->Args({256, 64})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SilentCompileVsCatSync)
    ->Args({64, 4096})
    ->Args({256, 64})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileThroughTheStrip)->Args({16, 1024})->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    rounds::printTable();
    std::printf("\nthe target's commit (data sync and rename) within our side, median per round:\n");
    for (const auto& [name, ms] : commitTimes())
        std::printf("  %-44s %7.1f ms\n", name.c_str(), ms);
    rounds::benchFolder().remove();
    benchmark::Shutdown();
    return 0;
}
