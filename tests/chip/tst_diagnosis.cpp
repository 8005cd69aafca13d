// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/BankDiagnosis.h"
#include "report/DiagnosisNotes.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>
#include <bit>
#include <functional>

using namespace quorlix;

namespace {

// Builds four-bank images from seeded random files, damages them in known ways and checks what
// diagnoseBank, diagnosisNote, diagnosisJson and commonStuckDataLine report. The helpers form a
// chain: randomFiles makes the files, imageOf joins them, withBank puts a changed file into one
// bank, and diagnose hands image and files on as Bytes. The _data slots turn the damaged images
// into rows, and the slots of the same name without the suffix fetch one row per run. diagnoseBank
// and diagnoseBank_oddSize make their files again instead of fetching them, so seed and size must
// stay equal in both halves of each pair.
constexpr int kBanks = 4;
constexpr qsizetype kBankSize = 4096;

using Files = QList<QByteArray>;

// The upper bound of bounded() is exclusive, so each byte is drawn from 0 to 255. The array starts
// uninitialised, which is fine only because the loop writes every byte before anything reads one.
QByteArray randomBytes(QRandomGenerator& random, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// The same seed and size give the same files on each call, which the tests rely on to rebuild the
// files a row was made from. One generator runs on through all banks, so the files differ from
// each other; another size shifts the bytes of every file after the first.
Files randomFiles(quint32 seed, qsizetype size = kBankSize)
{
    QRandomGenerator random(seed);
    Files files;
    for (int i = 0; i < kBanks; ++i)
        files.append(randomBytes(random, size));
    return files;
}

// Joins the files in bank order without gaps, so with files of equal size bank i starts at i *
// size: bank 3 of the 4096-byte files at 0x3000.
QByteArray imageOf(const Files& files)
{
    QByteArray image;
    for (const QByteArray& file : files)
        image += file;
    return image;
}

Bytes bytesOf(const QByteArray& bytes)
{
    return Bytes(reinterpret_cast<const quint8*>(bytes.constData()), std::size_t(bytes.size()));
}

BankDiagnosis diagnose(const QByteArray& dump, const Files& files, qsizetype bank)
{
    // The spans keep the order of files, so a file's index is also its bank number. The slot
    // column counts the same way: a row that puts files[3] into bank 1 expects slot 3.
    std::vector<Bytes> spans;
    for (const QByteArray& file : files)
        spans.push_back(bytesOf(file));
    return diagnoseBank(bytesOf(dump), spans, bank);
}

QByteArray byteSwapped(QByteArray bytes)
{
    // Stops before a last byte without a partner: of 5 bytes, 0 and 1 are swapped, then 2 and 3,
    // and byte 4 stays where it is.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}

// The image of the files with bank `bank` replaced by what change makes of its file.
QByteArray withBank(const Files& files, qsizetype bank, const std::function<QByteArray(QByteArray)>& change)
{
    QByteArray dump = imageOf(files);
    const QByteArray changed = change(files[bank]);
    // The offset comes from the size of the changed file, so change must return as many bytes as
    // it was given. A longer or shorter result would land at the wrong place for any bank but 0.
    dump.replace(bank * changed.size(), changed.size(), changed);
    return dump;
}

// The file with `count` random bytes combined by `combine` with random values.
QByteArray combinedAtRandom(QByteArray file, quint32 seed, int count, const std::function<char(char, char)>& combine)
{
    // A generator of its own makes the changes depend on seed, count and the file's size alone, so
    // a row is the same on each run.
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i) {
        // The same place can be drawn more than once, and combine then works on the byte as
        // already changed. count is therefore the number of draws, not of bytes that end up
        // different.
        const qsizetype at = random.bounded(int(file.size()));
        file[at] = combine(file[at], char(random.bounded(256)));
    }
    return file;
}

// Both arrays must be of the same length: the loop runs over a and reads b at the same index.
qint64 differingBytes(const QByteArray& a, const QByteArray& b)
{
    qint64 count = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        count += a[i] != b[i];
    return count;
}

QByteArray withDataLine(QByteArray file, int line, bool atOne)
{
    for (char& byte : file)
        byte = atOne ? char(byte | (1 << line)) : char(byte & ~(1 << line));
    return file;
}

QByteArray withAddressLine(const QByteArray& file, int line, bool atOne)
{
    QByteArray read(file.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < file.size(); ++i)
        read[i] = file[atOne ? (i | (qsizetype(1) << line)) : (i & ~(qsizetype(1) << line))];
    return read;
}

}  // namespace

// Qt Test runs each _data slot before its test slot and then the test slot once per row. A test
// slot named like a function in quorlix hides it inside this class, which is why
// commonStuckDataLine is called with its namespace and diagnoseBank through the diagnose helper.
class tst_Diagnosis final : public QObject {
    Q_OBJECT

private slots:
    // Each fault made in bank `bank` of an image of four random files: the kind, the note and the
    // other slot named.
    void diagnoseBank_data()
    {
        // The values streamed into each row below must follow the order and types of these
        // columns. A slot of -1 stands for a diagnosis that names no other bank.
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<int>("bank");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("slot");
        const Files files = randomFiles(22);
        const QByteArray image = imageOf(files);
        QTest::newRow("match") << image << 2 << "match"
                               << "" << -1;
        QTest::newRow("another bank's file")
            << withBank(files, 1, [&](const QByteArray&) { return files[3]; }) << 1 << "holds"
            << "" << 3;
        QTest::newRow("another bank's file byte-swapped")
            << withBank(files, 1, [&](const QByteArray&) { return byteSwapped(files[2]); }) << 1 << "holdsByteSwapped"
            << "" << 2;
        QTest::newRow("not programmed") << withBank(files, 0,
                                                    [](const QByteArray&) { return QByteArray(kBankSize, char(0xFF)); })
                                        << 0 << "empty"
                                        << "empty: not programmed" << -1;
        QTest::newRow("byte order") << withBank(files, 3, byteSwapped) << 3 << "byteSwapped"
                                    << "byte-swapped: set the programmer's byte swap" << -1;
        // AND can only clear bits, so each differing byte has a 0 where the file has a 1. The
        // expected number is counted with differingBytes, because a draw can repeat a place or
        // leave the byte as it was: 0x5C & 0xFF is still 0x5C.
        const QByteArray notErased = combinedAtRandom(files[1], 5, 300, [](char a, char b) { return char(a & b); });
        QTest::newRow("not erased") << withBank(files, 1, [&](const QByteArray&) { return notErased; }) << 1
                                    << "notErased"
                                    << QStringLiteral("not erased: %1 bytes with bits at 0 where the file has 1")
                                           .arg(differingBytes(notErased, files[1]))
                                    << -1;
        // The mirror case: OR can only raise bits, so each differing byte has a 1 where the file
        // has a 0.
        const QByteArray weak = combinedAtRandom(files[2], 6, 300, [](char a, char b) { return char(a | b); });
        QTest::newRow("weak programming")
            << withBank(files, 2, [&](const QByteArray&) { return weak; }) << 2 << "weakProgramming"
            << QStringLiteral("weak programming: %1 bytes with bits at 1 where the file has 0")
                   .arg(differingBytes(weak, files[2]))
            << -1;
        QByteArray oneByte = files[2];
        // Looks for the first byte with its top bit at 0, so that setting this bit surely changes
        // the byte, and by one raised bit only. The other bytes with that bit at 0 keep it, so D7
        // does not look stuck. The row also covers the singular "1 byte" in the note.
        const qsizetype highBitClear =
            std::find_if(oneByte.begin(), oneByte.end(), [](char c) { return !(c & 0x80); }) - oneByte.begin();
        oneByte[highBitClear] = char(oneByte[highBitClear] | 0x80);
        QTest::newRow("weak programming, one byte")
            << withBank(files, 2, [&](const QByteArray&) { return oneByte; }) << 2 << "weakProgramming"
            << "weak programming: 1 byte with bits at 1 where the file has 0" << -1;
        // A line stuck at 0 only clears bits and one stuck at 1 only raises them, so these dumps
        // would fit "notErased" or "weakProgramming" too. The rows require the more specific kind
        // to win.
        for (const auto& fault : {std::pair{0, false}, std::pair{5, true}, std::pair{7, false}}) {
            const int line = fault.first;
            const bool atOne = fault.second;
            QTest::addRow("D%d stuck at %d", line, int(atOne))
                << withBank(files, 1, [&](const QByteArray& file) { return withDataLine(file, line, atOne); }) << 1
                << "dataLineStuck" << QStringLiteral("data line D%1 stuck at %2").arg(line).arg(int(atOne)) << -1;
        }
        // A bank of 4096 bytes has the address lines A0 to A11, so the rows take the lowest, the
        // highest and one between.
        for (const auto& fault : {std::pair{0, false}, std::pair{6, true}, std::pair{11, false}}) {
            const int line = fault.first;
            const bool atOne = fault.second;
            QTest::addRow("A%d stuck at %d", line, int(atOne))
                << withBank(files, 2, [&](const QByteArray& file) { return withAddressLine(file, line, atOne); }) << 2
                << "addressLineStuck"
                << QStringLiteral("address line A%1 stuck at %2: the %3")
                       .arg(line)
                       .arg(int(atOne))
                       .arg(atOne ? "lower half repeats the upper" : "upper half repeats the lower")
                << -1;
        }
        QTest::newRow("stopped part-way")
            << withBank(files, 3,
                        [](QByteArray file) {
                            // Blanks the last 1629 bytes (4096 - 0x9A3) and keeps the length. The
                            // note counts from the start of the bank, although this is bank 3; the
                            // notes on shifts below count from the start of the image.
                            return file.replace(0x9A3, kBankSize - 0x9A3, QByteArray(kBankSize - 0x9A3, char(0xFF)));
                        })
            << 3 << "stoppedPartWay"
            << "matches up to 0x9A2, then blank from 0x9A3" << -1;
        // Bank 0's file burned 16 bytes too long (16 bytes more in its middle): the banks after it moved.
        QRandomGenerator random(9);
        // The 16 extra bytes fill 0x700 to 0x70F, so file 0 goes on at 0x710, the address the
        // first row expects. Bank 1 then begins with the last 16 bytes of file 0 and its own file
        // starts at 0x1010, yet its note names the start of the bank, 0x1000. The cut at the end
        // keeps the image at four banks.
        const QByteArray longer =
            (files[0].left(0x700) + randomBytes(random, 16) + files[0].mid(0x700) + image.mid(kBankSize))
                .left(kBanks * kBankSize);
        QTest::newRow("moved later, in the bank of the longer file") << longer << 0 << "shifted"
                                                                     << "shifted by +16 bytes from 0x710" << -1;
        QTest::newRow("moved later, the next bank") << longer << 1 << "shifted"
                                                    << "shifted by +16 bytes from 0x1000" << -1;
        // Bank 1's file burned 100 bytes too short: the banks after it moved earlier.
        const QByteArray shorter = image.left(kBankSize) + files[1].left(kBankSize - 100) + image.mid(2 * kBankSize)
                                   + QByteArray(100, char(0xFF));
        // File 1 ends after 3996 bytes (0xF9C), so bank 2's file begins at 0x1000 + 0xF9C =
        // 0x1F9C. In the last bank everything is 100 bytes early from its first byte, hence
        // 0x3000, and the 100 bytes of 0xFF bring the image back to full length.
        QTest::newRow("moved earlier") << shorter << 1 << "shifted"
                                       << "shifted by -100 bytes from 0x1F9C" << -1;
        QTest::newRow("moved earlier, the last bank") << shorter << 3 << "shifted"
                                                      << "shifted by -100 bytes from 0x3000" << -1;
        QTest::newRow("two ranges") << withBank(files, 1,
                                                [](QByteArray file) {
                                                    // Inverting a byte always changes it, so the 16
                                                    // neighbours form one unbroken range, and the lone
                                                    // byte at 0x40 is written without an end.
                                                    for (qsizetype i = 0x10; i < 0x20; ++i)
                                                        file[i] = char(~file[i]);
                                                    file[0x40] = char(~file[0x40]);
                                                    return file;
                                                })
                                    << 1 << "differences"
                                    << "2 ranges: 0x10-0x1F, 0x40" << -1;
        QTest::newRow("ten ranges") << withBank(files, 1,
                                                [](QByteArray file) {
                                                    // The changes fall at 0x1, 0x101 and so on up to
                                                    // 0x901, too far apart to join. The note gives the
                                                    // full number of ranges but lists only the first
                                                    // eight.
                                                    for (qsizetype i = 0; i < 10; ++i)
                                                        file[i * 0x100 + 1] = char(file[i * 0x100 + 1] ^ 0x81);
                                                    return file;
                                                })
                                    << 1 << "differences"
                                    << "10 ranges: 0x1, 0x101, 0x201, 0x301, 0x401, 0x501, 0x601, 0x701, ..." << -1;
    }

