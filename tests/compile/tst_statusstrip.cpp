// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "compile/CompileEngine.h"
#include "compile/StatusStripAnimation.h"
#include "ui/StatusStripFeedback.h"
#include "widgets/PictureBox.h"
#include "widgets/SizeLimiter.h"
#include "widgets/SystemColors.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

using namespace quorlix;

namespace {

// Tests the animation that makes a window taller to show a status strip and shorter to hide it,
// and a compile run between the two. Heights are in twips and include a nominal frame: 5400 is
// hidden, 5700 is shown, and at 15 twips per pixel they lie 20 pixels apart. toggleStatusBar()
// sets the target and the limiter's maximum height and starts a timer, whose ticks then resize the
// window while the event loop runs. The tests follow those ticks or call waitForHeight(), and wait
// for the timer to stop before they check the final height.
constexpr int kBound = 10000;  // milliseconds any animation here ends well within

}  // namespace

class tst_StatusStrip final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void growing_takesTwentyTicksOfOnePixel();
    void shrinking_takesOneTick();
    void toggleWhileGrowing_turnsBack();
    void waitForHeight_neverHangs_data();
    void waitForHeight_neverHangs();
    void compileCommand_endsWithTheStripHidden_data();
    void compileCommand_endsWithTheStripHidden();
    void doubleClickReset_restoresTheStartSize();

private:
    void makeWindow(const TwipsScale& twips);
    QTimer* timer() const { return m_strip->timer(); }
    QList<double> runAnimation();

    std::unique_ptr<QWidget> m_window;
    SizeLimiter m_limiter;
    std::optional<TwipsScale> m_twips;
    // Not deleted in this class: it is created for m_window and replaced together with it. Between
    // cleanup() and the next makeWindow() the pointer is stale.
    StatusStripAnimation* m_strip = nullptr;
};

void tst_StatusStrip::init()
{
    makeWindow(TwipsScale());
}

void tst_StatusStrip::cleanup()
{
    // The limiter outlives the window, so it has to let go of it while the window still exists.
    m_limiter.uninstall(m_window.get());
    m_window.reset();
}

