// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Checksums.h"
#include "FixtureCli.h"
#include "TestSupport.h"

#include "cli/CliCommands.h"
#include "compile/CompileSetup.h"
#include "core/SettingsReader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quorlix;

namespace {

// Runs the compile and verify commands on four banks of 16 bytes, where the file for bank 1 may be
// shorter than its bank, and checks that the gap is filled by repetition, filled with a byte, or
// refused. The command tests write their slot files with writeSlots(), run a command through
// m_cli, and compare status, messages and image with bytes built from numberedBank(). Two further
// tests read the settings directly, to check the fill each mode passes to compileRequest() and the
// fault reported for a bad fill value.
constexpr int kBankSize = 16;

}  // namespace

// Qt Test calls the private slots as tests, pairs name_data() with name() and treats init()
// specially, so a helper such as writeSlots() has to stay outside that section.
class tst_Fill final : public QObject {
    Q_OBJECT

private:
    // The four slot files: bank i, slot 1's only `shortSize` bytes long.
    QStringList writeSlots(int shortSize) const
    {
        // The list is in bank order because the tests pass it on as positional arguments. Only
        // bank 1 is short, so a fill of the wrong length would also shift banks 2 and 3 in the
        // image.
        QStringList files;
        for (int i = 0; i < 4; ++i)
            files.append(
                m_cli->write(QStringLiteral("s%1.bin").arg(i), numberedBank(i, i == 1 ? shortSize : kBankSize)));
        return files;
    }

    // Replaced by init() before every test function and every data row, so a test must not rely on
    // files written by an earlier one.
    std::unique_ptr<FixtureCli> m_cli;

private slots:
    // When the check here fails, Qt Test skips the test function, so no test body runs with an
    // invalid fixture.
    void init()
    {
        m_cli = std::make_unique<FixtureCli>(QStringLiteral("fill/settings.xml"));
        QVERIFY(m_cli->isValid());
    }

