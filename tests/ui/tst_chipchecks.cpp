// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "Checksums.h"
#include "CliRun.h"
#include "WidgetTestSupport.h"

#include "chip/DatFile.h"
#include "chip/VerifyDump.h"
#include "projects/CommonDialog.h"
#include "report/CheckFailureText.h"
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/FileDetailsDialog.h"
#include "ui/IdentifyDialog.h"
#include "ui/ImageDetailsDialog.h"
#include "ui/MainWindow.h"
#include "ui/VerifyDialog.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <numeric>

using namespace quorlix;

namespace {

// Checks the window's chip commands and its detail dialogs: verifying and identifying dumps, the
// facts of a slot's file, and the details of a compiled image. Most expected results are not
// written out but come from running the command line tool in-process on the same files, so window
// and tool are held to the same words. A test starts the window on generated settings, selects a
// mode, fills the slots and queues answers for the file dialogs before it calls the command. Those
// answers must be in place first, because the command opens its file dialogs while it runs. The
// folder, the window and the queued answers are shared state that init() and cleanup() renew
// around each test.
constexpr int kBankSize = 16;
constexpr int kBigBankSize = 3 * 1024 * 1024;  // two of them make a dump that shows a progress bar

// The image of the test mode: the bytes 1 to 64, so that no bank is blank and the banks differ.
QByteArray image()
{
    QByteArray bytes(4 * kBankSize, 0);
    // The count stops at 64, so every value fits a signed char and no byte is 0x00 or 0xFF.
    std::iota(bytes.begin(), bytes.end(), char(1));
    return bytes;
}

// Bank 0 holds 1 to 16, bank 1 holds 17 to 32, and so on; a byte's value therefore tells which
// bank and offset it came from.
QByteArray bank(int index)
{
    return image().mid(index * kBankSize, kBankSize);
}

// Works on its own copy and swaps each pair, so 1, 2, 3, 4 becomes 2, 1, 4, 3. Applying it twice
// gives the input back; the last byte of an odd length stays where it is.
QByteArray swappedWords(QByteArray bytes)
{
    for (qsizetype k = 0; k + 1 < bytes.size(); k += 2)
        std::swap(bytes[k], bytes[k + 1]);
    return bytes;
}

// The bytes of bytes that lane of chips 8-bit lanes holds: every chips-th one, from the lane's.
QByteArray laneBytes(const QByteArray& bytes, int lane, int chips)
{
    QByteArray held;
    // Lane 1 of 4 chips takes offsets 1, 5, 9 and so on, which in the 64-byte image are the values
    // 2, 6, 10 up to 62: 16 bytes per chip.
    for (qsizetype k = lane; k < bytes.size(); k += chips)
        held.append(bytes[k]);
    return held;
}

// The image with bytes first..first+count-1 of bank index changed by change.
template <typename Change>
QByteArray changed(int index, int first, int count, Change change)
{
    QByteArray bytes = image();
    // The change gets the byte as unsigned and the offset within the bank, not within the image.
    // For bank 1, first 3, count 1, the byte touched is at 16 + 3 = 19, and its value is 20.
    for (int k = first; k < first + count; ++k)
        bytes[index * kBankSize + k] = char(change(quint8(bytes[index * kBankSize + k]), k));
    return bytes;
}

// The test modes: 4 x 16 bytes (id 4), 2 x 16 bytes (3), 2 x 3 MiB (6), and 4 x 16 bytes burned
// byte-swapped (5), over two 8-bit chips (7) and over four (8).
QByteArray settingsXml(const QString& datFile = QString())
{
    // The three plain modes come from the builder. Modes 5, 7 and 8 carry a byteSwap or interleave
    // element and are spliced in below as text.
    SettingsXml settings;
    settings.startupMode = QStringLiteral("4");
    settings.modes = {{4, QStringLiteral("Test: 4 x 16 bytes"), 4, kBankSize, QStringLiteral("0,1,2,3")},
                      {3, QStringLiteral("Test: 2 x 16 bytes"), 2, kBankSize, QStringLiteral("low,high")},
                      {6, QStringLiteral("Test: 2 x 3 MiB"), 2, kBigBankSize, QStringLiteral("low,high")}};
    QByteArray xml = settings.toXml();
    // Without a path there is no datFile element at all, and the window then has no hash list.
    if (!datFile.isEmpty())
        xml.replace("</settings>", "<datFile>" + datFile.toUtf8() + "</datFile></settings>");
    // The new modes go in before the closing tag, which has to appear in the text exactly like
    // this: replace() changes nothing, and reports nothing, when it finds no match.
    xml.replace("</epromModes>",
                "<epromMode id=\"5\"><description>Swapped</description><binCount>4</binCount>"
                "<binFileSize>16</binFileSize><switchDisplay>0,1,2,3</switchDisplay>"
                "<byteSwap>1</byteSwap></epromMode>"
                "<epromMode id=\"7\"><description>Two chips</description><binCount>4</binCount>"
                "<binFileSize>16</binFileSize><switchDisplay>0,1,2,3</switchDisplay>"
                "<interleave>2x8</interleave></epromMode>"
                "<epromMode id=\"8\"><description>Four chips</description><binCount>4</binCount>"
                "<binFileSize>16</binFileSize><switchDisplay>0,1,2,3</switchDisplay>"
                "<interleave>4x8</interleave></epromMode></epromModes>");
    return xml;
}

// A hash list that names the four bank files as roms of the game "test".
QByteArray datXml()
{
    QByteArray xml = "<datafile><game name=\"test\">";
    // The first arg() fills %1 with the number; the second takes both checksums at once and fills
    // %2 and %3. The checksums are those of the plain banks, so a bank is recognised by its
    // content.
    for (int i = 0; i < 4; ++i)
        xml += QStringLiteral("<rom name=\"g%1.bin\" size=\"16\" crc=\"%2\" sha1=\"%3\"/>")
                   .arg(i)
                   .arg(crcText(bank(i)), sha1Text(bank(i)))
                   .toUtf8();
    return xml + "</game></datafile>";
}

// Cancels the work at its first report.
class CancelAtOnce final : public ProgressSink {
public:
    // The flag is false until the work reports for the first time, so the work does start and has
    // to notice the cancellation on its own while running.
    void update(qint64, const QString&) override { m_cancelled = true; }
    bool cancelled() const override { return m_cancelled; }

private:
    bool m_cancelled = false;
};

}  // namespace

