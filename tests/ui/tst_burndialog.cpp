// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ProcessState.h"
#include "WidgetTestSupport.h"

#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/BurnDialog.h"
#include "ui/ChipProgrammerActions.h"
#include "ui/MainWindow.h"
#include "ui/VerifyDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace quorlix;

namespace {

// Drives the main window's burn, read and verify commands against a fake programmer whose command
// line is built from settings.xml. A test calls startWindow() first, which writes the settings,
// opens the window and fills two slots with bank() files; it then starts a burn or read by menu,
// shortcut or action. What follows is checked on the burn dialog, on the verify dialog that
// replaces it, and on chip.bin, the file standing for the chip. The folder and the window are
// shared by the helpers and made anew for each test.
const QString kFake = QStringLiteral(QUORLIX_FAKE_PROGRAMMER);
constexpr int kBankSize = 4096;

// Fills a bank with a pattern that differs per index: bank 0 starts 0, 5, 10 and bank 1 starts 17,
// 22, 27. The modulus keeps values within 0 to 250, so no byte is 0xFF and no bank can look blank.
QByteArray bank(int index)
{
    QByteArray bytes(kBankSize, 0);
    for (int i = 0; i < kBankSize; ++i)
        bytes[i] = char((i * 5 + index * 17) % 251);
    return bytes;
}

}  // namespace

class tst_BurnDialog final : public QObject {
    Q_OBJECT

private:
    QString path(const QString& name) const { return m_folder->filePath(name); }
    QPushButton* compileButton() const { return m_window->findChild<QPushButton*>(QStringLiteral("cmdCompileBIN")); }
    const ChipProgrammerActions& actions() const { return m_window->programmerActions(); }

    // The window on settings with mode 1 (two banks) and mode 2 (the same in two passes), the fake
    // programmer on the test's chip file with options for its write, and the slots filled.
    void startWindow(const QString& writeOptions, const QString& programmers = QStringLiteral("use"))
    {
        // The braced names stay in the text for the window to fill in when it runs the command.
        // The write options go between this common part and the image, so a test can change how
        // the fake behaves without touching the read command.
        const QString base = kFake + QStringLiteral(" --chip ") + path("chip.bin") + QStringLiteral(" -p {device} ");
        // "use" selects the fake programmer; other text goes into <programmers> as it stands, and
        // an empty string leaves that element empty.
        const QString programmer =
            programmers == QLatin1String("use")
                ? QStringLiteral("<programmer name=\"fake\"><write>%1</write><read>%2</read></programmer>")
                      .arg(base + writeOptions + QStringLiteral(" -w {image}"), base + QStringLiteral("-r {dump}"))
                : programmers;
        const QString mode = QStringLiteral(
            "<epromMode id=\"%1\"><description>m%1</description><binCount>2</binCount><binFileSize>4096</binFileSize>"
            "<switchDisplay>0,1</switchDisplay><device>27C64@DIP28</device>%2</epromMode>");
        // The three values are put in by one arg() call, so a percent sign inside the programmer's
        // text is not taken for a placeholder. %APP has no digit after the percent sign and passes
        // through unchanged.
        const QString settings =
            QStringLiteral(
                "<?xml version=\"1.0\"?><Quorlix><settings><compilationPath>%APP</compilationPath>"
                "<projectPath>%APP</projectPath><startupMode>1</startupMode><epromModes>%1%2</epromModes>"
                "<programmers>%3</programmers></settings></Quorlix>")
                .arg(mode.arg(1).arg(QString()), mode.arg(2).arg(QStringLiteral("<passes>2</passes>")), programmer);
        writeFile(m_folder->path(), QStringLiteral("settings.xml"), settings.toUtf8());
        m_window = std::make_unique<MainWindow>(m_folder->path());
        m_window->start();
        showActive(m_window.get());
        const QList<SlotWidget*>& controls = m_window->slotPanel().slotWidgets();
        for (int i = 0; i < 2; ++i)
            controls[i]->setBinFile(writeFile(m_folder->path(), QStringLiteral("b%1.bin").arg(i), bank(i)));
    }
    // setCurrentIndex() alone does not emit activated(), which Qt sends only for a user's choice,
    // so the signal is emitted by hand to make the window react.
    void selectMode(int id)
    {
        auto* modes = m_window->findChild<QComboBox*>(QStringLiteral("cboEPROMType"));
        modes->setCurrentIndex(modes->findData(id));
        emit modes->activated(modes->currentIndex());
    }
    // Chooses an entry of the Compile button's menu, opened by a right-click as a user does.
    void chooseFromCompileMenu(const QString& entry)
    {
        click(compileButton(), compileButton()->rect().center(), Qt::RightButton);
        QMenu* menu = openedMenu();
        QVERIFY(menu);
        QVERIFY(chooseEntry(*menu, entry));
    }
    // The verify dialog that the burn ends in, once it has verified.
    VerifyDialog* verifiedDialog()
    {
        VerifyDialog* dialog = nullptr;
        // The lambda looks the dialog up again on each poll, because it does not exist until the
        // burn or read has ended. After a timeout the pointer may still name a dialog that is
        // verifying, hence the explicit nullptr.
        if (!QTest::qWaitFor([&] { return (dialog = m_window->findChild<VerifyDialog*>()) && !dialog->isVerifying(); },
                             30000))
            return nullptr;
        return dialog;
    }
    QString summaryOf(VerifyDialog* dialog) const
    {
        return dialog->findChild<QLabel*>(QStringLiteral("lblSummary"))->text();
    }

