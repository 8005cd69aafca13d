// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// A hash list of several MiB, of every shape lists come in: every rom's game, name, size, CRC32 and
// SHA-1 come out right, whatever stands between them.
#include "TestSupport.h"

#include "chip/DatFile.h"
#include "report/CheckFailureText.h"
#include "report/Report.h"

#include <QCryptographicHash>
#include <QList>
#include <QTest>

using namespace quorlix;

namespace {

// A game the way a row writes it, from its name as written and the text of its roms.
using GameText = QByteArray (*)(const QByteArray& name, const QByteArray& roms);
// A rom the way a row writes it, from the attributes' values.
using RomText = QByteArray (*)(const QByteArray& name, qint64 size, const QByteArray& crc, const QByteArray& sha1);

QByteArray plainGame(const QByteArray& name, const QByteArray& roms)
{
    return "\t<game name=\"" + name + "\">\n" + roms + "\t</game>\n";
}

QByteArray plainRom(const QByteArray& name, qint64 size, const QByteArray& crc, const QByteArray& sha1)
{
    return "\t\t<rom name=\"" + name + "\" size=\"" + QByteArray::number(size) + "\" crc=\"" + crc + "\" sha1=\"" + sha1
           + "\"/>\n";
}

// What the list says of each rom, and the text of the list.
struct GeneratedList {
    QList<DatRom> roms;
    QByteArray text;
};

// How a row writes its list: games of two roms each until the list holds more than 3 MiB. The
// names, with %1 for the game's or the rom's index, as the list writes them and as they are read.
struct ListShape {
    GameText game = plainGame;
    RomText rom = plainRom;
    QByteArray gameNameText = "game%1";
    QString gameName = QStringLiteral("game%1");
    QByteArray romNameText = "rom%1.bin";
    QString romName = QStringLiteral("rom%1.bin");
    bool upperCaseCrc = false;
    bool sha1 = true;
};

// The plain shape with other names.
ListShape named(const QByteArray& gameNameText, const QString& gameName, const QByteArray& romNameText,
                const QString& romName)
{
    ListShape shape;
    shape.gameNameText = gameNameText;
    shape.gameName = gameName;
    shape.romNameText = romNameText;
    shape.romName = romName;
    return shape;
}

QByteArray numbered(QByteArray text, int index)
{
    return text.replace("%1", QByteArray::number(index));
}

GeneratedList generate(const ListShape& shape, const QByteArray& prologue)
{
    GeneratedList list;
    list.text = prologue + "<datafile>\n";
    for (int game = 0; list.text.size() < 3 * 1024 * 1024; ++game) {
        QByteArray roms;
        for (int r = 0; r < 2; ++r) {
            const int index = game * 2 + r;
            DatRom rom;
            rom.game = shape.gameName.arg(game);
            rom.name = shape.romName.arg(index);
            rom.size = 16 + index;
            rom.crc32 = quint32(index) * 2654435761u;
            if (shape.sha1)
                rom.sha1 = QCryptographicHash::hash(QByteArray::number(index), QCryptographicHash::Sha1);
            QByteArray crc = QByteArray::number(rom.crc32, 16).rightJustified(8, '0');
            if (shape.upperCaseCrc)
                crc = crc.toUpper();
            roms += shape.rom(numbered(shape.romNameText, index), rom.size, crc, rom.sha1.toHex());
            list.roms.append(rom);
        }
        list.text += shape.game(numbered(shape.gameNameText, game), roms);
    }
    list.text += "</datafile>\n";
    return list;
}

ChecksumResult sumOf(const DatRom& rom)
{
    ChecksumResult sum;
    sum.size = rom.size;
    sum.crc32 = rom.crc32;
    sum.sha1 = rom.sha1.isEmpty() ? QByteArray(20, '\x01') : rom.sha1;
    return sum;
}

// The first rom of list that dat does not give back as listed; "" when every one is.
QString firstMisread(const DatFile& dat, const GeneratedList& list)
{
    if (dat.romCount() != list.roms.size())
        return QStringLiteral("%1 roms read of %2").arg(dat.romCount()).arg(list.roms.size());
    for (const DatRom& rom : list.roms) {
        const DatMatch found = dat.match(sumOf(rom));
        if (found.kind != DatMatch::Kind::Match || found.rom.game != rom.game || found.rom.name != rom.name
            || found.rom.size != rom.size || found.rom.crc32 != rom.crc32 || found.rom.sha1 != rom.sha1)
            return QStringLiteral("rom %1 of game %2: %3").arg(rom.name, rom.game, datMatchText(found));
    }
    return {};
}

}  // namespace

