// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// Lookups in a Logiqx DAT: by size and CRC32, then SHA-1 where the list has one; the first rom of the
// list that agrees is the one named.
#include "TestSupport.h"

#include "chip/DatFile.h"
#include "report/CheckFailureText.h"
#include "report/Report.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quorlix;

namespace {

const QByteArray kShaA = QByteArray(20, '\xaa');
const QByteArray kShaB = QByteArray(20, '\xbb');
const QByteArray kShaC = QByteArray(20, '\xcc');

ChecksumResult sum(qint64 size, quint32 crc, const QByteArray& sha1)
{
    ChecksumResult result;
    result.size = size;
    result.crc32 = crc;
    result.sha1 = sha1;
    return result;
}

}  // namespace

Q_DECLARE_METATYPE(quorlix::ChecksumResult)

class tst_DatFile final : public QObject {
    Q_OBJECT

private slots:
    void match_findsTheListedRom_data();
    void match_findsTheListedRom();
    void match_manyRoms_findsEach();
    void load_largeList_readsAsOneDocument_data();
    void load_largeList_readsAsOneDocument();
};

void tst_DatFile::match_findsTheListedRom_data()
{
    QTest::addColumn<QByteArray>("games");  // the datafile's content
    QTest::addColumn<ChecksumResult>("sum");
    QTest::addColumn<QString>("expected");

    const QByteArray a = kShaA.toHex();
    const QByteArray b = kShaB.toHex();
    const QByteArray pair = R"(<game name="g"><rom name="a" size="16" crc="1234abcd" sha1=")" + a
                            + R"("/><rom name="b" size="16" crc="1234ABCD" sha1=")" + b + R"("/></game>)";
    QTest::newRow("size, CRC and SHA-1") << pair << sum(16, 0x1234abcd, kShaA) << "matches game `g`, rom `a`";
    QTest::newRow("same size, other CRC") << pair << sum(16, 0x1234abce, kShaA) << "unknown to the DAT";
    QTest::newRow("same CRC, other size") << pair << sum(17, 0x1234abcd, kShaA) << "unknown to the DAT";
    QTest::newRow("same size and CRC, second SHA-1")
        << pair << sum(16, 0x1234abcd, kShaB) << "matches game `g`, rom `b`";
    QTest::newRow("same size and CRC, neither SHA-1")
        << pair << sum(16, 0x1234abcd, kShaC) << "SHA-1 differs from game `g`, rom `a`";
    QTest::newRow("rom without SHA-1 after a differing one")
        << QByteArray(R"(<game name="g"><rom name="a" size="16" crc="1" sha1=")" + a
                      + R"("/></game><game name="h"><rom name="n" size="16" crc="1"/></game>)")
        << sum(16, 1, kShaC) << "matches game `h`, rom `n`";
    QTest::newRow("rom without SHA-1 before an agreeing one")
        << QByteArray(R"(<game name="g"><rom name="n" size="16" crc="1"/><rom name="a" size="16" crc="1" sha1=")" + a
                      + R"("/></game>)")
        << sum(16, 1, kShaA) << "matches game `g`, rom `n`";
    QTest::newRow("same key in an earlier game wins")
        << QByteArray(R"(<game name="first"><rom name="x" size="8" crc="ff"/></game>)"
                      R"(<game name="second"><rom name="y" size="8" crc="FF"/></game>)")
        << sum(8, 0xff, kShaA) << "matches game `first`, rom `x`";
    QTest::newRow("size beyond 32 bits") << QByteArray(
        R"(<game name="g"><rom name="big" size="4294967312" crc="1"/></game>)")
                                         << sum(16, 1, kShaA) << "unknown to the DAT";
    QTest::newRow("size beyond 32 bits, found")
        << QByteArray(R"(<game name="g"><rom name="big" size="4294967312" crc="1"/></game>)")
        << sum(4294967312, 1, kShaA) << "matches game `g`, rom `big`";
    QTest::newRow("empty rom") << QByteArray(R"(<game name="g"><rom name="e" size="0" crc="00000000"/></game>)")
                               << sum(0, 0, kShaA) << "matches game `g`, rom `e`";
    QTest::newRow("nodump rom left out") << QByteArray(
        R"(<game name="g"><rom name="d" size="16" crc="1" status="nodump"/></game>)")
                                         << sum(16, 1, kShaA) << "unknown to the DAT";
    QTest::newRow("a machine's rom") << QByteArray(R"(<machine name="m"><rom name="r" size="16" crc="2"/></machine>)")
                                     << sum(16, 2, kShaA) << "matches game `m`, rom `r`";
    QTest::newRow("names kept as written, escapes read")
        << QByteArray(R"(<game name=" Tom &amp; Jerry "><rom name="t&#233;.bin" size="4" crc="3"/></game>)")
        << sum(4, 3, kShaA) << "matches game `Tom & Jerry`, rom `t\u00e9.bin`";
    QTest::newRow("a game's rom before a machine's of the same size and CRC")
        << QByteArray(R"(<machine name="m"><rom name="r" size="16" crc="2"/></machine>)"
                      R"(<game name="g"><rom name="s" size="16" crc="2"/></game>)")
        << sum(16, 2, kShaA) << "matches game `g`, rom `s`";
    QTest::newRow("same game name apart")
        << QByteArray(R"(<game name="g"><rom name="1" size="1" crc="1"/></game><game name="h"><rom name="2" )"
                      R"(size="1" crc="2"/></game><game name="g"><rom name="3" size="1" crc="3"/></game>)")
        << sum(1, 3, kShaA) << "matches game `g`, rom `3`";
}

