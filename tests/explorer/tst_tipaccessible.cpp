// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "explorer/ExplorerPanel.h"
#include "explorer/FileListView.h"
#include "explorer/Tooltip.h"
#include "explorer/TooltipWindow.h"

#include <QAccessible>
#include <QDir>
#include <QGroupBox>

using namespace quorlix;

// What assistive tools learn about the tip window, in-process. The events it sends reach a
// platform's accessibility bridge only, so they are checked over AT-SPI (tests/atspi).
class tst_TipAccessible final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tip_isAToolTipWithTitleAndText();
    void tipWithoutTitle_isNamedByItsText();
    void updatedTip_isReadFresh_data();
    void updatedTip_isReadFresh();
    void fileList_hasAName();

private:
    std::unique_ptr<QWidget> m_window;
    QWidget* m_control = nullptr;
    std::unique_ptr<Tooltip> m_tt;
};

void tst_TipAccessible::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(200, 100);
    m_control = new QWidget(m_window.get());
    m_control->setGeometry(10, 10, 100, 40);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    m_tt = std::make_unique<Tooltip>();
    QVERIFY(m_tt->addTool(m_control, {.text = QStringLiteral("monitor.bin\n256 KB"),
                                      .title = QStringLiteral("File Information"),
                                      .icon = TipIcon::Information}));
}

void tst_TipAccessible::cleanup()
{
    m_tt.reset();
    m_window.reset();
}

void tst_TipAccessible::tip_isAToolTipWithTitleAndText()
{
    m_tt->show(m_control);
    QTRY_VERIFY(Tooltip::window()->isVisible());
    QAccessibleInterface* tip = QAccessible::queryAccessibleInterface(Tooltip::window());
    QVERIFY(tip);
    QCOMPARE(tip->role(), QAccessible::ToolTip);
    QCOMPARE(tip->text(QAccessible::Name), QStringLiteral("File Information"));  // no padding
    QCOMPARE(tip->text(QAccessible::Description), QStringLiteral("monitor.bin\n256 KB"));
}

void tst_TipAccessible::tipWithoutTitle_isNamedByItsText()
{
    m_tt->updateTool(m_control, {.title = QString()});
    m_tt->show(m_control);
    QTRY_VERIFY(Tooltip::window()->isVisible());
    QAccessibleInterface* tip = QAccessible::queryAccessibleInterface(Tooltip::window());
    QCOMPARE(tip->text(QAccessible::Name), QStringLiteral("monitor.bin\n256 KB"));
}

void tst_TipAccessible::updatedTip_isReadFresh_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("text") << "File Information"
                          << "diag.bin\n128 KB";
    QTest::newRow("title") << "Other"
                           << "monitor.bin\n256 KB";
    QTest::newRow("both") << "Other"
                          << "diag.bin";
}

void tst_TipAccessible::updatedTip_isReadFresh()
{
    QFETCH(QString, title);
    QFETCH(QString, text);
    m_tt->show(m_control);
    QTRY_VERIFY(Tooltip::window()->isVisible());
    m_tt->updateTool(m_control, {.text = text, .title = title});
    QAccessibleInterface* tip = QAccessible::queryAccessibleInterface(Tooltip::window());
    QCOMPARE(tip->text(QAccessible::Name), title);
    QCOMPARE(tip->text(QAccessible::Description), text);
}

void tst_TipAccessible::fileList_hasAName()
{
    QGroupBox frame;
    const ExplorerPanel explorer(&frame, TwipsScale(), QDir::currentPath());
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(explorer.fileList());
    QVERIFY(list);
    QCOMPARE(list->text(QAccessible::Name), QStringLiteral("BIN Files"));
}

QUORLIX_TEST_MAIN(tst_TipAccessible)
#include "tst_tipaccessible.moc"