// A window with the main window's limits, at the start-up size.
void tst_StatusStrip::makeWindow(const TwipsScale& twips)
{
    // init() has already made a window by the time a test asks for another scale, so the old one
    // is taken down first.
    cleanup();
    m_twips = twips;
    m_window = std::make_unique<QWidget>();
    m_window->resize(twips.toPixelsX(7515) - kNominalFramePixels.width(),
                     twips.toPixelsY(5400) - kNominalFramePixels.height());
    TrackLimits limits;
    limits.minWidth = twips.toPixelsX(7515);
    limits.minHeight = twips.toPixelsY(5400);
    limits.maxWidth = twips.toPixelsX(18285);
    // Equal limits fix the height at 360 pixels, so the window can grow only after the maximum has
    // been raised.
    limits.maxHeight = limits.minHeight;
    m_limiter.setLimits(limits);
    m_limiter.install(m_window.get());
    m_strip = new StatusStripAnimation(m_window.get(), m_limiter, twips);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window's height after each tick until the timer stops (or the bound has passed).
QList<double> tst_StatusStrip::runAnimation()
{
    QList<double> heights;
    // Slots run in the order they were connected, and the expected lists start with the height
    // after the first step, so this must be connected after the strip's own handler. Connecting
    // after the toggle loses no tick, because the timer fires only when the event loop runs.
    const QMetaObject::Connection recorder =
        connect(timer(), &QTimer::timeout, this, [&] { heights.append(m_strip->windowHeight()); });
    if (!QTest::qWaitFor([&] { return !timer()->isActive(); }, kBound))
        heights.append(-1);  // still running: no list of heights compares equal
    // The lambda holds a reference to the local list, so a later tick must not reach it once this
    // function has returned.
    disconnect(recorder);
    return heights;
}

void tst_StatusStrip::growing_takesTwentyTicksOfOnePixel()
{
    QCOMPARE(timer()->interval(), 5);
    QVERIFY(!timer()->isActive());
    QCOMPARE(timer()->objectName(), QStringLiteral("tmrToggleStatus"));

    m_strip->toggleStatusBar();
    QCOMPARE(m_strip->targetHeight(), 5700);
    QCOMPARE(m_limiter.limits().maxHeight, 380);
    QVERIFY(timer()->isActive());

    QList<double> expected;
    for (int tick = 1; tick <= 20; ++tick)
        expected.append(5400 + 15 * tick);
    QCOMPARE(runAnimation(), expected);
    QCOMPARE(m_strip->windowHeight(), 5700.0);
}

void tst_StatusStrip::shrinking_takesOneTick()
{
    m_strip->toggleStatusBar();
    m_strip->waitForHeight(5700);
    QCOMPARE(m_strip->windowHeight(), 5700.0);
    // The height can be reached while the timer is still active. Waiting for it to stop keeps
    // ticks of the growing out of the list recorded below.
    QTRY_VERIFY_WITH_TIMEOUT(!timer()->isActive(), kBound);

    m_strip->toggleStatusBar();
    QCOMPARE(m_strip->targetHeight(), 5400);
    QCOMPARE(m_limiter.limits().maxHeight, 360);
    QCOMPARE(runAnimation(), QList<double>{5400});
}

void tst_StatusStrip::toggleWhileGrowing_turnsBack()
{
    m_strip->toggleStatusBar();
    // 5550 is halfway, ten ticks in. Polling may notice it late, but any height other than 5400
    // makes the next toggle turn back, so the outcome is the same.
    QTRY_VERIFY_WITH_TIMEOUT(m_strip->windowHeight() >= 5550, kBound);
    m_strip->toggleStatusBar();  // not at 5400: back to 5400
    QCOMPARE(m_strip->targetHeight(), 5400);
    QTRY_VERIFY_WITH_TIMEOUT(!timer()->isActive(), kBound);
    QCOMPARE(m_strip->windowHeight(), 5400.0);
}

void tst_StatusStrip::waitForHeight_neverHangs_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<double>("twipsPerPixelY");
    QTest::addColumn<double>("height");  // where the window ends
    QTest::newRow("no animation running") << "idle" << 15.0 << 5400.0;
    QTest::newRow("limit lowered again") << "limited" << 15.0 << 5400.0;
    // A height of -1 means that the final height is not checked; the row only requires that the
    // wait returns and the timer stops.
    QTest::newRow("maximized") << "maximized" << 15.0 << -1.0;
    QTest::newRow("minimized") << "minimized" << 15.0 << -1.0;
    // 5700 twips is no whole number of pixels at 14.4 twips per pixel: the last step lands on the
    // pixel nearest to it.
    QTest::newRow("fractional pixel size") << "toggle" << 14.4 << 396 * 14.4;
}

void tst_StatusStrip::waitForHeight_neverHangs()
{
    QFETCH(QString, situation);
    QFETCH(double, twipsPerPixelY);
    QFETCH(double, height);

    if (twipsPerPixelY != 15.0)
        makeWindow(TwipsScale(15.0, twipsPerPixelY));
    if (situation == "maximized")
        m_window->showMaximized();
    if (situation == "minimized")
        m_window->showMinimized();
    if (situation != "idle")
        m_strip->toggleStatusBar();
    // Must follow the toggle, which raises the maximum itself. With the limit back at 360 pixels
    // the window cannot reach 5700.
    if (situation == "limited")
        m_limiter.setMaxTrackHeight(m_twips->toPixelsY(5400));

    m_strip->waitForHeight(5700);
    QTRY_VERIFY_WITH_TIMEOUT(!timer()->isActive(), kBound);
    if (height >= 0)
        QCOMPARE(m_strip->windowHeight(), height);
}

void tst_StatusStrip::compileCommand_endsWithTheStripHidden_data()
{
    QTest::addColumn<QByteArrayList>("slotBytes");  // "" leaves the slot empty
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("fileBarPercentColumns");  // columns of the file bar in the foreground colour
    QTest::addColumn<int>("totalBarColumns");

    const QString missing =
        QStringLiteral("BIN File Missing: SW1\r\nCannot Find: \r\nPlease verify that this file exists.");
    // The bars are 93 and 54 pixels wide with a 3D border of 2: 89 and 50 pixels inside.
    QTest::newRow("ends with a message") << QByteArrayList{"abcd", ""} << QStringList{missing} << 0 << 0;
    QTest::newRow("one slot") << QByteArrayList{"abcd"} << QStringList() << 89 << 50;
    QTest::newRow("three slots") << QByteArrayList{"abcd", "efgh", "ijkl"} << QStringList() << 89 << 50;
}

