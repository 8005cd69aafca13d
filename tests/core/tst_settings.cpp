// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "TestSupport.h"

#include "core/IntegerText.h"
#include "core/NumberText.h"
#include "core/SettingsReader.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <pugixml.hpp>

using namespace quorlix;

namespace {

// Runs the settings reader on good.xml and on changed copies of it, and checks what it hands back
// after a full read, a stopped read and a file that does not load. Many rows name a node by its
// XPath and give it a new text; writeGoodWith makes that copy, readSettings reads it, and describe
// turns the mapping table into one string to compare. In expected texts %PROG stands for this
// folder until withProgramFolder puts it in. The copies share one temporary folder and are written
// anew before they are read. The last tests check the number parsing without a file.
const QString kProgramFolder = QStringLiteral("/opt/quorlix");

// "Tag=Path;Tag=Path" for a mapping table, "<none>" for a table never built.
QString describe(const PathMappingTable& table)
{
    // A table never built must differ from a built one in the comparison, as it shows that the
    // read stopped before the custom paths.
    if (!table)
        return QStringLiteral("<none>");
    QStringList entries;
    // Entries not filled in are listed too: one with neither tag nor path shows as a bare "=",
    // which the rows for broken custom paths rely on.
    for (const PathMapping& mapping : *table)
        entries.append(mapping.tag + u'=' + mapping.path);
    return entries.join(u';');
}

// Writes good.xml into dir as settings.xml with one node changed (found by its path): removed when
// newText is null, otherwise given that text. The file's path; "" when the node is not there.
QString writeGoodWith(const QTemporaryDir& dir, const QString& node, const QString& newText)
{
    // The fixture is loaded afresh on each call, so the change of one row never carries over into
    // the next.
    pugi::xml_document document;
    if (!document.load_file(QFile::encodeName(fixturePath(QStringLiteral("settings/good.xml"))).constData()))
        return {};
    const pugi::xpath_node target = document.select_node(node.toUtf8().constData());
    // Stops a row whose path matches nothing; without this the unchanged file would be read and
    // the row would test something else.
    if (!target)
        return {};
    // Null and empty differ here: a null text removes the node, while "" keeps it and empties it,
    // as the row with an empty binCount needs.
    if (newText.isNull()) {
        // An XPath such as "epromMode[2]/@id" selects an attribute. Then node() is empty and
        // parent() is the element that carries it; for an element, parent() is the element around
        // it.
        if (target.attribute())
            target.parent().remove_attribute(target.attribute());
        else
            target.parent().remove_child(target.node());
    } else if (target.attribute()) {
        target.attribute().set_value(newText.toUtf8().constData());
    } else {
        target.node().text().set(newText.toUtf8().constData());
    }
    const QString file = dir.filePath(QStringLiteral("settings.xml"));
    // A failed save also gives "", so a caller that checks for it never reads the file a former
    // row left under this name.
    return document.save_file(QFile::encodeName(file).constData()) ? file : QString();
}

QString withProgramFolder(QString text)
{
    // The text is taken by value because replace() changes the string it is called on.
    return text.replace(QStringLiteral("%PROG"), kProgramFolder);
}

}  // namespace

class tst_Settings final : public QObject {
    Q_OBJECT

private slots:
    void goodFile_readsEveryValue();
    void partialRead_keepsWhatCameBefore_data();
    void partialRead_keepsWhatCameBefore();
    void stoppedRead_namesWhereAndWhat_data();
    void stoppedRead_namesWhereAndWhat();
    void notWellFormed_givesLineAndColumn_data();
    void notWellFormed_givesLineAndColumn();
    void modeLayout_readsOptionalElements_data();
    void modeLayout_readsOptionalElements();
    void unloadableFile_readsNothing_data();
    void unloadableFile_readsNothing();
    void utf16File_reads();
    void wrongRoot_failsAtFirstLookup();
    void datFile_isReadAsThePathsOfTheSettingsAre_data();
    void datFile_isReadAsThePathsOfTheSettingsAre();
    void datFile_relativeToSettingsNamedFromTheWorkingFolder();
    void integerText_data();
    void integerText();
    void numberText_data();
    void numberText();

private:
    // One folder for all the tests of a run, so a file name used twice is overwritten.
    // "absent.xml" must never be written here, as a row counts on its absence.
    TemporaryFolder m_dir;
};

void tst_Settings::goodFile_readsEveryValue()
{
    const Settings settings = readSettings(fixturePath(QStringLiteral("settings/good.xml")), kProgramFolder);

    QCOMPARE(settings.outcome, Settings::Outcome::Read);
    // The tag is expanded but the backslash stays, unlike in datFile, whose path comes back with
    // slashes.
    QCOMPARE(settings.compilationPath, kProgramFolder + QStringLiteral("\\Images"));
    QCOMPARE(settings.projectPath, QStringLiteral("%app\\Projects"));  // the tag is case-sensitive
    QCOMPARE(settings.startupMode, QStringLiteral("7"));               // blanks and leading zeros go
    // Two modes have the id 7: both are kept, in the order of the file, so an id does not identify
    // a mode. The switch texts keep their blanks and commas as written.
    const QList<EPROMMode> expected{
        {7, QStringLiteral("Four banks"), 4, 262144, QStringLiteral("00,01,10,11")},
        {8, QStringLiteral("Eight banks"), 8, 131072, QStringLiteral("1, 2,3,4,5,6,7,8")},
        {7, QStringLiteral("Two banks, same id"), 2, 524288, QStringLiteral("A,B")},
    };
    QCOMPARE(settings.modes, expected);
    // Counts the modes read whole. It equals the size of the list only after a read that got
    // through all of them.
    QCOMPARE(settings.listedModes, 3);
    // The modes have 4, 8 and 2 bins: the sum would be 14 and the last is 2.
    QCOMPARE(settings.maxBinCount, qint16(8));  // neither the sum nor the last
    // The mappings are kept as written, with %APP still inside the path of %BINS; expansion
    // happens when a path is looked up through them.
    QCOMPARE(describe(settings.pathMappings),
             withProgramFolder(QStringLiteral("%APP=%PROG;%BINS=%APP\\Bins;%ROMS=/srv/roms")));
}

