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

// Loads lists through DatFile::load and compares what comes back: the words of a lookup, or the
// kind, place and words of a refusal. A list is either written to a temporary folder from the
// row's content or taken from the fixtures under dat/. The slots ending in _data fill the tables,
// and the slot of the same name fetches the columns by their names, so both must change together.
// The three digests are made up; all that matters is that they differ from each other.
const QByteArray kShaA = QByteArray(20, '\xaa');
const QByteArray kShaB = QByteArray(20, '\xbb');
const QByteArray kShaC = QByteArray(20, '\xcc');

// Fills in a checksum by hand, so a row can look up any size and CRC without needing content that
// really has them.
ChecksumResult sum(qint64 size, quint32 crc, const QByteArray& sha1)
{
    ChecksumResult result;
    result.size = size;
    result.crc32 = crc;
    result.sha1 = sha1;
    return result;
}

}  // namespace

// Table columns and QFETCH pass values through Qt's meta-type system, which has to know these
// types. The macro belongs outside any namespace, hence the full names.
Q_DECLARE_METATYPE(quorlix::ChecksumResult)
Q_DECLARE_METATYPE(quorlix::CheckFailure::Kind)
Q_DECLARE_METATYPE(quorlix::CheckFailure::DatFault)

class tst_DatFile final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs the private slots as tests; a slot ending in _data is not a test itself but
    // runs before its partner, which is then called once for each row.
    void match_findsTheListedRom_data();
    void match_findsTheListedRom();
    void match_manyRoms_findsEach();
    void load_largeList_placesEachFault_data();
    void load_largeList_placesEachFault();
    void load_notWellFormed_refusedWithItsPlace_data();
    void load_notWellFormed_refusedWithItsPlace();
    void load_declaredEntitiesAndExternalDtd_read_data();
    void load_declaredEntitiesAndExternalDtd_read();
    void load_romOfAnotherForm_refusedWithItsLine_data();
    void load_romOfAnotherForm_refusedWithItsLine();
    void faultText_namesThePlace_data();
    void faultText_namesThePlace();
};