// Each test runs in a fresh folder with its own window. The helpers under private: are not slots,
// so QtTest does not run them as tests; functions ending in _data supply the rows for the test of
// the same name.
class tst_ChipChecks final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void verifyDialog_showsWhatVerifyPrintsRowByRow_data();
    void verifyDialog_showsWhatVerifyPrintsRowByRow();
    void verify_refusesAsVerifyDoes_data();
    void verify_refusesAsVerifyDoes();
    void verify_refusesAnEmptySlotAsVerifyOfAProjectDoes();
    void verify_withoutAMode_asksForOneFirst();
    void verify_cancelledWorkStopsAtTheNextBlock();
    void verifyDialog_bigDumpShowsProgressAndClosesWhileRunning();
    void compileButtonMenu_verifiesADump();
    void compileButtonMenu_identifiesADumpAndFillsTheSlots_data();
    void compileButtonMenu_identifiesADumpAndFillsTheSlots();
    void identify_dumpOfNoModesSize_isRefusedWithTheModesSizes();
    void shortcut_verifiesADump();
    void compileMenu_opensByKeyOnTheFocusedButton_data();
    void compileMenu_opensByKeyOnTheFocusedButton();

    void fileDetails_showsTheFilesFacts_data();
    void fileDetails_showsTheFilesFacts();
    void fileDetails_bigFileIsSummedOffTheWindowThread();
    void fileDetails_slotWithoutFileShowsNothing();
    void slotMenu_fileDetailsOpensTheDialog();

    void hashList_unreadableGivesOneMessageAndTheWindowWorks();

    void compile_keepsTheTooltipAndOffersTheImagesDetails_data();
    void compile_keepsTheTooltipAndOffersTheImagesDetails();
    void imageDetails_goWithAModeChangeAndAFailedCompile();
    void imageDetails_giveEachChipsImage_data();
    void imageDetails_giveEachChipsImage();
    void compileButtonMenu_showsTheImagesDetails();
    void verify_ofAModeOverChips_cancelledAtAChipVerifiesNothing();
    void verify_ofAModeOverChips_refusesChipsOfDifferentSizesAsVerifyDoes();

private:
    MainWindow& startWindow(const QByteArray& settings = settingsXml());
    // Fills the slots of the test mode with g0.bin .. g3.bin, or the given paths.
    QStringList fillSlots(QStringList files = {});
    // The next file dialog chooses path.
    void answerFileDialog(const QString& path);
    // The next file dialogs choose these paths, one each, in this order; "" cancels its dialog.
    void answerFileDialogs(const QStringList& paths);
    // Verifies the dumps (one per chip) through the window and waits for its dialog to finish.
    VerifyDialog* verifyInWindow(const QStringList& dumps);
    // Chooses the mode of that id in the selector, as a user does.
    void selectMode(int id);
    QPushButton* compileButton() const { return m_window->findChild<QPushButton*>(QStringLiteral("cmdCompileBIN")); }
    // Compiles into destination (a name in the compilation folder) with the Compile button.
    void compileInto(const QString& destination);
    // Whether the Compile button's menu offers Image Details.
    bool imageDetailsOffered() const;
    // The Image Details dialog that the window opens now; nullptr when it opens none.
    ImageDetailsDialog* shownImageDetails();
    QString path(const QString& name) const { return m_folder->filePath(name); }

    // Members are destroyed in reverse order, so the window goes before the folder whose files it
    // uses, as in cleanup().
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<MainWindow> m_window;
    // The answer in force for file dialogs. It holds a pointer to this object and stays until the
    // next answerFileDialogs() or cleanup().
    std::unique_ptr<CommonDialog::ScopedAnswerer> m_fileAnswer;
    // Titles of the file dialogs opened since init(), in order, cancelled ones included. Tests
    // compare it to show which dialogs appeared, or that none did.
    QStringList m_fileDialogs;
};

// One test object serves all tests, so the recorded titles must be emptied here or they would
// carry over into the next test.
void tst_ChipChecks::init()
{
    m_folder = std::make_unique<TemporaryFolder>();
    QVERIFY(m_folder->isValid());
    m_fileDialogs.clear();
}

// An open menu is closed first, while the button it belongs to still exists. The window goes
// before the folder, so it never works on a deleted directory.
void tst_ChipChecks::cleanup()
{
    closeOpenMenu();
    m_window.reset();
    m_fileAnswer.reset();
    m_folder.reset();
}

// The settings must be on disk before the window starts, since they decide its modes, its startup
// mode and its hash list. Starting again replaces the earlier window.
MainWindow& tst_ChipChecks::startWindow(const QByteArray& settings)
{
    writeFile(m_folder->path(), QStringLiteral("settings.xml"), settings);
    m_window = std::make_unique<MainWindow>(m_folder->path());
    m_window->start();
    m_window->show();
    // QVERIFY returns without a value and cannot be used in a function that returns a reference.
    // qFail() records the failure and lets the function go on to its return.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        QTest::qFail("the window is not shown", __FILE__, __LINE__);
    return *m_window;
}

// An empty list means the default: the four banks are written to disk and used. The paths are
// returned so that a test can pass the same ones to the command line tool. There must be no more
// paths than slot widgets, as the index is not checked.
QStringList tst_ChipChecks::fillSlots(QStringList files)
{
    if (files.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            files.append(writeFile(m_folder->path(), QStringLiteral("g%1.bin").arg(i), bank(i)));
    }
    const QList<SlotWidget*>& controls = m_window->slotPanel().slotWidgets();
    for (qsizetype i = 0; i < files.size(); ++i)
        controls[i]->setBinFile(files[i]);
    return files;
}

void tst_ChipChecks::answerFileDialog(const QString& file)
{
    answerFileDialogs({file});
}

void tst_ChipChecks::answerFileDialogs(const QStringList& queue)
{
    m_fileAnswer.reset();  // the answerers nest: the earlier one goes first
    m_fileAnswer = std::make_unique<CommonDialog::ScopedAnswerer>([this, queue, next = 0](QDialog& dialog) mutable {
        // Past the end of the queue the last answer repeats: with two paths, a third dialog gets
        // the second path again. The queue needs at least one entry, or the index would be -1.
        const QString file = queue[qMin(next++, int(queue.size()) - 1)];
        auto& files = static_cast<QFileDialog&>(dialog);
        m_fileDialogs.append(files.windowTitle());
        if (file.isEmpty()) {
            // An empty answer stands for the user pressing Cancel; the title has been recorded by
            // then.
            static_cast<QDialog&>(files).reject();
            return;
        }
        files.setDirectory(QFileInfo(file).absolutePath());
        // "fileNameEdit" is the name field inside Qt's own file dialog; a native platform dialog
        // has no such child. The directory is set first, so that the bare name typed here is
        // resolved in the right folder.
        files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(file).fileName());
        // QFileDialog declares accept() protected, so it is called through the base class, where
        // it is public. The call is virtual and still runs the file dialog's own version.
        static_cast<QDialog&>(files).accept();
    });
}

// Changing the index from code does not send activated(), so the signal is emitted as well to get
// the reaction a user's choice would bring. An id that is not in the list gives index -1.
void tst_ChipChecks::selectMode(int id)
{
    auto* modes = m_window->findChild<QComboBox*>(QStringLiteral("cboEPROMType"));
    modes->setCurrentIndex(modes->findData(id));
    emit modes->activated(modes->currentIndex());
}

