// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "explorer/ExplorerPanel.h"
#include "explorer/FileListView.h"
#include "explorer/Tooltip.h"

#include <QDir>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QVBoxLayout>

using namespace quorlix;

// The tip window and the file list as a screen reader sees them over AT-SPI: this process shows
// the window on an X server, a probe in another process listens on the accessibility bus.
class tst_TipAtSpi final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the tests share one window, one tip, one
    // probe and one queue of reports.
    void initTestCase();
    void cleanupTestCase();

    void fileList_isNamed();
    void shownTip_isAnnouncedAsToolTip();
    void updatedTip_announcesItsNewText();

private:
    // The reports not taken yet, for a failure's message.
    QString reportsSeen() const;
    // The probe's next report that satisfies the condition, waiting a bounded time for it.
    std::optional<QJsonObject> report(const std::function<bool(const QJsonObject&)>& wanted);

    QProcess m_probe;
    // The start of a line whose end has not arrived yet. It must outlive a single readyRead
    // signal, since a chunk can stop in the middle of a line.
    QByteArray m_pending;
    // Parsed reports in order of arrival. report() removes the one it returns and leaves the
    // others for later calls.
    QList<QJsonObject> m_reports;
    std::unique_ptr<QWidget> m_window;
    // A child widget of m_window, which deletes it; hence the plain pointer.
    QGroupBox* m_frame = nullptr;
    std::unique_ptr<ExplorerPanel> m_explorer;
    std::unique_ptr<Tooltip> m_tt;
};

void tst_TipAtSpi::initTestCase()
{
    // The tests need real X windows. A failure here ends the run early, because Qt Test skips the
    // test functions when initTestCase() fails.
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    m_window = std::make_unique<QWidget>();
    m_window->setWindowTitle(QStringLiteral("tip check"));
    m_window->resize(400, 400);
    m_frame = new QGroupBox(QStringLiteral("BIN Explorer"), m_window.get());
    m_frame->setGeometry(0, 0, 400, 400);
    m_explorer = std::make_unique<ExplorerPanel>(m_frame, TwipsScale(), QDir::currentPath());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_tt = std::make_unique<Tooltip>();
    QVERIFY(m_tt->addTool(m_explorer->fileList(), {.text = QStringLiteral("monitor.bin"),
                                                   .title = QStringLiteral("File Information"),
                                                   .icon = TipIcon::Information}));

    // Cuts the byte stream into lines. If a chunk brings one whole line and half of the next, one
    // report is added and the half waits in m_pending for the following signal.
    connect(&m_probe, &QProcess::readyReadStandardOutput, this, [this] {
        m_pending += m_probe.readAllStandardOutput();
        qsizetype end;
        while ((end = m_pending.indexOf('\n')) >= 0) {
            const QByteArray line = m_pending.left(end);
            m_pending.remove(0, end + 1);
            const QJsonDocument document = QJsonDocument::fromJson(line);
            // A line that is not a JSON object is kept as raw text under the key "line", so it
            // still shows up in reportsSeen(). The ready line arrives this way, which is why the
            // wait for it below compares with the quotes included.
            m_reports.append(document.isObject() ? document.object() : QJsonObject{{"line", QString::fromUtf8(line)}});
        }
    });
    // The probe's error output goes straight to the output of this test and cannot mix with the
    // JSON lines on its standard output.
    m_probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_probe.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(QUORLIX_ATSPI_PROBE), QString::number(QCoreApplication::applicationPid())});
    QVERIFY(m_probe.waitForStarted());
    // Holds back the tests until the probe has said it is ready, so no tip is shown and no command
    // sent before that.
    QVERIFY(report([](const QJsonObject& line) { return line.value("line") == QStringLiteral("\"ready\""); }));
}

void tst_TipAtSpi::cleanupTestCase()
{
    // Closing its standard input gives the probe an end of file. It then has ten seconds to finish
    // before it is killed.
    m_probe.closeWriteChannel();
    if (!m_probe.waitForFinished(10000))
        m_probe.kill();
    // The tip was registered on the explorer's list, and the explorer was built on a frame inside
    // the window, so they go in the reverse order of their creation.
    m_tt.reset();
    m_explorer.reset();
    m_window.reset();
}

