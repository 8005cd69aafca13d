// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "WidgetTestSupport.h"

#include "core/PathEncoding.h"
#include "projects/CommonDialog.h"
#include "projects/RawFileNames.h"
#include "projects/RecentProjects.h"
#include "projects/RecentProjectsMenu.h"
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/MainWindow.h"
#include "ui/ProjectInfoDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <fcntl.h>
#include <future>
#include <thread>
#include <unistd.h>

using namespace quorlix;

namespace {

// Its presence alone marks a process as a child run: it keeps the configuration folder it was
// given and does not empty the list at the start.
const char* const kChildFolder = "QUORLIX_TEST_PROJECT_FOLDER";  // set for a run of a child program
// Holds the expected menu entries joined by line feeds, which the second child run splits again.
const char* const kChildExpected = "QUORLIX_TEST_RECENT_EXPECTED";

// The project with three bin files is meant to have one too many for this mode, so a mode with
// more slots would take the point out of that row.
QByteArray settings()
{
    SettingsXml settings;
    settings.modes = {{1, QStringLiteral("Two"), 2, 4, QStringLiteral("0,1")}};
    return settings.toXml();
}

QByteArray project(const QString& title, const QStringList& binFiles)
{
    ProjectXml project;
    project.projectTitle = title;
    project.binFiles = binFiles;
    return project.toXml();
}

// Must name the same file as the QSettings in forgetRecentProjects(): user scope, ini format,
// organisation and application both "quorlix". The variable is read on each call because
// initTestCase() sets it only at run time.
QString recentListFile()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/quorlix/quorlix.ini");
}

// Empties whatever list XDG_CONFIG_HOME leads to. Without the folder set in initTestCase() that
// would be the list of the person running the tests.
void forgetRecentProjects()
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("quorlix"),
                       QStringLiteral("quorlix"));
    settings.clear();
    settings.sync();
}

// What a load did to the window.
struct LoadOutcome {
    QStringList messages;
    QStringList slotFiles;
    QStringList informationShown;
    // Lets QCOMPARE and QTRY_COMPARE check messages, slots and shown titles as a whole.
    bool operator==(const LoadOutcome&) const = default;
};

// QCOMPARE finds this through the namespace of LoadOutcome and prints its result when a comparison
// fails. Messages "a" and "b", one slot file "x" and no title give "a|b / x / ". Qt Test frees the
// returned string.
char* toString(const LoadOutcome& outcome)
{
    return QTest::toString(
        QStringList{outcome.messages.join(u'|'), outcome.slotFiles.join(u'|'), outcome.informationShown.join(u'|')}
            .join(QStringLiteral(" / ")));
}

}  // namespace

// Each test gets its own project folder and builds its windows on it, while the recent list lies
// in a configuration folder shared by the whole run, so init() empties it. The two childRun slots
// do their work only in processes started by recentList_lastsFromOneRunOfTheProgramToTheNext() and
// are skipped otherwise.
class tst_RecentProjects final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void withRecentProject_keepsEightMostRecentFirst_data();
    void withRecentProject_keepsEightMostRecentFirst();
    void paths_keepTheBytesOfEveryName();
    void paths_corruptFile_readOnlyTheEntriesShown_data();
    void paths_corruptFile_readOnlyTheEntriesShown();
    void pipeInPlace_isAnEmptyListAndLeftAlone();
    void loadProjectMenu_listsLoadedAndSavedProjects();
    void loadProjectMenu_withoutRecentProjects_showsOneDisabledEntry();
    void keys_openTheLoadProjectMenu_data();
    void keys_openTheLoadProjectMenu();
    void choosingARecentProject_loadsItAsLoadProjectDoes_data();
    void choosingARecentProject_loadsItAsLoadProjectDoes();
    void recentList_lastsFromOneRunOfTheProgramToTheNext();
    void childRun_loadsAndSavesProjects();
    void childRun_listsTheRecentProjects();