// The file dialogs are answered inside verifyChipDump(), so the verify dialog exists once that
// call returns. If the window refused the dump there is none and nullptr is returned, which the
// callers check before they use it.
VerifyDialog* tst_ChipChecks::verifyInWindow(const QStringList& dumps)
{
    answerFileDialogs(dumps);
    m_window->verifyChipDump();
    auto* dialog = m_window->findChild<VerifyDialog*>();
    if (dialog && !QTest::qWaitFor([dialog] { return !dialog->isVerifying(); }, 10000))
        QTest::qFail("the verify did not end", __FILE__, __LINE__);
    return dialog;
}

// Each dump's rows hold what quorlix-cli verify prints of it: label, file, the result ("match", or the
// note of why the bank differs), the first differing offset; then its summary, and Copy its lines.
void tst_ChipChecks::verifyDialog_showsWhatVerifyPrintsRowByRow_data()
{
    QTest::addColumn<QByteArray>("dump");
    QTest::addColumn<bool>("withDat");
    QTest::addColumn<int>("mode");
    // A mode over chips: the chips' dumps, cut from dump, are given in this order of their lanes.
    QTest::addColumn<QList<int>>("lanes");
    // flipBit(5) toggles 0x20, so the single changed byte, 20 or 0x14 at offset 3 of bank 1, reads
    // 0x34.
    const auto flipBit = [](int bit) { return [bit](quint8 byte, int) { return byte ^ (1 << bit); }; };
    QTest::newRow("all match") << image() << false << 4 << QList<int>{};
    QTest::newRow("one byte") << changed(1, 3, 1, flipBit(5)) << false << 4 << QList<int>{};
    QTest::newRow("banks 0 and 2 swapped") << bank(2) + bank(1) + bank(0) + bank(3) << false << 4 << QList<int>{};
    QTest::newRow("bank 1 blank") << bank(0) + QByteArray(kBankSize, char(0xFF)) + bank(2) + bank(3) << false << 4
                                  << QList<int>{};
    QTest::newRow("bank 1 holds bank 2 byte-swapped")
        << bank(0) + swappedWords(bank(2)) + bank(2) + bank(3) << false << 4 << QList<int>{};
    QTest::newRow("bank 3 byte-swapped") << bank(0) + bank(1) + bank(2) + swappedWords(bank(3)) << false << 4
                                         << QList<int>{};
    // Bytes 16 to 47, which are banks 1 and 2, get bit 0 set: even values go up by one, such as 18
    // to 19, and odd ones stay. Banks 0 and 3 keep their even bytes, so the fault is limited to
    // two banks.
    QByteArray stuck = image();
    for (int k = kBankSize; k < 3 * kBankSize; ++k)
        stuck[k] = char(stuck[k] | 0x01);
    QTest::newRow("D0 stuck at 1 in banks 1 and 2") << stuck << false << 4 << QList<int>{};
    // Clearing bit 0 of the offset makes each odd address read its even neighbour: the bank 33,
    // 34, 35, 36 comes out as 33, 33, 35, 35.
    QTest::newRow("A0 stuck at 0 in bank 2")
        << changed(2, 0, kBankSize, [](quint8, int k) { return quint8(bank(2)[k & ~1]); }) << false << 4
        << QList<int>{};
    // Offsets 9 to 15 read 0xFF, the value of unwritten bytes, while offsets 0 to 8 are right, as
    // if the writing had ended after nine bytes.
    QTest::newRow("stopped part-way in bank 3")
        << changed(3, 9, 7, [](quint8, int) { return quint8(0xFF); }) << false << 4 << QList<int>{};
    QTest::newRow("not erased in bank 0")
        << changed(0, 2, 5, [](quint8 byte, int k) { return byte | (0x80 >> k); }) << false << 4 << QList<int>{};
    QTest::newRow("weak programming in bank 1")
        << changed(1, 0, 6, [](quint8 byte, int k) { return byte & ~(1 << k); }) << false << 4 << QList<int>{};
    QTest::newRow("burned byte-swapped, as the mode says") << swappedWords(image()) << false << 5 << QList<int>{};
    // The file order is right but each pair of bytes is the other way round from what mode 5
    // expects, so the banks must be reported as different.
    QTest::newRow("byte-swapped mode, burned plain") << image() << false << 5 << QList<int>{};
    QTest::newRow("with a hash list") << bank(2) + bank(1) + bank(0) + bank(3) << true << 4 << QList<int>{};
    QTest::newRow("2x8, chips in order") << image() << false << 7 << QList<int>{0, 1};
    // The cut is the same as in the row before; only the order in which the two dumps are given
    // changes, so each chip's content is right but sits in the wrong lane.
    QTest::newRow("2x8, chips swapped") << image() << false << 7 << QList<int>{1, 0};
    QTest::newRow("4x8, chips in order") << image() << false << 8 << QList<int>{0, 1, 2, 3};
    QTest::newRow("4x8, two chips swapped") << image() << false << 8 << QList<int>{0, 1, 3, 2};
}