    void diagnoseBank()
    {
        QFETCH(QByteArray, dump);
        QFETCH(int, bank);
        QFETCH(QString, kind);
        QFETCH(QString, note);
        QFETCH(int, slot);
        // The files are not among the columns; they are made again and must use the seed of
        // diagnoseBank_data, or no bank would match.
        const BankDiagnosis diagnosis = diagnose(dump, randomFiles(22), bank);
        QCOMPARE(diagnosisJson(diagnosis).value(QStringLiteral("kind")).toString(), kind);
        QCOMPARE(diagnosisNote(diagnosis), note);
        QCOMPARE(diagnosis.slot, qsizetype(slot));
        QCOMPARE(diagnosisJson(diagnosis).value(QStringLiteral("ranges")).toArray().size(),
                 qsizetype(diagnosis.ranges.size()));
    }

    // Banks of a size that is no multiple of 8 (nor of 2): the last bytes count as well.
    void diagnoseBank_oddSize_data()
    {
        QTest::addColumn<QByteArray>("dump");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("note");  // how it starts
        // 4099 is 512 * 8 + 3, so three bytes are left over after the last whole group of eight,
        // and one after the last pair.
        const Files files = randomFiles(23, 4099);
        QTest::newRow("D1 stuck at 1") << withBank(files, 1,
                                                   [](const QByteArray& file) { return withDataLine(file, 1, true); })
                                       << "dataLineStuck"
                                       << "data line D1 stuck at 1";
        QTest::newRow("D1 stuck at 1 but the last byte, at 0")
            << withBank(files, 1,
                        [](const QByteArray& file) {
                            // Every byte fits D1 stuck at 1 except the very last, which has that
                            // bit at 0. A check that left out the tail would still report the
                            // stuck line.
                            QByteArray stuck = withDataLine(file, 1, true);
                            stuck.back() = char(file.back() & ~0x02);
                            return stuck;
                        })
            << "differences"
            << "";
        // Its lowest bit at 0 raised, in a byte that does not become 0xFF.
        QTest::newRow("the last byte raised")
            << withBank(files, 1,
                        [](QByteArray file) {
                            file.back() = file.back() == char(0xFE) ? char(0x00) : file.back();
                            file.back() = char(file.back() | (1 << std::countr_one(quint8(file.back()))));
                            return file;
                        })
            << "weakProgramming"
            << "weak programming: 1 byte with bits at 1 where the file has 0";
        // Changing one byte to 0xFF also only raises bits, but the row expects the blank end to
        // take precedence over weak programming. The last byte is at 4098, or 0x1002, again
        // counted from the start of the bank.
        QTest::newRow("blank from the last byte") << withBank(files, 1,
                                                              [](QByteArray file) {
                                                                  file.back() = char(0xFF);
                                                                  return file;
                                                              })
                                                  << "stoppedPartWay"
                                                  << "matches up to 0x1001, then blank from 0x1002";
    }

