// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "FixtureCli.h"
#include "TestSupport.h"

#include "cli/CliCommands.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quorlix;

namespace {

// The bank size of modes 4, 8 and 16 in the test settings, whose images have 64, 128 and 256
// bytes. A dump put together below has to come to one of these sizes exactly, or no mode fits it.
constexpr int kBankSize = 16;

// Bank i of 16 bytes, as the hash list fixture lists banks 0 to 7: i*16+1 .. i*16+16.

// File i of 32 bytes, for the mode of two banks.
QByteArray wideFile(int index)
{
    // The step of 3 keeps every 16-byte stretch of these files different from the fixture's banks,
    // which climb by 1: file 0 runs 7, 10, 13 up to 100. A reading of 16-byte banks therefore
    // names neither half.
    QByteArray bytes;
    for (int k = 0; k < 2 * kBankSize; ++k)
        bytes.append(char(index * 32 + k * 3 + 7));
    return bytes;
}

// The 4-byte rom of the hash list.
QByteArray tinyRom()
{
    // Gives 5, 22, 39, 56. Four copies fill a bank of 16 bytes exactly, which the row with the
    // repeated quarter relies on.
    QByteArray bytes;
    for (int k = 0; k < 4; ++k)
        bytes.append(char(k * 17 + 5));
    return bytes;
}

// A bank as an erased chip reads. No test writes it as a file, so identify has to recognise it by
// its bytes alone.
QByteArray erased()
{
    return QByteArray(kBankSize, char(0xFF));
}

// Bytes that no file and no rom holds.
QByteArray stranger()
{
    // The 32 hex digits make 16 bytes, one whole bank, so a dump keeps its size when this takes a
    // bank's place.
    return QByteArray::fromHex("5a5a5a5a01020304a5a5a5a5fefdfcfb");
}

}  // namespace

// Runs the identify command on dumps made from banks of known content and checks its status, its
// JSON or text, and the files it writes. Qt Test calls init before every data row, so each row
// starts with a new FixtureCli. The known files come from writeKnownFiles or from the hash list
// fixture, and the expected names follow from which banks went into the dump.
class tst_Identify final : public QObject {
    Q_OBJECT

private:
    // Writes the files into <folder>/files, f0.bin, f1.bin, ...; the folder.
    QString writeKnownFiles(const QList<QByteArray>& files) const
    {
        // Files with an even index go into the folder itself, those with an odd index into its
        // subfolder: f0 and f2 above, f1 and f3 in deeper. A test that expects f1.bin by name thus
        // also shows that the search goes down into subfolders.
        const QString folder = m_cli->path(QStringLiteral("files"));
        QDir().mkpath(folder + QStringLiteral("/deeper"));
        for (qsizetype i = 0; i < files.size(); ++i)
            writeFile(i % 2 ? folder + QStringLiteral("/deeper") : folder, QStringLiteral("f%1.bin").arg(i), files[i]);
        return folder;
    }

    // Output that is not JSON gives an empty object here. The lookups that follow then yield zeros
    // and empty strings, so the comparison fails instead of the test crashing.
    static QJsonObject json(const CliRun& run) { return QJsonDocument::fromJson(run.out.toUtf8()).object(); }

    std::unique_ptr<FixtureCli> m_cli;

private slots:
    void init()
    {
        // Replacing the pointer drops the previous row's FixtureCli. When the check below fails,
        // Qt Test skips the row's test function, so the tests may use m_cli without looking at it
        // again.
        m_cli = std::make_unique<FixtureCli>(QStringLiteral("identify/settings.xml"));
        QVERIFY(m_cli->isValid());
    }