void tst_Settings::partialRead_keepsWhatCameBefore_data()
{
    // Each row changes one node of good.xml (found by its path): removes it when the new text is
    // null, otherwise gives it that text.
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<QString>("compilationPath");
    QTest::addColumn<QString>("projectPath");
    QTest::addColumn<QString>("startupMode");
    QTest::addColumn<int>("listedModes");
    // The size of the mode list, which may exceed listedModes: it has a record for every epromMode
    // element even when the read stops at the first.
    QTest::addColumn<int>("modeRecords");
    // The largest binCount among the modes read whole, so 0 when there are none.
    QTest::addColumn<int>("maxBinCount");
    QTest::addColumn<QString>("mappings");

    const QString s = QStringLiteral("/Quorlix/settings/");
    // XPath counts from 1, so this is the mode with id 8, found at index 1 of the mode list.
    const QString mode2 = s + QStringLiteral("epromModes/epromMode[2]/");
    const QString comp = QStringLiteral("%PROG\\Images");
    // Written in lower case, so it is no tag and comes back unexpanded.
    const QString proj = QStringLiteral("%app\\Projects");
    const QString none = QStringLiteral("<none>");
    // A null string, which tells writeGoodWith to remove the node. A plain "" in a row would
    // become an empty text instead.
    const QString null;

    // The first value looked up. Without it nothing else is read, though the rest of the file is
    // good.
    QTest::newRow("no compilationPath") << s + "compilationPath" << null << false << ""
                                        << ""
                                        << "" << 0 << 0 << 0 << none;
    // From here each row keeps one more value than the last, which pins the order of reading:
    // compilationPath, projectPath, startupMode, modes, custom paths.
    QTest::newRow("no projectPath") << s + "projectPath" << null << false << comp << ""
                                    << "" << 0 << 0 << 0 << none;
    QTest::newRow("no startupMode") << s + "startupMode" << null << false << comp << proj << "" << 0 << 0 << 0 << none;
    // A value that can't be read is not kept as text either: startupMode stays empty.
    QTest::newRow("startupMode not a number") << s + "startupMode"
                                              << "seven" << false << comp << proj << "" << 0 << 0 << 0 << none;
    // The number is stored, not its spelling, so "2.0" comes back as "2".
    QTest::newRow("startupMode 2.0") << s + "startupMode"
                                     << "2.0" << true << comp << proj << "2" << 3 << 3 << 8
                                     << "%APP=%PROG;%BINS=%APP\\Bins;%ROMS=/srv/roms";
    // The value lies halfway between 32767 and 32768 and goes to the even one, which is one more
    // than 16 bits hold. Rounding comes before the range check.
    QTest::newRow("startupMode rounds past 16 bits") << s + "startupMode"
                                                     << "32767.5" << false << comp << proj << "" << 0 << 0 << 0 << none;
    QTest::newRow("startupMode too big") << s + "startupMode"
                                         << "32768" << false << comp << proj << "" << 0 << 0 << 0 << none;
    QTest::newRow("startupMode smallest")
        << s + "startupMode"
        << "-32768" << true << comp << proj << "-32768" << 3 << 3 << 8 << "%APP=%PROG;%BINS=%APP\\Bins;%ROMS=/srv/roms";
    QTest::newRow("no epromModes") << s + "epromModes" << null << false << comp << proj << "7" << 0 << 0 << 0 << none;
    // Mode 1 is kept with its 4 bins, the list has all three records, and the custom paths are not
    // reached, so there is no mapping table.
    QTest::newRow("mode 2 without id") << mode2 + "@id" << null << false << comp << proj << "7" << 1 << 3 << 4 << none;
    QTest::newRow("mode 2 id not a number") << mode2 + "@id"
                                            << "x8" << false << comp << proj << "7" << 1 << 3 << 4 << none;
    QTest::newRow("mode 2 without description")
        << mode2 + "description" << null << false << comp << proj << "7" << 1 << 3 << 4 << none;
    QTest::newRow("mode 2 without binCount")
        << mode2 + "binCount" << null << false << comp << proj << "7" << 1 << 3 << 4 << none;
    // 8.5 becomes 8, so the largest of 4, 8 and 2 is still 8.
    QTest::newRow("mode 2 binCount a half, rounded to even")
        << mode2 + "binCount"
        << "8.5" << true << comp << proj << "7" << 3 << 3 << 8 << "%APP=%PROG;%BINS=%APP\\Bins;%ROMS=/srv/roms";
    // 9.5 becomes 10, which is now the largest count. Together with the row before, this tells
    // rounding to even from rounding up or cutting off.
    QTest::newRow("mode 2 binCount 9.5, rounded to even")
        << mode2 + "binCount"
        << "9.5" << true << comp << proj << "7" << 3 << 3 << 10 << "%APP=%PROG;%BINS=%APP\\Bins;%ROMS=/srv/roms";
    QTest::newRow("mode 2 binCount with exponent")
        << mode2 + "binCount"
        << "1e1" << true << comp << proj << "7" << 3 << 3 << 10 << "%APP=%PROG;%BINS=%APP\\Bins;%ROMS=/srv/roms";
    QTest::newRow("mode 2 binCount a fraction without digits")
        << mode2 + "binCount"
        << "8." << true << comp << proj << "7" << 3 << 3 << 8 << "%APP=%PROG;%BINS=%APP\\Bins;%ROMS=/srv/roms";
    // A dot needs a digit on at least one side: "8." is a number, "." is not.
    QTest::newRow("mode 2 binCount a dot only") << mode2 + "binCount"
                                                << "." << false << comp << proj << "7" << 1 << 3 << 4 << none;
    QTest::newRow("mode 2 binCount exponent without digits")
        << mode2 + "binCount"
        << "1e" << false << comp << proj << "7" << 1 << 3 << 4 << none;
    // One more than the highest 32-bit value. The binCount of mode 2 is good here, yet the maximum
    // stays at 4, because a mode that is not read whole does not count.
    QTest::newRow("mode 2 binFileSize over 32 bits")
        << mode2 + "binFileSize"
        << "2147483648" << false << comp << proj << "7" << 1 << 3 << 4 << none;
    QTest::newRow("mode 2 without switchDisplay")
        << mode2 + "switchDisplay" << null << false << comp << proj << "7" << 1 << 3 << 4 << none;
    // The very first mode fails, so none is listed and the maximum stays 0, but the three records
    // are there.
    QTest::newRow("mode 1 binCount empty") << s + "epromModes/epromMode[1]/binCount"
                                           << "" << false << comp << proj << "7" << 0 << 3 << 0 << none;
    // The count of the last mode now decides: the largest of 4, 8 and 12 is 12.
    QTest::newRow("mode 3 binCount with blanks")
        << s + "epromModes/epromMode[3]/binCount"
        << " 12 " << true << comp << proj << "7" << 3 << 3 << 12 << "%APP=%PROG;%BINS=%APP\\Bins;%ROMS=/srv/roms";
    // Unlike the elements above, customPaths may be missing: the read is complete and the table
    // holds %APP alone.
    QTest::newRow("no customPaths") << s + "customPaths" << null << true << comp << proj << "7" << 3 << 3 << 8
                                    << "%APP=%PROG";
    // The table already has an entry for each customPath when the first one fails, hence two bare
    // "=". The path of the first is not taken over although it is in the file.
    QTest::newRow("customPath 1 without Tag") << s + "customPaths/customPath[1]/@Tag" << null << false << comp << proj
                                              << "7" << 3 << 3 << 8 << "%APP=%PROG;=;=";
    // The tag was read before the missing path and stays in the entry. So a mapping is filled in
    // piece by piece, whereas a mode that fails leaves an empty record.
    QTest::newRow("customPath 2 without Path") << s + "customPaths/customPath[2]/@Path" << null << false << comp << proj
                                               << "7" << 3 << 3 << 8 << "%APP=%PROG;%BINS=%APP\\Bins;%ROMS=";
}