void tst_DatFile::match_findsTheListedRom_data()
{
    QTest::addColumn<QByteArray>("games");  // the datafile's content
    QTest::addColumn<ChecksumResult>("sum");
    QTest::addColumn<QString>("expected");

    const QByteArray a = kShaA.toHex();
    const QByteArray b = kShaB.toHex();
    // Both roms have the same size and CRC, written once in lower and once in upper case, so the
    // case of the digits must not matter and only the SHA-1 tells them apart. The raw literal
    // stops just after the opening quote of sha1; the next one begins with the closing quote.
    const QByteArray pair = R"(<game name="g"><rom name="a" size="16" crc="1234abcd" sha1=")" + a
                            + R"("/><rom name="b" size="16" crc="1234ABCD" sha1=")" + b + R"("/></game>)";
    QTest::newRow("size, CRC and SHA-1") << pair << sum(16, 0x1234abcd, kShaA) << "matches game `g`, rom `a`";
    QTest::newRow("same size, other CRC") << pair << sum(16, 0x1234abce, kShaA) << "unknown to the DAT";
    QTest::newRow("same CRC, other size") << pair << sum(17, 0x1234abcd, kShaA) << "unknown to the DAT";
    QTest::newRow("same size and CRC, second SHA-1")
        << pair << sum(16, 0x1234abcd, kShaB) << "matches game `g`, rom `b`";
    // With no agreeing rom, the first one of the same size and CRC is named as the one that
    // differs, rather than the file being called unknown.
    QTest::newRow("same size and CRC, neither SHA-1")
        << pair << sum(16, 0x1234abcd, kShaC) << "SHA-1 differs from game `g`, rom `a`";
    // A rom listed without SHA-1 agrees on size and CRC alone, so the search has to go on past the
    // differing rom `a` to reach `n`.
    QTest::newRow("rom without SHA-1 after a differing one")
        << QByteArray(R"(<game name="g"><rom name="a" size="16" crc="00000001" sha1=")" + a
                      + R"("/></game><game name="h"><rom name="n" size="16" crc="00000001"/></game>)")
        << sum(16, 1, kShaC) << "matches game `h`, rom `n`";
    // List order counts for more than a fuller agreement: `n` comes first and agrees on all it
    // states, so `a` is not preferred for its equal SHA-1.
    QTest::newRow("rom without SHA-1 before an agreeing one") << QByteArray(
        R"(<game name="g"><rom name="n" size="16" crc="00000001"/><rom name="a" size="16" crc="00000001" sha1=")" + a
        + R"("/></game>)") << sum(16, 1, kShaA) << "matches game `g`, rom `n`";
    QTest::newRow("same key in an earlier game wins")
        << QByteArray(R"(<game name="first"><rom name="x" size="8" crc="000000ff"/></game>)"
                      R"(<game name="second"><rom name="y" size="8" crc="000000FF"/></game>)")
        << sum(8, 0xff, kShaA) << "matches game `first`, rom `x`";
    // 4294967312 is 2^32 + 16. Cut to 32 bits it would be 16 and wrongly match the file looked up
    // here.
    QTest::newRow("size beyond 32 bits") << QByteArray(
        R"(<game name="g"><rom name="big" size="4294967312" crc="00000001"/></game>)")
                                         << sum(16, 1, kShaA) << "unknown to the DAT";
    QTest::newRow("size beyond 32 bits, found")
        << QByteArray(R"(<game name="g"><rom name="big" size="4294967312" crc="00000001"/></game>)")
        << sum(4294967312, 1, kShaA) << "matches game `g`, rom `big`";
    QTest::newRow("empty rom") << QByteArray(R"(<game name="g"><rom name="e" size="0" crc="00000000"/></game>)")
                               << sum(0, 0, kShaA) << "matches game `g`, rom `e`";
    // Size and CRC are those looked up, so the status alone keeps this rom from matching.
    QTest::newRow("nodump rom left out") << QByteArray(
        R"(<game name="g"><rom name="d" size="16" crc="00000001" status="nodump"/></game>)")
                                         << sum(16, 1, kShaA) << "unknown to the DAT";
    QTest::newRow("a machine's rom") << QByteArray(
        R"(<machine name="m"><rom name="r" size="16" crc="00000002"/></machine>)")
                                     << sum(16, 2, kShaA) << "matches game `m`, rom `r`";
    // The game name is quoted without the blanks around it in the attribute, while &amp; and the
    // numeric reference arrive as the characters they stand for.
    QTest::newRow("names kept as written, escapes read")
        << QByteArray(R"(<game name=" Tom &amp; Jerry "><rom name="t&#233;.bin" size="4" crc="00000003"/></game>)")
        << sum(4, 3, kShaA) << "matches game `Tom & Jerry`, rom `t\u00e9.bin`";
    // The machine stands first in the document, yet the game's rom is named: games go before
    // machines, and document order decides only among roms of the same sort of element.
    QTest::newRow("a game's rom before a machine's of the same size and CRC")
        << QByteArray(R"(<machine name="m"><rom name="r" size="16" crc="00000002"/></machine>)"
                      R"(<game name="g"><rom name="s" size="16" crc="00000002"/></game>)")
        << sum(16, 2, kShaA) << "matches game `g`, rom `s`";
    // Two separate games share the name `g`. The rom of the second must still be found, which
    // would fail if a later game were dropped or merged away because of its name.
    QTest::newRow("same game name apart") << QByteArray(
        R"(<game name="g"><rom name="1" size="1" crc="00000001"/></game><game name="h"><rom name="2" )"
        R"(size="1" crc="00000002"/></game><game name="g"><rom name="3" size="1" crc="00000003"/></game>)")
                                          << sum(1, 3, kShaA) << "matches game `g`, rom `3`";
}