private:
    MainWindow& startWindow(const QString& folder);
    // Needs a window, so startWindow() has to come first.
    QPushButton* loadButton() const { return m_window->findChild<QPushButton*>(QStringLiteral("cmdLoadProject")); }
    static QMenu* openMenu();
    QMenu* rightClickLoadProject();
    void answerFileDialog(const QString& path);
    void recordInformation();
    LoadOutcome outcome() const;

    // Lives for the whole run and stays null in a child run, unlike the members below, which
    // cleanup() resets after each test.
    std::unique_ptr<TemporaryFolder> m_config;
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<CommonDialog::ScopedAnswerer> m_fileAnswer;
    std::unique_ptr<ProjectInfoDialog::ScopedAnswerer> m_infoAnswer;
    // Titles in the order in which their information dialogs appeared. The answerer made by
    // recordInformation() appends to it through this.
    QStringList m_informationShown;
};

void tst_RecentProjects::initTestCase()
{
    // A child run gets its configuration folder from the test that starts it.
    if (!qEnvironmentVariableIsSet(kChildFolder)) {
        m_config = std::make_unique<TemporaryFolder>();
        QVERIFY(m_config->isValid());
        // Has to happen before the first QSettings is created, so that the list is looked for in
        // the temporary folder from the start.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config->path()));
    }
}

void tst_RecentProjects::init()
{
    m_folder = std::make_unique<TemporaryFolder>();
    QVERIFY(m_folder->isValid());
    m_messages = std::make_unique<MessageRecorder>();
    m_informationShown.clear();
    recordInformation();
    // A child run must keep the list, because the second one checks what the first one stored.
    if (!qEnvironmentVariableIsSet(kChildFolder))
        forgetRecentProjects();
}

// The menu is closed before its window is destroyed, and the window goes while the answerers and
// the recorder still stand. The folder with the project files goes last.
void tst_RecentProjects::cleanup()
{
    closeOpenMenu();
    m_window.reset();
    m_fileAnswer.reset();
    m_infoAnswer.reset();
    m_messages.reset();
    m_folder.reset();
}

// Writes the settings before the window starts on the folder. The assignment builds the new window
// before it destroys an old one, so a test that wants a second window resets m_window first. The
// returned reference is good until then or until cleanup().
MainWindow& tst_RecentProjects::startWindow(const QString& folder)
{
    writeFile(folder, QStringLiteral("settings.xml"), settings());
    m_window = std::make_unique<MainWindow>(folder);
    // QVERIFY returns without a value and cannot be used in a function that returns a reference,
    // so a failed start ends the program.
    if (!m_window->start())
        qFatal("the window did not start");
    showActive(m_window.get());
    return *m_window;
}

// Null if no menu is open or if the open one is not the menu of recent projects, so a check for
// null also checks that the right menu came up.
QMenu* tst_RecentProjects::openMenu()
{
    return qobject_cast<RecentProjectsMenu*>(openedMenu());
}

QMenu* tst_RecentProjects::rightClickLoadProject()
{
    click(loadButton(), loadButton()->rect().center(), Qt::RightButton);
    return openMenu();
}

// Answers each file dialog from now on with this path, for loading and saving alike, until it is
// replaced or cleanup() runs. The lambda outlives this call, so it holds its own copy of the path.
void tst_RecentProjects::answerFileDialog(const QString& path)
{
    m_fileAnswer.reset();  // answerers nest: the one before goes first
    // Built only after the reset: an assignment alone would create the new answerer while the old
    // one still stands and then destroy the old one beneath it.
    m_fileAnswer = std::make_unique<CommonDialog::ScopedAnswerer>([path](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        files.setDirectory(QFileInfo(path).absolutePath());
        files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
        dialog.accept();
    });
}

// Notes the title of each information dialog and rejects it, so that a load runs to its end and
// its project stays as it was read.
void tst_RecentProjects::recordInformation()
{
    m_infoAnswer = std::make_unique<ProjectInfoDialog::ScopedAnswerer>([this](ProjectInfoDialog& dialog) {
        m_informationShown.append(dialog.findChild<QLineEdit*>(QStringLiteral("txtProjectName"))->text());
        dialog.reject();
    });
}

// A snapshot, taken while the window exists. Messages and titles add up from the moment their
// recorders start, so comparing two loads needs both cleared in between.
LoadOutcome tst_RecentProjects::outcome() const
{
    LoadOutcome outcome{m_messages->texts(), {}, m_informationShown};
    for (const SlotWidget* slot : m_window->slotPanel().slotWidgets())
        outcome.slotFiles.append(slot->binFile());
    return outcome;
}