void tst_Settings::partialRead_keepsWhatCameBefore()
{
    QFETCH(QString, node);
    QFETCH(QString, newText);

    const QString file = writeGoodWith(m_dir, node, newText);
    // Names the node, so that a mistyped path in a row is seen at once and not taken for a fault
    // of the reader.
    QVERIFY2(!file.isEmpty(), qPrintable(node));

    const Settings settings = readSettings(file, kProgramFolder);

    QFETCH(bool, complete);
    QFETCH(QString, compilationPath);
    QFETCH(QString, projectPath);
    QFETCH(QString, startupMode);
    QFETCH(int, listedModes);
    QFETCH(int, modeRecords);
    QFETCH(int, maxBinCount);
    QFETCH(QString, mappings);
    QCOMPARE(settings.outcome, complete ? Settings::Outcome::Read : Settings::Outcome::ReadError);
    // Only this path and the mappings are written with %PROG in the rows; projectPath has no tag
    // that is expanded and is compared as it is.
    QCOMPARE(settings.compilationPath, withProgramFolder(compilationPath));
    QCOMPARE(settings.projectPath, projectPath);
    QCOMPARE(settings.startupMode, startupMode);
    QCOMPARE(settings.listedModes, listedModes);
    QCOMPARE(settings.modes.size(), modeRecords);
    QCOMPARE(settings.maxBinCount, maxBinCount);
    QCOMPARE(describe(settings.pathMappings), withProgramFolder(mappings));
    // Records of modes that were not read whole stay empty.
    for (qsizetype i = listedModes; i < settings.modes.size(); ++i)
        QCOMPARE(settings.modes[i], EPROMMode{});
}