// The compile command as the main window runs it: strip in, wait, compile, strip out.
void tst_StatusStrip::compileCommand_endsWithTheStripHidden()
{
    QFETCH(QByteArrayList, slotBytes);
    QFETCH(QStringList, messages);
    QFETCH(int, fileBarPercentColumns);
    QFETCH(int, totalBarColumns);

    TemporaryFolder dir;
    QVERIFY(dir.isValid());
    auto* label = new QLabel(QStringLiteral("Adding: "), m_window.get());
    auto* fileBar = new PictureBox(m_window.get());
    fileBar->setGeometry(m_twips->toPixels(5865, 30, 1395, 165));
    auto* totalBar = new PictureBox(m_window.get());
    totalBar->setGeometry(m_twips->toPixels(2325, 30, 810, 165));
    for (PictureBox* bar : {fileBar, totalBar}) {
        bar->setBackColor(qint32(0x80000005u));
        bar->setForeColor(qint32(0x8000000Du));
    }

    CompileRequest request;
    request.binCount = qint16(slotBytes.size());
    request.binFileSize = 4;
    for (qsizetype i = 0; i < slotBytes.size(); ++i) {
        const QString name = QStringLiteral("s%1.bin").arg(i);
        const QString file = slotBytes[i].isEmpty() ? QString() : writeFile(dir.path(), name, slotBytes[i]);
        request.slotFiles.append(CompileSlot(QStringLiteral("SW%1").arg(i), file));
    }
    request.destination = dir.filePath(QStringLiteral("out.bin"));

    MessageRecorder recorder;
    m_strip->toggleStatusBar();
    m_strip->waitForHeight(5700);
    QCOMPARE(m_strip->windowHeight(), 5700.0);
    {
        // The inner block ends the feedback object before the strip is hidden again, while the
        // label and both bars still exist.
        StatusStripFeedback feedback(m_window.get(), label, fileBar, totalBar);
        if (const Result<CompileReport, CompileFailure> compiled = CompileEngine(feedback).compile(request); !compiled)
            feedback.showFailure(compiled.error());
    }
    m_strip->toggleStatusBar();
    QTRY_VERIFY_WITH_TIMEOUT(!timer()->isActive(), kBound);
    QCOMPARE(m_strip->windowHeight(), 5400.0);
    QCOMPARE(m_limiter.limits().maxHeight, 360);

    QCOMPARE(recorder.texts(), messages);
    const QRgb highlight = systemColor(SystemColor::Highlight).rgb();
    auto foregroundColumns = [&](const PictureBox* bar) {
        int columns = 0;
        // The surface is 7 rows high inside the border, so row 3 is the middle one. Each
        // comparison adds 1 or 0 to the count.
        for (int x = 0; x < bar->surface().width(); ++x)
            columns += bar->surface().pixel(x, 3) == highlight;
        return columns;
    };
    QCOMPARE(foregroundColumns(fileBar), fileBarPercentColumns);
    QCOMPARE(foregroundColumns(totalBar), totalBarColumns);
    if (messages.isEmpty())
        QCOMPARE(label->text(), QStringLiteral("Adding: s%1.bin").arg(slotBytes.size() - 1));
}

void tst_StatusStrip::doubleClickReset_restoresTheStartSize()
{
    // 12000 twips are 800 pixels, between the limits of 501 and 1219, so the limiter lets the
    // window widen and resetSize() has something to undo.
    m_window->resize(m_twips->toPixelsX(12000) - kNominalFramePixels.width(), m_window->height());
    m_strip->resetSize();
    QCOMPARE(m_window->width() + kNominalFramePixels.width(), m_twips->toPixelsX(7515));
    QCOMPARE(m_strip->windowHeight(), 5400.0);
}

QUORLIX_TEST_MAIN(tst_StatusStrip)
#include "tst_statusstrip.moc"
