// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "TestSupport.h"

#include "core/SettingsLocation.h"
#include "core/SettingsReader.h"
#include "report/SettingsTexts.h"

#include <QDir>
#include <QTemporaryDir>

using namespace quorlix;

// The places a settings file is searched for, by name, as a table column lists the existing ones.
namespace {

// The values double as indexes into kPlaceNames, so both lists must keep the same order. The first
// five also stand in search order, and CommandLine comes last so that first(5) of the names leaves
// it out.
enum Place { Beside, ConfigHome, ConfigDirA, ConfigDirB, Installed, CommandLine };

const QStringList kPlaceNames = {"beside", "configHome", "configDirA", "configDirB", "installed", "commandLine"};

}  // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data fills the table
// for the test of the same name. The private helpers are no slots, so they are not run as tests.
class tst_SettingsLocation final : public QObject {
    Q_OBJECT

private slots:
    void init();

    void firstExistingPlaceWins_data();
    void firstExistingPlaceWins();
    void defaultConfigFolders_followTheHome();
    void relativeConfigEntries_areSkipped();
    void installedSettings_areFoundRelativeToTheProgram();
    void folderOfTheName_isNoSettingsFile();
    void triedText_listsEveryPlace();
    void fileToRead_data();
    void fileToRead();

    void homePrefix_data();
    void homePrefix();
    void settingsFoldersAndMappings_expandTheHomePrefix();

private:
    QString pathOf(Place place) const;
    SettingsSearch search(bool withCommandLine) const;

    // Replaced in init(), so each test and each table row works under its own root.
    std::unique_ptr<TemporaryFolder> m_root;
};

// Qt Test calls this before every test function and again before every row of a table. The folder
// prefix/bin is the one search() passes as the program's folder.
void tst_SettingsLocation::init()
{
    m_root = std::make_unique<TemporaryFolder>();
    QVERIFY(m_root->isValid());
    QVERIFY(QDir(m_root->path()).mkpath(QStringLiteral("prefix/bin")));
}

// Forms the path only and creates nothing. The folders here must agree with those in search(): the
// config folders there are given without the quorlix/settings.xml that the candidates add.
QString tst_SettingsLocation::pathOf(Place place) const
{
    const QString root = m_root->path();
    switch (place) {
    case Beside:
        return root + QStringLiteral("/prefix/bin/settings.xml");
    case ConfigHome:
        return root + QStringLiteral("/config/quorlix/settings.xml");
    case ConfigDirA:
        return root + QStringLiteral("/xdgA/quorlix/settings.xml");
    case ConfigDirB:
        return root + QStringLiteral("/xdgB/quorlix/settings.xml");
    case Installed:
        return root + QStringLiteral("/prefix/share/quorlix/settings.xml");
    case CommandLine:
        return root + QStringLiteral("/given.xml");
    }
    return {};
}

// The fields are filled by position: program folder, command-line file, user config folder,
// colon-separated system config folders, home. An empty second field means that no file was named.
SettingsSearch tst_SettingsLocation::search(bool withCommandLine) const
{
    const QString root = m_root->path();
    return {root + QStringLiteral("/prefix/bin"), withCommandLine ? pathOf(CommandLine) : QString(),
            root + QStringLiteral("/config"), root + QStringLiteral("/xdgA:") + root + QStringLiteral("/xdgB"),
            root + QStringLiteral("/home")};
}

void tst_SettingsLocation::firstExistingPlaceWins_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<bool>("commandLine");
    QTest::addColumn<QString>("found");  // "" for none

    // first(5) takes "beside" to "installed", so every searched place has a file and only the
    // order decides.
    QTest::newRow("all: beside wins") << kPlaceNames.first(5) << false << "beside";
    QTest::newRow("no beside: user config")
        << QStringList{"configHome", "configDirA", "installed"} << false << "configHome";
    QTest::newRow("first system folder") << QStringList{"configDirA", "configDirB", "installed"} << false
                                         << "configDirA";
    QTest::newRow("second system folder") << QStringList{"configDirB", "installed"} << false << "configDirB";
    QTest::newRow("installed only") << QStringList{"installed"} << false << "installed";
    QTest::newRow("none") << QStringList{} << false << "";
    QTest::newRow("command line overrides all") << kPlaceNames << true << "commandLine";
    // All five searched places have a file but given.xml is not written. Nothing may be found,
    // because a named file replaces the search instead of merely heading it.
    QTest::newRow("missing command-line file: no search") << kPlaceNames.first(5) << true << "";
}