void tst_Settings::stoppedRead_namesWhereAndWhat_data()
{
    // As partialRead_keepsWhatCameBefore changes good.xml; a modeId of -1 for none, a null value for
    // a missing element, kept as "7,8".
    QTest::addColumn<QString>("node");
    QTest::addColumn<QString>("newText");
    // The element the fault lies in, such as "epromMode"; empty when the value stands directly
    // under settings.
    QTest::addColumn<QString>("owner");
    // Which of the elements of that name it is, counted from 1 as in XPath; 0 when there is no
    // owner.
    QTest::addColumn<int>("ownerNumber");
    QTest::addColumn<int>("modeId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<SettingsFault::Expected>("expected");
    // The ids of the modes read whole before the stop, joined by commas.
    QTest::addColumn<QString>("kept");

    using E = SettingsFault::Expected;
    const QString s = QStringLiteral("/Quorlix/settings/");
    const QString mode2 = s + QStringLiteral("epromModes/epromMode[2]/");
    const QString null;
    QTest::newRow("no compilationPath") << s + "compilationPath" << null << "" << 0 << -1 << "compilationPath" << false
                                        << null << E::Text << "";
    QTest::newRow("startupMode not a number")
        << s + "startupMode"
        << "seven"
        << "" << 0 << -1 << "startupMode" << false << "seven" << E::Number16 << "";
    // The removed element is epromModes, but the fault names epromMode, the element that could not
    // be found.
    QTest::newRow("no epromModes") << s + "epromModes" << null << "" << 0 << -1 << "epromMode" << false << null
                                   << E::Text << "";
    // The id itself is bad, so the fault can name the mode only by its number, 2, and not by an
    // id.
    QTest::newRow("mode 2 id not a number") << mode2 + "@id"
                                            << "x8"
                                            << "epromMode" << 2 << -1 << "id" << true << "x8" << E::Number16 << "7";
    // The id was read before the fault, so it is given as well: element number 2 has the id 8.
    QTest::newRow("mode 2 binCount not a number")
        << mode2 + "binCount"
        << "8x"
        << "epromMode" << 2 << 8 << "binCount" << false << "8x" << E::Number16 << "7";
    // Sizes are read as 32-bit numbers and counts as 16-bit ones, and the fault tells which was
    // expected.
    QTest::newRow("mode 2 binFileSize over 32 bits")
        << mode2 + "binFileSize"
        << "2147483648"
        << "epromMode" << 2 << 8 << "binFileSize" << false << "2147483648" << E::Number32 << "7";
    QTest::newRow("mode 2 without switchDisplay") << mode2 + "switchDisplay" << null << "epromMode" << 2 << 8
                                                  << "switchDisplay" << false << null << E::Text << "7";
    // All the modes were read by then, so all three ids are kept, the double 7 included. The owner
    // is not a mode, so there is no mode id.
    QTest::newRow("customPath 2 without Path") << s + "customPaths/customPath[2]/@Path" << null << "customPath" << 2
                                               << -1 << "Path" << true << null << E::Text << "7,8,7";
}

void tst_Settings::stoppedRead_namesWhereAndWhat()
{
    QFETCH(QString, node);
    QFETCH(QString, newText);
    const QString file = writeGoodWith(m_dir, node, newText);
    QVERIFY2(!file.isEmpty(), qPrintable(node));

    const Settings settings = readSettings(file, kProgramFolder);

    QFETCH(QString, owner);
    QFETCH(int, ownerNumber);
    QFETCH(int, modeId);
    QFETCH(QString, name);
    QFETCH(bool, attribute);
    QFETCH(QString, value);
    QFETCH(SettingsFault::Expected, expected);
    QFETCH(QString, kept);
    QCOMPARE(settings.outcome, Settings::Outcome::ReadError);
    const SettingsFault& fault = settings.fault;
    QCOMPARE(fault.file, file);
    // Set only when the XML itself is broken. Here the file is well-formed and a value is missing
    // or wrong.
    QVERIFY(!fault.syntax);
    QCOMPARE(fault.owner, owner);
    QCOMPARE(fault.ownerNumber, qsizetype(ownerNumber));
    // -1 can stand for no id because no row has a mode with a negative id.
    QCOMPARE(fault.modeId, modeId < 0 ? std::nullopt : std::optional<qint16>(qint16(modeId)));
    QCOMPARE(fault.name, name);
    QCOMPARE(fault.attribute, attribute);
    // A missing element gives no value at all, which must stay different from an element with an
    // empty text.
    QCOMPARE(fault.value, value.isNull() ? std::nullopt : std::optional<QString>(value));
    QCOMPARE(fault.expected, expected);
    QStringList keptIds;
    for (const qint16 id : fault.keptModes)
        keptIds << QString::number(id);
    QCOMPARE(keptIds.join(u','), kept);
}

void tst_Settings::notWellFormed_givesLineAndColumn_data()
{
    // Raw bytes and not a QString, so that a row decides the exact encoding of the file.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");  // in characters, not bytes
    QTest::addColumn<QString>("reason");
    // These are pugixml's own descriptions of its parse errors, passed on unchanged; other wording
    // in the library would fail these rows.
    const QString mismatch = QStringLiteral("Start-end tags mismatch");
    QTest::newRow("mismatched end tag") << QByteArray("<Quorlix>\n  <settings>\n    <projectPath>y</projectpath>\n")
                                        << 3 << 21 << mismatch;
    // Each \xc3\xa9 is one character in two bytes. The "b" of the end tag is the 8th character of
    // its line but the 10th byte.
    QTest::newRow("characters before it on the line")
        << QByteArray("<Quorlix>\n<\xc3\xa9t\xc3\xa9></b>") << 2 << 8 << mismatch;
    // "<Quorlix>" takes 9 characters and "<" is the 10th; the "1", which can't start a name, is
    // the 11th.
    QTest::newRow("bad start tag on the first line")
        << QByteArray("<Quorlix><1/></Quorlix>") << 1 << 11 << QStringLiteral("Could not determine tag type");
    QTest::newRow("empty") << QByteArray() << 1 << 1 << QStringLiteral("No document element found");
}

void tst_Settings::notWellFormed_givesLineAndColumn()
{
    QFETCH(QByteArray, bytes);
    const QString file = writeFile(m_dir.path(), QStringLiteral("settings.xml"), bytes);
    const Settings settings = readSettings(file, kProgramFolder);
    // The outcome is that of a file that can't be opened, but the fault still says where parsing
    // stopped.
    QCOMPARE(settings.outcome, Settings::Outcome::FileNotLoaded);
    QCOMPARE(settings.fault.file, file);
    // Must come before the lines that reach through syntax: a failed QVERIFY leaves the function,
    // so an empty one is never dereferenced.
    QVERIFY(settings.fault.syntax);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, reason);
    QCOMPARE(settings.fault.syntax->line, line);
    QCOMPARE(settings.fault.syntax->column, column);
    QCOMPARE(settings.fault.syntax->reason, reason);
    QVERIFY(settings.fault.keptModes.isEmpty());
}

