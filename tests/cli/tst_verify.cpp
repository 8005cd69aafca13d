// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "Checksums.h"
#include "CliRun.h"
#include "TestSupport.h"

#include "cli/CliCommands.h"
#include "projects/ProjectFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPoint>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace quorlix;

namespace {

// The bank size of mode 4 in the test settings: four banks make an image of 64 bytes, and bank b
// begins at offset b * 16 of the dump.
constexpr int kBankSize = 16;

// Four different banks of 16 bytes: bank i holds i*16 .. i*16+15, shifted by 1 so that no bank is 0xFF.
QByteArray bank(int index)
{
    // The values run from 1 in bank 0 to 64, 0x40, at the end of bank 3. No value occurs twice, so
    // two banks differ in all 16 bytes, and bit 7 is clear everywhere, which verify_stuckDataLine
    // needs for its line to show in every byte.
    QByteArray bytes;
    for (int k = 0; k < kBankSize; ++k)
        bytes.append(char(index * kBankSize + k + 1));
    return bytes;
}

// What mode 4 compiles from the files of writeBanks, in slot order.
QByteArray image()
{
    return bank(0) + bank(1) + bank(2) + bank(3);
}

}  // namespace

// Tests verify, and with it compile, checksum and split, on the same small banks and load files.
// Most tests write files into m_dir, run a command in this process through cli, and compare
// status, standard output and standard error exactly. The expected checksums are worked out from
// the bytes by crcText, sha1Text and sumText. A few tests start a real process through program:
// srec_cat, as an independent reader and writer of load files, and the built command line program.
class tst_Verify final : public QObject {
    Q_OBJECT

private:
    // The full path of a name in this test's folder. Nothing is created.
    QString path(const QString& relative) const { return m_dir->filePath(relative); }

    // The commands other than checksum read the test settings.
    CliRun cli(QStringList arguments) const
    {
        // The list is a copy, so the caller's arguments stay as they were when a test runs them
        // again. checksum is left alone because its tests choose the settings themselves. The list
        // must not be empty, as its first entry is the command.
        if (arguments.first() != QLatin1String("checksum"))
            arguments << QStringLiteral("--settings") << fixturePath(QStringLiteral("verify/settings.xml"));
        return runCliInProcess(arguments, m_dir->path());
    }

    // The four bank files, g0.bin to g3.bin, as arguments for --mode 4.
    QStringList writeBanks() const
    {
        // The paths come back in slot order. Tests that need another file in slot 1 write g1.bin
        // again afterwards and go on using the same list.
        QStringList files;
        for (int i = 0; i < 4; ++i)
            files.append(writeFile(m_dir->path(), QStringLiteral("g%1.bin").arg(i), bank(i)));
        return files;
    }