void tst_SettingsLocation::firstExistingPlaceWins()
{
    QFETCH(QStringList, existing);
    QFETCH(bool, commandLine);
    QFETCH(QString, found);

    for (const QString& name : existing) {
        // A name becomes a place through its index: "configDirA" is at 2, which is ConfigDirA and
        // gives xdgA/quorlix/settings.xml under the root. Names in the table must therefore occur
        // in kPlaceNames, as indexOf gives -1 for others.
        const QFileInfo file(pathOf(Place(kPlaceNames.indexOf(name))));
        // The folder has to exist before the file can be written. mkpath also succeeds for a
        // folder that is already there, as prefix/bin is.
        QVERIFY(QDir().mkpath(file.path()));
        writeFile(file.path(), file.fileName(), "<Quorlix/>");
    }
    const SettingsLocation location = locateSettings(search(commandLine));
    QCOMPARE(location.file, found.isEmpty() ? QString() : pathOf(Place(kPlaceNames.indexOf(found))));
    if (commandLine) {
        QCOMPARE(location.tried, QStringList{pathOf(CommandLine)});
    } else {
        // The list is expected whole in every row, even when the first place has a file, so it
        // does not stop at the hit. The extra parentheses keep the commas in the braces from
        // splitting the macro's arguments.
        QCOMPARE(location.tried, (QStringList{pathOf(Beside), pathOf(ConfigHome), pathOf(ConfigDirA),
                                              pathOf(ConfigDirB), pathOf(Installed)}));
    }
}

// With no config folders given, the user's folder becomes .config under the home and the system
// folder /etc/xdg. The candidates are listed whether or not such files exist.
void tst_SettingsLocation::defaultConfigFolders_followTheHome()
{
    const SettingsSearch unset{QStringLiteral("/opt/q/bin"), {}, {}, {}, QStringLiteral("/home/u")};
    QCOMPARE(settingsCandidates(unset),
             (QStringList{"/opt/q/bin/settings.xml", "/home/u/.config/quorlix/settings.xml",
                          "/etc/xdg/quorlix/settings.xml", "/opt/q/share/quorlix/settings.xml"}));
}

// The user folder "conf" is relative, so it counts as unset and .config under the home is used.
// "rel::/etc/site/" splits into "rel", an empty entry and "/etc/site/"; only the last is kept, its
// trailing slash is not doubled, and /etc/xdg is not added since one entry remains.
void tst_SettingsLocation::relativeConfigEntries_areSkipped()
{
    const SettingsSearch relative{QStringLiteral("/opt/q/bin"),
                                  {},
                                  QStringLiteral("conf"),
                                  QStringLiteral("rel::/etc/site/"),
                                  QStringLiteral("/home/u")};
    QCOMPARE(settingsCandidates(relative),
             (QStringList{"/opt/q/bin/settings.xml", "/home/u/.config/quorlix/settings.xml",
                          "/etc/site/quorlix/settings.xml", "/opt/q/share/quorlix/settings.xml"}));
}

void tst_SettingsLocation::installedSettings_areFoundRelativeToTheProgram()
{
    // Whatever prefix the build was configured with: the installed file lies beside the program's folder.
    QCOMPARE(installedSettingsFolder(), QStringLiteral("../share/quorlix"));
    // No other place has a file, so the search must go on to its last candidate: prefix/bin joined
    // with ../share/quorlix leads to prefix/share/quorlix.
    QVERIFY(QDir().mkpath(QFileInfo(pathOf(Installed)).path()));
    writeFile(QFileInfo(pathOf(Installed)).path(), QStringLiteral("settings.xml"), "<Quorlix/>");
    QCOMPARE(locateSettings(search(false)).file, pathOf(Installed));
}

// Existence alone is not enough: the first place is taken by a folder, and the search must pass on
// to the next one, which holds a real file.
void tst_SettingsLocation::folderOfTheName_isNoSettingsFile()
{
    QVERIFY(QDir().mkpath(pathOf(Beside)));  // a folder called settings.xml
    QVERIFY(QDir().mkpath(QFileInfo(pathOf(ConfigHome)).path()));
    writeFile(QFileInfo(pathOf(ConfigHome)).path(), QStringLiteral("settings.xml"), "<Quorlix/>");
    QCOMPARE(locateSettings(search(false)).file, pathOf(ConfigHome));
}

void tst_SettingsLocation::triedText_listsEveryPlace()
{
    const QString text = settingsTriedText({QStringLiteral("/a/settings.xml"), QStringLiteral("/b/settings.xml")});
    QCOMPARE(text,
             QStringLiteral("No readable settings.xml was found; looked for:\n  /a/settings.xml\n  /b/settings.xml\n"));
}

