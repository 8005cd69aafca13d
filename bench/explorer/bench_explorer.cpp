// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// Listing a folder of 10 000 BIN files and searching a tree of 20 000 folders holding 100 000 files
// (a fifth of them hits), rows added to the list and laid out included, each against find printing
// the same per-file details the rows show (path, size, modification and status change time), on the
// same warm tree, in interleaved rounds. Our side runs in this process; find is started as a
// process, so its time is that of the full command less that of the same command on an empty
// folder, run in the same round. Prints the ratios and the longest time the window waited for its
// events during a search. Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/explorer/bench_explorer
#include "Rounds.h"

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

using namespace quorlix;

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

constexpr int kRounds = 9;
const QString kDetails = QStringLiteral("%p %s %T@ %C@\\n");

std::string quoted(const QString& text)
{
    return (u'\'' + QString(text).replace(QStringLiteral("'"), QStringLiteral("'\\''")) + u'\'').toStdString();
}

QString emptyFolder()
{
    static const QString folder = [] {
        const QString path = workFolder().filePath(QStringLiteral("empty"));
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

// find with these tests after the folder, less the same on an empty folder.
std::function<double()> findLessStart(const QString& folder, const std::string& tests)
{
    const std::string full = "find " + quoted(folder) + ' ' + tests + " > /dev/null";
    const std::string start = "find " + quoted(emptyFolder()) + ' ' + tests + " > /dev/null";
    return [full, start] {
        const double all = rounds::timeShell(full);
        const double none = rounds::timeShell(start);
        return all < 0 || none < 0 ? -1.0 : all - none;
    };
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
        m_tooltip.addTool(
            panel.fileList(),
            {.text = QString(), .title = QStringLiteral("File Information"), .icon = TipIcon::Information});
        panel.setUpColumns();
        panel.placeAtStart();
        panel.setExplorerMode(ExplorerMode::Browse);
        window.resize(501, 360);
        window.show();
        QApplication::processEvents();
    }
    int rows() const { return panel.fileList()->files()->rowCount(); }
};

void BM_ListFolderVsFind(benchmark::State& state)
{
    const QString folder = listingFolder();
    Explorer explorer;
    const auto ours = [&] {
        const auto start = std::chrono::steady_clock::now();
        explorer.panel.refreshFileList(folder);
        QApplication::processEvents();  // the list lays out and paints its rows
        const double seconds = rounds::secondsSince(start);
        return explorer.rows() == kListedFiles ? seconds : -1.0;
    };
    if (findCount({folder, QStringLiteral("-maxdepth"), QStringLiteral("1"), QStringLiteral("-iname"),
                   QStringLiteral("*.bin"), QStringLiteral("-printf"), kDetails.left(kDetails.size() - 2) + u'\n'})
        != kListedFiles)
        state.SkipWithError("wrong hit count");
    rounds::compare(state, "list 10 000 files", "find -maxdepth 1 -iname -printf", 1.3, kRounds, ours,
                    findLessStart(folder, "-maxdepth 1 -iname '*.bin' -printf " + quoted(kDetails)));
}
BENCHMARK(BM_ListFolderVsFind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

std::vector<double> g_longestWaits;  // ms, one per round

void BM_SearchTreeVsFind(benchmark::State& state)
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
    std::vector<double> roundLongest;
    const auto ours = [&] {
        const auto start = std::chrono::steady_clock::now();
        longest = 0;
        probe.start();
        sinceEvents.start();
        explorer.panel.onSearchClicked();
        longest = std::max(longest, sinceEvents.nsecsElapsed());
        probe.stop();
        QApplication::processEvents();  // the list lays out and paints the rows added last
        roundLongest.push_back(double(longest) / 1e6);
        const double seconds = rounds::secondsSince(start);
        return explorer.rows() == kFolders ? seconds : -1.0;
    };
    rounds::compare(state, "search 20 000 folders / 100 000 files", "find -name -printf", 1.15, kRounds, ours,
                    findLessStart(root, "-name '*.bin' -printf " + quoted(kDetails)));
    // The warm-up round is left out.
    if (!roundLongest.empty())
        roundLongest.erase(roundLongest.begin());
    state.counters["longest_wait_ms"] = rounds::median(roundLongest);
    g_longestWaits = roundLongest;
}
BENCHMARK(BM_SearchTreeVsFind)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Build both trees and walk them once, so that every measurement meets a warm tree.
    findCount({listingFolder(), QStringLiteral("-maxdepth"), QStringLiteral("1")});
    findCount({searchTree()});
    benchmark::RunSpecifiedBenchmarks();
    rounds::printTable();
    if (!g_longestWaits.empty())
        std::printf(
            "longest wait of the window for its events during a search, per round: min %.1f, median %.1f, "
            "max %.1f ms (target at most 20)\n",
            *std::min_element(g_longestWaits.begin(), g_longestWaits.end()), rounds::median(g_longestWaits),
            *std::max_element(g_longestWaits.begin(), g_longestWaits.end()));
    benchmark::Shutdown();
    return 0;
}