    // Declared before the window, so that it is destroyed after it: the window works on files in
    // this folder. cleanup() keeps the same order.
    std::optional<TemporaryFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;

private slots:
    void init() { m_folder.emplace(); }
    void cleanup()
    {
        closeOpenMenu();
        m_window.reset();
        m_folder.reset();
    }

    void compileMenu_burnsAndShowsTheVerify();
    void compileMenu_readsTheChipAndVerifies();
    void running_leavesTheWindowUsableAndStartsNoSecondBurn();
    void failingProgrammer_showsHowItEndedAndItsOutput();
    void multiPassMode_asksBeforeEachPass();
    void noProgrammer_isRefusedWithAMessage();
    void badProgrammer_isNamedAtStartAndRefused();
};

void tst_BurnDialog::compileMenu_burnsAndShowsTheVerify()
{
    startWindow({});
    chooseFromCompileMenu(QStringLiteral("&Burn to Chip..."));
    VerifyDialog* dialog = verifiedDialog();
    QVERIFY(dialog);
    QCOMPARE(summaryOf(dialog), QStringLiteral("2 of 2 banks match"));
    QCOMPARE(readAll(path("chip.bin")), bank(0) + bank(1));
    // The burn's dialog made way for the verify's.
    QTRY_VERIFY(!m_window->findChild<BurnDialog*>());
    QVERIFY(actions().burnAction()->isEnabled());
}

void tst_BurnDialog::compileMenu_readsTheChipAndVerifies()
{
    startWindow({});
    // Bank 1 starts at 4096 = 0x1000, where only address bit 12 is set. With that line held at 0,
    // reads of bank 1 land in bank 0, which this chip content imitates by holding bank 0 twice.
    writeFile(m_folder->path(), QStringLiteral("chip.bin"), bank(0) + bank(0));
    chooseFromCompileMenu(QStringLiteral("&Read Chip and Verify..."));
    VerifyDialog* dialog = verifiedDialog();
    QVERIFY(dialog);
    // The second bank holds the first's file: the pattern of the bank-select line stuck at 0.
    QCOMPARE(summaryOf(dialog),
             QStringLiteral("1 of 2 banks match; address line A12 stuck at 0: bank 1 repeats 0 (a switch line or its "
                            "pull-up)"));
    // Reading must leave the chip as it was, although the slots hold a different second bank.
    QCOMPARE(readAll(path("chip.bin")), bank(0) + bank(0));
}

void tst_BurnDialog::running_leavesTheWindowUsableAndStartsNoSecondBurn()
{
    // The fake hangs, which keeps the burn running for as long as the test needs, and leaves a
    // process id in the file "child" for the check after Cancel.
    startWindow(QStringLiteral("--hang --child-pid ") + path("child"));
    pressKey(m_window.get(), QStringLiteral("ctrl+shift+b"), Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    BurnDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = m_window->findChild<BurnDialog*>()));
    QTRY_VERIFY(!readAll(path("child")).isEmpty());
    QVERIFY(dialog->isRunning());
    QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("lblCommand"))
                ->text()
                .startsWith(kFake + QStringLiteral(" --chip ")));
    // The window takes input meanwhile; no second burn starts.
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!actions().burnAction()->isEnabled() && !actions().readAction()->isEnabled());
    // Triggering a disabled action does nothing, so the count below stays at one dialog.
    actions().burnAction()->trigger();
    QCOMPARE(m_window->findChildren<BurnDialog*>().size(), 1);
    selectMode(2);
    QCOMPARE(m_window->currentMode().id, 2);

    // The id is the first word of the file; simplified() drops the line end that would make
    // toLongLong() give 0.
    const qint64 child = readAll(path("child")).simplified().split(' ').first().toLongLong();
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->findChild<BurnDialog*>(), 20000);
    // Cancelling has to end the process named in the file as well, not just close the dialog. It
    // may outlive the dialog for a moment, so it gets a wait of its own.
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(child), 10000);
    QVERIFY(actions().burnAction()->isEnabled());
    QVERIFY(!m_window->findChild<VerifyDialog*>());
}