void tst_Settings::modeLayout_readsOptionalElements_data()
{
    // Each row adds elements to mode 2 of good.xml: an element name and its text, "|"-separated pairs.
    QTest::addColumn<QString>("added");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("listedModes");
    QTest::addColumn<bool>("byteSwap");
    QTest::addColumn<QString>("interleave");

    // Neither element is required: without them there is no swap and the name of the interleave is
    // empty.
    QTest::newRow("neither: as before") << "" << true << 3 << false << "";
    QTest::newRow("byteSwap 1") << "byteSwap=1" << true << 3 << true << "";
    QTest::newRow("byteSwap 0") << "byteSwap=0" << true << 3 << false << "";
    // Read like the other numbers, blanks and fraction included; any result other than 0 means
    // true.
    QTest::newRow("byteSwap read as a number") << "byteSwap= 2.0 " << true << 3 << true << "";
    // 0.4 is rounded to 0 first and so means false, though the text itself is not zero.
    QTest::newRow("byteSwap rounding to 0") << "byteSwap=0.4" << true << 3 << false << "";
    // An optional element may be missing but not wrong: the read stops at mode 2 and only mode 1
    // is listed.
    QTest::newRow("byteSwap not a number") << "byteSwap=yes" << false << 1 << false << "";
    QTest::newRow("byteSwap empty") << "byteSwap=" << false << 1 << false << "";
    QTest::newRow("interleave 2x8") << "interleave=2x8" << true << 3 << false << "2x8";
    // Blanks around the name are dropped, but its letters must match exactly, as the row with a
    // capital X shows.
    QTest::newRow("interleave 2x16 with blanks") << "interleave= 2x16 " << true << 3 << false << "2x16";
    QTest::newRow("interleave 4x8 and byteSwap") << "interleave=4x8|byteSwap=1" << true << 3 << true << "4x8";
    QTest::newRow("interleave of another width") << "interleave=3x8" << false << 1 << false << "";
    QTest::newRow("interleave in capitals") << "interleave=2X8" << false << 1 << false << "";
    QTest::newRow("interleave empty") << "interleave=" << false << 1 << false << "";
    QTest::newRow("an element of a later program is ignored") << "burnSpeed=fast" << true << 3 << false << "";
}

void tst_Settings::modeLayout_readsOptionalElements()
{
    QFETCH(QString, added);
    pugi::xml_document document;
    QVERIFY(document.load_file(QFile::encodeName(fixturePath(QStringLiteral("settings/good.xml"))).constData()));
    pugi::xml_node mode = document.select_node("/Quorlix/settings/epromModes/epromMode[2]").node();
    // Without SkipEmptyParts the empty text of the first row would give one empty pair, and so an
    // element without a name.
    for (const QString& pair : added.split(u'|', Qt::SkipEmptyParts)) {
        // For "byteSwap=" the part after the sign is empty, which gives an element that is present
        // but has no text.
        const qsizetype equals = pair.indexOf(u'=');
        mode.append_child(pair.left(equals).toUtf8().constData()).text().set(pair.mid(equals + 1).toUtf8().constData());
    }
    const QString file = m_dir.filePath(QStringLiteral("layout.xml"));
    QVERIFY(document.save_file(QFile::encodeName(file).constData()));

    const Settings settings = readSettings(file, kProgramFolder);

    QFETCH(bool, complete);
    QFETCH(int, listedModes);
    QFETCH(bool, byteSwap);
    QFETCH(QString, interleave);
    QCOMPARE(settings.outcome, complete ? Settings::Outcome::Read : Settings::Outcome::ReadError);
    QCOMPARE(settings.listedModes, listedModes);
    if (complete) {
        // Index 1 is the epromMode[2] changed above, since XPath counts from 1 and the list from
        // 0.
        QCOMPARE(settings.modes[1].byteSwap, byteSwap);
        QCOMPARE(interleaveName(settings.modes[1].interleave), interleave);
        // The elements added to mode 2 must not change the layout of its neighbour.
        QCOMPARE(settings.modes[0].layout(), ByteLayout{});
    } else {
        // The other elements of mode 2 are good, yet nothing of them is kept: a record is filled
        // whole or not at all.
        QCOMPARE(settings.modes[1], EPROMMode{});
    }
}