    // Runs the built program; its exit code, standard output and error.
    static std::tuple<int, QString, QString> program(const QString& executable, const QStringList& arguments,
                                                     const QString& folder)
    {
        // A program that does not start, hangs for 30 seconds or crashes gives -1. The callers
        // expect 0 or 1, so each of these fails the test.
        QProcess process;
        process.setWorkingDirectory(folder);
        process.start(executable, arguments);
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
            return {-1, {}, {}};
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    // Made anew by init before each row, so files such as out.bin left by one row cannot decide
    // the next.
    std::unique_ptr<TemporaryFolder> m_dir;

private slots:
    void init()
    {
        // A failed check here makes Qt Test skip the row, so the tests can use the folder without
        // checking it.
        m_dir = std::make_unique<TemporaryFolder>();
        QVERIFY(m_dir->isValid());
    }

    // Each bank's verdict: "match", or "differs bankOffset dumpOffset count" and the note.
    void verify_banks_data()
    {
        // Verdicts and notes have one entry per bank, in slot order. A bank that matches has an
        // empty note.
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QStringList>("verdicts");
        QTest::addColumn<QStringList>("notes");
        // The changed bytes lie at the edges and in the middle of a bank, with the offset both in
        // the bank and in the dump. For the last byte of bank 2 that is 0xF and 3 * 16 - 1 = 47 =
        // 0x2F. The new value 0xAA adds bits to the old one and takes others away, so the note
        // lists the ranges and no cause.
        QByteArray firstByte = image();
        firstByte[kBankSize] = char(0xAA);
        QByteArray lastByte = image();
        lastByte[3 * kBankSize - 1] = char(0xAA);
        // Bytes 7 and 9 change while byte 8 between them still matches, so the note has to count
        // two ranges and not one from 7 to 9. In the dump the first lies at 48 + 7 = 55 = 0x37.
        QByteArray middle = image();
        middle[3 * kBankSize + 7] = char(0xAA);
        middle[3 * kBankSize + 9] = char(0xAA);
        const QStringList noNotes{"", "", "", ""};
        QTest::newRow("all match") << image() << QStringList{"match", "match", "match", "match"} << noNotes;
        QTest::newRow("bank 1, its first byte")
            << firstByte << QStringList{"match", "differs 0x0 0x10 1", "match", "match"}
            << QStringList{"", "1 range: 0x0", "", ""};
        QTest::newRow("bank 2, its last byte")
            << lastByte << QStringList{"match", "match", "differs 0xF 0x2F 1", "match"}
            << QStringList{"", "", "1 range: 0xF", ""};
        QTest::newRow("bank 3, in the middle") << middle << QStringList{"match", "match", "match", "differs 0x7 0x37 2"}
                                               << QStringList{"", "", "", "2 ranges: 0x7, 0x9"};
        // The note counts slots from 0 and banks from 1, so slot 2 is bank 3 of 4. All 16 bytes
        // differ, because no value is common to the two banks.
        QTest::newRow("banks 0 and 2 swapped")
            << bank(2) + bank(1) + bank(0) + bank(3)
            << QStringList{"differs 0x0 0x0 16", "match", "differs 0x0 0x20 16", "match"}
            << QStringList{"holds g2.bin, the file of slot 2 (bank 3 of 4)", "",
                           "holds g0.bin, the file of slot 0 (bank 1 of 4)", ""};
        QTest::newRow("bank 1 all 0xFF") << bank(0) + QByteArray(kBankSize, char(0xFF)) + bank(2) + bank(3)
                                         << QStringList{"match", "differs 0x0 0x10 16", "match", "match"}
                                         << QStringList{"", "empty: not programmed", "", ""};
        // Exchanges the two bytes of each pair, so 0x21 0x22 becomes 0x22 0x21. The bank must be
        // recognised as the file of slot 2 although it stands in bank 1, and although bank 2 holds
        // the same file unswapped.
        QByteArray swappedBank2 = bank(2);
        for (int k = 0; k < kBankSize; k += 2)
            std::swap(swappedBank2[k], swappedBank2[k + 1]);
        QTest::newRow("bank 1 holds bank 2's file byte-swapped")
            << bank(0) + swappedBank2 + bank(2) + bank(3)
            << QStringList{"match", "differs 0x0 0x10 16", "match", "match"}
            << QStringList{"", "holds g2.bin byte-swapped, the file of slot 2 (bank 3 of 4)", "", ""};
    }

    void verify_banks()
    {
        QFETCH(QByteArray, dump);
        QFETCH(QStringList, verdicts);
        QFETCH(QStringList, notes);
        const QStringList files = writeBanks();
        const QString dumpPath = writeFile(m_dir->path(), QStringLiteral("dump.bin"), dump);
        const CliRun run = cli(QStringList{"verify", dumpPath, "--mode", "4"} + files);
        // A single bank that differs makes the whole run fail, so Done is expected for four
        // matches only.
        const bool allMatch = verdicts.count(QStringLiteral("match")) == 4;
        QCOMPARE(run.status, allMatch ? CliStatus::Done : CliStatus::Failed);
        QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
        // Leaving out empty parts drops the one after the last line break. What remains is a line
        // per bank and the summary.
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        for (int i = 0; i < 4; ++i) {
            // Here empty parts are kept, since the last field, the note, is empty for a bank that
            // matches. There must be 11 fields either way, so that a reader of the output can
            // count on their places.
            const QStringList fields = lines[i].split(u'\t');
            QCOMPARE(fields.size(), 11);
            QCOMPARE(fields[0], QString::number(i));
            QCOMPARE(fields[1], files[i]);
            // The offsets and the count go into the verdict only when the bank differs. For a
            // match, fields 3 to 5 are not looked at.
            const QString verdict = fields[2] == QLatin1String("match")
                                        ? fields[2]
                                        : QStringList{fields[2], fields[3], fields[4], fields[5]}.join(u' ');
            QCOMPARE(verdict, verdicts[i]);
            // The sums come in pairs, the dump's first and the file's second. They are checked for
            // banks that match too, where both are equal.
            QCOMPARE(fields[6], crcText(dump.mid(i * kBankSize, kBankSize)));
            QCOMPARE(fields[7], crcText(bank(i)));
            QCOMPARE(fields[8], sumText(dump.mid(i * kBankSize, kBankSize)));
            QCOMPARE(fields[9], sumText(bank(i)));
            QCOMPARE(fields[10], notes[i]);
        }
        // The summary gives the size and the sum of the whole dump as it was read, not of the
        // image it should have been.
        QCOMPARE(
            lines[4],
            dumpPath + QStringLiteral("\t64\t%1\t%2 of 4 banks match").arg(sumText(dump)).arg(verdicts.count("match")));
    }

    // A dump of the wrong size is refused before any bank is compared, with both sizes.
    // Banks compared in runs of many small banks, or a large bank in many blocks: each bank's verdict
    // and sums are its own, wherever a run or block begins or ends. Differences (bank, offset in it)
    // at the edges of runs and blocks.
    void verify_acrossRunsAndBlocks_data()
    {
        // Each difference is a QPoint used as a pair: x is the bank, y the offset in that bank.
        // The differences of one bank must be listed in ascending order, because the test takes
        // the first one listed as the first one to be reported.
        QTest::addColumn<int>("banks");
        QTest::addColumn<int>("bankSize");
        QTest::addColumn<QList<QPoint>>("differences");
        // Byte 8191 of bank 127 and byte 0 of bank 128 are neighbours in the dump but belong to
        // two runs. A comparison that went one byte too far or too short would give one of them to
        // the wrong bank or lose it.
        QTest::newRow("200 banks of 8 KiB, runs of 128")
            << 200 << 8192 << QList<QPoint>{{0, 5}, {127, 8191}, {128, 0}, {129, 17}, {199, 100}};
        // The 5 bytes beyond 3 MiB form a last short block. Offset 3 MiB + 4 is the bank's very
        // last byte, which a loop over whole blocks would leave out.
        QTest::newRow("2 banks of 3 MiB + 5, blocks of 1 MiB")
            << 2 << 3 * 1024 * 1024 + 5 << QList<QPoint>{{0, 3 * 1024 * 1024 + 4}, {1, 2 * 1024 * 1024 + 7}};
        // Offset 1 MiB is the first byte of the second block, and the other difference follows in
        // the same block. Bank 0 stays equal, so a difference must not leak into it.
        QTest::newRow("2 banks of 3 MiB, at a block's start")
            << 2 << 3 * 1024 * 1024 << QList<QPoint>{{1, 1024 * 1024}, {1, 1024 * 1024 + 9}};
    }

    void verify_acrossRunsAndBlocks()
    {
        QFETCH(int, banks);
        QFETCH(int, bankSize);
        QFETCH(QList<QPoint>, differences);
        QStringList labels;
        QStringList files;
        QByteArray dump;
        for (int i = 0; i < banks; ++i) {
            labels.append(QString::number(i));
            QByteArray bytes(bankSize, Qt::Uninitialized);
            // Seeding by the bank's number gives each bank a sequence of its own, so a bank
            // compared with its neighbour's file would not pass.
            QRandomGenerator(quint32(i + 1)).fillRange(reinterpret_cast<quint32*>(bytes.data()), bankSize / 4);
            files.append(writeFile(m_dir->path(), QStringLiteral("b%1.bin").arg(i), bytes));
            dump += bytes;
        }
        // Keeps the contents of the files. The loop below changes only the dump, since writing to
        // it parts the two copies.
        const QByteArray files0 = dump;
        // Inverting all bits makes a byte that surely differs from the old one, whatever the
        // random value was.
        for (const QPoint& at : differences)
            dump[qint64(at.x()) * bankSize + at.y()] = char(~dump[qint64(at.x()) * bankSize + at.y()]);
        // A settings file with the single mode that the row describes, as the fixture has none of
        // these sizes. Only numbered placeholders are filled in, so %APP reaches the file
        // unchanged. The labels count from 0 to banks - 1.
        writeFile(m_dir->path(), QStringLiteral("settings.xml"),
                  QStringLiteral("<Quorlix><settings><compilationPath>%APP</compilationPath><projectPath>%APP"
                                 "</projectPath><startupMode>1</startupMode><epromModes><epromMode id=\"1\">"
                                 "<description>runs</description><binCount>%1</binCount><binFileSize>%2"
                                 "</binFileSize><switchDisplay>%3</switchDisplay></epromMode></epromModes>"
                                 "</settings></Quorlix>")
                      .arg(banks)
                      .arg(bankSize)
                      .arg(labels.join(u','))
                      .toUtf8());
        const QString dumpPath = writeFile(m_dir->path(), QStringLiteral("dump.bin"), dump);
        // Not through cli, which would add the fixture's settings to those written here.
        const CliRun run = runCliInProcess(
            QStringList{"verify", dumpPath, "--mode", "1", "--settings", path(QStringLiteral("settings.xml"))} + files,
            m_dir->path());
        QCOMPARE(run.status, CliStatus::Failed);
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), banks + 1);
        for (int i = 0; i < banks; ++i) {
            const QStringList fields = lines[i].split(u'\t');
            // The offsets changed in this bank. An empty list means that the bank must match.
            QList<int> offsets;
            for (const QPoint& at : differences) {
                if (at.x() == i)
                    offsets.append(at.y());
            }
            const QByteArray bank = dump.mid(qint64(i) * bankSize, bankSize);
            const QByteArray file = files0.mid(qint64(i) * bankSize, bankSize);
            QCOMPARE(fields[2], offsets.isEmpty() ? QStringLiteral("match") : QStringLiteral("differs"));
            if (!offsets.isEmpty()) {
                // Offsets are printed as 0x with capital digits, so byte 8191 reads 0x1FFF.
                QCOMPARE(fields[3], QStringLiteral("0x") + QString::number(offsets.first(), 16).toUpper());
                QCOMPARE(fields[5], QString::number(offsets.size()));
            }
            // The sums must be those of exactly this bank's bytes, even when its bytes were read
            // in several blocks or together with other banks.
            QCOMPARE(fields[6], crcText(bank));
            QCOMPARE(fields[7], crcText(file));
            QCOMPARE(fields[8], sumText(bank));
            QCOMPARE(fields[9], sumText(file));
        }
    }

    void verify_wrongSize_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QString>("message");
        // The message gives both sizes and the difference: 64 - 48 = 16 bytes too short. No hint
        // follows, unlike for the 32 bytes below, which are just the size of mode 3.
        QTest::newRow("one bank short") << image().left(3 * kBankSize)
                                        << "quorlix-cli: The dump '{dump}' is 48 bytes long, but EPROM mode 4 needs 4 "
                                           "x 16 = 64 bytes (16 bytes too short).\n";
        // One byte over, which also checks the singular in the message.
        QTest::newRow("one byte long") << image() + "x"
                                       << "quorlix-cli: The dump '{dump}' is 65 bytes long, but EPROM mode 4 needs 4 x "
                                          "16 = 64 bytes (1 byte too long).\n";
        QTest::newRow("the size of another mode")
            << image().left(2 * kBankSize)
            << "quorlix-cli: The dump '{dump}' is 32 bytes long, but EPROM mode 4 needs 4 x 16 = 64 bytes (32 bytes "
               "too short).\n"
               "It has the size of EPROM mode 3 (Test: 2 x 16 bytes): was the chip read with another setting?\n";
    }

    void verify_wrongSize()
    {
        QFETCH(QByteArray, dump);
        QFETCH(QString, message);
        const QString dumpPath = writeFile(m_dir->path(), QStringLiteral("dump.bin"), dump);
        // The path is known only once the test's folder exists, so the rows carry a placeholder
        // for it.
        message.replace(QStringLiteral("{dump}"), dumpPath);
        // The same for a comparison with files and for a blank check.
        for (const QStringList& arguments : {QStringList{"verify", dumpPath, "--mode", "4"} + writeBanks(),
                                             QStringList{"verify", "--blank", dumpPath, "--mode", "4"}}) {
            const CliRun run = cli(arguments);
            QCOMPARE(run.status, CliStatus::Failed);
            // Not even the line of a bank that would have matched is printed, for the first three
            // banks of the short dump are right.
            QCOMPARE(run.out, QString());
            QCOMPARE(run.err, message);
        }
    }

    // --blank: every bank of the dump must read 0xFF, as an erased chip does; the first other byte of
    // each bank and how many there are.
    void verify_blank_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<CliStatus>("status");
        QTest::addColumn<QString>("out");
        const QByteArray erased(4 * kBankSize, char(0xFF));
        // Bank 2 gets two programmed bytes, at 5 and 9, and bank 3 one, at its last place. The
        // first offset of bank 2 in the dump is 32 + 5 = 37 = 0x25, and that of bank 3 is 63 =
        // 0x3F. The value 0xFE differs from an erased byte in one bit only.
        QByteArray programmed = erased;
        programmed[2 * kBankSize + 5] = 0x7F;
        programmed[2 * kBankSize + 9] = 0x00;
        programmed[4 * kBankSize - 1] = char(0xFE);
        QTest::newRow("erased") << erased << CliStatus::Done
                                << "0\tblank\t-\t-\t0\n1\tblank\t-\t-\t0\n2\tblank\t-\t-\t0\n"
                                   "3\tblank\t-\t-\t0\n{dump}\t64\t4 of 4 banks blank\n";
        QTest::newRow("two banks programmed, one at its last byte")
            << programmed << CliStatus::Failed
            << "0\tblank\t-\t-\t0\n1\tblank\t-\t-\t0\n2\tnot blank\t0x5\t0x25\t2\n"
               "3\tnot blank\t0xF\t0x3F\t1\n{dump}\t64\t2 of 4 banks blank\n";
        // The test banks hold no 0xFF, so all 16 bytes of each bank count as programmed.
        QTest::newRow("the burned image") << image() << CliStatus::Failed
                                          << "0\tnot blank\t0x0\t0x0\t16\n1\tnot blank\t0x0\t0x10\t16\n"
                                             "2\tnot blank\t0x0\t0x20\t16\n3\tnot blank\t0x0\t0x30\t16\n"
                                             "{dump}\t64\t0 of 4 banks blank\n";
    }

    void verify_blank()
    {
        QFETCH(QByteArray, dump);
        QFETCH(CliStatus, status);
        QFETCH(QString, out);
        const QString dumpPath = writeFile(m_dir->path(), QStringLiteral("dump.bin"), dump);
        const CliRun run = cli({"verify", "--blank", dumpPath, "--mode", "4"});
        QCOMPARE(run.status, status);
        QCOMPARE(run.out, out.replace(QStringLiteral("{dump}"), dumpPath));
        QCOMPARE(run.err, QString());

        // The JSON is checked against itself: the flag, the null offset and the count of 0 must
        // agree for each bank, and the total must equal the number of flags. The text compared
        // above has already settled which banks are blank.
        const CliRun json = cli({"verify", "--blank", dumpPath, "--mode", "4", "--json"});
        QCOMPARE(json.status, status);
        const QJsonObject report = QJsonDocument::fromJson(json.out.toUtf8()).object();
        const QJsonArray banks = report[QStringLiteral("banks")].toArray();
        QCOMPARE(banks.size(), 4);
        int blank = 0;
        for (const QJsonValue& bank : banks) {
            const QJsonObject fields = bank.toObject();
            const bool isBlank = fields[QStringLiteral("blank")].toBool();
            blank += isBlank ? 1 : 0;
            // A blank bank has no first programmed byte, so the value is null. An offset of 0
            // would mean that its first byte is programmed.
            QCOMPARE(fields[QStringLiteral("firstNonBlank")].isNull(), isBlank);
            QCOMPARE(fields[QStringLiteral("nonBlankBytes")].toInteger() == 0, isBlank);
        }
        QCOMPARE(report[QStringLiteral("blank")].toInt(), blank);

        // Quiet, a dump that is not blank says so on standard error, in one line.
        const CliRun quiet = cli({"verify", "--blank", dumpPath, "--mode", "4", "--quiet"});
        // Quiet changes what is printed, never the status, so a script can go by the exit code
        // alone.
        QCOMPARE(quiet.status, status);
        QCOMPARE(quiet.out, QString());
        if (status == CliStatus::Failed)
            QVERIFY2(quiet.err.startsWith(QStringLiteral("quorlix-cli: The dump '%1' is not blank: ").arg(dumpPath)),
                     qPrintable(quiet.err));
    }

    void verify_blank_isBadUsageWithoutItsForm_data()
    {
        // The dump is erased and has the right size. In the right form the command would succeed,
        // so BadUsage can only come from the arguments.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("without --mode") << QStringList{"verify", "--blank", "{dump}"};
        QTest::newRow("with files") << QStringList{"verify", "--blank", "{dump}", "--mode", "4", "g0.bin"};
        QTest::newRow("with a hash list")
            << QStringList{"verify", "--blank", "{dump}", "--mode", "4", "--dat", "list.dat"};
        // A dump and a mode, but neither files nor a project to compare with.
        QTest::newRow("verify without --blank and one argument") << QStringList{"verify", "{dump}", "--mode", "4"};
    }

    void verify_blank_isBadUsageWithoutItsForm()
    {
        QFETCH(QStringList, arguments);
        const QString dumpPath = writeFile(m_dir->path(), QStringLiteral("dump.bin"), QByteArray(64, char(0xFF)));
        const CliRun run = cli(arguments.replaceInStrings(QStringLiteral("{dump}"), dumpPath));
        QCOMPARE(run.status, CliStatus::BadUsage);
        QCOMPARE(run.out, QString());
    }

    // The project names the mode and the files; --json gives the same verdicts.
    void verify_project_json()
    {
        const QStringList files = writeBanks();
        ProjectFile project;
        // The mode and the files come from the project here, so the command line gives neither.
        project.epromMode = 4;
        project.binFiles = files;
        // writeProjectFile gives back something that counts as true when it fails, hence the
        // negation.
        QVERIFY(!writeProjectFile(path(QStringLiteral("p.xml")), project));
        QByteArray dump = image();
        // Byte 5 of bank 2 is 0x26 in the file and 0 in the dump: bits are gone and none were
        // added. That is the mark of the diagnosis notErased, which the test expects with a count
        // of one byte.
        dump[2 * kBankSize + 5] = char(0);
        const QString dumpPath = writeFile(m_dir->path(), QStringLiteral("dump.bin"), dump);
        const CliRun run = cli({"verify", dumpPath, path(QStringLiteral("p.xml")), "--json"});
        QCOMPARE(run.status, CliStatus::Failed);
        const QJsonObject object = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(object.value("matching").toInt(), 3);
        const QJsonObject bank2 = object.value("banks").toArray().at(2).toObject();
        QCOMPARE(bank2.value("status").toString(), QStringLiteral("differs"));
        // Offsets are plain numbers in the JSON, not hex text: 5 in the bank, and 2 * 16 + 5 = 37
        // in the dump.
        QCOMPARE(bank2.value("firstDifference").toInt(), 5);
        QCOMPARE(bank2.value("firstDifferenceInDump").toInt(), 2 * kBankSize + 5);
        QCOMPARE(bank2.value("differingBytes").toInt(), 1);
        QCOMPARE(bank2.value("fileCrc32").toString(), crcText(bank(2)));
        // The parentheses around the object are needed, because QCOMPARE is a macro and would take
        // the commas inside the braces for its own.
        QCOMPARE(bank2.value("diagnosis").toObject(), (QJsonObject{{"kind", "notErased"}, {"bytes", 1}}));
        const QJsonObject bank0 = object.value("banks").toArray().at(0).toObject();
        QCOMPARE(bank0.value("status").toString(), QStringLiteral("match"));
        QCOMPARE(bank0.value("diagnosis").toObject(), (QJsonObject{{"kind", "match"}}));
    }

    // A data line stuck the same way in every differing bank is named once more on the summary line.
    void verify_stuckDataLine_data()
    {
        // The numbers of the banks in which the line is stuck. The other banks are left as the
        // files have them.
        QTest::addColumn<QList<int>>("stuckBanks");
        QTest::addColumn<QString>("summary");
        const QString chip = QStringLiteral(
            "; data line D7 stuck at 1 in every differing bank: a fault of the chip or "
            "socket, not of the files");
        QTest::newRow("every bank") << QList<int>{0, 1, 2, 3} << "0 of 4 banks match" + chip;
        // Two differing banks with the same stuck line are enough to speak of the chip or the
        // socket. With one bank, as in the next row, the line is named in that bank's note only.
        QTest::newRow("two banks") << QList<int>{1, 3} << "2 of 4 banks match" + chip;
        QTest::newRow("one bank") << QList<int>{2} << QStringLiteral("3 of 4 banks match");
    }

    void verify_stuckDataLine()
    {
        QFETCH(QList<int>, stuckBanks);
        QFETCH(QString, summary);
        const QStringList files = writeBanks();
        QByteArray dump = image();
        for (const int stuck : stuckBanks) {
            // Setting bit 7 changes every byte, since all values of the test banks are below 0x80.
            // With a value that had the bit already, fewer bytes would differ.
            for (int k = 0; k < kBankSize; ++k)
                dump[stuck * kBankSize + k] = char(dump[stuck * kBankSize + k] | 0x80);
        }
        const QString dumpPath = writeFile(m_dir->path(), QStringLiteral("dump.bin"), dump);
        const CliRun run = cli(QStringList{"verify", dumpPath, "--mode", "4"} + files);
        QCOMPARE(run.status, CliStatus::Failed);
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        // The note of each bank is still there, as the text on the summary line is added to it and
        // does not replace it.
        for (const int stuck : stuckBanks)
            QCOMPARE(lines[stuck].split(u'\t').value(10), QStringLiteral("data line D7 stuck at 1"));
        QCOMPARE(lines[4], dumpPath + QStringLiteral("\t64\t") + sumText(dump) + u'\t' + summary);
    }

    void compile_withoutProject_data()
    {
        // The paths given are cut from a list of five, so the count can be below, at or above the
        // four slots of the mode.
        QTest::addColumn<int>("fileCount");
        QTest::addColumn<QList<int>>("missing");  // the files removed; "{N}" in the message is file N
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("four files") << 4 << QList<int>() << 0 << "";
        // A count of files that is not the mode's is bad usage.
        const QString tryHelp = QStringLiteral("Try 'quorlix-cli --help' for more information.\n");
        // Status 2 is bad usage, status 1 a failure while working. A wrong number of files is
        // found from the arguments, so the hint to the help follows.
        QTest::newRow("three files") << 3 << QList<int>() << 2
                                     << "quorlix-cli: EPROM mode 4 has 4 slots, but 3 files were given.\n" + tryHelp;
        QTest::newRow("five files") << 5 << QList<int>() << 2
                                    << "quorlix-cli: EPROM mode 4 has 4 slots, but 5 files were given.\n" + tryHelp;
        QTest::newRow("one file") << 1 << QList<int>() << 2
                                  << "quorlix-cli: EPROM mode 4 has 4 slots, but 1 file was given.\n" + tryHelp;
        // One missing file has a message of its own form, while several are listed with their
        // slots, one line each. All missing files are told at once, not only the first.
        QTest::newRow("a missing file") << 4 << QList<int>{2} << 1
                                        << "quorlix-cli: BIN File Missing: 2\nCannot Find: {2}\n"
                                           "Please verify that this file exists.\n";
        QTest::newRow("two missing files")
            << 4 << QList<int>{1, 3} << 1 << "quorlix-cli: 2 BIN files are missing:\n  slot 1: {1}\n  slot 3: {3}\n";
    }

    void compile_withoutProject()
    {
        QFETCH(int, fileCount);
        QFETCH(QList<int>, missing);
        QFETCH(int, status);
        QFETCH(QString, message);
        QStringList files = writeBanks();
        // A fifth path, the first file again, for the row with one file too many. The cut on the
        // next line takes as many as the row asks for.
        files.append(files.first());
        files = files.mid(0, fileCount);
        for (const int gone : missing) {
            // The file is written first and then removed, so its path is a real one in the test's
            // folder and the message can be compared in full.
            QVERIFY(QFile::remove(files[gone]));
            message.replace(u'{' + QString::number(gone) + u'}', files[gone]);
        }
        // An older output lies in place. A compile that is refused must leave it untouched, which
        // the comparison below checks for every row that fails.
        writeFile(m_dir->path(), QStringLiteral("out.bin"), "old image");
        const CliRun run =
            cli(QStringList{"compile", "--mode", "4", "--output", path(QStringLiteral("out.bin"))} + files);
        QCOMPARE(int(run.status), status);
        QCOMPARE(run.err, message);
        QCOMPARE(readAll(path(QStringLiteral("out.bin"))), status == 0 ? image() : QByteArray("old image"));
        if (status == 0)
            QVERIFY(run.out.startsWith(QStringLiteral("0\t") + files[0] + u'\t'));
    }

    void verify_badUsage_data()
    {
        // The files named here are not written by the test. The command has to find the wrong
        // arguments before it tries to read any of them, or the status would be Failed.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("no project") << QStringList{"verify", "d.bin"};
        QTest::newRow("two projects") << QStringList{"verify", "d.bin", "a.xml", "b.xml"};
        QTest::newRow("bad mode") << QStringList{"verify", "d.bin", "--mode", "x", "a.bin"};
        QTest::newRow("bad format") << QStringList{"verify", "d.bin", "a.xml", "--format", "hex"};
        // 0x100 is 256, one more than a byte can hold.
        QTest::newRow("bad --pad") << QStringList{"verify", "d.bin", "a.xml", "--pad", "0x100"};
        QTest::newRow("bad --sum") << QStringList{"verify", "d.bin", "a.xml", "--sum", "crc"};
        // A blank check compares with 0xFF and has no file to fill up and no sum to show, so these
        // options are refused and not ignored.
        QTest::newRow("--blank with --pad") << QStringList{"verify", "--blank", "d.bin", "--mode", "4", "--pad", "0"};
        QTest::newRow("--blank with --sum")
            << QStringList{"verify", "--blank", "d.bin", "--mode", "4", "--sum", "byte16"};
    }

    void verify_badUsage()
    {
        QFETCH(QStringList, arguments);
        const CliRun run = cli(arguments);
        QCOMPARE(run.status, CliStatus::BadUsage);
        QCOMPARE(run.out, QString());
        QVERIFY(!run.err.isEmpty());
    }

    void compile_withoutProject_needsOutput()
    {
        // With a project the command line may do without an output, but a mode and files name no
        // place for the image.
        const CliRun run = cli(QStringList{"compile", "--mode", "4"} + writeBanks());
        QCOMPARE(run.status, CliStatus::BadUsage);
        QVERIFY(run.err.contains(QStringLiteral("compile --mode needs --output")));
    }

    // --pad fills a short file up; an exact one is taken as it is; a long one is still refused. The
    // slot line gives the file as it is, and the CRC32 of the bank it filled up.
    void compile_pad_data()
    {
        QTest::addColumn<QString>("pad");  // "" for no --pad
        QTest::addColumn<int>("length");   // of the file in slot 1
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("slot1");  // slot 1 of the image
        QTest::addColumn<QString>("reported");  // the padding field of slot 1's line, before its bank's CRC32
        // The file has 10 of the 16 bytes, so 6 are added. The byte can be given in decimal or in
        // hex with 0x, in capitals or not, as the rows below show.
        QTest::newRow("short, 0xFF") << "0xFF" << 10 << 0 << bank(1).left(10) + QByteArray(6, char(0xFF))
                                     << "padded 6 bytes";
        QTest::newRow("short, 0") << "0" << 1 << 0 << bank(1).left(1) + QByteArray(15, char(0)) << "padded 15 bytes";
        // An empty file is a short one like any other: the whole slot is padding.
        QTest::newRow("empty file, 0xea") << "0xea" << 0 << 0 << QByteArray(16, char(0xEA)) << "padded 16 bytes";
        QTest::newRow("odd file, odd padding")
            << "0x3D" << 7 << 0 << bank(1).left(7) + QByteArray(9, char(0x3D)) << "padded 9 bytes";
        // Nothing to fill, and the line still says so with 0 bytes.
        QTest::newRow("exact") << "0xFF" << 16 << 0 << bank(1) << "padded 0 bytes";
        // Padding only adds. A file one byte too long is refused with the option as without it,
        // and is not cut.
        QTest::newRow("long") << "0xFF" << 17 << 1 << QByteArray() << "";
        QTest::newRow("short without --pad") << "" << 10 << 1 << QByteArray() << "";
    }

    void compile_pad()
    {
        QFETCH(QString, pad);
        QFETCH(int, length);
        QFETCH(int, status);
        QFETCH(QByteArray, slot1);
        QFETCH(QString, reported);
        QStringList files = writeBanks();
        // The x gives 17 bytes to cut from, so a length of 17 is longer than the slot. The path
        // stays the same, and with it the entry in the list.
        writeFile(m_dir->path(), QStringLiteral("g1.bin"), (bank(1) + "x").left(length));
        QStringList arguments{"compile", "--mode", "4", "--output", path(QStringLiteral("out.bin"))};
        if (!pad.isEmpty())
            arguments << "--pad" << pad;
        const CliRun run = cli(arguments + files);
        QCOMPARE(int(run.status), status);
        if (status != 0) {
            // Both sizes; a short file is told of --pad.
            QCOMPARE(run.err,
                     QStringLiteral("quorlix-cli: The BIN file of slot 1, '%1', is %2 bytes long, but the "
                                    "slot size is 16 bytes.\n%3")
                         .arg(files[1])
                         .arg(length)
                         .arg(length < 16 ? QStringLiteral("Give --pad BYTE to fill it up (0xFF for an erased chip).\n")
                                          : QString()));
            QVERIFY(!QFile::exists(path(QStringLiteral("out.bin"))));
            return;
        }
        const QByteArray written = readAll(path(QStringLiteral("out.bin")));
        // The slots after the padded one must still begin at multiples of 16. Without the padding,
        // bank 2 would move forward by the missing bytes.
        QCOMPARE(written, bank(0) + slot1 + bank(2) + bank(3));
        const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        // The file's own bytes without the padding. Its size and sums are printed from these, and
        // the last field gives the CRC32 of the filled bank, which is what a reader of the chip
        // finds.
        const QByteArray file = slot1.left(length);
        QCOMPARE(lines[1], QStringList({"1", files[1], QString::number(length), crcText(file), sha1Text(file),
                                        sumText(file), reported + QStringLiteral(", bank CRC32 ") + crcText(slot1)})
                               .join(u'\t'));
        // With --pad the field stands in every slot's line, also where the file was exact, so the
        // lines keep the same number of fields.
        QVERIFY(lines[0].endsWith(QStringLiteral("\tpadded 0 bytes, bank CRC32 ") + crcText(bank(0))));
        // The image's sums are those of the padded banks.
        QCOMPARE(lines[4].split(u'\t').mid(2), QStringList({crcText(written), sha1Text(written), sumText(written)}));
    }

    // verify --pad expects a short file followed by the byte up to its bank's end, as compile --pad
    // builds the chip; a bank whose file matches and whose padding differs says where the padding
    // first differs. Without --pad a short file is refused as before.
    void verify_pad_data()
    {
        QTest::addColumn<QString>("pad");       // "" for no --pad
        QTest::addColumn<QByteArray>("bank1");  // bank 1 of the dump; g1.bin holds the first 10 bytes of bank(1)
        QTest::addColumn<QString>("verdict");   // of bank 1: "match", the note, or the error
        const QByteArray file = bank(1).left(10);
        const QByteArray built = file + QByteArray(6, char(0xFF));
        QTest::newRow("as built") << "0xFF" << built << "match";
        // The last byte of the bank is wrong, at offset 15 = 0xF. The 10 bytes of the file and the
        // other padding are right, so the note speaks of the padding.
        QTest::newRow("padding differs at its end")
            << "0xFF" << built.left(15) + QByteArray(1, char(0x7F)) << "padding differs from 0xF";
        // The chip was padded with 0 and the check expects 0xFF. The padding differs from its
        // start, offset 10 = 0xA. The next row gives the right byte for the same dump and matches.
        QTest::newRow("padded with another byte")
            << "0xFF" << file + QByteArray(6, char(0)) << "padding differs from 0xA";
        QTest::newRow("built with this byte") << "0" << file + QByteArray(6, char(0)) << "match";
        QByteArray wrongFile = built;
        wrongFile[3] = char(0x0B);  // 0x14 in the file: bits gone and bits added, no mark of one cause
        // A difference in the file's part gets the usual note with its range, not the one about
        // padding.
        QTest::newRow("file part differs") << "0xFF" << wrongFile << "1 range: 0x3";
        QTest::newRow("without --pad")
            << "" << built
            << "quorlix-cli: The BIN file of slot 1, '{file}', is 10 bytes long, but the slot size is 16 bytes.\n"
               "Give --pad BYTE to fill it up (0xFF for an erased chip).\n";
    }

    void verify_pad()
    {
        QFETCH(QString, pad);
        QFETCH(QByteArray, bank1);
        QFETCH(QString, verdict);
        const QStringList files = writeBanks();
        // Written over the full file after writeBanks, so slot 1 is 6 bytes short in every row.
        writeFile(m_dir->path(), QStringLiteral("g1.bin"), bank(1).left(10));
        const QByteArray dump = bank(0) + bank1 + bank(2) + bank(3);
        QStringList arguments =
            QStringList{"verify", writeFile(m_dir->path(), "dump.bin", dump), "--mode", "4"} + files;
        if (!pad.isEmpty())
            arguments << "--pad" << pad;
        const CliRun run = cli(arguments);
        // The refusal names the file and its size, and since no bank was compared, the checks
        // below do not apply.
        if (pad.isEmpty()) {
            QCOMPARE(run.status, CliStatus::Failed);
            QCOMPARE(run.err, QString(verdict).replace(QStringLiteral("{file}"), files[1]));
            return;
        }
        const bool matches = verdict == QLatin1String("match");
        QCOMPARE(run.status, matches ? CliStatus::Done : CliStatus::Failed);
        // The line of bank 1. A missing line reads as empty, so the check of the field count fails
        // without an index out of range.
        const QStringList fields = run.out.split(u'\n').value(1).split(u'\t');
        QCOMPARE(fields.size(), 11);
        QCOMPARE(fields[2], matches ? QStringLiteral("match") : QStringLiteral("differs"));
        QCOMPARE(fields[10], matches ? QString() : verdict);
        // The file's sums are those of the bank it should be: the file and its padding.
        const QByteArray expected = bank(1).left(10) + QByteArray(6, char(pad == QLatin1String("0") ? 0 : 0xFF));
        QCOMPARE(fields[7], crcText(expected));
        QCOMPARE(fields[9], sumText(expected));

        const CliRun json = cli(arguments << "--json");
        // The JSON gives the offset as a number. The note's fourth word is that offset, so 0xF in
        // padding differs from 0xF becomes 15.
        const QJsonObject diagnosis =
            QJsonDocument::fromJson(json.out.toUtf8())["banks"][1].toObject()[QStringLiteral("diagnosis")].toObject();
        if (verdict.startsWith(QLatin1String("padding differs")))
            QCOMPARE(diagnosis, (QJsonObject{{"kind", "paddingDiffers"},
                                             {"paddingFrom", verdict.section(u' ', 3).toLongLong(nullptr, 16)}}));
    }

    // A short file that the DAT knows keeps its name when --pad fills its slot up: the slot line
    // gives the file's own sums, in text and in JSON.
    void compile_pad_namesTheFileFromTheDat()
    {
        const QStringList files = writeBanks();
        const QByteArray shortFile = bank(1).left(10);
        writeFile(m_dir->path(), QStringLiteral("g1.bin"), shortFile);
        // The list holds the size and sums of the 10 bytes, not of the filled bank. Looking the
        // bank up after padding would find nothing.
        const QString dat = writeFile(
            m_dir->path(), QStringLiteral("list.dat"),
            QStringLiteral("<datafile><game name=\"boot\"><rom name=\"efi.rom\" size=\"10\" crc=\"%1\" sha1=\"%2\"/>"
                           "</game></datafile>")
                .arg(crcText(shortFile), sha1Text(shortFile))
                .toUtf8());
        const QStringList arguments =
            QStringList{"compile", "--mode", "4",     "--output", path(QStringLiteral("out.bin")),
                        "--pad",   "0xFF",   "--dat", dat}
            + files;
        const CliRun run = cli(arguments);
        QCOMPARE(run.status, CliStatus::Done);
        const QByteArray padded = shortFile + QByteArray(6, char(0xFF));
        // The name from the list comes last, after the padding field, so options add fields at the
        // end and do not move the first six.
        QCOMPARE(run.out.split(u'\n').value(1),
                 QStringList({"1", files[1], "10", crcText(shortFile), sha1Text(shortFile), sumText(shortFile),
                              "padded 6 bytes, bank CRC32 " + crcText(padded), "matches game `boot`, rom `efi.rom`"})
                     .join(u'\t'));
        const CliRun json = cli(QStringList(arguments) << "--json");
        // Size and CRC32 are those of the file, with the padding and the bank's CRC32 in entries
        // of their own.
        const QJsonObject slot = QJsonDocument::fromJson(json.out.toUtf8())["slots"][1].toObject();
        QCOMPARE(slot[QStringLiteral("size")].toInt(), 10);
        QCOMPARE(slot[QStringLiteral("crc32")].toString(), crcText(shortFile));
        QCOMPARE(slot[QStringLiteral("padded")].toInt(), 6);
        QCOMPARE(slot[QStringLiteral("bankCrc32")].toString(), crcText(padded));
        QCOMPARE(slot[QStringLiteral("dat")].toObject()[QStringLiteral("rom")].toString(), QStringLiteral("efi.rom"));
    }

    void compile_badPad_data()
    {
        // A byte is 0 to 255. Hex digits need the 0x in front, so ff alone is no number, and an
        // empty value is refused and not taken as 0.
        QTest::addColumn<QString>("pad");
        QTest::newRow("256") << "256";
        QTest::newRow("0x100") << "0x100";
        QTest::newRow("word") << "ff";
        QTest::newRow("negative") << "-1";
        QTest::newRow("empty") << "";
    }

    void compile_badPad()
    {
        QFETCH(QString, pad);
        const CliRun run =
            cli(QStringList{"compile", "--mode", "4", "--output", path("out.bin"), "--pad", pad} + writeBanks());
        QCOMPARE(run.status, CliStatus::BadUsage);
        QVERIFY2(run.err.contains(QStringLiteral("--pad needs a byte")), qPrintable(run.err));
    }

    // A file is named by the rom of the same size and CRC32, SHA-1 checked where the list has one.
    void dat_checksum_data()
    {
        QTest::addColumn<QString>("rom");  // the rom element of game "pacman"; {crc} and {sha1} of bank(0)
        QTest::addColumn<QString>("field");
        // The name that the matching rows share. The game name is given by the list the test
        // builds around each row's rom.
        const QString matches = QStringLiteral("matches game `pacman`, rom `pacman.6e`");
        QTest::newRow("size and CRC") << R"(<rom name="pacman.6e" size="16" crc="{crc}"/>)" << matches;
        QTest::newRow("CRC in lower case") << R"(<rom name="pacman.6e" size="16" crc="{lcrc}"/>)" << matches;
        QTest::newRow("size, CRC and SHA-1")
            << R"(<rom name="pacman.6e" size="16" crc="{crc}" sha1="{SHA1}"/>)" << matches;
        // Size and CRC32 agree and only the SHA-1 does not. The rom is still named, but as one
        // that differs, which tells more than calling the file unknown.
        QTest::newRow("SHA-1 differs")
            << R"(<rom name="pacman.6e" size="16" crc="{crc}" sha1="0000000000000000000000000000000000000000"/>)"
            << "SHA-1 differs from game `pacman`, rom `pacman.6e`";
        // The row closes the game that the test opened and opens another at its end, so that the
        // closing tag the test adds still fits. The rom then lies in a machine element, which must
        // count like a game.
        QTest::newRow("a machine, not a game")
            << R"(</game><machine name="pacman"><rom name="pacman.6e" size="16" crc="{crc}"/></machine><game name="x">)"
            << matches;
        // A rom marked nodump may lack its crc and is passed over. A rom without that mark and
        // without a crc makes the list unusable, as dat_unusable checks.
        QTest::newRow("nodump rom without crc beside")
            << R"(<rom name="pacman.6f" size="16" status="nodump"/><rom name="pacman.6e" size="16" crc="{crc}"/>)"
            << matches;
        // The CRC32 is right but the size is not: both have to agree.
        QTest::newRow("size differs") << R"(<rom name="pacman.6e" size="17" crc="{crc}"/>)"
                                      << "unknown to the DAT";
        QTest::newRow("CRC differs") << R"(<rom name="pacman.6e" size="16" crc="12345678"/>)"
                                     << "unknown to the DAT";
    }

    void dat_checksum()
    {
        QFETCH(QString, rom);
        QFETCH(QString, field);
        rom.replace(QStringLiteral("{crc}"), crcText(bank(0)))
            .replace(QStringLiteral("{lcrc}"), crcText(bank(0)).toLower())
            .replace(QStringLiteral("{SHA1}"), sha1Text(bank(0)).toUpper());
        // Another game with a rom of the same size comes first, so the search has to go on past a
        // rom that agrees in size alone.
        const QString dat =
            writeFile(m_dir->path(), QStringLiteral("list.dat"),
                      (QStringLiteral("<?xml version=\"1.0\"?><datafile><header><name>t</name></header>"
                                      "<game name=\"other\"><rom name=\"x\" size=\"16\" crc=\"00000000\"/></game>"
                                      "<game name=\"pacman\">")
                       + rom + QStringLiteral("</game></datafile>"))
                          .toUtf8());
        const QString file = writeFile(m_dir->path(), QStringLiteral("f.bin"), bank(0));
        const CliRun run = cli({"checksum", file, "--dat", dat});
        QCOMPARE(run.status, CliStatus::Done);
        // The name is one more field after the usual five: path, size, CRC32, SHA-1 and sum.
        QCOMPARE(run.out,
                 QStringList({file, "16", crcText(bank(0)), sha1Text(bank(0)), sumText(bank(0)), field}).join(u'\t')
                     + u'\n');
    }

    // A list that cannot be used stops the command before anything is read or written.
    void dat_unusable_data()
    {
        QTest::addColumn<QByteArray>("dat");
        QTest::addColumn<QString>("message");
        // The first two rows are no XML or end too early, the third is XML of another kind, and
        // the rest are lists with a rom whose attributes are missing or malformed. Each gets a
        // message that says which.
        QTest::newRow("not XML") << QByteArray("crc=1234 pacman.6e") << "is not well-formed XML";
        QTest::newRow("cut short") << QByteArray("<datafile><game name=\"g\">") << "is not well-formed XML";
        QTest::newRow("no datafile") << QByteArray("<softwarelist/>") << "has no datafile element";
        QTest::newRow("rom without crc") << QByteArray(
            R"(<datafile><game name="g"><rom name="r" size="16"/></game></datafile>)")
                                         << "rom 'r' of game 'g' has no crc attribute.";
        QTest::newRow("rom without size")
            << QByteArray(R"(<datafile><game name="g"><rom name="r" crc="00"/></game></datafile>)")
            << "rom 'r' of game 'g' has no size attribute.";
        QTest::newRow("rom without name")
            << QByteArray(R"(<datafile><game name="g"><rom size="1" crc="00"/></game></datafile>)")
            << "has no name attribute.";
        QTest::newRow("crc not hex") << QByteArray(
            R"(<datafile><game name="g"><rom name="r" size="1" crc="xyz"/></game></datafile>)")
                                     << "has a crc that is not eight hex digits.";
        QTest::newRow("short sha1") << QByteArray(
            R"(<datafile><game name="g"><rom name="r" size="1" crc="00000000" sha1="abc"/></game></datafile>)")
                                    << "has a sha1 that is not forty hex digits.";
    }

    void dat_unusable()
    {
        QFETCH(QByteArray, dat);
        QFETCH(QString, message);
        const QString list = writeFile(m_dir->path(), QStringLiteral("list.dat"), dat);
        const QStringList files = writeBanks();
        // The same list goes to all three commands, which must treat it alike. Their other
        // arguments are right, so they would succeed without it.
        for (const QStringList& arguments :
             {QStringList{"checksum", files[0]},
              QStringList{"compile", "--mode", "4", "--output", path(QStringLiteral("out.bin"))} + files,
              QStringList{"verify", writeFile(m_dir->path(), QStringLiteral("dump.bin"), image()), "--mode", "4"}
                  + files}) {
            const CliRun run = cli(arguments + QStringList{"--dat", list});
            QCOMPARE(run.status, CliStatus::Failed);
            QCOMPARE(run.out, QString());
            // The message has to name the list too, so that it is clear which of the files is
            // meant.
            QVERIFY2(run.err.contains(message) && run.err.contains(list), qPrintable(run.err));
        }
        QVERIFY(!QFile::exists(path(QStringLiteral("out.bin"))));
    }

    // Without --dat, checksum names the files from the hash list the settings name in datFile, as
    // the window's File Details does: settings named by --settings or found beside the program, a
    // list named relative to the settings' folder or by its full path; --dat still wins.
    void checksum_namesFromTheSettingsDat_data()
    {
        QTest::addColumn<QString>("settings");  // where the settings lie: {dir} is the program folder
        QTest::addColumn<QString>("datFile");   // the settings' datFile, "" for none
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("field");  // the last field of the line, "" for none
        const QString named = QStringLiteral("{dir}/sub/S.xml");
        const QString matches = QStringLiteral("matches game `set`, rom `from-settings`");
        // The settings lie in sub, so lists/list.dat means sub/lists/list.dat. Taken from the
        // folder the command runs in, it would not be found.
        QTest::newRow("--settings, list relative to its folder")
            << named << "lists/list.dat" << QStringList{"--settings", named} << matches;
        QTest::newRow("--settings, list by its full path")
            << named << "{dir}/sub/lists/list.dat" << QStringList{"--settings", named} << matches;
        // No --settings here: the file lies in the program folder under its usual name, and the
        // list's path starts from there.
        QTest::newRow("found beside the program") << "{dir}/settings.xml"
                                                  << "sub/lists/list.dat" << QStringList() << matches;
        // Both lists know the file. The name of the game and rom in the output tells which was
        // used.
        QTest::newRow("--dat wins") << named << "lists/list.dat"
                                    << QStringList{"--settings", named, "--dat", "{dir}/other.dat"}
                                    << "matches game `other`, rom `from-dat`";
        QTest::newRow("settings without a list") << named << "" << QStringList{"--settings", named} << "";
    }

    void checksum_namesFromTheSettingsDat()
    {
        QFETCH(QString, settings);
        QFETCH(QString, datFile);
        QFETCH(QStringList, options);
        QFETCH(QString, field);
        // Puts the test's folder in place of {dir}. The text is taken by value, so the row's own
        // string does not change.
        const auto here = [this](QString text) { return text.replace(QStringLiteral("{dir}"), m_dir->path()); };
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("sub/lists")));
        // Both lists get a rom with the size and CRC32 of the same file and differ in the names
        // only.
        const QString rom = QStringLiteral(R"(<rom name="%1" size="16" crc="%2"/>)");
        writeFile(path(QStringLiteral("sub/lists")), QStringLiteral("list.dat"),
                  (QStringLiteral(R"(<datafile><game name="set">)")
                   + rom.arg(QStringLiteral("from-settings"), crcText(bank(0))) + QStringLiteral("</game></datafile>"))
                      .toUtf8());
        writeFile(m_dir->path(), QStringLiteral("other.dat"),
                  (QStringLiteral(R"(<datafile><game name="other">)")
                   + rom.arg(QStringLiteral("from-dat"), crcText(bank(0))) + QStringLiteral("</game></datafile>"))
                      .toUtf8());
        // With no list in the row the element is left out altogether, and the replacement below
        // puts back just the closing tag.
        const QString element =
            datFile.isEmpty() ? QString() : QStringLiteral("<datFile>") + here(datFile) + QStringLiteral("</datFile>");
        const QFileInfo place(here(settings));
        writeFile(place.path(), place.fileName(),
                  fixtureWith(QStringLiteral("verify/settings.xml"),
                              {{QStringLiteral("</settings>"), element + QStringLiteral("</settings>")}}));
        const QString file = writeFile(m_dir->path(), QStringLiteral("f.bin"), bank(0));

        // cli adds no settings for checksum, so the command sees what the row gives and nothing
        // else.
        const CliRun run = cli(QStringList{"checksum", file} + options.replaceInStrings("{dir}", m_dir->path()));
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(run.err, QString());
        // Without a list the line ends after the sum, with no empty field behind it.
        QStringList fields{file, "16", crcText(bank(0)), sha1Text(bank(0)), sumText(bank(0))};
        if (!field.isEmpty())
            fields.append(field);
        QCOMPARE(run.out, fields.join(u'\t') + u'\n');
    }

    // Settings that --settings names must be read, and so must their list; settings that the search
    // finds only lend names: without them, or when they or their list cannot be read, checksum still
    // prints its lines, unnamed (with a warning where something found could not be read).
    void checksum_settingsTrouble_data()
    {
        QTest::addColumn<QString>("settings");  // the settings file beside the program, "" for none
        QTest::addColumn<QByteArray>("dat");    // the list the settings name, lists/list.dat
        QTest::addColumn<bool>("named");        // given with --settings, else found by the search
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");  // part of standard error, "" for nothing
        const QString good = QStringLiteral("verify/settings.xml");
        const QString badValue = QStringLiteral("settings/wrong-root.xml");
        const QByteArray goodDat =
            R"(<datafile><game name="g"><rom name="r" size="1" crc="00000000"/></game></datafile>)";
        const QByteArray badDat = "<datafile><game";
        // The first three rows leave the settings to the search and end with status 0, whatever is
        // wrong. The last three name them with --settings, and the same troubles become failures.
        QTest::newRow("no settings anywhere") << "" << goodDat << false << 0 << "";
        QTest::newRow("found, list unreadable") << good << badDat << false << 0 << "warning: The DAT file";
        QTest::newRow("found, a bad value") << badValue << goodDat << false << 0 << "warning: Error";
        // The row writes no settings file, yet the test passes its path, so the named file is
        // missing.
        QTest::newRow("--settings missing") << "" << goodDat << true << 1 << "could not be loaded";
        QTest::newRow("--settings, list unreadable") << good << badDat << true << 1 << "is not well-formed XML";
        QTest::newRow("--settings, a bad value")
            << badValue << goodDat << true << 1 << "stops at a missing element or a bad value";
    }

    void checksum_settingsTrouble()
    {
        QFETCH(QString, settings);
        QFETCH(QByteArray, dat);
        QFETCH(bool, named);
        QFETCH(int, status);
        QFETCH(QString, message);
        // No configuration folder of this machine's user takes part in the search.
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        // Both variables are saved before they are changed, as the test runs in one process with
        // all the others.
        const QByteArray configDirs = qgetenv("XDG_CONFIG_DIRS");
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", path(QStringLiteral("system")).toLocal8Bit());
        // A failed check returns from the test at once. The guard puts the saved values back on
        // every way out, so the tests after this one do not search in this row's folder.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", configHome);
            qputenv("XDG_CONFIG_DIRS", configDirs);
        });
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("lists")));
        writeFile(path(QStringLiteral("lists")), QStringLiteral("list.dat"), dat);
        // An empty name leaves the folder without settings. Otherwise the fixture gets a datFile
        // element, whose relative path leads to the list written above.
        if (!settings.isEmpty())
            writeFile(m_dir->path(), QStringLiteral("settings.xml"),
                      fixtureWith(settings, {{QStringLiteral("</settings>"),
                                              QStringLiteral("<datFile>lists/list.dat</datFile></settings>")}}));
        const QString file = writeFile(m_dir->path(), QStringLiteral("f.bin"), bank(0));
        QStringList arguments{"checksum", file};
        if (named)
            arguments << QStringLiteral("--settings") << path(QStringLiteral("settings.xml"));

        const CliRun run = cli(arguments);
        QCOMPARE(int(run.status), status);
        const QString line =
            QStringList{file, "16", crcText(bank(0)), sha1Text(bank(0)), sumText(bank(0))}.join(u'\t') + u'\n';
        // A found file in trouble costs only the name: the line is printed as without a list. When
        // a named file fails, no line is printed at all.
        QCOMPARE(run.out, status == 0 ? line : QString());
        if (message.isEmpty())
            QCOMPARE(run.err, QString());
        else
            QVERIFY2(run.err.startsWith(QStringLiteral("quorlix-cli: ")) && run.err.contains(message),
                     qPrintable(run.err));
        // --quiet keeps the warning back, never the failure.
        const CliRun quiet = cli(QStringList(arguments) << QStringLiteral("--quiet"));
        QCOMPARE(int(quiet.status), status);
        QCOMPARE(quiet.out, QString());
        // With status 0 nothing may remain on standard error, not even the warning. With a failure
        // there has to be a message.
        QCOMPARE(quiet.err.isEmpty(), status == 0);
    }

    // A dump or a DAT that is missing, a folder or a pipe is refused at once, without waiting on it.
    void notRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "missing"
                                 << "no such file.";
        QTest::newRow("folder") << "folder"
                                << "it is not a regular file.";
        QTest::newRow("pipe") << "pipe"
                              << "it is not a regular file.";
    }

    void notRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // Nothing is made for the row missing, so the path leads nowhere.
        const QString odd = path(QStringLiteral("odd"));
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(odd));
        // Opening a pipe to read waits until someone opens it to write, and nobody does here. The
        // command therefore has to look at the kind of file before it opens it, or the test would
        // hang.
        if (kind == QLatin1String("pipe"))
            QCOMPARE(mkfifo(QFile::encodeName(odd).constData(), 0600), 0);
        const QStringList files = writeBanks();
        const CliRun dump = cli(QStringList{"verify", odd, "--mode", "4"} + files);
        QCOMPARE(dump.status, CliStatus::Failed);
        QCOMPARE(dump.err, QStringLiteral("quorlix-cli: Cannot read the dump '%1': %2\n").arg(odd, message));
        // The reasons are worded the same for a dump and for a DAT file. Only what could not be
        // read is named differently.
        const CliRun dat = cli({"checksum", files[0], "--dat", odd});
        QCOMPARE(dat.status, CliStatus::Failed);
        QCOMPARE(dat.err, QStringLiteral("quorlix-cli: Cannot read the DAT file '%1': %2\n").arg(odd, message));
    }

    // The list names banks in verify, slots and the image in compile, banks in split.
    void dat_namesBanks()
    {
        const QStringList files = writeBanks();
        // The list knows bank 1 and the whole image, the latter by size and CRC32 only. The other
        // banks are left out, so both answers, a name and unknown, can be checked.
        const QString dat = writeFile(
            m_dir->path(), QStringLiteral("list.dat"),
            QStringLiteral("<datafile><game name=\"set\"><rom name=\"b1\" size=\"16\" crc=\"%1\" sha1=\"%2\"/>"
                           "<rom name=\"all\" size=\"64\" crc=\"%3\"/></game></datafile>")
                .arg(crcText(bank(1)), sha1Text(bank(1)), crcText(image()))
                .toUtf8());
        const CliRun verified = cli(
            QStringList{"verify", writeFile(m_dir->path(), "dump.bin", image()), "--mode", "4", "--dat", dat} + files);
        QCOMPARE(verified.status, CliStatus::Done);
        const QStringList lines = verified.out.split(u'\n', Qt::SkipEmptyParts);
        // The name follows the 11 fields that verify prints without a list, so it is field 11
        // counted from 0.
        QCOMPARE(lines[1].section(u'\t', 11), QStringLiteral("matches game `set`, rom `b1`"));
        QCOMPARE(lines[0].section(u'\t', 11), QStringLiteral("unknown to the DAT"));

        const CliRun compiled =
            cli(QStringList{"compile", "--mode", "4", "--output", path("out.bin"), "--dat", dat} + files);
        QCOMPARE(compiled.status, CliStatus::Done);
        const QStringList compiledLines = compiled.out.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(compiledLines[1].endsWith(QStringLiteral("\tmatches game `set`, rom `b1`")));
        // The line after the four slots is the image's. It is looked up with its own 64 bytes,
        // apart from the slots.
        QVERIFY(compiledLines[4].endsWith(QStringLiteral("\tmatches game `set`, rom `all`")));

        // Splits the image that compile has just written, so this step needs the one before it.
        const CliRun split =
            cli({"split", path("out.bin"), "--mode", "4", "--output-dir", path("banks"), "--dat", dat, "--json"});
        QCOMPARE(split.status, CliStatus::Done);
        const QJsonObject object = QJsonDocument::fromJson(split.out.toUtf8()).object();
        QCOMPARE(object.value("banks").toArray().at(1).toObject().value("dat").toObject().value("rom").toString(),
                 QStringLiteral("b1"));
        QCOMPARE(object.value("image").toObject().value("dat").toObject().value("status").toString(),
                 QStringLiteral("match"));
    }

    // HEX and S-record output, read back by srec_cat, is the binary image byte for byte; split and
    // verify read the same files back.
    void format_roundTrip_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("srecCatFormat");
        QTest::addColumn<QString>("expectedRecord");  // a record the file must hold
        QTest::addColumn<bool>("big");                // 2 x 9 MiB instead of 4 x 16 bytes
        // In Intel HEX the first record sets the upper half of the address to 0, and a data record
        // of 16 bytes at address 0 follows.
        QTest::newRow("ihex") << "ihex"
                              << "-intel"
                              << ":020000040000FA\n:10000000" << false;
        // An S1 record counts its address, data and checksum: 2 + 16 + 1 = 19 = 0x13, which gives
        // the 13 after S1. The 00 begins the address.
        QTest::newRow("srec, S1") << "srec"
                                  << "-motorola"
                                  << "\nS11300" << false;
        // The image passes 16 MiB, so a record has to set the upper half of the address to 0x0100.
        // Without it, the data beyond would land at the wrong place.
        QTest::newRow("ihex, 18 MiB, after a small one") << "ihex"
                                                         << "-intel"
                                                         << ":020000040100F9" << true;
        // S2 records have addresses of 3 bytes, which end at 16 MiB, so this size needs S3 with 4.
        // The count is 4 + 32 + 1 = 37 = 0x25.
        QTest::newRow("srec, 18 MiB: S3") << "srec"
                                          << "-motorola"
                                          << "\nS325" << true;
    }

    void format_roundTrip()
    {
        QFETCH(QString, format);
        QFETCH(QString, srecCatFormat);
        QFETCH(QString, expectedRecord);
        QFETCH(bool, big);
        const QString srecCat = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
        // Without srec_cat the test fails and is not skipped.
        QVERIFY2(!srecCat.isEmpty(), "srec_cat (Debian package srecord) is needed");
        QStringList files = writeBanks();
        QByteArray whole = image();
        QString mode = QStringLiteral("4");
        if (big) {
            // 9437184 bytes are 9 MiB. Two such files make 18 MiB, so the 16 MiB limit falls
            // inside the second one.
            QByteArray low(9437184, Qt::Uninitialized);
            QByteArray high(9437184, Qt::Uninitialized);
            QRandomGenerator(1).fillRange(reinterpret_cast<quint32*>(low.data()), low.size() / 4);
            QRandomGenerator(2).fillRange(reinterpret_cast<quint32*>(high.data()), high.size() / 4);
            files = {writeFile(m_dir->path(), "low.bin", low), writeFile(m_dir->path(), "high.bin", high)};
            whole = low + high;
            mode = QStringLiteral("18");
        }
        const QString load = path(QStringLiteral("out.") + format);
        const CliRun compiled =
            cli(QStringList{"compile", "--mode", mode, "--output", load, "--format", format} + files);
        QCOMPARE(compiled.status, CliStatus::Done);
        // The checksums are those of the binary image.
        QVERIFY(compiled.out.endsWith(
            QStringList({load, QString::number(whole.size()), crcText(whole), sha1Text(whole), sumText(whole)})
                .join(u'\t')
            + u'\n'));
        QVERIFY(readAll(load).contains(expectedRecord.toLatin1()));

        // srec_cat turns the load file back into binary, so the writing is checked by a program
        // that shares no code with the command. Anything on its standard error, a warning too,
        // fails the test.
        const auto [code, out, err] =
            program(srecCat, {load, srecCatFormat, "-o", path("back.bin"), "-binary"}, m_dir->path());
        QCOMPARE(code, 0);
        QVERIFY2(err.isEmpty(), qPrintable(err));
        QVERIFY(readAll(path("back.bin")) == whole);

        // Now the command reads its own load file, first in verify and then in split. The
        // comparison above has shown that the file is right, so a difference here lies in the
        // reading.
        const CliRun verified = cli(QStringList{"verify", load, "--format", format, "--mode", mode} + files);
        QCOMPARE(verified.status, CliStatus::Done);
        QVERIFY(verified.out.endsWith(load
                                      + QStringLiteral("\t%1\t%2\t%3 of %3 banks match\n")
                                            .arg(whole.size())
                                            .arg(sumText(whole))
                                            .arg(files.size())));
        const CliRun split = cli({"split", load, "--format", format, "--mode", mode, "--output-dir", path("banks")});
        QCOMPARE(split.status, CliStatus::Done);
        // Names of split files have the bank's number and its label, 03 and 3 in one mode, 01 and
        // high in the other. The last bank is compared, the one with the highest addresses.
        QVERIFY(readAll(path(big ? "banks/01-high.bin" : "banks/03-3.bin")) == readAll(files.last()));
    }

    // A load file made by srec_cat with its records out of order reads the same; one with a gap is refused.
    void format_readsSrecCatFiles()
    {
        const QString srecCat = QStandardPaths::findExecutable(QStringLiteral("srec_cat"));
        QVERIFY2(!srecCat.isEmpty(), "srec_cat (Debian package srecord) is needed");
        const QStringList files = writeBanks();
        // srec_cat is given bare file names, which work because program starts it in the test's
        // folder.
        writeFile(m_dir->path(), "image.bin", image());
        // The second half first, then the first half: addresses need not ascend.
        QCOMPARE(std::get<0>(program(srecCat,
                                     {"image.bin", "-binary", "-crop", "32", "64", "image.bin", "-binary", "-crop", "0",
                                      "32", "-o", "swapped.hex", "-intel"},
                                     m_dir->path())),
                 0);
        const CliRun verified =
            cli(QStringList{"verify", path("swapped.hex"), "--format", "ihex", "--mode", "4"} + files);
        QCOMPARE(verified.status, CliStatus::Done);

        // Bytes 20 to 23 are left out, the end of the range being exclusive. That is the gap from
        // 0x14 to 0x17 in the message, whose end is inclusive.
        QCOMPARE(std::get<0>(program(srecCat, {"image.bin", "-binary", "-exclude", "20", "24", "-o", "gap.s19"},
                                     m_dir->path())),
                 0);
        const CliRun gap = cli(QStringList{"verify", path("gap.s19"), "--format", "srec", "--mode", "4"} + files);
        // The gap lies in bank 1, but the file is refused as a whole. Filling it silently would
        // hide that those bytes were never given.
        QCOMPARE(gap.status, CliStatus::Failed);
        QVERIFY2(gap.err.contains(QStringLiteral("has no data from 0x14 to 0x17")), qPrintable(gap.err));
    }

    void format_oneAddressTwice_data()
    {
        QTest::addColumn<int>("address");  // where a record gives the image's bytes again, one of them changed
        QTest::addColumn<int>("changed");  // the byte of that record that differs, -1 for none
        QTest::addColumn<bool>("accepted");
        // The repeated record covers addresses 5 to 14, all of them given by the first record
        // already.
        QTest::newRow("same values again") << 5 << -1 << true;
        QTest::newRow("another value, over an earlier record") << 5 << 2 << false;
        // From address 56 only 8 bytes of the image are left, so the record is shorter than the 10
        // asked for. Byte 7 of it is address 63, the image's last.
        QTest::newRow("another value, over the record just before") << 56 << 7 << false;
    }

    // A load file may give one address twice only with the same value.
    void format_oneAddressTwice()
    {
        QFETCH(int, address);
        QFETCH(int, changed);
        QFETCH(bool, accepted);
        const QStringList files = writeBanks();
        const QByteArray whole = image();
        // Intel HEX data records of 16 bytes, then the one that repeats addresses, then the end.
        const auto record = [](int at, const QByteArray& bytes) {
            // A record's bytes are the data length, the address with its high byte first, the type
            // 0 for data, and the data itself.
            QByteArray body = char(bytes.size()) + QByteArray(1, char(at >> 8)) + char(at & 0xFF) + '\0' + bytes;
            int sum = 0;
            for (const char c : std::as_const(body))
                sum += quint8(c);
            // The checksum makes all bytes of the record add up to a multiple of 256. If the body
            // adds up to 0x1A, the checksum is 0xE6.
            return ':' + (body + char(-sum & 0xFF)).toHex().toUpper() + '\n';
        };
        QByteArray hex;
        for (int at = 0; at < whole.size(); at += 16)
            hex += record(at, whole.mid(at, 16));
        QByteArray again = whole.mid(address, 10);
        // Inverting the byte makes sure that it differs from the value given before.
        if (changed >= 0)
            again[changed] = char(~again[changed]);
        // The repeated record comes after all the others, just before the end record, so its
        // addresses have been given by then.
        hex += record(address, again) + ":00000001FF\n";
        const CliRun run =
            cli(QStringList{"verify", writeFile(m_dir->path(), "twice.hex", hex), "--format", "ihex", "--mode", "4"}
                + files);
        if (accepted) {
            // Standard error is compared first, so that a wrong refusal shows its message in the
            // test's output.
            QCOMPARE(run.err, QString());
            QCOMPARE(run.status, CliStatus::Done);
            return;
        }
        QCOMPARE(run.status, CliStatus::Failed);
        QCOMPARE(run.err, QStringLiteral("quorlix-cli: The load file '%1' gives two different values for the "
                                         "address 0x%2.\n")
                              .arg(path("twice.hex"))
                              .arg(address + changed, 0, 16));
    }

    void format_bad()
    {
        // The other arguments are complete, so only the name of the format can be at fault. No
        // output file may be made.
        const CliRun run =
            cli(QStringList{"compile", "--mode", "4", "--output", path("o"), "--format", "hex"} + writeBanks());
        QCOMPARE(run.status, CliStatus::BadUsage);
        QVERIFY(run.err.contains(QStringLiteral("--format needs binary, ihex or srec")));
        QVERIFY(!QFile::exists(path("o")));
    }

    // The program: verify's exit status, a malformed load file, the help.
    void program_verify()
    {
        const QStringList files = writeBanks();
        // Byte 5 is 6 in the file, so bank 0 differs and the other three match.
        QByteArray bad = image();
        bad[5] = 0;
        const QString settings = fixturePath(QStringLiteral("verify/settings.xml"));
        // program adds nothing to the arguments, unlike cli, so the settings have to be given
        // here.
        const QStringList tail = QStringList{"--mode", "4", "--settings", settings} + files;
        // Runs the built program as a process of its own. This checks what the tests in one
        // process cannot: the exit code and the real output streams. The three names are bound
        // without const, because the later runs assign to them again.
        auto [code, out, err] =
            program(QStringLiteral(QUORLIX_CLI),
                    QStringList{"verify", writeFile(m_dir->path(), "d.bin", image())} + tail, m_dir->path());
        QCOMPARE(code, 0);
        QVERIFY(out.endsWith(QStringLiteral("4 of 4 banks match\n")));
        std::tie(code, out, err) =
            program(QStringLiteral(QUORLIX_CLI), QStringList{"verify", writeFile(m_dir->path(), "d.bin", bad)} + tail,
                    m_dir->path());
        QCOMPARE(code, 1);
        QVERIFY(out.endsWith(QStringLiteral("3 of 4 banks match\n")));
        // The last two characters are no hex digits. The message has to begin with the file's name
        // as it was given, followed by the number of the line in it.
        writeFile(m_dir->path(), "broken.hex", ":04000000zz\n");
        std::tie(code, out, err) = program(
            QStringLiteral(QUORLIX_CLI), QStringList{"verify", "broken.hex", "--format", "ihex"} + tail, m_dir->path());
        QCOMPARE(code, 1);
        QVERIFY(out.isEmpty());
        QVERIFY2(err.startsWith(QStringLiteral("quorlix-cli: broken.hex: 1:")), qPrintable(err));
        std::tie(code, out, err) = program(QStringLiteral(QUORLIX_CLI), {"--help"}, m_dir->path());
        QCOMPARE(code, 0);
        // A sample of the help, not its full text: each entry must appear word for word, so a
        // change of these forms in the help has to be made here too.
        for (const char* text : {"verify DUMP PROJECT", "compile --mode ID FILE...", "--pad BYTE", "--dat FILE",
                                 "--format FORMAT", "empty: not"})
            QVERIFY2(out.contains(QLatin1String(text)), text);
    }
};

// As the test has no window, a QCoreApplication is enough, and the built program is started from
// it without a display.
QTEST_GUILESS_MAIN(tst_Verify)
#include "tst_verify.moc"