void tst_BurnDialog::failingProgrammer_showsHowItEndedAndItsOutput()
{
    startWindow(QStringLiteral("--exit 1"));
    // The dialog is there as soon as trigger() returns, so it is looked up without waiting; only
    // the end of the run is awaited.
    actions().burnAction()->trigger();
    BurnDialog* dialog = m_window->findChild<BurnDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 30000);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
             QStringLiteral("The programmer failed (exit status 1)."));
    QVERIFY(dialog->outputText().contains(QStringLiteral("Verification failed at address 0x1234")));
    // The progress line, drawn again and again with carriage returns, shows once, as it ended.
    QVERIFY(dialog->outputText().contains(QStringLiteral("Chip ID OK: 0x0000\nWriting Code...  0.01Sec  OK\n")));
    QVERIFY(!dialog->outputText().contains(QStringLiteral("50%")));
    auto* view = dialog->findChild<QPlainTextEdit*>(QStringLiteral("txtProgrammerOutput"));
    QVERIFY(view->isReadOnly());
    QVERIFY(view->font().fixedPitch());
    QCOMPARE(dialog->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->text(), QStringLiteral("Close"));
    QVERIFY(!m_window->findChild<VerifyDialog*>());
}

void tst_BurnDialog::multiPassMode_asksBeforeEachPass()
{
    startWindow({});
    selectMode(2);
    MessageRecorder messages;
    // The answers are used in the order they are queued: Yes lets pass 1 run, No declines pass 2.
    messages.answerQuestionsWith(MessageAnswer::Yes);
    messages.answerQuestionsWith(MessageAnswer::No);
    actions().burnAction()->trigger();
    BurnDialog* dialog = m_window->findChild<BurnDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isRunning(), 30000);
    QCOMPARE(messages.texts(), (QStringList{"Set the adapter to part 1 of 2, then press Yes to go on (No stops).",
                                            "Set the adapter to part 2 of 2, then press Yes to go on (No stops)."}));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblStatus"))->text(),
             QStringLiteral("Cancelled: the programmer was stopped."));
    // The first part was written and read before the second was declined.
    QCOMPARE(readAll(path("chip.bin")), bank(0));
}

void tst_BurnDialog::noProgrammer_isRefusedWithAMessage()
{
    // The empty string differs from "use", so the settings hold no programmer at all.
    startWindow({}, QString());
    MessageRecorder messages;
    actions().burnAction()->trigger();
    QCOMPARE(messages.texts(), (QStringList{"No programmer is set up. Add your programmer's commands to "
                                            "<programmers> in settings.xml."}));
    QVERIFY(!m_window->findChild<BurnDialog*>());
}

void tst_BurnDialog::badProgrammer_isNamedAtStartAndRefused()
{
    const QString expected = QStringLiteral(
        "The programmer \"mine\" in settings.xml cannot be used: <write> holds the unknown placeholder {speed}.");
    {
        // The capture lives only in this block, around the start, where the bad programmer is
        // reported on standard error. The recorder is made afterwards, so its list holds just the
        // message that the burn action brings.
        StandardErrorCapture err;
        startWindow({}, QStringLiteral("<programmer name=\"mine\"><write>p {image} {speed}</write>"
                                       "<read>p {dump}</read></programmer>"));
        QVERIFY2(err.text().contains(expected), qPrintable(err.text()));
    }
    MessageRecorder messages;
    actions().burnAction()->trigger();
    QCOMPARE(messages.texts(), QStringList{expected});
}

// The test class has Q_OBJECT inside a .cpp, so the moc output must be included here, after the
// class is complete.
QTEST_MAIN(tst_BurnDialog)
#include "tst_burndialog.moc"