void tst_DatFile::match_findsTheListedRom()
{
    QFETCH(QByteArray, games);
    // Within this slot the fetched value hides the helper function sum.
    QFETCH(ChecksumResult, sum);
    QFETCH(QString, expected);
    TemporaryFolder dir;
    // The rows give only what goes inside the root element, which is added here.
    const Result<DatFile, CheckFailure> dat =
        DatFile::load(writeFile(dir.path(), QStringLiteral("list.dat"), "<datafile>" + games + "</datafile>"));
    // The message may be worked out even when the check passes, so the error is asked for only
    // when there is one.
    QVERIFY2(dat, qPrintable(dat ? QString() : checkFailureText(dat.error())));
    QCOMPARE(datMatchText(dat->match(sum)), expected);
}

// Every rom of a list of thousands, many of one size, is found by its own size and CRC.
void tst_DatFile::match_manyRoms_findsEach()
{
    QByteArray games;
    // Roms 1 and 3 of each game have size 16, which puts 2000 roms under one size; the other three
    // have size 32 + g. The CRC g * 5 + r runs from 0 to 4999 without repeating, so each rom has
    // one right answer.
    for (int g = 0; g < 1000; ++g) {
        games += "<game name=\"g" + QByteArray::number(g) + "\">";
        for (int r = 0; r < 5; ++r) {
            games += "<rom name=\"r" + QByteArray::number(r) + "\" size=\"" + QByteArray::number(r % 2 ? 16 : 32 + g)
                     + "\" crc=\"" + QByteArray::number(g * 5 + r, 16).rightJustified(8, '0') + "\"/>";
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
            // One byte more must find nothing, even where that size is listed. For g = 7 and r = 0
            // the lookup is size 40 with CRC 35; game 8 has roms of size 40, but their CRCs are
            // 40, 42 and 44.
            ChecksumResult other = wanted;
            ++other.size;
            QCOMPARE(dat->match(other).kind, DatMatch::Kind::Unknown);
        }
    }
}

// A list of several MiB is read as one document: what it gives, and a fault in it, are the same
// wherever in it the fault lies and whatever shape the list has.
void tst_DatFile::load_largeList_placesEachFault_data()
{
    QTest::addColumn<QByteArray>("prologue");  // before <datafile>
    QTest::addColumn<QByteArray>("early");     // a game in the first MiB
    QTest::addColumn<QByteArray>("late");      // the last game, on a line of its own after 3 MiB of other games
    QTest::addColumn<QByteArray>("epilogue");  // after </datafile>
    // The column is an int rather than the enum so that it can also hold -1 for a list without a
    // fault.
    QTest::addColumn<int>("fault");            // a CheckFailure::Kind, or -1 for a list that is read
    QTest::addColumn<QString>("expected");     // the lookup of 16 bytes of CRC 2; for a fault, its line: "late", "end"

    const QByteArray late = R"(<game name="late"><rom name="r" size="16" crc="00000002"/></game>)";
    const QString found = QStringLiteral("matches game `late`, rom `r`");
    const int read = -1;
    const int notWellFormed = int(CheckFailure::Kind::DatNotXml);
    QTest::newRow("plain") << QByteArray("<?xml version=\"1.0\"?>") << QByteArray() << late << QByteArray("\n") << read
                           << found;
    // The comment and the processing instruction contain closing tags that are not markup there. A
    // reader that looked for tags by plain text search would end the list too soon.
    QTest::newRow("DOCTYPE and comments")
        << QByteArray(
               "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- a list -->\n<!DOCTYPE datafile PUBLIC \"-//x//EN\" "
               "\"http://www.logiqx.com/Dats/datafile.dtd\">")
        << QByteArray("<!-- </game></datafile> --><?pi </datafile>?>") << late << QByteArray() << read << found;
    // The machine's rom has the same size and CRC and comes megabytes earlier, but the game still
    // goes first, so the preference has to hold over the whole list.
    QTest::newRow("machine earlier, game later")
        << QByteArray() << QByteArray(R"(<machine name="m"><rom name="x" size="16" crc="00000002"/></machine>)") << late
        << QByteArray() << read << found;
    // XML allows > and /> inside a quoted value, so neither may be taken for the end of a tag.
    QTest::newRow("quoted > and /> in values")
        << QByteArray() << QByteArray(R"(<game name="a/>b>"><rom name="c>d" size="1" crc="00000009"/></game>)") << late
        << QByteArray() << read << found;
    // The single byte E9 is a letter in Latin-1 but broken UTF-8 in this position. The encoding
    // declared at the start must therefore still apply after 3 MiB.
    QTest::newRow("Latin-1") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>") << QByteArray()
                             << QByteArray(
                                    "<game name=\"caf\xe9\"><rom name=\"r\" size=\"16\" crc=\"00000002\"/></game>")
                             << QByteArray() << read << QStringLiteral("matches game `caf\u00e9`, rom `r`");
    QTest::newRow("internal DOCTYPE subset") << QByteArray("<!DOCTYPE datafile [<!ELEMENT datafile ANY>]>")
                                             << QByteArray() << late << QByteArray() << read << found;
    QTest::newRow("comment after the datafile element")
        << QByteArray() << QByteArray() << late << QByteArray("<!-- end -->") << read << found;
    QTest::newRow("broken tag late") << QByteArray() << QByteArray() << QByteArray("<game name=\"late\"></gam>")
                                     << QByteArray() << notWellFormed << "late";
    // Two faults compete here: an early rom without a CRC and a mismatched tag at the end. The XML
    // fault is the one reported, so a rom fault may not be returned before the rest of the
    // document is known to be well-formed.
    QTest::newRow("rom fault early, broken tag late")
        << QByteArray() << QByteArray(R"(<game name="g"><rom name="r" size="1"/></game>)")
        << QByteArray("<game name=\"late\"></gam>") << QByteArray() << notWellFormed << "late";
    QTest::newRow("rom fault late") << QByteArray() << QByteArray()
                                    << QByteArray(R"(<game name="late"><rom name="r" size="1"/></game>)")
                                    << QByteArray() << int(CheckFailure::Kind::DatRom) << "late";
    // A document has one root element. The second one lies after the list's own closing tag, so
    // the fault shows only if reading goes on to the end of the file.
    QTest::newRow("a second datafile after the first")
        << QByteArray() << QByteArray() << late << QByteArray("\n<datafile/>") << notWellFormed << "end";
}