    // A short file repeated to fill its bank, from --pad repeat or from the mode's fill; the image,
    // the slot line's words, and verify of the image with the same fill.
    void repeat_fillsTheBank_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("pad");
        QTest::addColumn<int>("shortSize");
        QTest::addColumn<QString>("words");
        QTest::newRow("a half, --pad repeat") << "4" << QStringList{"--pad", "repeat"} << 8 << "repeated 2 times";
        QTest::newRow("a quarter, --pad repeat") << "4" << QStringList{"--pad", "repeat"} << 4 << "repeated 4 times";
        // The empty pad list leaves --pad off the command line, so the repetition can only come
        // from mode 5 itself.
        QTest::newRow("a half, the mode's fill") << "5" << QStringList{} << 8 << "repeated 2 times";
        QTest::newRow("whole, --pad repeat") << "4" << QStringList{"--pad", "repeat"} << 16 << "not repeated";
    }
    void repeat_fillsTheBank()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, pad);
        QFETCH(int, shortSize);
        QFETCH(QString, words);
        const QStringList files = writeSlots(shortSize);
        const CliRun compiled = m_cli->run(QStringList{"compile", "--mode", mode} + files
                                           + QStringList{"--output", m_cli->path("image.bin")} + pad);
        QVERIFY2(compiled.status == CliStatus::Done, qPrintable(compiled.err));
        // Integer division, so each row's size must divide 16: 4 bytes give 4 copies, 8 give 2,
        // and 16 give 1, the row that expects "not repeated".
        const QByteArray filled = numberedBank(1, shortSize).repeated(kBankSize / shortSize);
        const QByteArray image = numberedBank(0) + filled + numberedBank(2) + numberedBank(3);
        QCOMPARE(readAll(m_cli->path("image.bin")), image);
        // The slot line gives the file's own sums, then how it filled the bank and the bank's CRC32.
        const QString slotLine = compiled.out.split(u'\n')[1];
        // The tabs on both sides make the checksum match a whole field. It covers only the file's
        // own 4, 8 or 16 bytes, while the CRC32 at the end of the line covers the filled bank.
        QVERIFY2(slotLine.contains(u'\t' + crcText(numberedBank(1, shortSize)) + u'\t'), qPrintable(slotLine));
        QVERIFY2(slotLine.endsWith(u'\t' + words + QStringLiteral(", bank CRC32 ") + crcText(filled)),
                 qPrintable(slotLine));
        const CliRun verified =
            m_cli->run(QStringList{"verify", m_cli->path("image.bin"), "--mode", mode} + files + pad);
        QVERIFY2(verified.status == CliStatus::Done, qPrintable(verified.out + verified.err));
    }

    // A short file whose size does not divide the bank's is refused with both sizes; nothing is written.
    void repeat_refusesASizeThatDoesNotDivide_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("compile") << "compile";
        QTest::newRow("verify") << "verify";
    }
    void repeat_refusesASizeThatDoesNotDivide()
    {
        QFETCH(QString, command);
        // 5 does not divide 16: three copies make 15 bytes and a fourth would overrun the bank.
        const QStringList files = writeSlots(5);
        // The dump for verify is a full 64 bytes, but its banks 1 to 3 do not hold their files'
        // bytes. A failed status alone could therefore mean a mismatch, which is why the message
        // is checked too.
        const QStringList arguments =
            command == QLatin1String("compile")
                ? QStringList{"compile", "--mode", "4"} + files
                      + QStringList{"--output", m_cli->path("image.bin"), "--pad", "repeat"}
                : QStringList{"verify", m_cli->write("dump.bin", numberedBank(0).repeated(4)), "--mode", "4"} + files
                      + QStringList{"--pad", "repeat"};
        const CliRun run = m_cli->run(arguments);
        QCOMPARE(run.status, CliStatus::Failed);
        QVERIFY2(run.err.contains("is 5 bytes long, but the slot size is 16 bytes."), qPrintable(run.err));
        QVERIFY2(run.err.contains("by repetition only when its size divides the slot size"), qPrintable(run.err));
        QVERIFY(!QFileInfo::exists(m_cli->path("image.bin")));
    }

    // Verify with a padding byte, of a chip that holds the file repeated: the note says so.
    void verify_namesABankThatHoldsItsFileRepeated()
    {
        // Padding with 0xFF turns the 4-byte file into 4 bytes and 12 of 0xFF, while the dump
        // holds it 4 times over. Bank 1 therefore differs, and verify fails with a diagnosis.
        const QStringList files = writeSlots(4);
        const QString dump = m_cli->write(
            "dump.bin", numberedBank(0) + numberedBank(1, 4).repeated(4) + numberedBank(2) + numberedBank(3));
        const CliRun run =
            m_cli->run(QStringList{"verify", dump, "--mode", "4"} + files + QStringList{"--pad", "0xFF", "--json"});
        QCOMPARE(run.status, CliStatus::Failed);
        // A missing key or index yields an empty object here, so the comparisons below fail
        // instead of crashing.
        const QJsonObject held = QJsonDocument::fromJson(run.out.toUtf8())["banks"][1]["diagnosis"].toObject();
        QCOMPARE(held["kind"].toString(), QStringLiteral("holdsFileRepeated"));
        QCOMPARE(held["repeats"].toInt(), 4);
        const CliRun text =
            m_cli->run(QStringList{"verify", dump, "--mode", "4"} + files + QStringList{"--pad", "0xFF"});
        QVERIFY2(text.out.split(u'\n')[1].endsWith("holds its file repeated 4 times: --pad repeat builds it so"),
                 qPrintable(text.out));
    }

    // The mode's fill byte, and a mode without fill, which keeps the exact size.
    void modeFill_byteOrExactSize_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("compiles");
        QTest::newRow("fill 0x00") << "6" << true;
        QTest::newRow("no fill") << "4" << false;
    }
    void modeFill_byteOrExactSize()
    {
        QFETCH(QString, mode);
        QFETCH(bool, compiles);
        // No --pad is given, so the mode alone decides what happens to the 8-byte file.
        const CliRun run = m_cli->run(QStringList{"compile", "--mode", mode} + writeSlots(8)
                                      + QStringList{"--output", m_cli->path("image.bin")});
        QCOMPARE(run.status == CliStatus::Done, compiles);
        if (compiles)
            QCOMPARE(readAll(m_cli->path("image.bin")),
                     numberedBank(0) + numberedBank(1, 8) + QByteArray(8, '\0') + numberedBank(2) + numberedBank(3));
    }

    // What the window compiles with: the fill of the mode selected, none for a mode without one.
    void compileRequest_followsTheModesFill()
    {
        const Settings settings = readSettings(fixturePath("fill/settings.xml"), m_cli->folder());
        QCOMPARE(settings.outcome, Settings::Outcome::Read);
        const QList<EPROMMode> modes = settings.listed();
        // Stops the test on a different count, which keeps the indexes 0 to 2 below in range.
        QCOMPARE(modes.size(), 3);
        const auto requestOf = [](const EPROMMode& mode) { return compileRequest(mode, {}, {}, {}, {}); };
        QVERIFY(!requestOf(modes[0]).repeatShortFiles && !requestOf(modes[0]).padByte);
        QVERIFY(requestOf(modes[1]).repeatShortFiles && !requestOf(modes[1]).padByte);
        // Compared as an optional, because a fill byte of 0 must stay distinct from no fill byte
        // at all.
        QCOMPARE(requestOf(modes[2]).padByte, std::optional<quint8>(0));
        QVERIFY(!requestOf(modes[2]).repeatShortFiles);
    }

    void modeFill_badValue_isAFaultOfTheMode()
    {
        QByteArray xml = readAll(fixturePath("fill/settings.xml"));
        // If the text were not found, the settings would stay valid and the outcome check below
        // would fail.
        xml.replace("<fill>repeat</fill>", "<fill>twice</fill>");
        const Settings settings = readSettings(m_cli->write("settings.xml", xml), m_cli->folder());
        QCOMPARE(settings.outcome, Settings::Outcome::ReadError);
        QCOMPARE(settings.fault.name, QStringLiteral("fill"));
        QCOMPARE(settings.fault.value, std::optional<QString>("twice"));
        QCOMPARE(settings.fault.expected, SettingsFault::Expected::FillValue);
        // The mode with the repeat fill is second in the list, so one mode comes before the fault.
        QCOMPARE(settings.listedModes, 1);
    }

    // An 8-byte file could be repeated, so the refusal comes from the word and not the size, and
    // it is reported as BadUsage, not Failed.
    void pad_refusesAnotherWord()
    {
        const CliRun run = m_cli->run(QStringList{"compile", "--mode", "4"} + writeSlots(8)
                                      + QStringList{"--output", m_cli->path("image.bin"), "--pad", "mirror"});
        QCOMPARE(run.status, CliStatus::BadUsage);
        QVERIFY2(run.err.contains("--pad needs a byte, 0 to 255 or 0x00 to 0xFF, or repeat, not 'mirror'"),
                 qPrintable(run.err));
    }
};

// The guiless main creates a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(tst_Fill)
#include "tst_fill.moc"