// Lists run from the newest to the oldest. Adding a known path moves it and does not double it.
void tst_RecentProjects::withRecentProject_keepsEightMostRecentFirst_data()
{
    QTest::addColumn<QStringList>("recent");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("the first") << QStringList{} << "/p/a.xml" << QStringList{"/p/a.xml"};
    QTest::newRow("a new one on top") << QStringList{"/p/a.xml", "/p/b.xml"} << "/p/c.xml"
                                      << QStringList{"/p/c.xml", "/p/a.xml", "/p/b.xml"};
    QTest::newRow("a known one moves to the top") << QStringList{"/p/a.xml", "/p/b.xml", "/p/c.xml"} << "/p/c.xml"
                                                  << QStringList{"/p/c.xml", "/p/a.xml", "/p/b.xml"};
    QTest::newRow("the top one stays") << QStringList{"/p/a.xml", "/p/b.xml"} << "/p/a.xml"
                                       << QStringList{"/p/a.xml", "/p/b.xml"};
    QTest::newRow("a ninth drops the oldest") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << "9"
                                              << QStringList{"9", "1", "2", "3", "4", "5", "6", "7"};
    // The counterpart to the row above: the added path is already one of the eight, so it changes
    // place and the list still has eight.
    QTest::newRow("a known one of eight drops none") << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << "8"
                                                     << QStringList{"8", "1", "2", "3", "4", "5", "6", "7"};
    QTest::newRow("names differing in case are two")
        << QStringList{"/p/A.xml"} << "/p/a.xml" << QStringList{"/p/a.xml", "/p/A.xml"};
}

void tst_RecentProjects::withRecentProject_keepsEightMostRecentFirst()
{
    QFETCH(QStringList, recent);
    QFETCH(QString, added);
    QFETCH(QStringList, expected);
    QCOMPARE(withRecentProject(recent, added), expected);
}

void tst_RecentProjects::paths_keepTheBytesOfEveryName()
{
    // Each name is hard on an ini file in its own way: bytes that are not valid UTF-8, separators,
    // quotes and comment signs, letters beyond ASCII, and a line feed with a backslash.
    const QStringList names{m_folder->path() + "/w" + decodePathBytes("\xFE\x80") + "proj.xml",
                            QStringLiteral("/p/a, b = \"c\" & d;#.xml"), QStringLiteral("/p/m\u00FCll\u20AC.xml"),
                            QStringLiteral("/p/line\nbreak\\x.xml")};
    for (const QString& name : names)
        RecentProjects::add(name);

    // The last one added comes first. Four names are fewer than the eight kept, so none drops out.
    QStringList expected = names;
    std::reverse(expected.begin(), expected.end());
    QCOMPARE(RecentProjects::paths(), expected);
    // In the user's configuration folder, nowhere else.
    QVERIFY(QFileInfo::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/quorlix/quorlix.ini"));
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// A list that claims more entries than it holds, or a file no list could be, is read at once: only
// the entries a full list has, and nothing at all from a file too large.
void tst_RecentProjects::paths_corruptFile_readOnlyTheEntriesShown_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    // A reader that trusts this number would go round more than two thousand million times.
    QTest::newRow("the largest size, no entries") << QByteArray("[recentProjects]\nsize=2147483647\n") << QStringList();
    // QSettings writes an array as numbered entries counted from 1, with a backslash between
    // number and key, and its length under "size".
    QTest::newRow("the largest size, one entry")
        << QByteArray("[recentProjects]\n1\\path=/p/a.xml\nsize=2147483647\n") << QStringList{"/p/a.xml"};
    // The size is true here, but the only entry is the ninth and a full list ends at the eighth.
    QTest::newRow("an entry beyond the eighth")
        << QByteArray("[recentProjects]\n9\\path=/p/nine.xml\nsize=9\n") << QStringList();
    QTest::newRow("a negative size") << QByteArray("[recentProjects]\n1\\path=/p/a.xml\nsize=-1\n") << QStringList();
    // The entry at the top is a good one and the two mebibytes of semicolons after it are only a
    // comment, so an empty result can come from the size of the file alone.
    QTest::newRow("larger than any list")
        << "[recentProjects]\n1\\path=/p/a.xml\nsize=1\n" + QByteArray(2 * 1024 * 1024, ';') << QStringList();
}

void tst_RecentProjects::paths_corruptFile_readOnlyTheEntriesShown()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    // This also creates the folder that the next line writes into. No row expects this path, so a
    // list remembered from before the overwrite would be noticed.
    RecentProjects::add(QStringLiteral("/p/first.xml"));  // the file where QSettings keeps it
    writeFile(QFileInfo(recentListFile()).path(), QFileInfo(recentListFile()).fileName(), content);

    QCOMPARE(RecentProjects::paths(), expected);
}