void tst_DatFile::match_findsTheListedRom()
{
    QFETCH(QByteArray, games);
    QFETCH(ChecksumResult, sum);
    QFETCH(QString, expected);
    TemporaryFolder dir;
    const Result<DatFile, CheckFailure> dat =
        DatFile::load(writeFile(dir.path(), QStringLiteral("list.dat"), "<datafile>" + games + "</datafile>"));
    QVERIFY2(dat, qPrintable(dat ? QString() : checkFailureText(dat.error())));
    QCOMPARE(datMatchText(dat->match(sum)), expected);
}

// Every rom of a list of thousands, many of one size, is found by its own size and CRC.
void tst_DatFile::match_manyRoms_findsEach()
{
    QByteArray games;
    for (int g = 0; g < 1000; ++g) {
        games += "<game name=\"g" + QByteArray::number(g) + "\">";
        for (int r = 0; r < 5; ++r) {
            games += "<rom name=\"r" + QByteArray::number(r) + "\" size=\"" + QByteArray::number(r % 2 ? 16 : 32 + g)
                     + "\" crc=\"" + QByteArray::number(g * 5 + r, 16) + "\"/>";
        }
        games += "</game>";
    }
    TemporaryFolder dir;
    const Result<DatFile, CheckFailure> dat =
        DatFile::load(writeFile(dir.path(), QStringLiteral("list.dat"), "<datafile>" + games + "</datafile>"));
    QVERIFY(dat);
    QCOMPARE(dat->romCount(), 5000);
    for (int g = 0; g < 1000; ++g) {
        for (int r = 0; r < 5; ++r) {
            const ChecksumResult wanted = sum(r % 2 ? 16 : 32 + g, quint32(g * 5 + r), kShaA);
            QCOMPARE(datMatchText(dat->match(wanted)), QStringLiteral("matches game `g%1`, rom `r%2`").arg(g).arg(r));
            ChecksumResult other = wanted;
            ++other.size;
            QCOMPARE(dat->match(other).kind, DatMatch::Kind::Unknown);
        }
    }
}

