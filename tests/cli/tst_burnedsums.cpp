// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Checksums.h"
#include "FixtureCli.h"
#include "TestSupport.h"

#include "cli/CliCommands.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace quorlix;

namespace {

// Compiles four slots with a byte swap, verifies the result with the same options, and compares
// the checksums both commands report with sums taken here from the slot files and from the written
// image. Each row can make slot 2 short, so that its file, its padded bank and its swapped bank
// all differ. JSON output is checked for every bank and the text output of verify for the first.
QByteArray slotBytes(int index, int size)
{
    QByteArray bytes;
    for (int k = 0; k < size; ++k)
        bytes.append(char(index * 31 + k * 7 + 3));
    return bytes;
}

}  // namespace

// In a byte-swapped compile and verify, both give each file's own sums, and the bank's as burned
// beside them: the two commands' sums agree.
class tst_BurnedSums final : public QObject {
    Q_OBJECT

private:
    // Made once and shared by the rows, so each row writes its slot files and its image over those
    // of the row before.
    const FixtureCli m_cli{QStringLiteral("fill/settings.xml")};

private slots:
    void swappedCompileAndVerify_giveTheFilesOwnSums_data()
    {
        QTest::addColumn<QStringList>("pad");
        QTest::addColumn<int>("shortSize");
        QTest::newRow("whole files") << QStringList{} << 16;
        // 8 bytes repeated twice fill the slot of 16.
        QTest::newRow("a half repeated") << QStringList{"--pad", "repeat"} << 8;
        // 6 bytes leave 10 to be filled with 0xFF.
        QTest::newRow("padded with 0xFF") << QStringList{"--pad", "0xFF"} << 6;
    }
    void swappedCompileAndVerify_giveTheFilesOwnSums()
    {
        QFETCH(QStringList, pad);
        QFETCH(int, shortSize);
        QStringList files;
        QList<QByteArray> contents;
        for (int i = 0; i < 4; ++i) {
            // Only slot 2 takes the row's size. The other three are full in every row.
            contents.append(slotBytes(i, i == 2 ? shortSize : 16));
            files.append(m_cli.write(QStringLiteral("s%1.bin").arg(i), contents.last()));
        }
        const QString image = m_cli.path("image.bin");
        const CliRun compiled =
            m_cli.run(QStringList{"compile", "--mode", "4", "--byte-swap", "--json", "--output", image} + files + pad);
        QVERIFY2(compiled.status == CliStatus::Done, qPrintable(compiled.err));
        const CliRun verified =
            m_cli.run(QStringList{"verify", image, "--mode", "4", "--byte-swap", "--json"} + files + pad);
        QVERIFY2(verified.status == CliStatus::Done, qPrintable(verified.out + verified.err));
        const QJsonArray slotList = QJsonDocument::fromJson(compiled.out.toUtf8())["slots"].toArray();
        const QJsonArray banks = QJsonDocument::fromJson(verified.out.toUtf8())["banks"].toArray();
        const QByteArray written = readAll(image);
        for (int i = 0; i < 4; ++i) {
            const QString own = crcText(contents[i]);
            // The key crc32 means different things: in compile's slots it is the sum of the file,
            // in verify's banks that of the bank as burned, with the file's under fileCrc32.
            QCOMPARE(slotList[i]["crc32"].toString(), own);
            QCOMPARE(banks[i]["fileCrc32"].toString(), own);
            // Nothing is interleaved here, so bank i is the 16 bytes from i * 16, already padded
            // and swapped.
            const QString burned = crcText(written.mid(i * 16, 16));
            QCOMPARE(slotList[i]["burnedCrc32"].toString(), burned);
            QCOMPARE(banks[i]["crc32"].toString(), burned);
            QCOMPARE(banks[i]["burnedCrc32"].toString(), burned);
        }
        // Ties the sums to a real swap: slot 0 starts 3, 10, so the image must start 10, 3.
        QCOMPARE(written.mid(0, 16), swappedPairs(contents[0]));
        // The text lines of verify give the same: the file's own CRC32 beside the bank's.
        const CliRun text = m_cli.run(QStringList{"verify", image, "--mode", "4", "--byte-swap"} + files + pad);
        // The first line is bank 0's. Field 6 is the sum of the bank as burned and field 7 that of
        // the file.
        const QStringList fields = text.out.split(u'\n').first().split(u'\t');
        QCOMPARE(fields[6], crcText(written.mid(0, 16)));
        QCOMPARE(fields[7], crcText(contents[0]));
    }
};

QTEST_GUILESS_MAIN(tst_BurnedSums)
#include "tst_burnedsums.moc"