void tst_DatFile::load_largeList_placesEachFault()
{
    QFETCH(QByteArray, prologue);
    QFETCH(QByteArray, early);
    QFETCH(QByteArray, late);
    QFETCH(QByteArray, epilogue);
    QFETCH(int, fault);
    QFETCH(QString, expected);
    QByteArray text = prologue + "<datafile>\n" + early;
    // Fillers are added until the text reaches 3 MiB. Each has size 32 and its own number as CRC,
    // so none can answer the lookup of 16 bytes, and each can be found by its number.
    for (int g = 0; text.size() < 3 * 1024 * 1024; ++g) {
        text += "\t<game name=\"filler" + QByteArray::number(g) + "\">\n\t\t<description>filler</description>\n"
                "\t\t<rom name=\"f\" size=\"32\" crc=\"" + QByteArray::number(g, 16).rightJustified(8, '0')
                + "\"/>\n\t</game>\n";
    }
    const qint64 lateLine = text.count('\n') + 1;
    text += late + "\n</datafile>" + epilogue;
    TemporaryFolder dir;
    const QString path = writeFile(dir.path(), QStringLiteral("list.dat"), text);
    const Result<DatFile, CheckFailure> dat = DatFile::load(path);
    if (fault >= 0) {
        QVERIFY(!dat);
        QCOMPARE(int(dat.error().kind), fault);
        QCOMPARE(dat.error().path, path);
        // For "end" the breaks are counted in the finished text, which gives the last line, where
        // the second root element stands.
        QCOMPARE(dat.error().line, expected == QLatin1String("late") ? lateLine : qint64(text.count('\n') + 1));
        return;
    }
    QVERIFY2(dat, qPrintable(dat ? QString() : checkFailureText(dat.error())));
    QCOMPARE(datMatchText(dat->match(sum(16, 2, kShaA))), expected);
    // 0x1234 is 4660, a filler from the middle of the list, which shows that the games between the
    // early and the late one were read as well.
    QCOMPARE(datMatchText(dat->match(sum(32, 0x1234, kShaA))), QStringLiteral("matches game `filler4660`, rom `f`"));
}