// A list of several MiB is read in pieces where it has the plain shape; what it gives, and the
// message for a fault in it, are those of the whole document.
void tst_DatFile::load_largeList_readsAsOneDocument_data()
{
    QTest::addColumn<QByteArray>("prologue");  // before <datafile>
    QTest::addColumn<QByteArray>("early");     // a game in the first MiB
    QTest::addColumn<QByteArray>("late");      // the last game, after 3 MiB of other games
    QTest::addColumn<QByteArray>("epilogue");  // after </datafile>
    QTest::addColumn<QString>("expected");     // the lookup of 16 bytes of CRC 2, or the message's start

    const QByteArray late = R"(<game name="late"><rom name="r" size="16" crc="2"/></game>)";
    const QString found = QStringLiteral("matches game `late`, rom `r`");
    QTest::newRow("plain") << QByteArray("<?xml version=\"1.0\"?>") << QByteArray() << late << QByteArray("\n")
                           << found;
    QTest::newRow("DOCTYPE and comments")
        << QByteArray(
               "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a list -->\n<!DOCTYPE datafile PUBLIC \"-//x//EN\" "
               "\"http://www.logiqx.com/Dats/datafile.dtd\">")
        << QByteArray("<!-- </game></datafile> --><?pi </datafile>?>") << late << QByteArray() << found;
    QTest::newRow("machine earlier, game later")
        << QByteArray() << QByteArray(R"(<machine name="m"><rom name="x" size="16" crc="2"/></machine>)") << late
        << QByteArray() << found;
    QTest::newRow("quoted > and /> in values")
        << QByteArray() << QByteArray(R"(<game name="a/>b>"><rom name="c>d" size="1" crc="9"/></game>)") << late
        << QByteArray() << found;
    QTest::newRow("Latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") << QByteArray()
                             << QByteArray("<game name=\"caf\xe9\"><rom name=\"r\" size=\"16\" crc=\"2\"/></game>")
                             << QByteArray() << QStringLiteral("matches game `caf\u00e9`, rom `r`");
    QTest::newRow("internal DOCTYPE subset")
        << QByteArray("<!DOCTYPE datafile [<!ELEMENT datafile ANY>]>") << QByteArray() << late << QByteArray() << found;
    QTest::newRow("comment after the datafile element")
        << QByteArray() << QByteArray() << late << QByteArray("<!-- end -->") << found;
    QTest::newRow("broken tag late") << QByteArray() << QByteArray() << QByteArray("<game name=\"late\"></gam>")
                                     << QByteArray() << "The DAT file '{dat}' is not well-formed XML: ";
    QTest::newRow("rom fault early, broken tag late")
        << QByteArray() << QByteArray(R"(<game name="g"><rom name="r" size="1"/></game>)")
        << QByteArray("<game name=\"late\"></gam>") << QByteArray() << "The DAT file '{dat}' is not well-formed XML: ";
    QTest::newRow("rom fault late") << QByteArray() << QByteArray()
                                    << QByteArray(R"(<game name="late"><rom name="r" size="1"/></game>)")
                                    << QByteArray()
                                    << "The DAT file '{dat}': rom 'r' of game 'late' has no crc attribute.";
    QTest::newRow("a second datafile after the first")
        << QByteArray() << QByteArray() << late << QByteArray("<datafile/>") << found;
}

void tst_DatFile::load_largeList_readsAsOneDocument()
{
    QFETCH(QByteArray, prologue);
    QFETCH(QByteArray, early);
    QFETCH(QByteArray, late);
    QFETCH(QByteArray, epilogue);
    QFETCH(QString, expected);
    QByteArray text = prologue + "<datafile>\n" + early;
    for (int g = 0; text.size() < 3 * 1024 * 1024; ++g) {
        text += "\t<game name=\"filler" + QByteArray::number(g) + "\">\n\t\t<description>filler</description>\n"
                "\t\t<rom name=\"f\" size=\"32\" crc=\"" + QByteArray::number(g, 16) + "\"/>\n\t</game>\n";
    }
    const qsizetype lateAt = text.size();
    text += late + "</datafile>" + epilogue;
    TemporaryFolder dir;
    const QString path = writeFile(dir.path(), QStringLiteral("list.dat"), text);
    const Result<DatFile, CheckFailure> dat = DatFile::load(path);
    expected.replace(QStringLiteral("{dat}"), path);
    if (!dat) {
        const QString text = checkFailureText(dat.error());
        QVERIFY2(text.startsWith(expected), qPrintable(text));
        // A fault in the XML is placed in the whole file.
        if (expected.endsWith(QStringLiteral("XML: "))) {
            const qint64 at = text.section(QStringLiteral(" at byte "), 1).chopped(1).toLongLong();
            QVERIFY2(at >= lateAt && at < lateAt + late.size(), qPrintable(text));
        }
        return;
    }
    QCOMPARE(datMatchText(dat->match(sum(16, 2, kShaA))), expected);
    QCOMPARE(datMatchText(dat->match(sum(32, 0x1234, kShaA))), QStringLiteral("matches game `filler4660`, rom `f`"));
}

QTEST_GUILESS_MAIN(tst_DatFile)
#include "tst_datfile.moc"