// The file a program reads: the one found; else the first place tried, which names a missing
// --settings file; else, without a search, the one beside the program.
void tst_SettingsLocation::fileToRead_data()
{
    QTest::addColumn<QString>("found");
    QTest::addColumn<QStringList>("tried");
    QTest::addColumn<QString>("read");
    // The found file is second in the tried list, so returning the first place tried would fail
    // here.
    QTest::newRow("found") << "/etc/xdg/quorlix/settings.xml"
                           << QStringList{"/p/settings.xml", "/etc/xdg/quorlix/settings.xml"}
                           << "/etc/xdg/quorlix/settings.xml";
    QTest::newRow("named and missing") << "" << QStringList{"/home/u/mine.xml"} << "/home/u/mine.xml";
    QTest::newRow("nothing found") << "" << QStringList{"/p/settings.xml", "/etc/xdg/quorlix/settings.xml"}
                                   << "/p/settings.xml";
    // With both parts empty, the result is built from the program folder "/p" that the test
    // passes.
    QTest::newRow("no search") << "" << QStringList() << "/p/settings.xml";
}

void tst_SettingsLocation::fileToRead()
{
    QFETCH(QString, found);
    QFETCH(QStringList, tried);
    QFETCH(QString, read);
    QCOMPARE(settingsFileOf({found, tried}, QStringLiteral("/p")), read);
}

void tst_SettingsLocation::homePrefix_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expanded");
    QTest::newRow("~/ folder") << "~/Quorlix/Images"
                               << "/home/u/Quorlix/Images";
    QTest::newRow("~ alone") << "~"
                             << "/home/u";
    // A backslash ends the prefix as a slash does, and it stays as written in the result.
    QTest::newRow("~\\ folder") << "~\\Images"
                                << "/home/u\\Images";
    // The tilde stands for the home only at the start of the path and only when alone or followed
    // by a separator.
    QTest::newRow("another user's ~name stays") << "~bob/x"
                                                << "~bob/x";
    QTest::newRow("~ inside stays") << "/data/~/x"
                                    << "/data/~/x";
    QTest::newRow("plain") << "/srv/images"
                           << "/srv/images";
    QTest::newRow("empty") << ""
                           << "";
}

void tst_SettingsLocation::homePrefix()
{
    QFETCH(QString, path);
    QFETCH(QString, expanded);
    QCOMPARE(expandHomePrefix(path, QStringLiteral("/home/u")), expanded);
}

// Takes the good fixture, changes three paths in memory and reads the result from a new file,
// leaving the fixture untouched.
void tst_SettingsLocation::settingsFoldersAndMappings_expandTheHomePrefix()
{
    QFile fixture(fixturePath(QStringLiteral("settings/good.xml")));
    QVERIFY(fixture.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(fixture.readAll());
    const QRegularExpression compilation(QStringLiteral("<compilationPath>[^<]*</compilationPath>"));
    const QRegularExpression project(QStringLiteral("<projectPath>[^<]*</projectPath>"));
    // replace() does nothing when there is no match, so without this check a changed fixture would
    // only show up later as a puzzling path mismatch.
    QVERIFY(text.contains(compilation) && text.contains(project));
    text.replace(compilation, QStringLiteral("<compilationPath>~/Quorlix/Images</compilationPath>"));
    text.replace(project, QStringLiteral("<projectPath>~/Quorlix/Projects</projectPath>"));
    QVERIFY(text.contains(QStringLiteral("Path=\"/srv/roms\"")));
    text.replace(QStringLiteral("Path=\"/srv/roms\""), QStringLiteral("Path=\"~/roms\""));
    const QString file = writeFile(m_root->path(), QStringLiteral("home.xml"), text.toUtf8());

    const Settings settings = readSettings(file, m_root->path());
    QCOMPARE(settings.outcome, Settings::Outcome::Read);
    // The home is not passed in here as it is in homePrefix(), so the expected values come from
    // the home of the user running the test.
    QCOMPARE(settings.compilationPath, QDir::homePath() + QStringLiteral("/Quorlix/Images"));
    QCOMPARE(settings.projectPath, QDir::homePath() + QStringLiteral("/Quorlix/Projects"));
    // QVERIFY leaves the function on failure, so the mappings are not dereferenced below when
    // there are none.
    QVERIFY(settings.pathMappings);
    QCOMPARE(settings.pathMappings->last().tag, QStringLiteral("%ROMS"));
    QCOMPARE(settings.pathMappings->last().path, QDir::homePath() + QStringLiteral("/roms"));
    // value(1) gives a default entry when the list is too short, so the comparison fails instead
    // of reading past the end.
    QCOMPARE(settings.pathMappings->value(1).path, QStringLiteral("%APP\\Bins"));  // other tags stay as written
}

// Runs the tests with a core application, so no display is needed. The moc output is included
// below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_SettingsLocation)
#include "tst_settingslocation.moc"