    // The best reading's mode, reading and the way each bank was found, from files or the hash list.
    void identify_namesTheBestReading_data()
    {
        // Every row must stream its values in the order of these columns and with their types.
        // Plain string literals are turned into QString by Qt Test, but a list has to be written
        // as a QStringList.
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QList<QByteArray>>("files");
        QTest::addColumn<bool>("withDat");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QStringList>("foundAs");
        QTest::addColumn<int>("status");
        const QList<QByteArray> fourFiles{numberedBank(0), numberedBank(1), numberedBank(2), numberedBank(3)};
        const QStringList itself4{"itself", "itself", "itself", "itself"};
        QTest::newRow("4 x 16, files, as read")
            << numberedBanks({0, 1, 2, 3}) << fourFiles << false << 4 << "as read" << itself4 << 0;
        // All four banks are swapped, so the swap belongs to the reading as a whole and each bank
        // then counts as itself. Compare the row with one swapped bank, where the swap is told of
        // that bank alone.
        QTest::newRow("4 x 16, files, byte-swapped")
            << swappedPairs(numberedBanks({0, 1, 2, 3})) << fourFiles << false << 4 << "byte-swapped" << itself4 << 0;
        QTest::newRow("4 x 16, hash list, in another order")
            << numberedBanks({3, 1, 0, 2}) << QList<QByteArray>{} << true << 4 << "as read" << itself4 << 0;
        QTest::newRow("8 x 16, hash list, byte-swapped")
            << swappedPairs(numberedBanks({0, 1, 2, 3, 4, 5, 6, 7})) << QList<QByteArray>{} << true << 8
            << "byte-swapped" << QStringList(8, QStringLiteral("itself")) << 0;
        // 64 bytes fit both 4 x 16 and 2 x 32. Only the mode of two banks finds its banks among
        // the files given, so it has to come first.
        QTest::newRow("2 x 32, beside the 4 x 16 of its size")
            << wideFile(0) + wideFile(1) << QList<QByteArray>{wideFile(0), wideFile(1)} << false << 2 << "as read"
            << QStringList{"itself", "itself"} << 0;
        // Banks 0 and 3 match only as read, while bank 2, all 0xFF, looks the same either way. The
        // plain reading therefore wins, and an erased bank does not make the status a failure.
        QTest::newRow("one bank swapped, one erased")
            << numberedBank(0) + swappedPairs(numberedBank(1)) + erased() + numberedBank(3) << fourFiles << false << 4
            << "as read" << QStringList{"itself", "byte-swapped", "erased", "itself"} << 0;
        QTest::newRow("an unknown bank") << numberedBank(0) + stranger() + numberedBank(2) + numberedBank(3)
                                         << fourFiles << false << 4 << "as read"
                                         << QStringList{"itself", "unknown", "itself", "itself"} << 1;
        // The file holds 8 bytes and the bank 16, so the file fits twice. It is found as repeated,
        // and the status stays 0.
        QTest::newRow("a half repeated") << numberedBank(0) + numberedBank(1).left(8).repeated(2) + numberedBank(2)
                                                + numberedBank(3)
                                         << QList<QByteArray>{numberedBank(0), numberedBank(1).left(8), numberedBank(2),
                                                              numberedBank(3)}
                                         << false << 4 << "as read"
                                         << QStringList{"itself", "repeated", "itself", "itself"} << 0;
        QTest::newRow("a quarter repeated, from the hash list")
            << numberedBank(0) + numberedBank(1) + tinyRom().repeated(4) + numberedBank(3) << QList<QByteArray>{}
            << true << 4 << "as read" << QStringList{"itself", "itself", "repeated", "itself"} << 0;
        // Three times 5 bytes and one more make the 16 of a bank. 16 is no multiple of 5, so the
        // bank stays unknown although the file's bytes stand in it three times.
        QTest::newRow("a size that does not divide is no repetition")
            << numberedBank(0) + (numberedBank(1).left(5).repeated(3) + "x") + numberedBank(2) + numberedBank(3)
            << QList<QByteArray>{numberedBank(0), numberedBank(1).left(5), numberedBank(2), numberedBank(3)} << false
            << 4 << "as read" << QStringList{"itself", "unknown", "itself", "itself"} << 1;
    }
    void identify_namesTheBestReading()
    {
        QFETCH(QByteArray, dump);
        QFETCH(QList<QByteArray>, files);
        QFETCH(bool, withDat);
        QFETCH(int, mode);
        QFETCH(QString, reading);
        QFETCH(QStringList, foundAs);
        QFETCH(int, status);
        QStringList arguments{"identify", m_cli->write("dump.bin", dump), "--json"};
        if (!files.isEmpty())
            arguments << "--files" << writeKnownFiles(files);
        if (withDat)
            arguments << "--dat" << fixturePath("identify/banks.dat");
        const CliRun run = m_cli->run(arguments);
        QCOMPARE(int(run.status), status);
        // The best reading is the first of the array. An empty array gives an undefined value
        // here, which then fails the comparisons below.
        const QJsonObject best = json(run)["readings"].toArray().first().toObject();
        QCOMPARE(best["mode"].toInt(), mode);
        QCOMPARE(best["reading"].toString(), reading);
        QStringList found;
        for (const QJsonValue bankValue : best["banks"].toArray())
            found.append(bankValue["foundAs"].toString());
        // Comparing whole lists also checks the number of banks, which a bank by bank comparison
        // could miss.
        QCOMPARE(found, foundAs);
    }