// What a conforming XML reader refuses is refused, with where the document stops being XML.
void tst_DatFile::load_notWellFormed_refusedWithItsPlace_data()
{
    QTest::addColumn<QString>("fixture");  // under dat/
    QTest::addColumn<CheckFailure::Kind>("kind");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("reason");  // the start of the reader's reason, or the undeclared entity

    // The row's name is also the fixture's file name without .dat, so renaming a row means
    // renaming its file.
    const auto row = [](const char* name, CheckFailure::Kind kind, int line, int column, const char* reason) {
        QTest::newRow(name) << QString::fromLatin1(name) + QStringLiteral(".dat") << kind << line << column
                            << QString::fromLatin1(reason);
    };
    const CheckFailure::Kind notXml = CheckFailure::Kind::DatNotXml;
    row("closing-tag-mismatch", notXml, 3, 14, "Opening and ending tag mismatch");
    row("quote-in-closing-tag", notXml, 2, 63, "Expected '>'");
    row("lt-in-attribute", notXml, 3, 15, "Unexpected '<'");
    row("control-character", notXml, 3, 15, "Unexpected ''");  // the reader leaves the character out
    // The reader decodes the text ahead of the tokens, so the place it gives is that of the decoding.
    row("invalid-utf8", notXml, 1, 2, "Encountered incorrectly encoded content");
    row("duplicate-attribute", notXml, 3, 50, "Attribute 'name' redefined");
    row("text-before-root", notXml, 1, 1, "Start tag expected");
    row("second-root", notXml, 4, 11, "Extra content at end of document");
    row("unbound-prefix", notXml, 2, 18, "Namespace prefix 'x' not declared");
    // Without an external DTD an undeclared entity is an XML error like the others. With one, the
    // declaration might stand in the DTD that is not read, so the case further down has a kind of
    // its own and its reason is just the entity's name.
    row("undeclared-entity", notXml, 3, 19, "Entity 'foo' not declared");
    row("nul-reference", notXml, 3, 18, "Invalid character reference");
    // Entities can refer to other entities and grow to a huge text from a few lines; the reader
    // stops at its limit, and this counts as an XML fault with a place.
    row("entity-expansion", notXml, 8, 16, "Entity expands to more characters than the entity expansion limit");
    row("undeclared-entity-external-dtd", CheckFailure::Kind::DatUndeclaredEntity, 5, 19, "foo");
    // The list has no datafile element, which is no fault of one spot, so line and column stay 0.
    row("wrong-root", CheckFailure::Kind::DatNoDatafile, 0, 0, "");
}

void tst_DatFile::load_notWellFormed_refusedWithItsPlace()
{
    QFETCH(QString, fixture);
    QFETCH(CheckFailure::Kind, kind);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, reason);
    const QString path = fixturePath(QStringLiteral("dat/") + fixture);
    const Result<DatFile, CheckFailure> dat = DatFile::load(path);
    QVERIFY(!dat);
    const CheckFailure& fault = dat.error();
    QCOMPARE(fault.kind, kind);
    QCOMPARE(fault.path, path);
    QCOMPARE(fault.line, line);
    QCOMPARE(fault.column, column);
    // The entity's name is compared whole, but of the reader's own message only the start, so its
    // further wording is free to vary. For a missing datafile element the reason is not compared.
    if (kind == CheckFailure::Kind::DatUndeclaredEntity)
        QCOMPARE(fault.reason, reason);
    else if (kind == CheckFailure::Kind::DatNotXml)
        QVERIFY2(fault.reason.startsWith(reason), qPrintable(fault.reason));
}