QString tst_TipAtSpi::reportsSeen() const
{
    QStringList lines;
    for (const QJsonObject& line : m_reports)
        lines.append(QString::fromUtf8(QJsonDocument(line).toJson(QJsonDocument::Compact)));
    return lines.join(u'\n');
}

// qWaitFor() tries the queue at once and then again while it runs the event loop, which is what
// lets the readyRead handler add new reports. A report queued before the call is thus found
// without waiting; after 30 seconds without a match the result is empty.
std::optional<QJsonObject> tst_TipAtSpi::report(const std::function<bool(const QJsonObject&)>& wanted)
{
    std::optional<QJsonObject> found;
    const auto take = [&] {
        for (qsizetype i = 0; i < m_reports.size(); ++i) {
            if (wanted(m_reports[i])) {
                // Taking the element shifts the later ones down, which does no harm as the loop is
                // left right away.
                found = m_reports.takeAt(i);
                return true;
            }
        }
        return false;
    };
    if (!QTest::qWaitFor(take, 30000))
        return std::nullopt;
    return found;
}

void tst_TipAtSpi::fileList_isNamed()
{
    m_probe.write("find BIN Files\n");
    const std::optional<QJsonObject> answer = report([](const QJsonObject& line) { return line.contains("find"); });
    QVERIFY(answer);
    QVERIFY2(answer->value("found").toBool(), qPrintable(QJsonDocument(*answer).toJson()));
    // A substring is enough, so "tree", "table" and "tree table" all pass.
    QVERIFY2(answer->value("role").toString().contains(QStringLiteral("tree"))
                 || answer->value("role").toString().contains(QStringLiteral("table")),
             qPrintable(answer->value("role").toString()));
}

void tst_TipAtSpi::shownTip_isAnnouncedAsToolTip()
{
    m_tt->show(m_explorer->fileList());
    QTRY_VERIFY(Tooltip::window()->isVisible());
    // Showing events come from other widgets too, so the role is checked as well. A detail of 1
    // means that the state was gained; 0 would report the tip being hidden.
    const std::optional<QJsonObject> shown = report([](const QJsonObject& line) {
        return line.value("event").toString().startsWith(QStringLiteral("object:state-changed:showing"))
               && line.value("detail").toInt() == 1 && line.value("role") == QStringLiteral("tool tip");
    });
    QVERIFY2(shown, "no showing event of a tool tip");
    // The tool's title is expected as the accessible name and its text as the description, both as
    // given to addTool() in initTestCase().
    QCOMPARE(shown->value("name").toString(), QStringLiteral("File Information"));
    QCOMPARE(shown->value("description").toString(), QStringLiteral("monitor.bin"));
}

void tst_TipAtSpi::updatedTip_announcesItsNewText()
{
    // The tip may still be up from the test before. Showing it only when hidden lets this test
    // also run alone.
    if (!Tooltip::window()->isVisible()) {
        m_tt->show(m_explorer->fileList());
        QTRY_VERIFY(Tooltip::window()->isVisible());
    }
    // Only the text is given here. The name check at the end expects the title from addTool() to
    // stay.
    m_tt->updateTool(m_explorer->fileList(), {.text = QStringLiteral("diag.bin\n128 KB")});
    // The change that the showing sent may still be on its way: the one wanted reads the new text.
    const std::optional<QJsonObject> changed = report([](const QJsonObject& line) {
        return line.value("event").toString().startsWith(
                   QStringLiteral("object:property-change:accessible-description"))
               && line.value("role") == QStringLiteral("tool tip")
               && line.value("description") == QStringLiteral("diag.bin\n128 KB");
    });
    QVERIFY2(changed,
             qPrintable(QStringLiteral("no description change of the tool tip to its new text (tip %1); seen: ")
                            .arg(Tooltip::window()->isVisible() ? "shown" : "hidden")
                        + reportsSeen()));
    QCOMPARE(changed->value("name").toString(), QStringLiteral("File Information"));
}

QUORLIX_TEST_MAIN(tst_TipAtSpi)
#include "tst_tipatspi.moc"