void tst_Settings::unloadableFile_readsNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("absent.xml"));
    QTest::newRow("empty") << writeFile(m_dir.path(), QStringLiteral("empty.xml"), {});
    QTest::newRow("not well-formed") << fixturePath(QStringLiteral("settings/not-well-formed.xml"));
    QTest::newRow("a folder") << m_dir.path();
    const QString pipe = m_dir.filePath(QStringLiteral("pipe.xml"));
    // mkfifo fails when the name exists, so this relies on the folder being new for each run.
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    // Opening a pipe for reading waits until someone opens it for writing, which nobody does here.
    // A reader that did not look at the kind of file first would hang the test rather than fail
    // it.
    QTest::newRow("a pipe, which would block a read") << pipe;
}

void tst_Settings::unloadableFile_readsNothing()
{
    QFETCH(QString, file);
    const Settings settings = readSettings(file, kProgramFolder);
    QCOMPARE(settings.outcome, Settings::Outcome::FileNotLoaded);
    QVERIFY(settings.compilationPath.isEmpty());
    QVERIFY(settings.modes.isEmpty());
    // There is not even a table with %APP alone, although the program folder was passed in.
    QVERIFY(!settings.pathMappings);
}

void tst_Settings::utf16File_reads()
{
    QFile good(fixturePath(QStringLiteral("settings/good.xml")));
    QVERIFY(good.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(good.readAll());
    // The declaration has to follow the change of encoding, or the file would contradict its own
    // bytes.
    text.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"UTF-16\""));
    // The dash and the last character lie outside Latin-1, so merely dropping every second byte
    // could not give the right text.
    text.replace(QStringLiteral("Four banks"), QStringLiteral("Vier B\u00e4nke \u2014 \u56db"));
    // The byte order mark goes out ahead of the text and tells the parser which byte of each pair
    // comes first.
    QStringEncoder encoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    const QString file = writeFile(m_dir.path(), QStringLiteral("utf16.xml"), encoder(text));

    const Settings settings = readSettings(file, kProgramFolder);
    QCOMPARE(settings.outcome, Settings::Outcome::Read);
    // value(0) gives an empty mode when the list is empty, so a failed read ends in a failed
    // comparison and not in a crash.
    QCOMPARE(settings.modes.value(0).description, QStringLiteral("Vier B\u00e4nke \u2014 \u56db"));
    QCOMPARE(settings.listedModes, 3);
}

void tst_Settings::wrongRoot_failsAtFirstLookup()
{
    const Settings settings = readSettings(fixturePath(QStringLiteral("settings/wrong-root.xml")), kProgramFolder);
    // The file is well-formed and loads; it fails only when the first path is looked up. Hence
    // ReadError and not FileNotLoaded.
    QCOMPARE(settings.outcome, Settings::Outcome::ReadError);
    QVERIFY(settings.compilationPath.isEmpty());
    QVERIFY(settings.startupMode.isEmpty());
    QVERIFY(settings.modes.isEmpty());
    QCOMPARE(settings.maxBinCount, qint16(0));
    QVERIFY(!settings.pathMappings);
}

void tst_Settings::datFile_isReadAsThePathsOfTheSettingsAre_data()
{
    QTest::addColumn<QString>("element");  // "" for none
    QTest::addColumn<QString>("path");     // %DIR for the settings file's folder
    QTest::newRow("none") << QString() << QString();
    // An element holding only blanks counts as none; it does not come to mean the folder of the
    // settings file.
    QTest::newRow("empty") << "<datFile> </datFile>" << QString();
    QTest::newRow("absolute") << "<datFile>/srv/lists/arcade.dat</datFile>"
                              << "/srv/lists/arcade.dat";
    QTest::newRow("relative: from the settings' folder") << "<datFile>lists/arcade.dat</datFile>"
                                                         << "%DIR/lists/arcade.dat";
    // Tags are expanded as in the other paths, and the backslashes become slashes too.
    QTest::newRow("program folder") << "<datFile>%APP\\Lists\\arcade.dat</datFile>"
                                    << kProgramFolder + "/Lists/arcade.dat";
    // %BINS gives "%APP\Bins", whose %APP is then expanded in its turn.
    QTest::newRow("a custom tag of a custom tag")
        << "<datFile>%BINS\\arcade.dat</datFile>" << kProgramFolder + "/Bins/arcade.dat";
    QTest::newRow("a custom tag") << "<datFile>%ROMS/arcade.dat</datFile>"
                                  << "/srv/roms/arcade.dat";
    QTest::newRow("home") << "<datFile>~/arcade.dat</datFile>" << QDir::homePath() + "/arcade.dat";
}