void tst_ChipChecks::verifyDialog_showsWhatVerifyPrintsRowByRow()
{
    QFETCH(QByteArray, dump);
    QFETCH(bool, withDat);
    QFETCH(int, mode);
    QFETCH(QList<int>, lanes);
    const QString dat = withDat ? writeFile(m_folder->path(), QStringLiteral("test.dat"), datXml()) : QString();
    startWindow(settingsXml(dat));
    QCOMPARE(m_window->hashList() != nullptr, withDat);
    // The mode is chosen before the slots are filled, so that the files go into the slots of the
    // mode under test.
    selectMode(mode);
    const QStringList files = fillSlots();
    QStringList dumpPaths;
    // One dump is written per lane, in the order the row lists them. For {1, 0} the first path is
    // chip1.bin, holding the odd offsets, and the window is given it as its first chip.
    for (const int lane : std::as_const(lanes))
        dumpPaths.append(writeFile(m_folder->path(), QStringLiteral("chip%1.bin").arg(lane),
                                   laneBytes(dump, lane, int(lanes.size()))));
    if (lanes.isEmpty())
        dumpPaths.append(writeFile(m_folder->path(), QStringLiteral("dump.bin"), dump));

    // The tool gets the same dumps in the same order, the same mode, bank files and settings as
    // the window, so a difference in the output can only come from how the two present the result.
    QStringList arguments{"verify"};
    arguments << dumpPaths << "--mode" << QString::number(mode);
    arguments << files << "--settings" << path(QStringLiteral("settings.xml"));
    if (withDat)
        arguments << "--dat" << dat;
    const CliRun cli = runCliInProcess(arguments, m_folder->path());
    // Rows with and without differences share this body, so both statuses are accepted. The count
    // of five lines, four banks and a summary, then shows that a report was printed and not a
    // refusal.
    QVERIFY(cli.status == CliStatus::Done || cli.status == CliStatus::Failed);
    const QStringList lines = cli.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);

    VerifyDialog* dialog = verifyInWindow(dumpPaths);
    QVERIFY(dialog);
    // A mode on a single chip asks once, with the general title. A mode over chips asks once per
    // chip and counts them from 1.
    QStringList titles{"Choose A Chip Dump"};
    if (!lanes.isEmpty()) {
        titles.clear();
        for (qsizetype chip = 1; chip <= lanes.size(); ++chip)
            titles.append(QStringLiteral("Chip %1 of %2 Dump").arg(chip).arg(lanes.size()));
    }
    QCOMPARE(m_fileDialogs, titles);
    auto* rows = dialog->findChild<QTreeWidget*>(QStringLiteral("lstBanks"));
    QCOMPARE(rows->topLevelItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const QStringList fields = lines[i].split(u'\t');
        const QTreeWidgetItem* row = rows->topLevelItem(i);
        QCOMPARE(row->text(0), fields[0]);
        QCOMPARE(row->text(1), fields[1]);
        // Field 2 is the bare result and field 10 the note on why the bank differs. The window
        // shows the note in place of the result when there is one, and a matching bank keeps
        // "match" whatever its note says.
        const QString result = fields[2] == QLatin1String("match") || fields[10].isEmpty() ? fields[2] : fields[10];
        QCOMPARE(row->text(2), result);
        QCOMPARE(row->text(3), fields[3]);
        // Every differing bank of these dumps gets a note: the rows say more than "differs".
        QVERIFY(row->text(2) == QLatin1String("match") || !fields[10].isEmpty());
        // Words meant for the window: no terminal quoting marks.
        QVERIFY2(!row->text(2).contains(u'`'), qPrintable(row->text(2)));
        // Chips chosen out of lane order are named so, as verify names them.
        if (!std::is_sorted(lanes.begin(), lanes.end()))
            QVERIFY2(row->text(2).contains(QLatin1String("lanes swapped")), qPrintable(row->text(2)));
        else if (!lanes.isEmpty())
            QCOMPARE(row->text(2), QStringLiteral("match"));
    }
    // The summary starts at field 3 of the last line; section() without an end takes the rest of
    // the line, further tabs included.
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblSummary"))->text(), lines[4].section(u'\t', 3));
    dialog->findChild<QPushButton*>(QStringLiteral("cmdCopy"))->click();
    // Copy must give the tool's whole output, down to the tabs and the final line end.
    QCOMPARE(QApplication::clipboard()->text(), cli.out);
}

// What verify refuses before it compares, the window refuses with the same words in a message box,
// and opens no dialog.
void tst_ChipChecks::verify_refusesAsVerifyDoes_data()
{
    QTest::addColumn<int>("slot");  // the slot given another file, -1 for none
    QTest::addColumn<QByteArray>("slotBytes");
    QTest::addColumn<bool>("slotMissing");
    QTest::addColumn<QByteArray>("dump");
    // The slot expects 16 bytes and gets 15. The other rows are a path with no file behind it, a
    // dump of 65 bytes where 64 are needed, and one of 32 bytes, which is the image size of mode 3
    // and not of the selected mode 4.
    QTest::newRow("a file one byte short") << 2 << bank(2).left(15) << false << image();
    QTest::newRow("a missing file") << 1 << QByteArray() << true << image();
    QTest::newRow("a dump one byte long") << -1 << QByteArray() << false << image() + "x";
    QTest::newRow("a dump of another mode") << -1 << QByteArray() << false << bank(0) + bank(1);
}

void tst_ChipChecks::verify_refusesAsVerifyDoes()
{
    QFETCH(int, slot);
    QFETCH(QByteArray, slotBytes);
    QFETCH(bool, slotMissing);
    QFETCH(QByteArray, dump);
    startWindow();
    QStringList files = fillSlots();
    // The first fillSlots() call wrote the good files. One path is swapped here and the whole list
    // is set again, so the slots and the tool's arguments stay the same list.
    if (slot >= 0)
        files[slot] = slotMissing ? path(QStringLiteral("gone.bin"))
                                  : writeFile(m_folder->path(), QStringLiteral("other.bin"), slotBytes);
    fillSlots(files);
    const QString dumpPath = writeFile(m_folder->path(), QStringLiteral("dump.bin"), dump);
    const CliRun cli = runCliInProcess(QStringList{"verify", dumpPath, "--mode", "4"} + files
                                           + QStringList{"--settings", path(QStringLiteral("settings.xml"))},
                                       m_folder->path());
    QCOMPARE(cli.status, CliStatus::Failed);
    // This prefix is 13 characters long, which is why mid(13) below leaves just the message. The
    // message box text has \r\n line ends and no final one, so it is adapted before the two are
    // compared.
    QVERIFY(cli.err.startsWith(QStringLiteral("quorlix-cli: ")));

    MessageRecorder messages;
    answerFileDialog(dumpPath);
    m_window->verifyChipDump();
    QCOMPARE(messages.texts().size(), 1);
    QCOMPARE(messages.texts().first().replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + u'\n', cli.err.mid(13));
    QVERIFY(!m_window->findChild<VerifyDialog*>());
}

void tst_ChipChecks::verify_refusesAnEmptySlotAsVerifyOfAProjectDoes()
{
    startWindow();
    QStringList files = fillSlots();
    // The same gap is made in both places: an empty path in the project file for the tool, and a
    // cleared slot in the window. The tool takes a project here, as an empty slot could not be
    // told from a missing argument in a list of files.
    files[2].clear();
    m_window->slotPanel().slotWidgets()[2]->clear();
    ProjectXml project;
    project.epromMode = 4;
    project.binFiles = files;
    const QString projectFile = writeFile(m_folder->path(), QStringLiteral("p.xml"), project.toXml());
    const QString dumpPath = writeFile(m_folder->path(), QStringLiteral("dump.bin"), image());
    const CliRun cli = runCliInProcess(
        {"verify", dumpPath, projectFile, "--settings", path(QStringLiteral("settings.xml"))}, m_folder->path());
    QCOMPARE(cli.status, CliStatus::Failed);

    MessageRecorder messages;
    answerFileDialog(dumpPath);
    m_window->verifyChipDump();
    QCOMPARE(messages.texts(),
             QStringList{"BIN File Missing: 2\r\nCannot Find: \r\nPlease verify that this file exists."});
    QCOMPARE(messages.texts().first().replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + u'\n', cli.err.mid(13));
}

void tst_ChipChecks::verify_withoutAMode_asksForOneFirst()
{
    SettingsXml settings;
    settings.startupMode = QStringLiteral("9");  // no such mode: none is selected
    settings.modes = {{4, QStringLiteral("Test"), 4, kBankSize, QStringLiteral("0,1,2,3")}};
    startWindow(settings.toXml());
    MessageRecorder messages;
    // An answer is queued although none should be needed: were a file dialog to open, its title
    // would be recorded and the last check would fail. The dump itself is never written, as the
    // mode is asked for before a file is chosen.
    answerFileDialog(path(QStringLiteral("dump.bin")));
    m_window->verifyChipDump();
    QCOMPARE(messages.texts(), QStringList{"Please select an EPROM mode"});
    QVERIFY(m_fileDialogs.isEmpty());
}