    void diagnoseBank_oddSize()
    {
        QFETCH(QByteArray, dump);
        QFETCH(QString, kind);
        QFETCH(QString, note);
        const BankDiagnosis diagnosis = diagnose(dump, randomFiles(23, 4099), 1);
        QCOMPARE(diagnosisJson(diagnosis).value(QStringLiteral("kind")).toString(), kind);
        QVERIFY2(diagnosisNote(diagnosis).startsWith(note), qPrintable(diagnosisNote(diagnosis)));
    }

    // At least 32 bytes at random places changed to random other values: the differing ranges, never
    // a diagnosis.
    void diagnoseBank_randomDifferences_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 200; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }

    void diagnoseBank_randomDifferences()
    {
        // Files, bank, number of draws and changes all follow from the seed, so the name of a
        // failing row is enough to repeat it.
        QFETCH(quint32, seed);
        const Files files = randomFiles(seed);
        QRandomGenerator random(seed);
        const int bank = random.bounded(kBanks);
        // Gives 32 to 531 draws, since bounded(500) ends at 499.
        const int count = 32 + random.bounded(500);
        const QByteArray dump = withBank(files, bank, [&](const QByteArray& file) {
            // When the drawn value equals the byte, its inverse is taken instead, so no draw
            // leaves its byte as it was.
            return combinedAtRandom(file, seed, count, [](char a, char b) { return a == b ? char(~a) : b; });
        });
        const BankDiagnosis diagnosis = diagnose(dump, files, bank);
        QCOMPARE(diagnosisJson(diagnosis).value(QStringLiteral("kind")).toString(), QStringLiteral("differences"));
        QVERIFY(!diagnosis.ranges.empty());
    }