void tst_Settings::datFile_isReadAsThePathsOfTheSettingsAre()
{
    QFETCH(QString, element);
    QFETCH(QString, path);
    // The element is put in just before the closing tag of settings, and the rest of the fixture
    // stays as it is.
    const QString file = writeFile(
        m_dir.path(), QStringLiteral("dat.xml"),
        fixtureWith(QStringLiteral("settings/good.xml"), {{QStringLiteral("</settings>"), element + "</settings>"}}));
    const Settings settings = readSettings(file, kProgramFolder);
    QCOMPARE(settings.outcome, Settings::Outcome::Read);
    // A null and an empty QString compare equal, so the rows without a path need no case of their
    // own.
    QCOMPARE(settings.datFile, QString(path).replace(QStringLiteral("%DIR"), m_dir.path()));
    // The rest reads as without it.
    const Settings plain = readSettings(fixturePath(QStringLiteral("settings/good.xml")), kProgramFolder);
    // Compared with a fresh read of the untouched fixture, so the expected modes need not be
    // repeated here.
    QCOMPARE(settings.modes, plain.modes);
    QCOMPARE(describe(settings.pathMappings), describe(plain.pathMappings));
}

void tst_Settings::datFile_relativeToSettingsNamedFromTheWorkingFolder()
{
    writeFile(
        m_dir.path(), QStringLiteral("dat.xml"),
        fixtureWith(QStringLiteral("settings/good.xml"),
                    {{QStringLiteral("</settings>"), QStringLiteral("<datFile>arcade.dat</datFile></settings>")}}));
    // The working folder belongs to the whole process, so it is kept here to be put back.
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir.path()));
    const Settings settings = readSettings(QStringLiteral("dat.xml"), kProgramFolder);
    // Put back before the result is compared: a failed QCOMPARE leaves the function at once, and
    // the later tests would run in the wrong folder.
    QVERIFY(QDir::setCurrent(before));
    // The path is absolute, so it still leads to the file after the working folder has changed.
    QCOMPARE(settings.datFile, m_dir.filePath(QStringLiteral("arcade.dat")));
}

void tst_Settings::integerText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits16");
    QTest::addColumn<int>("value16");
    // Its own column, since a text may fit 32 bits and not 16, as 32768 does.
    QTest::addColumn<bool>("fits32");
    QTest::addColumn<qint64>("value32");

    QTest::newRow("zero") << "0" << true << 0 << true << qint64(0);
    QTest::newRow("blanks around") << " \t12\n " << true << 12 << true << qint64(12);
    QTest::newRow("leading zeros") << "0007" << true << 7 << true << qint64(7);
    QTest::newRow("plus sign") << "+5" << true << 5 << true << qint64(5);
    QTest::newRow("16-bit lowest") << "-32768" << true << -32768 << true << qint64(-32768);
    QTest::newRow("16-bit highest") << "32767" << true << 32767 << true << qint64(32767);
    QTest::newRow("past 16 bits") << "32768" << false << 0 << true << qint64(32768);
    QTest::newRow("32-bit lowest") << "-2147483648" << false << 0 << true << qint64(-2147483648LL);
    QTest::newRow("past 32 bits") << "2147483648" << false << 0 << false << qint64(0);
    // Thirty digits overflow any built-in integer, so the digits must not be summed up without a
    // check on the way.
    QTest::newRow("many digits") << "123456789012345678901234567890" << false << 0 << false << qint64(0);
    QTest::newRow("empty") << "" << false << 0 << false << qint64(0);
    QTest::newRow("blanks only") << "  " << false << 0 << false << qint64(0);
    QTest::newRow("sign only") << "-" << false << 0 << false << qint64(0);
    QTest::newRow("blank inside") << "1 2" << false << 0 << false << qint64(0);
    // Whole numbers only: the fraction and exponent forms refused here are accepted by the
    // functions tested in numberText.
    QTest::newRow("fraction") << "4.0" << false << 0 << false << qint64(0);
    QTest::newRow("hexadecimal") << "0x10" << false << 0 << false << qint64(0);
    QTest::newRow("exponent") << "1e3" << false << 0 << false << qint64(0);
    QTest::newRow("two signs") << "--1" << false << 0 << false << qint64(0);
    // U+0663 is a decimal digit to Unicode, but only 0 to 9 count as digits here.
    QTest::newRow("arabic-indic digit") << "\u0663" << false << 0 << false << qint64(0);
}

void tst_Settings::integerText()
{
    QFETCH(QString, text);
    QFETCH(bool, fits16);
    QFETCH(int, value16);
    QFETCH(bool, fits32);
    QFETCH(qint64, value32);
    // When the row says the text does not fit, its value column is ignored and no value at all is
    // expected, so 0 there is just a filler.
    QCOMPARE(toInt16(text), fits16 ? std::optional<qint16>(qint16(value16)) : std::nullopt);
    QCOMPARE(toInt32(text), fits32 ? std::optional<qint32>(qint32(value32)) : std::nullopt);
}