void tst_ChipChecks::verify_cancelledWorkStopsAtTheNextBlock()
{
    // Two banks of 3 MiB: the dump is read in more than one block.
    const QByteArray bytes(kBigBankSize, char(0x5A));
    // The request is built by hand and passed straight to verifyDump(), without a window. Dump and
    // bank files agree, so the only thing that can make this call fail is the sink's cancellation.
    VerifyRequest request;
    request.dumpName = request.dumpPath = writeFile(m_folder->path(), QStringLiteral("dump.bin"), bytes + bytes);
    request.mode = {6, QStringLiteral("Test"), 2, kBigBankSize, QStringLiteral("low,high")};
    for (int i = 0; i < 2; ++i)
        request.bankFiles.append(
            CompileSlot(QString::number(i), writeFile(m_folder->path(), QStringLiteral("b%1.bin").arg(i), bytes)));
    CancelAtOnce progress;
    const Result<VerifyOutcome, CheckFailure> outcome = verifyDump(request, progress);
    QVERIFY(!outcome);
    // The kinds are compared as int, which QCOMPARE can print when they differ.
    QCOMPARE(int(outcome.error().kind), int(CheckFailure::Kind::Cancelled));
    QCOMPARE(checkFailureText(outcome.error()), cancelledText());
}

// A dump of more than 4 MiB shows its progress; closing the dialog stops the work and waits for it,
// and the window goes on.
void tst_ChipChecks::verifyDialog_bigDumpShowsProgressAndClosesWhileRunning()
{
    startWindow();
    selectMode(6);
    // Both files hold the same byte throughout, so low and high are equal and the dump is 6291456
    // bytes, above the 4 MiB at which the bar appears.
    const QByteArray big(kBigBankSize, char(0x5A));
    fillSlots({writeFile(m_folder->path(), QStringLiteral("low.bin"), big),
               writeFile(m_folder->path(), QStringLiteral("high.bin"), big)});
    const QString dump = writeFile(m_folder->path(), QStringLiteral("dump.bin"), big + big);

    answerFileDialog(dump);
    m_window->verifyChipDump();
    // Closing deletes the dialog, and QPointer turns null when that happens; a plain pointer would
    // dangle and could not be tested below.
    QPointer<VerifyDialog> dialog = m_window->findChild<VerifyDialog*>();
    QVERIFY(dialog);
    auto* bar = dialog->findChild<QProgressBar*>(QStringLiteral("prgVerify"));
    // No event has run since: the dialog cannot have taken the result yet.
    QVERIFY(!bar->isHidden());
    auto* cancel = dialog->findChild<QPushButton*>(QStringLiteral("cmdClose"));
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    cancel->click();
    // The deletion comes through the event loop, so it is awaited. The lookup that follows then
    // cannot find this first dialog.
    QTRY_VERIFY(dialog.isNull());

    // Left to finish, the same dump matches and the bar is gone.
    VerifyDialog* again = verifyInWindow({dump});
    QVERIFY(again);
    QCOMPARE(again->findChild<QLabel*>(QStringLiteral("lblSummary"))->text(), QStringLiteral("2 of 2 banks match"));
    QVERIFY(again->findChild<QProgressBar*>(QStringLiteral("prgVerify"))->isHidden());
    QCOMPARE(again->findChild<QPushButton*>(QStringLiteral("cmdClose"))->text(), QStringLiteral("Close"));

    // A small dump shows no bar at all.
    selectMode(4);
    fillSlots();
    again->close();
    answerFileDialog(writeFile(m_folder->path(), QStringLiteral("small.bin"), image()));
    m_window->verifyChipDump();
    auto* small = m_window->findChild<VerifyDialog*>();
    QVERIFY(small);
    QVERIFY(small->findChild<QProgressBar*>(QStringLiteral("prgVerify"))->isHidden());
}

// A right click on the Compile button opens its menu; its entry asks for the dump and verifies it.
void tst_ChipChecks::compileButtonMenu_verifiesADump()
{
    startWindow();
    fillSlots();
    answerFileDialog(writeFile(m_folder->path(), QStringLiteral("dump.bin"), image()));
    // The click needs a window that is shown and active, so this comes before the menu is opened.
    showActive(m_window.get());
    click(compileButton(), compileButton()->rect().center(), Qt::RightButton);
    QMenu* menu = openedMenu();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("mnuCompile"));
    // Before a compile there are no image details to show.
    QCOMPARE(menuEntries(*menu),
             (QStringList{"Image &Details... (disabled)", "&Verify Chip Dump...", "&Identify Chip Dump...", "",
                          "&Burn to Chip...", "&Read Chip and Verify..."}));
    QVERIFY(chooseEntry(*menu, QStringLiteral("&Verify Chip Dump...")));
    VerifyDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = m_window->findChild<VerifyDialog*>()));
    QTRY_VERIFY(!dialog->isVerifying());
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("lblSummary"))->text(), QStringLiteral("4 of 4 banks match"));
    // The right click must open the menu without leaving the button pressed in.
    QVERIFY(!compileButton()->isDown());
}

// The banks of a dump in another order, named from the files beside it; Fill Slots switches to the
// mode of the best reading, or of the one chosen, and puts each bank's file into its slot.
void tst_ChipChecks::compileButtonMenu_identifiesADumpAndFillsTheSlots_data()
{
    QTest::addColumn<QString>("chosen");  // the reading selected before Fill Slots; "" for none
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("slotBanks");  // the file each slot gets, g0.bin to g3.bin; -1 none
    // The dump is written below as banks 2, 0, 3, 1, so slot 0 gets g2.bin, slot 1 g0.bin and so
    // on. Mode 5 expects byte-swapped banks and this dump is plain, so its reading names no file
    // and the slots end up empty.
    QTest::newRow("the best reading") << "" << 4 << QList<int>{2, 0, 3, 1};
    QTest::newRow("a reading chosen") << "Mode 5, as read" << 5 << QList<int>{-1, -1, -1, -1};
}