// A pipe where the list belongs would make a reader wait for a writer: it is no list, and it stays.
void tst_RecentProjects::pipeInPlace_isAnEmptyListAndLeftAlone()
{
    const QString file = recentListFile();
    QVERIFY(QDir().mkpath(QFileInfo(file).path()));
    // mkfifo() fails if anything of that name exists, and earlier tests may have left a list here.
    QFile::remove(file);
    QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);

    // Read on a thread of its own, so that a reader that waits cannot hold up the test.
    auto promise = std::make_shared<std::promise<QStringList>>();
    std::future<QStringList> read = promise->get_future();
    std::thread([promise] {
        // Adding comes first, so the test covers writing as well as reading: neither may wait, and
        // adding may not put a regular file in place of the pipe.
        RecentProjects::add(QStringLiteral("/p/a.xml"));
        promise->set_value(RecentProjects::paths());
    }).detach();
    const bool finished = read.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    // A reader that waits is let go: it meets the end of the pipe once a writer closes it.
    for (int round = 0;
         !finished && round < 100 && read.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready;
         ++round) {
        // Opened without blocking, a pipe that nobody reads gives an error at once, so this thread
        // does not get stuck itself.
        const int writer = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
    }
    if (!finished)
        QFile::remove(file);  // the later tests' QSettings would wait on it too
    QVERIFY2(finished, "the list waited on the pipe");
    const QStringList recent = read.get();
    struct stat details;
    // Looked at before the pipe is removed, and the removal comes before the comparisons, because
    // a failed one returns at once and would leave the pipe to later tests.
    const bool stillPipe = ::stat(QFile::encodeName(file).constData(), &details) == 0 && S_ISFIFO(details.st_mode);
    QFile::remove(file);
    QCOMPARE(recent, QStringList());
    QVERIFY(stillPipe);
}

void tst_RecentProjects::loadProjectMenu_listsLoadedAndSavedProjects()
{
    const QString first = writeFile(m_folder->path(), QStringLiteral("first.xml"), project("First", {}));
    const QString raw = writeRawFile(m_folder->path(), "w\xFEproj.xml", project("Raw", {}));
    const QString gone = writeFile(m_folder->path(), QStringLiteral("gone.xml"), project("Gone", {}));
    MainWindow& window = startWindow(m_folder->path());
    // Loaded or saved in the order first, gone, saved, raw, first. Newest first, with the repeated
    // one moved up, this gives first, raw, saved, gone.
    window.loadProject(first, false);
    window.loadProject(gone, false);
    window.saveProject(m_folder->path() + "/saved & kept.xml");
    window.loadProject(raw, false);
    window.loadProject(first, false);
    // Removed only after it was loaded: the entry stays in the menu but is disabled.
    QVERIFY(QFile::remove(gone));

    QMenu* menu = rightClickLoadProject();

    QVERIFY(menu);
    const QString folder = m_folder->path();
    // A single & in a menu text marks a shortcut letter, so the one in the file name is doubled.
    // The byte that is no valid UTF-8 appears as \xFE.
    QCOMPARE(menuEntries(*menu), (QStringList{folder + "/first.xml", folder + "/w\\xFEproj.xml",
                                              folder + "/saved && kept.xml", folder + "/gone.xml (disabled)"}));
    QCOMPARE(escapedFileName(raw), folder + "/w\\xFEproj.xml");
    QVERIFY(m_messages->shown().isEmpty());
}