// Entities the document declares are expanded; an external DTD is named, never fetched.
void tst_DatFile::load_declaredEntitiesAndExternalDtd_read_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("expected");  // the lookup of 4 bytes of CRC 1
    QTest::newRow("internal entity") << "internal-entity.dat"
                                     << "matches game `Acme Racer`, rom `Acme.bin`";
    QTest::newRow("external DTD") << "external-dtd.dat"
                                  << "matches game `a`, rom `a&b.bin`";
}

void tst_DatFile::load_declaredEntitiesAndExternalDtd_read()
{
    QFETCH(QString, fixture);
    QFETCH(QString, expected);
    const Result<DatFile, CheckFailure> dat = DatFile::load(fixturePath(QStringLiteral("dat/") + fixture));
    // Checked before the lookup, because there is no list to ask when loading failed; the fault's
    // words then explain the failure.
    QVERIFY2(dat, qPrintable(dat ? QString() : checkFailureText(dat.error())));
    QCOMPARE(datMatchText(dat->match(sum(4, 1, kShaA))), expected);
}

// Sizes in decimal digits, CRC32 in eight hex digits, SHA-1 in forty, a name that is not empty: a rom
// of any other form is refused with its line.
void tst_DatFile::load_romOfAnotherForm_refusedWithItsLine_data()
{
    QTest::addColumn<QByteArray>("rom");  // the attributes of the rom element on line 3
    QTest::addColumn<CheckFailure::DatFault>("fault");

    // Forty valid digits, from which the SHA-1 rows are made: 39 by cutting one off, 41 by adding
    // an `a`, and 40 with an `x` in last place, so that length and digits are tested apart.
    const QByteArray sha1 = QByteArray(40, 'a');
    using F = CheckFailure::DatFault;
    QTest::newRow("size in hex") << QByteArray(R"(name="r" size="0x10" crc="00000001")") << F::SizeNotACount;
    // A sign, an exponent or a leading blank passes many number parsers, so a size has to be
    // checked digit by digit or refused by an equally strict rule.
    QTest::newRow("size with a sign") << QByteArray(R"(name="r" size="+16" crc="00000001")") << F::SizeNotACount;
    QTest::newRow("size with an exponent") << QByteArray(R"(name="r" size="1e3" crc="00000001")") << F::SizeNotACount;
    QTest::newRow("size with a blank") << QByteArray(R"(name="r" size=" 16" crc="00000001")") << F::SizeNotACount;
    QTest::newRow("size empty") << QByteArray(R"(name="r" size="" crc="00000001")") << F::SizeNotACount;
    // This is 2^63, one more than the largest qint64, so it has the right form but no value that
    // fits.
    QTest::newRow("size beyond 63 bits") << QByteArray(R"(name="r" size="9223372036854775808" crc="00000001")")
                                         << F::SizeNotACount;
    // These bytes are digits of another script in UTF-8. A test that accepts any Unicode digit
    // would let them through.
    QTest::newRow("size in other digits")
        << QByteArray("name=\"r\" size=\"\xd9\xa1\xd9\xa6\" crc=\"00000001\"") << F::SizeNotACount;
    QTest::newRow("no size") << QByteArray(R"(name="r" crc="00000001")") << F::NoSize;
    QTest::newRow("crc of one digit") << QByteArray(R"(name="r" size="16" crc="1")") << F::CrcNotHex;
    // The value would fit in 32 bits, as the ninth digit is a leading zero; it is the number of
    // digits that is refused.
    QTest::newRow("crc of nine digits") << QByteArray(R"(name="r" size="16" crc="000000001")") << F::CrcNotHex;
    QTest::newRow("crc not hex") << QByteArray(R"(name="r" size="16" crc="0000000g")") << F::CrcNotHex;
    QTest::newRow("crc with a sign") << QByteArray(R"(name="r" size="16" crc="-0000001")") << F::CrcNotHex;
    QTest::newRow("no crc") << QByteArray(R"(name="r" size="16")") << F::NoCrc;
    QTest::newRow("sha1 of 39 digits") << QByteArray(R"(name="r" size="16" crc="00000001" sha1=")" + sha1.left(39)
                                                     + '"')
                                       << F::Sha1NotHex;
    QTest::newRow("sha1 of 41 digits") << QByteArray(R"(name="r" size="16" crc="00000001" sha1=")" + sha1 + R"(a")")
                                       << F::Sha1NotHex;
    QTest::newRow("sha1 not hex") << QByteArray(R"(name="r" size="16" crc="00000001" sha1=")" + sha1.left(39) + R"(x")")
                                  << F::Sha1NotHex;
    // An empty sha1 attribute is a fault, whereas a rom with no such attribute is accepted and
    // matched by size and CRC.
    QTest::newRow("sha1 empty") << QByteArray(R"(name="r" size="16" crc="00000001" sha1="")") << F::Sha1NotHex;
    // A name made only of blanks counts as missing and gives the same fault as no name at all.
    QTest::newRow("name blank") << QByteArray(R"(name="  " size="16" crc="00000001")") << F::NoName;
    QTest::newRow("no name") << QByteArray(R"(size="16" crc="00000001")") << F::NoName;
}