void tst_ChipChecks::compileButtonMenu_identifiesADumpAndFillsTheSlots()
{
    QFETCH(QString, chosen);
    QFETCH(int, mode);
    QFETCH(QList<int>, slotBanks);
    startWindow();
    // Starts from a mode that neither row expects. The startup mode is 4, so without this step the
    // first row would pass even if Fill Slots never switched the mode.
    selectMode(3);
    QStringList files;
    // The files are only written next to the dump and not put into slots, so their names have to
    // be found in the folder.
    for (int i = 0; i < 4; ++i)
        files.append(writeFile(m_folder->path(), QStringLiteral("g%1.bin").arg(i), bank(i)));
    answerFileDialog(writeFile(m_folder->path(), QStringLiteral("dump.bin"), bank(2) + bank(0) + bank(3) + bank(1)));
    showActive(m_window.get());
    click(compileButton(), compileButton()->rect().center(), Qt::RightButton);
    QMenu* menu = openedMenu();
    QVERIFY(menu);
    QVERIFY(chooseEntry(*menu, QStringLiteral("&Identify Chip Dump...")));
    IdentifyDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = m_window->findChild<IdentifyDialog*>()));
    QTRY_VERIFY(dialog->isVisible());
    auto* readings = dialog->findChild<QTreeWidget*>(QStringLiteral("lstReadings"));
    // The first reading in the list is the best one. Its children are the banks in dump order, so
    // child 0 must name files[2], and column 2 says that the name came from a file.
    const QTreeWidgetItem* best = readings->topLevelItem(0);
    QCOMPARE(best->text(0), QStringLiteral("Mode 4, as read"));
    QCOMPARE(best->text(2), QStringLiteral("4 of 4 banks named"));
    QCOMPARE(best->child(0)->text(1), files[2]);
    QCOMPARE(best->child(0)->text(2), QStringLiteral("file"));
    if (!chosen.isEmpty()) {
        const QList<QTreeWidgetItem*> found = readings->findItems(chosen, Qt::MatchExactly);
        // Exactly one reading may carry this title, or the test could select a different one than
        // it means.
        QCOMPARE(found.size(), 1);
        readings->setCurrentItem(found.first());
    }
    auto* fill = dialog->findChild<QPushButton*>(QStringLiteral("cmdFillSlots"));
    click(fill, fill->rect().center(), Qt::LeftButton);
    QTRY_COMPARE(int(m_window->currentMode().id), mode);
    const QList<SlotWidget*>& controls = m_window->slotPanel().slotWidgets();
    for (int slot = 0; slot < 4; ++slot)
        QCOMPARE(controls[slot]->binFile(), slotBanks[slot] < 0 ? QString() : files[slotBanks[slot]]);
    QTRY_VERIFY(!m_window->findChild<IdentifyDialog*>());
}

void tst_ChipChecks::identify_dumpOfNoModesSize_isRefusedWithTheModesSizes()
{
    startWindow();
    MessageRecorder messages;
    // Five bytes match none of the test modes, whose images take 64 bytes, 32 bytes or 6 MiB.
    answerFileDialog(writeFile(m_folder->path(), QStringLiteral("dump.bin"), bank(0).left(5)));
    m_window->identifyChipDump();
    QTRY_COMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().first().contains(QStringLiteral("No EPROM mode's image has the 5 bytes of the dump")),
             qPrintable(messages.texts().first()));
    QVERIFY(!m_window->findChild<IdentifyDialog*>());
}

void tst_ChipChecks::shortcut_verifiesADump()
{
    startWindow();
    fillSlots();
    answerFileDialog(writeFile(m_folder->path(), QStringLiteral("dump.bin"), image()));
    showActive(m_window.get());
    // The shortcut is sent to the window and not to the button, so it must work wherever the focus
    // is. The single recorded title shows that one key press opened one file dialog.
    pressKey(m_window.get(), QStringLiteral("ctrl+shift+v"), Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    VerifyDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = m_window->findChild<VerifyDialog*>()));
    QTRY_VERIFY(!dialog->isVerifying());
    QCOMPARE(m_fileDialogs, QStringList{"Choose A Chip Dump"});
    QCOMPARE(dialog->reportLines().size(), 5);
}

void tst_ChipChecks::compileMenu_opensByKeyOnTheFocusedButton_data()
{
    addContextMenuKeyRows();
}

void tst_ChipChecks::compileMenu_opensByKeyOnTheFocusedButton()
{
    startWindow();
    showActive(m_window.get());
    // The key event goes to the window and from there to the widget with the focus, so the button
    // must really have the focus before the key is pressed.
    compileButton()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(compileButton()->hasFocus());
    pressContextMenuKeyOfRow(m_window.get());
    QMenu* menu = openedMenu();
    QVERIFY(menu);
    QCOMPARE(menu->objectName(), QStringLiteral("mnuCompile"));
}

void tst_ChipChecks::fileDetails_showsTheFilesFacts_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("withDat");
    QTest::addColumn<QString>("sizeLine");
    QTest::addColumn<QString>("bankLine");
    QTest::addColumn<QString>("datLine");
    // The bank line follows from the slot and the mode's bank size: slot 1 covers 1 x 16 = 0x10 up
    // to 2 x 16 - 1 = 0x1F. A file that is too short, as in the next row, does not change the
    // range.
    QTest::newRow("a file that fits") << 1 << bank(1) << false << "Size: 16 bytes, fits"
                                      << "Bank 2 of 4: 0x10-0x1F" << QString();
    QTest::newRow("a short file") << 3 << bank(3).left(15) << false << "Size: 15 bytes, the mode takes 16"
                                  << "Bank 4 of 4: 0x30-0x3F" << QString();
    // The content of bank 2 sits in slot 0 under the name file.bin and is still reported as
    // g2.bin, since the hash list is searched by content and not by name or slot.
    QTest::newRow("a file of the hash list") << 0 << bank(2) << true << "Size: 16 bytes, fits"
                                             << "Bank 1 of 4: 0x00-0x0F"
                                             << "Hash list: matches game `test`, rom `g2.bin`";
    QTest::newRow("a file the hash list lacks") << 0 << QByteArray(16, 'x') << true << "Size: 16 bytes, fits"
                                                << "Bank 1 of 4: 0x00-0x0F"
                                                << "Hash list: unknown to the DAT";
}

void tst_ChipChecks::fileDetails_showsTheFilesFacts()
{
    QFETCH(int, slot);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, withDat);
    QFETCH(QString, sizeLine);
    QFETCH(QString, bankLine);
    QFETCH(QString, datLine);
    startWindow(settingsXml(withDat ? writeFile(m_folder->path(), QStringLiteral("test.dat"), datXml()) : QString()));
    const QString file = writeFile(m_folder->path(), QStringLiteral("file.bin"), bytes);
    m_window->slotPanel().slotWidgets()[slot]->setBinFile(file);

    m_window->showFileDetails(slot);
    auto* dialog = m_window->findChild<FileDetailsDialog*>();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QStringList expected{
        "File: " + file,           sizeLine, bankLine, "CRC32: " + crcText(bytes), "SHA-1: " + sha1Text(bytes),
        "SUM32: " + sumText(bytes)};
    // The hash list line comes last and is absent without a list, so the comparison also fails on
    // an extra line.
    if (!datLine.isEmpty())
        expected.append(datLine);
    // A small file is summed before the dialog shows.
    QCOMPARE(dialog->lines(), expected);
}