void tst_RecentProjects::loadProjectMenu_withoutRecentProjects_showsOneDisabledEntry()
{
    startWindow(m_folder->path());

    QMenu* menu = rightClickLoadProject();

    QVERIFY(menu);
    QCOMPARE(menuEntries(*menu), QStringList{"No Recent Projects (disabled)"});
}

void tst_RecentProjects::keys_openTheLoadProjectMenu_data()
{
    addContextMenuKeyRows();
}

void tst_RecentProjects::keys_openTheLoadProjectMenu()
{
    const QString file = writeFile(m_folder->path(), QStringLiteral("p.xml"), project("P", {}));
    startWindow(m_folder->path()).loadProject(file, false);
    loadButton()->setFocus(Qt::TabFocusReason);
    // The window system may grant the focus with a delay, and the key has to reach this button.
    QTRY_VERIFY(loadButton()->hasFocus());

    pressContextMenuKeyOfRow(m_window.get());

    QMenu* menu = openMenu();
    QVERIFY(menu);
    QCOMPARE(menuEntries(*menu), QStringList{file});
    // The key opened the menu without loading anything, and loadProject() with false had shown no
    // information dialog before.
    QVERIFY(m_informationShown.isEmpty());
}

void tst_RecentProjects::choosingARecentProject_loadsItAsLoadProjectDoes_data()
{
    QTest::addColumn<QByteArray>("content");  // of the project when it is chosen
    QTest::newRow("a project") << project("Chosen", {"/bins/a.bin", "/bins/b.bin"});
    QTest::newRow("a project with a slot too many") << project("Long", {"/bins/a.bin", "/bins/b.bin", "/bins/c.bin"});
    QTest::newRow("no longer a project") << QByteArray("<notAProject/>");
}

// Does the same load twice, first through the file dialog and then from the menu, and demands the
// same messages, slots and titles. The file is a good project when it enters the list and gets its
// content under test only just before it is chosen.
void tst_RecentProjects::choosingARecentProject_loadsItAsLoadProjectDoes()
{
    QFETCH(QByteArray, content);
    const QString file = writeFile(m_folder->path(), QStringLiteral("p.xml"), project("Before", {}));
    const QString other = writeFile(m_folder->path(), QStringLiteral("other.xml"), project("Other", {"/o.bin"}));

    // Through the dialog of "Load Project".
    startWindow(m_folder->path()).loadProject(other, false);
    writeFile(m_folder->path(), QStringLiteral("p.xml"), content);
    answerFileDialog(file);
    loadButton()->click();
    const LoadOutcome throughDialog = outcome();
    // Two loads that both did nothing would compare equal, so the first one must have shown
    // something.
    QVERIFY(!throughDialog.messages.isEmpty() || !throughDialog.informationShown.isEmpty());

    // From the menu, in a window that is where the first one was before the load.
    m_window.reset();
    m_fileAnswer.reset();
    m_messages.reset();
    m_messages = std::make_unique<MessageRecorder>();
    m_informationShown.clear();
    m_fileAnswer = std::make_unique<CommonDialog::ScopedAnswerer>(
        [](QDialog&) { QTest::qFail("a recent project needs no file dialog", __FILE__, __LINE__); });
    // The first half left the tested content in the file. It has to be a good project again to be
    // loaded, and the list is emptied so that the menu has exactly two entries.
    writeFile(m_folder->path(), QStringLiteral("p.xml"), project("Before", {}));
    forgetRecentProjects();
    MainWindow& window = startWindow(m_folder->path());
    window.loadProject(file, false);
    window.loadProject(other, false);
    writeFile(m_folder->path(), QStringLiteral("p.xml"), content);
    QMenu* menu = rightClickLoadProject();
    QVERIFY(menu);
    QCOMPARE(menu->actions().size(), 2);
    // The other project was loaded last and is on top, which puts the file under test at index 1.
    QAction* entry = menu->actions().at(1);
    QCOMPARE(entry->text(), file);
    QVERIFY(chooseEntry(*menu, file));
    QTRY_VERIFY(!QApplication::activePopupWidget());
    // Reads the outcome anew until it matches or time runs out, since the load may go on after the
    // menu has closed.
    QTRY_COMPARE(outcome(), throughDialog);
}