    // The text lines: the reading, then label, name, how it was found and CRC32 of every bank.
    void identify_printsReadingAndBankLines()
    {
        // The four banks cover the kinds of line: bank 0 is both a file and in the hash list, bank
        // 1 is a file of 8 bytes held twice, bank 2 is unknown, and bank 3 is in the hash list
        // only.
        const QString folder = writeKnownFiles({numberedBank(0), numberedBank(1).left(8)});
        const QString dump = m_cli->write(
            "dump.bin", numberedBank(0) + numberedBank(1).left(8).repeated(2) + stranger() + numberedBanks({2}));
        const CliRun run =
            m_cli->run({"identify", dump, "--files", folder, "--dat", fixturePath("identify/banks.dat")});
        QCOMPARE(run.status, CliStatus::Failed);
        const QStringList lines = run.out.split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("mode 4\tTest: 4 x 16 bytes\tas read\t3 of 4 banks named"));
        // When both sources know a bank, the file's path is the name and the hash list is told
        // after it. With the list alone, as in the last line checked, the rom's name takes the
        // path's place.
        QCOMPARE(lines[1],
                 QStringLiteral("00\t%1/f0.bin\tfile; DAT: game `banks`, rom `bank00.bin`\t094C80F1").arg(folder));
        QVERIFY2(lines[2].startsWith(QStringLiteral("01\t%1/deeper/f1.bin\tfile, repeated 2 times\t").arg(folder)),
                 qPrintable(lines[2]));
        QVERIFY2(lines[3].startsWith(QStringLiteral("10\tunknown\t-\t")), qPrintable(lines[3]));
        QVERIFY2(lines[4].startsWith(QStringLiteral("11\tbank02.bin\tDAT: game `banks`, rom `bank02.bin`\t")),
                 qPrintable(lines[4]));
    }

    void identify_dumpOfNoModesSize_namesTheModesSizes()
    {
        // 16 bytes are one bank, less than the image of any mode in the settings. The message
        // groups the modes by size, so modes 4 and 2 share the entry of 64 bytes.
        const CliRun run = m_cli->run({"identify", m_cli->write("dump.bin", numberedBank(0))});
        QCOMPARE(run.status, CliStatus::Failed);
        QVERIFY2(run.err.contains("No EPROM mode's image has the 16 bytes of the dump"), qPrintable(run.err));
        QVERIFY2(run.err.contains("64 bytes (modes 4, 2), 128 bytes (mode 8), 256 bytes (mode 16)."),
                 qPrintable(run.err));
    }

    void identify_dumpOfNoModesSize_leavesOutModesWithoutAnImage()
    {
        // A mode of no banks, and one of banks of no bytes, have no image to name: the dump of no
        // bytes fits neither.
        const TemporaryFolder folder;
        // The two odd modes have images of 0 x 16 and 2 x 0 bytes, which equal the size of the
        // empty dump. A plain comparison of sizes would take them as fitting.
        SettingsXml settings;
        settings.modes = {{4, QStringLiteral("Test: 4 x 16 bytes"), 4, kBankSize, QStringLiteral("00,01,10,11")},
                          {5, QStringLiteral("No banks"), 0, kBankSize, {}},
                          {6, QStringLiteral("Empty banks"), 2, 0, QStringLiteral("a,b")}};
        const QString settingsPath = writeFile(folder.path(), QStringLiteral("settings.xml"), settings.toXml());
        const QString dump = writeFile(folder.path(), QStringLiteral("dump.bin"), QByteArray());
        // Runs without m_cli, because the settings written here have to be read instead of the
        // fixture's.
        const CliRun run = runCliInProcess({"identify", dump, "--settings", settingsPath}, folder.path());
        QCOMPARE(run.status, CliStatus::Failed);
        QVERIFY2(run.err.contains("No EPROM mode's image has the 0 bytes of the dump"), qPrintable(run.err));
        QVERIFY2(run.err.contains("the modes' images have: 64 bytes (mode 4)."), qPrintable(run.err));
    }

    void identify_withoutOneDump_isBadUsage_data()
    {
        // The files named here are not written by the test, so BadUsage instead of Failed shows
        // that the arguments are judged first.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no dump") << QStringList{"identify"};
        QTest::newRow("two dumps") << QStringList{"identify", "a.bin", "b.bin"};
        QTest::newRow("an option of another command") << QStringList{"identify", "a.bin", "--mode", "4"};
    }
    void identify_withoutOneDump_isBadUsage()
    {
        QFETCH(QStringList, arguments);
        QCOMPARE(m_cli->run(arguments).status, CliStatus::BadUsage);
    }

    // The project of the best reading, with the banks no file gives back extracted, compiles to the dump.
    void project_compilesBackToTheDump_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QList<QByteArray>>("files");
        // The number of banks that must be written out because no given file can stand in their
        // slot as it is: unknown, erased and swapped banks, and a bank that repeats a shorter
        // file.
        QTest::addColumn<int>("extracted");
        const QList<QByteArray> fourFiles{numberedBank(0), numberedBank(1), numberedBank(2), numberedBank(3)};
        QTest::newRow("every bank a file") << numberedBanks({2, 0, 3, 1}) << fourFiles << 0;
        QTest::newRow("an unknown and an erased bank")
            << numberedBank(0) + stranger() + erased() + numberedBank(3) << fourFiles << 2;
        QTest::newRow("byte-swapped, in a mode without swap")
            << swappedPairs(numberedBanks({0, 1, 2, 3})) << fourFiles << 4;
        QTest::newRow("one bank byte-swapped")
            << numberedBank(0) + swappedPairs(numberedBank(1)) + numberedBanks({2, 3}) << fourFiles << 1;
        QTest::newRow("a half repeated") << numberedBank(0) + numberedBank(1).left(8).repeated(2)
                                                + numberedBanks({2, 3})
                                         << QList<QByteArray>{numberedBank(0), numberedBank(1).left(8), numberedBank(2),
                                                              numberedBank(3)}
                                         << 1;
    }
    void project_compilesBackToTheDump()
    {
        QFETCH(QByteArray, dump);
        QFETCH(QList<QByteArray>, files);
        QFETCH(int, extracted);
        const QString project = m_cli->path("rebuilt/dump.xml");
        QDir().mkpath(m_cli->path("rebuilt"));
        const CliRun identified =
            m_cli->run({"identify", m_cli->write("dump.bin", dump), "--files", writeKnownFiles(files), "--project",
                        project, "--extract", m_cli->path("banks"), "--json"});
        // Failed is allowed here, since a dump with an unknown bank still has to yield its
        // project. The written files are the extracted banks and the project itself, hence one
        // more than extracted.
        QVERIFY2(identified.status != CliStatus::BadUsage, qPrintable(identified.err));
        QCOMPARE(json(identified)["written"].toArray().size(), extracted + 1);
        // A folder that does not exist lists as empty, so the row that extracts nothing passes
        // whether or not the folder was made.
        QCOMPARE(QDir(m_cli->path("banks")).entryList(QDir::Files).size(), extracted);
        const CliRun compiled = m_cli->run({"compile", project, "--output", m_cli->path("image.bin")});
        QVERIFY2(compiled.status == CliStatus::Done, qPrintable(compiled.err));
        // Closes the circle: the project must name the right file for each slot, in the dump's
        // order, or the compiled image differs from the dump.
        QCOMPARE(readAll(m_cli->path("image.bin")), dump);
    }

    void extract_replacesNoFile()
    {
        QDir().mkpath(m_cli->path("banks"));
        // The name that bank 1, labelled 01, would be extracted to. It is taken before the command
        // runs.
        writeFile(m_cli->path("banks"), "01-01.bin", "mine");
        const CliRun run =
            m_cli->run({"identify", m_cli->write("dump.bin", numberedBank(0) + stranger() + numberedBanks({2, 3})),
                        "--extract", m_cli->path("banks")});
        QCOMPARE(run.status, CliStatus::Failed);
        QVERIFY2(run.err.contains("exists already"), qPrintable(run.err));
        QCOMPARE(readAll(m_cli->path("banks/01-01.bin")), QByteArray("mine"));
        // One file in the folder means that no other bank was written beside the one that stood in
        // the way.
        QCOMPARE(QDir(m_cli->path("banks")).entryList(QDir::Files).size(), 1);
    }
};

// Makes a main with a QCoreApplication, so the test needs no display. The moc file has to be
// included below, because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_Identify)
#include "tst_identify.moc"