void tst_ChipChecks::fileDetails_bigFileIsSummedOffTheWindowThread()
{
    startWindow();
    selectMode(6);
    // One byte more than the dialog sums before it shows: 4194304 + 1 = 4194305. The file is also
    // larger than the mode's bank of 3145728 bytes, which the dialog reports without refusing the
    // file.
    QByteArray bytes(FileDetailsDialog::kSynchronousSize + 1, 'q');
    const QString file = writeFile(m_folder->path(), QStringLiteral("big.bin"), bytes);
    m_window->slotPanel().slotWidgets()[1]->setBinFile(file);
    m_window->showFileDetails(1);
    auto* dialog = m_window->findChild<FileDetailsDialog*>();
    QVERIFY(dialog);
    // The checksum lines can be compared only when the summing has ended.
    QTRY_VERIFY(!dialog->isSumming());
    QCOMPARE(dialog->lines(), (QStringList{"File: " + file, "Size: 4194305 bytes, the mode takes 3145728",
                                           "Bank 2 of 2: 0x300000-0x5FFFFF", "CRC32: " + crcText(bytes),
                                           "SHA-1: " + sha1Text(bytes), "SUM32: " + sumText(bytes)}));
}

void tst_ChipChecks::fileDetails_slotWithoutFileShowsNothing()
{
    startWindow();
    // Slot 0 exists but holds no file; it must be passed over without a dialog or a message.
    m_window->showFileDetails(0);
    m_window->showFileDetails(7);  // beyond the mode's slots
    QVERIFY(!m_window->findChild<FileDetailsDialog*>());
}

// A right click on a slot opens its menu; "File Details..." opens the dialog of that slot's file.
void tst_ChipChecks::slotMenu_fileDetailsOpensTheDialog()
{
    startWindow();
    const QStringList files = fillSlots();
    showActive(m_window.get());
    SlotWidget* slot = m_window->slotPanel().slotWidgets()[2];
    click(slot, slot->rect().center(), Qt::RightButton);
    QMenu* menu = openedMenu();
    QVERIFY(menu);
    QCOMPARE(menuEntries(*menu).first(), QStringLiteral("File &Details..."));
    QVERIFY(chooseEntry(*menu, QStringLiteral("File &Details...")));
    FileDetailsDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = m_window->findChild<FileDetailsDialog*>()));
    // Only the first three lines are compared: they identify the slot and its file, and another
    // test covers the checksums.
    QCOMPARE(dialog->lines().mid(0, 3),
             (QStringList{"File: " + files[2], "Size: 16 bytes, fits", "Bank 3 of 4: 0x20-0x2F"}));
}

void tst_ChipChecks::hashList_unreadableGivesOneMessageAndTheWindowWorks()
{
    // The recorder must exist before the window starts, because the message about the list appears
    // during the start. The relative path in the settings is looked up in the window's folder, as
    // the message shows.
    MessageRecorder messages;
    startWindow(settingsXml(QStringLiteral("lists/none.dat")));
    QCOMPARE(messages.texts(),
             QStringList{"Cannot read the DAT file '" + path(QStringLiteral("lists/none.dat")) + "': no such file."});
    QVERIFY(m_window->isLoaded());
    QVERIFY(!m_window->hashList());
    fillSlots();
    VerifyDialog* dialog = verifyInWindow({writeFile(m_folder->path(), QStringLiteral("dump.bin"), image())});
    QVERIFY(dialog);
    QCOMPARE(dialog->reportLines().first().count(u'\t'), 10);  // no field of a hash list
    // The verify must not complain about the list a second time, so the count is still that of the
    // start.
    QCOMPARE(messages.texts().size(), 1);
}

void tst_ChipChecks::compileInto(const QString& destination)
{
    m_window->findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->setText(destination);
    // click() runs the compile before it returns, so callers can look at the written file and the
    // menu entry straight away.
    compileButton()->click();
}

bool tst_ChipChecks::imageDetailsOffered() const
{
    auto* entry = m_window->findChild<QAction*>(QStringLiteral("actImageDetails"));
    // A window that has not created the action yet counts as not offering it.
    return entry && entry->isEnabled();
}

ImageDetailsDialog* tst_ChipChecks::shownImageDetails()
{
    // Dialogs opened earlier may still be children of the window. Listing them first lets the new
    // one be told from them; a plain findChild() could return an old one.
    const QList<ImageDetailsDialog*> before = m_window->findChildren<ImageDetailsDialog*>();
    m_window->showImageDetails();
    for (ImageDetailsDialog* dialog : m_window->findChildren<ImageDetailsDialog*>()) {
        if (!before.contains(dialog))
            return dialog;
    }
    return nullptr;
}

void tst_ChipChecks::compile_keepsTheTooltipAndOffersTheImagesDetails_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("plain") << 4 << image();
    // The file on disk holds the image as it is burned: 2, 1, 4, 3 and so on. The checksums in the
    // dialog are taken from these bytes and not from the plain image.
    QTest::newRow("byte-swapped") << 5 << swappedWords(image());
}

// The Compile button keeps its tooltip "Create a new compilation" after a compile; the image's size and checksums are
// offered by Image Details in its menu. The strip slides out as before, and no message appears (the
// test's guard fails on one).
void tst_ChipChecks::compile_keepsTheTooltipAndOffersTheImagesDetails()
{
    QFETCH(int, mode);
    QFETCH(QByteArray, written);
    startWindow();
    selectMode(mode);
    fillSlots();
    const QString tip = QStringLiteral("Create a new compilation");
    QCOMPARE(compileButton()->toolTip(), tip);
    QVERIFY(!imageDetailsOffered());
    // Asking for the details before a compile must open nothing, even when the window is called
    // directly and not through its disabled menu entry.
    QVERIFY(!shownImageDetails());

    compileInto(QStringLiteral("image.bin"));
    QCOMPARE(readAll(path(QStringLiteral("image.bin"))), written);
    QCOMPARE(compileButton()->toolTip(), tip);
    QVERIFY(imageDetailsOffered());
    ImageDetailsDialog* dialog = shownImageDetails();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Image Details"));
    QCOMPARE(dialog->lines(),
             (QStringList{"Image: " + path(QStringLiteral("image.bin")), "Size: 64 bytes", "CRC32: " + crcText(written),
                          "SHA-1: " + sha1Text(written), "SUM32: " + sumText(written)}));
    auto* timer = m_window->findChild<QTimer*>(QStringLiteral("tmrToggleStatus"));
    // The strip moves for as long as this timer runs, so the window's height is settled only once
    // it has stopped.
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 5000);
    QCOMPARE(m_window->outerHeight(), 5400.0);
    QCOMPARE(compileButton()->toolTip(), tip);
}