void tst_DatFile::load_romOfAnotherForm_refusedWithItsLine()
{
    QFETCH(QByteArray, rom);
    QFETCH(CheckFailure::DatFault, fault);
    TemporaryFolder dir;
    const QByteArray good = R"(<rom name="good" size="16" crc="00000001" sha1=")" + QByteArray(40, 'b') + "\"/>";
    const Result<DatFile, CheckFailure> dat = DatFile::load(
        writeFile(dir.path(), QStringLiteral("list.dat"),
                  "<datafile>\n<game name=\"g\">" + good + "\n<rom " + rom + "/>\n</game>\n</datafile>\n"));
    QVERIFY(!dat);
    QCOMPARE(dat.error().kind, CheckFailure::Kind::DatRom);
    QCOMPARE(dat.error().line, 3);
    QCOMPARE(dat.error().gameName, QStringLiteral("g"));
    QCOMPARE(dat.error().datFault, fault);
}

// The words of a fault name where it lies in the list.
void tst_DatFile::faultText_namesThePlace_data()
{
    QTest::addColumn<QString>("fixture");  // under dat/, or a list written here when it starts with "<"
    QTest::addColumn<QString>("text");

    QTest::newRow("not well-formed")
        << "closing-tag-mismatch.dat"
        << "The DAT file '{dat}' is not well-formed XML at line 3, column 14: Opening and ending tag mismatch.";
    // The entity's name and the place both come from the fault, and the words add why an external
    // DTD does not help.
    QTest::newRow("undeclared entity")
        << "undeclared-entity-external-dtd.dat"
        << "The DAT file '{dat}' uses the entity &foo; at line 5, column 19 without declaring it (an external DTD "
           "is never read).";
    QTest::newRow("bad size")
        << R"(<datafile>
<game name="g"><rom name="r" size="12k" crc="00000001"/></game></datafile>)"
        << "The DAT file '{dat}', line 2: rom 'r' of game 'g' has a size that is not a byte count in decimal digits.";
}

void tst_DatFile::faultText_namesThePlace()
{
    QFETCH(QString, fixture);
    QFETCH(QString, text);
    TemporaryFolder dir;
    // A fixture's name never starts with "<", while a list written in the row does, so one column
    // serves both.
    const QString path = fixture.startsWith(u'<') ? writeFile(dir.path(), QStringLiteral("list.dat"), fixture.toUtf8())
                                                  : fixturePath(QStringLiteral("dat/") + fixture);
    const Result<DatFile, CheckFailure> dat = DatFile::load(path);
    QVERIFY(!dat);
    // The path of a temporary file is known only now, so the expected words carry {dat} until this
    // point.
    QCOMPARE(checkFailureText(dat.error()), text.replace(QStringLiteral("{dat}"), path));
}

// Nothing here needs a display, so the tests run with a core application alone. The moc output is
// included below because the class with Q_OBJECT is declared in this source file and not in a
// header.
QTEST_GUILESS_MAIN(tst_DatFile)
#include "tst_datfile.moc"