    // The same data line stuck the same way in two or more differing banks, and nothing else differing.
    void commonStuckDataLine_data()
    {
        QTest::addColumn<QList<int>>("lines");  // per bank: -1 a match, 8 random differences, else D3 at 0 or 1
        QTest::addColumn<int>("common");
        QTest::newRow("two banks, D3") << QList<int>{3, -1, 3, -1} << 3;
        QTest::newRow("every bank, D5") << QList<int>{5, 5, 5, 5} << 5;
        QTest::newRow("one bank only") << QList<int>{-1, 3, -1, -1} << -1;
        QTest::newRow("two lines") << QList<int>{3, 5, -1, -1} << -1;
        QTest::newRow("and random differences") << QList<int>{3, 3, 8, -1} << -1;
    }

    void commonStuckDataLine()
    {
        QFETCH(QList<int>, lines);
        QFETCH(int, common);
        const Files files = randomFiles(3);
        QByteArray dump;
        for (int i = 0; i < kBanks; ++i) {
            const int line = lines[i];
            // The banks are appended in order, so entry i of lines describes bank i. In the random
            // case the drawn value is ignored and D0 and D7 are flipped: 0x00 becomes 0x81 and
            // 0x81 becomes 0x00, so bits change both ways and on two lines.
            dump += line < 0   ? files[i]
                    : line < 8 ? withDataLine(files[i], line, false)
                               : combinedAtRandom(files[i], 4, 64, [](char a, char) { return char(a ^ 0x81); });
        }
        std::vector<BankDiagnosis> diagnoses;
        for (int i = 0; i < kBanks; ++i)
            diagnoses.push_back(diagnose(dump, files, i));
        // The pointers are taken only once diagnoses is complete, because a push_back that makes
        // the vector grow would move its elements and leave earlier pointers dangling.
        std::vector<const BankDiagnosis*> banks;
        for (const BankDiagnosis& diagnosis : diagnoses)
            banks.push_back(&diagnosis);
        // Starts at the opposite of what is expected: the lines are stuck at 0, so the check below
        // passes only if the call has set this to false. It is looked at only when a common line
        // is expected.
        bool stuckAtOne = true;
        QCOMPARE(quorlix::commonStuckDataLine(banks, stuckAtOne), common);
        if (common >= 0)
            QVERIFY(!stuckAtOne);
    }
};

// Provides a main() without a GUI application. The moc file is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Diagnosis)
#include "tst_diagnosis.moc"