// The details stay until the next compile or a change of mode, as the tooltip's did; a compile that
// fails leaves none.
void tst_ChipChecks::imageDetails_goWithAModeChangeAndAFailedCompile()
{
    startWindow();
    fillSlots();
    compileInto(QStringLiteral("image.bin"));
    QVERIFY(imageDetailsOffered());
    selectMode(3);
    QVERIFY(!imageDetailsOffered());
    QVERIFY(!shownImageDetails());

    selectMode(4);
    // The slots are not filled again after the change to mode 3 and back: this compile succeeds
    // only if all four still have their files.
    compileInto(QStringLiteral("image.bin"));
    QVERIFY(imageDetailsOffered());
    // The next compile's image replaces the last one's.
    m_window->slotPanel().slotWidgets()[0]->setBinFile(
        writeFile(m_folder->path(), QStringLiteral("other.bin"), QByteArray(kBankSize, 'o')));
    compileInto(QStringLiteral("second.bin"));
    ImageDetailsDialog* dialog = shownImageDetails();
    QVERIFY(dialog);
    const QByteArray second = readAll(path(QStringLiteral("second.bin")));
    QCOMPARE(dialog->lines().first(), "Image: " + path(QStringLiteral("second.bin")));
    QCOMPARE(dialog->lines().at(2), "CRC32: " + crcText(second));

    // Recording starts only here, so the earlier compiles run without it and a message from one of
    // them would still fail the test.
    MessageRecorder messages;
    // Slot 2 now names a file that does not exist, so the compile fails with one message. The
    // details of second.bin, valid until then, must be gone as well.
    m_window->slotPanel().slotWidgets()[2]->setBinFile(path(QStringLiteral("gone.bin")));
    compileButton()->click();
    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(!imageDetailsOffered());
    QVERIFY(!shownImageDetails());
    QCOMPARE(compileButton()->toolTip(), QStringLiteral("Create a new compilation"));
}

void tst_ChipChecks::imageDetails_giveEachChipsImage_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("chips");
    QTest::newRow("two 8-bit chips") << 7 << 2;
    QTest::newRow("four 8-bit chips") << 8 << 4;
}

// A mode over chips writes one image per chip, named after the destination; Image Details gives each
// one's path, size and checksums, lowest lane first.
void tst_ChipChecks::imageDetails_giveEachChipsImage()
{
    QFETCH(int, mode);
    QFETCH(int, chips);
    startWindow();
    selectMode(mode);
    fillSlots();
    compileInto(QStringLiteral("il-win.bin"));
    // The destination is used only as a pattern for the names. For two chips the files are
    // il-win-1.bin and il-win-2.bin, and il-win.bin itself must not appear.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("il-win.bin"))));
    QStringList expected;
    for (int chip = 0; chip < chips; ++chip) {
        // Each 8-bit chip takes every chips-th byte, from its lane's.
        const QString chipFile = path(QStringLiteral("il-win-%1.bin").arg(chip + 1));
        const QByteArray lane = laneBytes(image(), chip, chips);
        QCOMPARE(readAll(chipFile), lane);
        // Five lines per chip, 10 for mode 7 and 20 for mode 8. Chips are numbered from 1 in the
        // text and the file name, while lanes count from 0: lane 0 is chip 1.
        expected << QStringLiteral("Chip %1 of %2: ").arg(chip + 1).arg(chips) + chipFile
                 << QStringLiteral("Size: %1 bytes").arg(lane.size()) << "CRC32: " + crcText(lane)
                 << "SHA-1: " + sha1Text(lane) << "SUM32: " + sumText(lane);
    }
    ImageDetailsDialog* dialog = shownImageDetails();
    QVERIFY(dialog);
    QCOMPARE(dialog->lines(), expected);
    QCOMPARE(compileButton()->toolTip(), QStringLiteral("Create a new compilation"));
}

// After a compile, the Compile button's menu offers Image Details, which opens the dialog.
void tst_ChipChecks::compileButtonMenu_showsTheImagesDetails()
{
    startWindow();
    fillSlots();
    compileInto(QStringLiteral("image.bin"));
    showActive(m_window.get());
    click(compileButton(), compileButton()->rect().center(), Qt::RightButton);
    QMenu* menu = openedMenu();
    QVERIFY(menu);
    // The same entries as before a compile, except that the first is no longer disabled.
    QCOMPARE(menuEntries(*menu), (QStringList{"Image &Details...", "&Verify Chip Dump...", "&Identify Chip Dump...", "",
                                              "&Burn to Chip...", "&Read Chip and Verify..."}));
    QVERIFY(chooseEntry(*menu, QStringLiteral("Image &Details...")));
    ImageDetailsDialog* dialog = nullptr;
    QTRY_VERIFY((dialog = m_window->findChild<ImageDetailsDialog*>()));
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->lines().first(), "Image: " + path(QStringLiteral("image.bin")));
    QVERIFY(!compileButton()->isDown());
}

void tst_ChipChecks::verify_ofAModeOverChips_cancelledAtAChipVerifiesNothing()
{
    startWindow();
    selectMode(8);
    fillSlots();
    MessageRecorder messages;
    const QString chip = writeFile(m_folder->path(), QStringLiteral("chip.bin"), laneBytes(image(), 0, 4));
    // The first chip gets a valid dump and the second dialog is cancelled. Chips 3 and 4 must then
    // not be asked for, so two titles are recorded instead of four.
    answerFileDialogs({chip, QString()});
    m_window->verifyChipDump();
    QCOMPARE(m_fileDialogs, (QStringList{"Chip 1 of 4 Dump", "Chip 2 of 4 Dump"}));
    // Cancelling is the user's own choice and brings no message.
    QVERIFY(messages.texts().isEmpty());
    QVERIFY(!m_window->findChild<VerifyDialog*>());
}

void tst_ChipChecks::verify_ofAModeOverChips_refusesChipsOfDifferentSizesAsVerifyDoes()
{
    startWindow();
    selectMode(7);
    const QStringList files = fillSlots();
    // The low chip has 64 / 2 = 32 bytes, as mode 7 needs, and the high one only 16. Each dump is
    // readable by itself; it is their sizes together that are refused.
    const QStringList chips{writeFile(m_folder->path(), QStringLiteral("low.bin"), laneBytes(image(), 0, 2)),
                            writeFile(m_folder->path(), QStringLiteral("high.bin"), bank(0))};
    QStringList arguments{"verify"};
    arguments << chips << "--mode"
              << "7" << files << "--settings" << path(QStringLiteral("settings.xml"));
    const CliRun cli = runCliInProcess(arguments, m_folder->path());
    QCOMPARE(cli.status, CliStatus::Failed);

    MessageRecorder messages;
    answerFileDialogs(chips);
    m_window->verifyChipDump();
    QCOMPARE(messages.texts().size(), 1);
    // The window's text has to occur within the tool's error output, which also carries the
    // program's prefix and a line end.
    QVERIFY2(cli.err.contains(messages.texts().first()), qPrintable(cli.err));
    QVERIFY(!m_window->findChild<VerifyDialog*>());
}

QUORLIX_TEST_MAIN(tst_ChipChecks)
#include "tst_chipchecks.moc"
