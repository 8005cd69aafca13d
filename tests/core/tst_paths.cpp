// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/PathMappings.h"
#include "core/PathText.h"

#include <QtTest>

using namespace quorlix;

// Checks the path functions: expansion of tags such as %APP through a mapping table, the tag
// replacement that knows %APP alone, the listing of a table as text, and the split of a path into
// file name and parent folder. Each function ending in _data fills rows, and Qt Test runs the
// function of the same name once per row, where QFETCH takes the columns by name. table() puts
// %APP ahead of the custom mappings, and several rows depend on that order. The macro lets a
// mapping table be such a column.
Q_DECLARE_METATYPE(PathMappingTable)

namespace {

const QString kProgramFolder = QStringLiteral("/opt/quorlix");

// "%APP" with the program folder, then the given custom mappings.
PathMappingTable table(const QList<PathMapping>& custom = {})
{
    // The expansion takes the mappings in this order, so %APP has to stay in front: a custom %APP
    // further down then finds no tag left to replace.
    return QList<PathMapping>{{kAppTag, kProgramFolder}} + custom;
}

}  // namespace

class tst_Paths final : public QObject {
    Q_OBJECT

private slots:
    void expandPathMappings_expandsEveryTag_data();
    void expandPathMappings_expandsEveryTag();
    void expandPathMappings_growingCycle_stopsAtLengthLimit();
    void expandPathMappings_hugeSingleReplacement_staysWithinLimit();
    void expandPathMappings_leavesItsArgument();
    void replaceAppTag_replacesOnlyExactAppTag();
    void mappingText_data();
    void mappingText();
    void pathText_data();
    void pathText();
};

void tst_Paths::expandPathMappings_expandsEveryTag_data()
{
    QTest::addColumn<PathMappingTable>("mappings");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expanded");

    const QString bin = QStringLiteral("\\game.bin");
    // A default-constructed table is no table at all, not a table with only %APP, so even %APP
    // stays in the path.
    QTest::newRow("no table") << PathMappingTable() << "%APP\\x.bin"
                              << "%APP\\x.bin";
    QTest::newRow("no tag") << table() << "C:\\BINS\\x.bin"
                            << "C:\\BINS\\x.bin";
    QTest::newRow("tag in lower case") << table() << "%app\\x.bin"
                                       << "%app\\x.bin";
    QTest::newRow("program folder") << table() << "%APP\\x.bin" << kProgramFolder + "\\x.bin";
    QTest::newRow("tag twice") << table() << "%APP%APP" << kProgramFolder + kProgramFolder;
    // %APP is tried before %BINS. The first pass therefore ends at "%APP\Bins\game.bin", and only
    // a second pass puts in the program folder.
    QTest::newRow("custom path holding %APP needs a nested pass")
        << table({{"%BINS", "%APP\\Bins"}}) << "%BINS" + bin << kProgramFolder + "\\Bins" + bin;
    // Here one pass is enough: %A gives "%B/a", and %B, which comes later in the table, then gives
    // "/b/a".
    QTest::newRow("custom path holding a later tag")
        << table({{"%A", "%B/a"}, {"%B", "/b"}}) << "%A" + bin << "/b/a" + bin;
    // Tags are matched in table order, not longest first: %B takes the start of "%BINS" and leaves
    // "/bINS", in which %BINS is no longer found.
    QTest::newRow("earlier tag is the start of a later tag")
        << table({{"%B", "/b"}, {"%BINS", "/bins"}}) << "%BINS" + bin << "/bINS" + bin;
    QTest::newRow("custom %APP never takes effect") << table({{"%APP", "/elsewhere"}}) << "%APP" << kProgramFolder;
    QTest::newRow("empty tag stands for nothing") << table({{"", "/zzz"}}) << "%APP/x" << kProgramFolder + "/x";
    // The expansion gives up after 32 nested passes and returns the path as it stands then.
    QTest::newRow("mapping holding its own tag") << table({{"%L", "%L/x"}}) << "%L"
                                                 << "%L" + QStringLiteral("/x").repeated(1 + maxNestedExpansions);
    // One pass turns %A into %B and then %B back into %A, so the path stands as it began however
    // many passes are made.
    QTest::newRow("two mappings naming each other") << table({{"%A", "%B"}, {"%B", "%A"}}) << "%A"
                                                    << "%A";
}

void tst_Paths::expandPathMappings_expandsEveryTag()
{
    QFETCH(PathMappingTable, mappings);
    QFETCH(QString, path);
    QFETCH(QString, expanded);
    QCOMPARE(expandPathMappings(path, mappings), expanded);
}