Q_DECLARE_METATYPE(ListShape)

class tst_LargeDat final : public QObject {
    Q_OBJECT

private slots:
    void load_readsEveryRomAsListed_data();
    void load_readsEveryRomAsListed();
};

void tst_LargeDat::load_readsEveryRomAsListed_data()
{
    QTest::addColumn<ListShape>("shape");

    QTest::newRow("plain") << ListShape{};
    QTest::newRow("escapes in names") << named("Tom &amp; Jerry %1", QStringLiteral("Tom & Jerry %1"), "t&#233;%1.bin",
                                               QStringLiteral("t\u00e9%1.bin"));
    QTest::newRow("quoted > and /> in values")
        << named("a/>b>%1", QStringLiteral("a/>b>%1"), "c>d/>%1", QStringLiteral("c>d/>%1"));
    ListShape comments;
    comments.game = [](const QByteArray& name, const QByteArray& roms) {
        return "<!-- </game></datafile> -->" + plainGame(name, roms) + "<?note </datafile>?>\n";
    };
    QTest::newRow("comments and processing instructions between games") << comments;
    ListShape cdata;
    cdata.game = [](const QByteArray& name, const QByteArray& roms) {
        return "<game name=\"" + name + "\"><description><![CDATA[</game> <rom name=\"fake\" size=\"1\" crc=\"1\"/> ]]>"
               "</description>" + roms + "</game>\n";
    };
    QTest::newRow("CDATA holding tags") << cdata;
    ListShape machines;
    machines.game = [](const QByteArray& name, const QByteArray& roms) {
        return "<machine name=\"" + name + "\">" + roms + "</machine>";
    };
    QTest::newRow("machines") << machines;
    ListShape bare;
    bare.upperCaseCrc = true;
    bare.sha1 = false;
    bare.rom = [](const QByteArray& name, qint64 size, const QByteArray& crc, const QByteArray&) {
        return "<rom name=\"" + name + "\" size=\"" + QByteArray::number(size) + "\" crc=\"" + crc + "\"/>";
    };
    QTest::newRow("upper-case CRC, no SHA-1") << bare;
    ListShape spread;
    spread.rom = [](const QByteArray& name, qint64 size, const QByteArray& crc, const QByteArray& sha1) {
        return "<rom\n\t\tname='" + name + "'\n\t\tsize='" + QByteArray::number(size) + "'\n\t\tcrc='" + crc
               + "'\n\t\tsha1='" + sha1 + "'\n\t></rom>";
    };
    QTest::newRow("attributes on lines of their own, single quotes") << spread;
    ListShape others;
    others.game = [](const QByteArray& name, const QByteArray& roms) {
        return "<game name=\"empty\"/><game name=\"" + name
               + "\"><rom name=\"nd\" size=\"1\" crc=\"1\" status=\"nodump\"/>" + roms
               + "<disk name=\"d\" sha1=\"00\"/></game>";
    };
    QTest::newRow("empty games, nodump roms and disks between") << others;
}

void tst_LargeDat::load_readsEveryRomAsListed()
{
    QFETCH(ListShape, shape);
    TemporaryFolder dir;
    // Each list twice: with the prologue large lists come with (an external DTD, never fetched), and
    // with an internal DOCTYPE subset.
    const QList<std::pair<const char*, QByteArray>> prologues{
        {"as large lists come: ",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile PUBLIC \"-//Logiqx//DTD ROM Management Datafile//EN\" "
         "\"http://www.logiqx.com/Dats/datafile.dtd\">\n"},
        {"with an internal DOCTYPE subset: ",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE datafile [<!ELEMENT datafile ANY>]>\n"},
    };
    for (const auto& [read, prologue] : prologues) {
        const GeneratedList list = generate(shape, prologue);
        const Result<DatFile, CheckFailure> dat =
            DatFile::load(writeFile(dir.path(), QStringLiteral("list.dat"), list.text));
        QVERIFY2(dat, qPrintable(dat ? QString() : checkFailureText(dat.error())));
        const QString misread = firstMisread(*dat, list);
        QVERIFY2(misread.isEmpty(), qPrintable(QString::fromUtf8(read) + misread));
        // What only looks like a rom is none.
        ChecksumResult fake;
        fake.size = 1;
        fake.crc32 = 1;
        QCOMPARE(dat->match(fake).kind, DatMatch::Kind::Unknown);
    }
}

QTEST_GUILESS_MAIN(tst_LargeDat)
#include "tst_largedat.moc"