void tst_Settings::numberText_data()
{
    // The reading of the files' numbers: rounded, halves to even, then checked against the width.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits16");
    QTest::addColumn<int>("value16");
    QTest::addColumn<bool>("fits32");
    QTest::addColumn<qint64>("value32");
    QTest::newRow("whole") << "12" << true << 12 << true << qint64(12);
    QTest::newRow("blanks and sign") << " -7 " << true << -7 << true << qint64(-7);
    QTest::newRow("2.0") << "2.0" << true << 2 << true << qint64(2);
    QTest::newRow("8.5 to even") << "8.5" << true << 8 << true << qint64(8);
    QTest::newRow("9.5 to even") << "9.5" << true << 10 << true << qint64(10);
    // With the next row: -2.5 goes up to -2 and -3.5 down to -4. Halves go to the even neighbour
    // on both sides of zero, not always the same way.
    QTest::newRow("-2.5 to even") << "-2.5" << true << -2 << true << qint64(-2);
    QTest::newRow("-3.5 to even") << "-3.5" << true << -4 << true << qint64(-4);
    // Digits after the 5 decide: this is more than a half and goes to 9, where 8.5 alone gives 8.
    QTest::newRow("just above a half") << "8.5000001" << true << 9 << true << qint64(9);
    QTest::newRow("just below a half") << "8.4999999" << true << 8 << true << qint64(8);
    // Trailing zeros do not lift the value above the half, so it still goes to the even 0.
    QTest::newRow("half, trailing zeros") << "0.500" << true << 0 << true << qint64(0);
    // The 5 stands in the second place after the dot, so this is far below a half.
    QTest::newRow("small fraction") << "0.05" << true << 0 << true << qint64(0);
    QTest::newRow("no whole digits") << ".6" << true << 1 << true << qint64(1);
    QTest::newRow("no fraction digits") << "3." << true << 3 << true << qint64(3);
    QTest::newRow("1e1") << "1e1" << true << 10 << true << qint64(10);
    // The exponent is applied before rounding: 25E-1 is 2.5, which goes to 2.
    QTest::newRow("exponent with sign") << "25E-1" << true << 2 << true << qint64(2);
    QTest::newRow("exponent plus") << "1.5e+2" << true << 150 << true << qint64(150);
    // The exponent is itself too big for 32 bits. It must not wrap around, and the value is so
    // small that it rounds to 0.
    QTest::newRow("huge negative exponent") << "7e-999999999999" << true << 0 << true << qint64(0);
    QTest::newRow("huge exponent") << "1e999999999999" << false << 0 << false << qint64(0);
    // Zero stays zero whatever the exponent, so this fits although the row before does not.
    QTest::newRow("zero with huge exponent") << "0e999999999999" << true << 0 << true << qint64(0);
    QTest::newRow("16-bit highest, rounded") << "32767.4" << true << 32767 << true << qint64(32767);
    QTest::newRow("rounds past 16 bits") << "32767.5" << false << 0 << true << qint64(32768);
    // Halfway between -32768 and -32769. The even one is the lowest 16-bit value, so it still
    // fits.
    QTest::newRow("16-bit lowest, rounded") << "-32768.5" << true << -32768 << true << qint64(-32768);
    QTest::newRow("32-bit highest by exponent") << "2.147483647e9" << false << 0 << true << qint64(2147483647);
    // The tie goes to the even 2147483648, one more than 32 bits hold.
    QTest::newRow("past 32 bits") << "2147483647.5" << false << 0 << false << qint64(0);
    // The length of the text says nothing about its size: leading zeros must not count towards an
    // overflow.
    QTest::newRow("many leading zeros") << "000000000000000000000000042" << true << 42 << true << qint64(42);
    QTest::newRow("empty") << "" << false << 0 << false << qint64(0);
    QTest::newRow("dot only") << "." << false << 0 << false << qint64(0);
    QTest::newRow("sign only") << "+" << false << 0 << false << qint64(0);
    QTest::newRow("exponent without digits") << "1e" << false << 0 << false << qint64(0);
    QTest::newRow("exponent without mantissa") << "e5" << false << 0 << false << qint64(0);
    QTest::newRow("blank inside") << "1 .5" << false << 0 << false << qint64(0);
    QTest::newRow("hexadecimal") << "0x10" << false << 0 << false << qint64(0);
    // Only the dot separates the fraction, whatever the language of the system.
    QTest::newRow("comma") << "2,5" << false << 0 << false << qint64(0);
    QTest::newRow("two signs") << "+-1" << false << 0 << false << qint64(0);
    QTest::newRow("infinity") << "inf" << false << 0 << false << qint64(0);
    QTest::newRow("arabic-indic digit") << "\u0663" << false << 0 << false << qint64(0);
}

void tst_Settings::numberText()
{
    QFETCH(QString, text);
    QFETCH(bool, fits16);
    QFETCH(int, value16);
    QFETCH(bool, fits32);
    QFETCH(qint64, value32);
    // Both widths are read from the same text, so each row also checks that they differ only in
    // the range they allow.
    QCOMPARE(numberToInt16(text), fits16 ? std::optional<qint16>(qint16(value16)) : std::nullopt);
    QCOMPARE(numberToInt32(text), fits32 ? std::optional<qint32>(qint32(value32)) : std::nullopt);
}

// Gives the program a main function without a graphical application, so the test runs without a
// display.
QTEST_GUILESS_MAIN(tst_Settings)
#include "tst_settings.moc"