void tst_Paths::expandPathMappings_growingCycle_stopsAtLengthLimit()
{
    // Every pass doubles the path: without the length limit 32 passes would need gigabytes.
    const QString path = expandPathMappings(QStringLiteral("%A"), table({{"%A", "%B%C"}, {"%B", "%C"}, {"%C", "%A"}}));
    // One pass goes from %A to %B%C, then %C%C, then %A%A. Growth is by doubling, so a path
    // stopped by the limit must be longer than half of it; a shorter one would mean that the
    // expansion gave up too early.
    QVERIFY(path.size() > maxExpandedLength / 2);
    QVERIFY(path.size() <= maxExpandedLength);
}

void tst_Paths::expandPathMappings_hugeSingleReplacement_staysWithinLimit()
{
    // One replacement alone would make the path 30000 x 30000 characters long; it is not made.
    const QString path = QStringLiteral("%X").repeated(30000);
    // The path itself has 60000 characters and must come back whole, neither cut off nor replaced
    // in part.
    QCOMPARE(expandPathMappings(path, table({{"%X", QString(30000, u'x')}})), path);
    // A replacement that fits is still made.
    QCOMPARE(expandPathMappings(QStringLiteral("%X").repeated(3), table({{"%X", QString(10000, u'x')}})),
             QString(30000, u'x'));
}

void tst_Paths::expandPathMappings_leavesItsArgument()
{
    const QString path = QStringLiteral("%BINS/a.bin");
    const QString result = expandPathMappings(path, table({{"%BINS", "/bins"}}));
    // Copies of a QString share their data until one is changed. This would show an expansion that
    // wrote into the caller's text.
    QCOMPARE(path, QStringLiteral("%BINS/a.bin"));
    QCOMPARE(result, QStringLiteral("/bins/a.bin"));
}

void tst_Paths::replaceAppTag_replacesOnlyExactAppTag()
{
    QCOMPARE(replaceAppTag(QStringLiteral("%APP\\Images %app %APP"), kProgramFolder),
             kProgramFolder + QStringLiteral("\\Images %app ") + kProgramFolder);
    // No mapping table is passed here, so tags other than %APP stay as they are.
    QCOMPARE(replaceAppTag(QStringLiteral("%BINS\\x"), kProgramFolder), QStringLiteral("%BINS\\x"));
}

void tst_Paths::mappingText_data()
{
    QTest::addColumn<PathMappingTable>("mappings");
    QTest::addColumn<QString>("text");
    // A table never built gives empty text, while a built one has at least its %APP line.
    QTest::newRow("never built") << PathMappingTable() << "";
    QTest::newRow("only %APP") << table() << "%APP: " + kProgramFolder + "\r\n";
    // Every line ends in CR LF, the last one too, and %BINS is listed with its %APP unexpanded.
    QTest::newRow("custom mappings in order, as written")
        << table({{"%BINS", "%APP\\Bins"}, {"%ROMS", "/srv/roms"}})
        << "%APP: " + kProgramFolder + "\r\n%BINS: %APP\\Bins\r\n%ROMS: /srv/roms\r\n";
}

void tst_Paths::mappingText()
{
    QFETCH(PathMappingTable, mappings);
    QFETCH(QString, text);
    QCOMPARE(pathMappingText(mappings), text);
}

void tst_Paths::pathText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("parentFolder");
    QTest::newRow("backslashes") << "C:\\BINS\\GAME1.BIN"
                                 << "GAME1.BIN"
                                 << "C:\\BINS";
    QTest::newRow("slashes") << "/home/me/bins/game1.bin"
                             << "game1.bin"
                             << "/home/me/bins";
    // Both kinds of separator count in one path: the slash stands after the backslash, so the
    // split is there.
    QTest::newRow("both, the last one counts") << "%APP\\Bins/x.bin"
                                               << "x.bin"
                                               << "%APP\\Bins";
    QTest::newRow("no separator") << "GAME1.BIN"
                                  << "GAME1.BIN"
                                  << "";
    QTest::newRow("ends in a separator") << "C:\\BINS\\"
                                         << ""
                                         << "C:\\BINS";
    // The parent is empty, not "/", so by the parent alone a file in the root looks like a name
    // without a separator.
    QTest::newRow("root file") << "/x.bin"
                               << "x.bin"
                               << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void tst_Paths::pathText()
{
    QFETCH(QString, path);
    QFETCH(QString, fileName);
    QFETCH(QString, parentFolder);
    QCOMPARE(fileNameOf(path), fileName);
    QCOMPARE(parentFolderOf(path), parentFolder);
    // The expected value is worked out from the path itself, so the rows need no column for it.
    QCOMPARE(containsPathSeparator(path), path.contains(u'/') || path.contains(u'\\'));
}

QTEST_GUILESS_MAIN(tst_Paths)
#include "tst_paths.moc"
