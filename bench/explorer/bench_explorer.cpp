// Listing a folder of 10 000 BIN files and searching a tree of 20 000 folders holding 100 000 files
// (a fifth of them hits), each against find on the same warm tree, rows added to the list included.
// Prints the ratios of the medians and the longest time the window waited for its events during a
// search. Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/explorer/bench_explorer
#include "explorer/ExplorerPanel.h"
#include "explorer/FileListModel.h"
#include "explorer/FileListView.h"
#include "explorer/FolderList.h"
#include "explorer/Tooltip.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kListedFiles = 10000;
constexpr int kFolders = 20000;
constexpr int kFilesPerFolder = 5;  // one of them a hit
constexpr int kFanOut = 10;

void writeEmptyFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
}

const QTemporaryDir& workFolder()
{
    static QTemporaryDir folder;
    if (!folder.isValid())
        qFatal("no temporary folder");
    return folder;
}

QString listingFolder()
{
    static const QString folder = [] {
        const QString path = workFolder().filePath(QStringLiteral("listing"));
        QDir().mkpath(path);
        for (int i = 0; i < kListedFiles; ++i)
            writeEmptyFile(QStringLiteral("%1/rom%2.bin").arg(path).arg(i, 5, 10, QLatin1Char('0')));
        return path;
    }();
    return folder;
}

// Folder k's sub-folders are kFanOut * k + 1 to kFanOut * k + kFanOut, breadth first from the root 0.
QString searchTree()
{
    static const QString root = [] {
        const QString path = workFolder().filePath(QStringLiteral("tree"));
        QList<QString> folders{path};
        QDir().mkpath(path);
        for (int k = 1; k < kFolders; ++k) {
            folders.append(QStringLiteral("%1/d%2").arg(folders[(k - 1) / kFanOut]).arg(k));
            QDir().mkdir(folders.last());
        }
        const char* const names[kFilesPerFolder] = {"%1/f%2.bin", "%1/f%2.BIN", "%1/f%2.txt", "%1/f%2.bin.bak",
                                                    "%1/f%2.rom"};
        for (int k = 0; k < kFolders; ++k) {
            for (const char* name : names)
                writeEmptyFile(QString::fromLatin1(name).arg(folders[k]).arg(k));
        }
        return path;
    }();
    return root;
}

int findCount(const QStringList& arguments)
{
    QProcess find;
    find.start(QStringLiteral("find"), arguments);
    if (!find.waitForFinished(-1) || find.exitCode() != 0)
        qFatal("find failed");
    return int(find.readAllStandardOutput().count('\n'));
}

// The explorer in a frame of the size the main window gives it, on screen.
struct Explorer {
    QWidget window;
    QGroupBox* frame = new QGroupBox(QStringLiteral("BIN Explorer"), &window);
    ExplorerPanel panel{frame, TwipsScale(), QDir::tempPath()};
    Tooltip m_tooltip;

    Explorer()
    {
        panel.setTooltip(&m_tooltip);
        m_tooltip.addTool(panel.fileList(),
                   {.text = QString(), .title = QStringLiteral("File Information"), .icon = 1});
        panel.setUpColumns();
        panel.placeAtStart();
        panel.setExplorerMode(ExplorerMode::Browse);
        window.resize(501, 360);
        window.show();
        QApplication::processEvents();
    }
    int rows() const { return panel.fileList()->files()->rowCount(); }
};

void BM_ListFolder(benchmark::State& state)
{
    const QString folder = listingFolder();
    Explorer explorer;
    for (auto _ : state) {
        explorer.panel.refreshFileList(folder);
        QApplication::processEvents();  // the list lays out and paints its rows
        if (explorer.rows() != kListedFiles)
            state.SkipWithError("wrong row count");
    }
}
BENCHMARK(BM_ListFolder)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(11);

void BM_FindListing(benchmark::State& state)
{
    const QStringList arguments{listingFolder(), QStringLiteral("-maxdepth"), QStringLiteral("1"),
                                QStringLiteral("-iname"), QStringLiteral("*.bin")};
    for (auto _ : state) {
        if (findCount(arguments) != kListedFiles)
            state.SkipWithError("wrong hit count");
    }
}
BENCHMARK(BM_FindListing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(11);

double g_longestWaitMs = 0;

void BM_SearchTree(benchmark::State& state)
{
    const QString root = searchTree();
    Explorer explorer;
    explorer.panel.folderList()->setPath(root);
    explorer.panel.onModePictureClicked(0);

    // A zero timer fires each time pending events run: the gaps between its runs are the waits.
    QElapsedTimer sinceEvents;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceEvents.nsecsElapsed());
        sinceEvents.start();
    });
    for (auto _ : state) {
        probe.start();
        sinceEvents.start();
        explorer.panel.onSearchClicked();
        longest = std::max(longest, sinceEvents.nsecsElapsed());
        probe.stop();
        if (explorer.rows() != kFolders)
            state.SkipWithError("wrong row count");
    }
    state.counters["longest_wait_ms"] = double(longest) / 1e6;
    g_longestWaitMs = std::max(g_longestWaitMs, double(longest) / 1e6);
}
BENCHMARK(BM_SearchTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

void BM_FindSearch(benchmark::State& state)
{
    const QStringList arguments{searchTree(), QStringLiteral("-name"), QStringLiteral("*.bin")};
    for (auto _ : state) {
        if (findCount(arguments) != kFolders)
            state.SkipWithError("wrong hit count");
    }
}
BENCHMARK(BM_FindSearch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(5);

// Keeps the median of each benchmark for the ratios printed at the end.
class MedianReporter final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median")
                continue;
            medians[QString::fromStdString(run.run_name.function_name)] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    QMap<QString, double> medians;
};

void printRatio(const MedianReporter& reporter, const char* ours, const char* theirs)
{
    const double a = reporter.medians.value(QLatin1String(ours));
    const double b = reporter.medians.value(QLatin1String(theirs));
    if (a > 0 && b > 0)
        std::printf("median %-24s %7.1f ms / %-14s %7.1f ms = %.2f x\n", ours, a, theirs, b, a / b);
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Build both trees and walk them once, so that every measurement meets a warm tree.
    findCount({listingFolder(), QStringLiteral("-maxdepth"), QStringLiteral("1")});
    findCount({searchTree()});
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    printRatio(reporter, "BM_ListFolder", "BM_FindListing");
    printRatio(reporter, "BM_SearchTree", "BM_FindSearch");
    std::printf("longest wait of the window for its events during a search: %.1f ms\n", g_longestWaitMs);
    benchmark::Shutdown();
    return 0;
}
