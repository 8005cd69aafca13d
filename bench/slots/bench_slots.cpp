// Start-up and mode switching with many slots: how long they take and how many slot backgrounds
// are painted again. Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/slots/bench_slots
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/MainWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorlix;

namespace {

QString settingsXml()
{
    QStringList labels;
    for (int i = 0; i < 256; ++i)
        labels.append(QString::number(i, 16).toUpper());
    return QStringLiteral(
               "<Quorlix><settings><compilationPath>%APP</compilationPath><projectPath>%APP</projectPath>"
               "<startupMode>1</startupMode><epromModes>"
               "<epromMode id=\"1\"><description>256 banks</description><binCount>256</binCount>"
               "<binFileSize>16</binFileSize><switchDisplay>%1</switchDisplay></epromMode>"
               "<epromMode id=\"2\"><description>4 banks</description><binCount>4</binCount>"
               "<binFileSize>16</binFileSize><switchDisplay>0,1,2,3</switchDisplay></epromMode>"
               "</epromModes></settings></Quorlix>")
        .arg(labels.join(u','));
}

QString programFolder()
{
    static QTemporaryDir folder;
    static const bool written = [] {
        QFile file(folder.filePath(QStringLiteral("settings.xml")));
        return file.open(QIODevice::WriteOnly) && file.write(settingsXml().toUtf8()) > 0;
    }();
    if (!written)
        qFatal("cannot write the benchmark settings");
    return folder.path();
}

int backgroundPaints(const MainWindow& window)
{
    int paints = 0;
    for (const SlotWidget* slot : window.slotPanel().slotWidgets())
        paints += slot->backgroundPaints();
    return paints;
}

void pick(QComboBox* selector, int index)
{
    selector->setCurrentIndex(index);
    emit selector->activated(index);
    QApplication::processEvents();
}

void BM_StartWith256Slots(benchmark::State& state)
{
    const QString folder = programFolder();
    for (auto _ : state) {
        MainWindow window(folder);
        window.start();
        window.show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(window.slotPanel().slotWidgets().size());
    }
}
BENCHMARK(BM_StartWith256Slots)->Unit(benchmark::kMillisecond);

void BM_SwitchBetween256And4Slots(benchmark::State& state)
{
    MainWindow window(programFolder());
    window.start();
    window.show();
    QApplication::processEvents();
    auto* selector = window.findChild<QComboBox*>(QStringLiteral("cboEPROMType"));
    const int paintsBefore = backgroundPaints(window);
    qint64 switches = 0;
    for (auto _ : state) {
        pick(selector, 1);
        pick(selector, 0);
        switches += 2;
    }
    state.counters["switch_ms"] =
        benchmark::Counter(double(switches), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["repaints_per_switch"] = double(backgroundPaints(window) - paintsBefore) / double(switches);
}
BENCHMARK(BM_SwitchBetween256And4Slots)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char* argv[])
{
    QApplication::setAttribute(Qt::AA_Use96Dpi);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