// Runs this very program twice more, each time with a single test function, so that the list can
// pass from one process to the next only through the file.
void tst_RecentProjects::recentList_lastsFromOneRunOfTheProgramToTheNext()
{
    // A folder of its own, apart from m_config, so the children begin with an empty list.
    const TemporaryFolder config;
    QVERIFY(config.isValid());
    const QString folder = m_folder->path();
    writeFile(folder, QStringLiteral("one.xml"), project("One", {"/bins/one.bin"}));
    writeRawFile(folder, "tw\xFEo.xml", project("Two", {"/bins/two.bin"}));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    environment.insert(QString::fromLatin1(kChildFolder), folder);
    // Newest first, the reverse of the order in which the first child run loads one, saves saved
    // and loads the raw name.
    environment.insert(QString::fromLatin1(kChildExpected),
                       QStringList{folder + "/tw\\xFEo.xml", folder + "/saved.xml", folder + "/one.xml"}.join(u'\n'));

    // The order matters: the first run stores the list that the second one reads. The names must
    // match the slots below, as Qt Test picks the function by its name.
    for (const char* run : {"childRun_loadsAndSavesProjects", "childRun_listsTheRecentProjects"}) {
        QProcess program;
        program.setProcessEnvironment(environment);
        // Passes the output of the child on, so that the reason for a failure can be read in this
        // run.
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(run)});
        QVERIFY2(program.waitForFinished(60000), run);
        // Checked before the exit code, which means nothing after a crash. The code of a Qt Test
        // program counts its failures, so 0 means none.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY2(program.exitCode() == 0, run);
    }
    QVERIFY(QFileInfo::exists(config.path() + "/quorlix/quorlix.ini"));
    // Nothing of it beside the program or the projects.
    QVERIFY(!QFileInfo::exists(QCoreApplication::applicationDirPath() + "/quorlix.ini"));
    QCOMPARE(QDir(folder).entryList({"*.ini", "*.conf"}, QDir::Files), QStringList());
}

void tst_RecentProjects::childRun_loadsAndSavesProjects()
{
    if (!qEnvironmentVariableIsSet(kChildFolder))
        QSKIP("the first run of recentList_lastsFromOneRunOfTheProgramToTheNext");
    const QString folder = qEnvironmentVariable(kChildFolder);
    MainWindow& window = startWindow(folder);
    answerFileDialog(folder + "/one.xml");
    loadButton()->click();
    QCOMPARE(m_informationShown, QStringList{"One"});
    answerFileDialog(folder + "/saved.xml");
    window.findChild<QPushButton*>(QStringLiteral("cmdSaveProject"))->click();
    // The path is put together as bytes and decoded afterwards, because the byte 0xFE cannot come
    // from text in UTF-8.
    window.loadProject(decodePathBytes(encodePath(folder) + "/tw\xFEo.xml"), false);
    QVERIFY(m_messages->shown().isEmpty());
}

void tst_RecentProjects::childRun_listsTheRecentProjects()
{
    if (!qEnvironmentVariableIsSet(kChildFolder))
        QSKIP("the second run of recentList_lastsFromOneRunOfTheProgramToTheNext");
    const QString folder = qEnvironmentVariable(kChildFolder);
    startWindow(folder);

    QMenu* menu = rightClickLoadProject();

    QVERIFY(menu);
    QCOMPARE(menuEntries(*menu), qEnvironmentVariable(kChildExpected).split(u'\n'));
    // The top entry is the file with the raw byte. Its text in the menu is escaped, so the title
    // and the bin file checked below show that the load used the real name and not the text.
    QVERIFY(chooseEntry(*menu, menu->actions().constFirst()->text()));
    QTRY_COMPARE(m_informationShown, QStringList{"Two"});
    QCOMPARE(m_window->slotPanel().slotWidgets().constFirst()->binFile(), QStringLiteral("/bins/two.bin"));
    QVERIFY(m_messages->shown().isEmpty());
}

QUORLIX_TEST_MAIN(tst_RecentProjects)
#include "tst_recentprojects.moc"
