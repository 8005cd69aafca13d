// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ProcessState.h"
#include "TestSupport.h"

#include "core/ProgrammerSettings.h"
#include "programmer/BurnPlan.h"
#include "programmer/BurnSequence.h"
#include "programmer/CommandLine.h"
#include "programmer/ProgrammerOutput.h"
#include "programmer/ProgrammerRunner.h"

#include <QSignalSpy>

#include <csignal>
#include <pugixml.hpp>

using namespace quorlix;
using namespace std::chrono_literals;

// Checks the whole chain from settings text to finished burn: placeholder expansion, shell
// quoting, settings parsing, output parsing, process control, planning and step sequencing. The
// parsing and planning tests compare values in memory or in private files, while the runner and
// sequence tests start the fake programmer as a real process and wait for its signals in the event
// loop. Table-driven tests take their rows from the slot of the same name ending in _data. Rows
// carry the enums below as column values, which is why these are declared as metatypes first.
// Tests share no state; each one that needs files makes its own folder.
Q_DECLARE_METATYPE(quorlix::ProgrammerFault::Kind)
Q_DECLARE_METATYPE(quorlix::RunResult::Ending)
Q_DECLARE_METATYPE(quorlix::PlanFault::Kind)

namespace {

// The build supplies this path as a macro, so the tests run the fake just built and not something
// found on the search path.
const QString kFake = QStringLiteral(QUORLIX_FAKE_PROGRAMMER);

// The programmers element of a settings file around programmer elements, and one mode.
ProgrammerSettings programmersOf(const QString& programmers, const QString& modeChildren = {})
{
    // The mode's id is 1, which is the id that modeOf() sets and that the tests pass to chipOf().
    // Both texts go in with one arg() call, so a "%2" inside modeChildren would not be replaced in
    // turn.
    const QString xml = QStringLiteral(
                            "<Quorlix><settings><epromModes><epromMode id=\"1\">%1</epromMode>"
                            "</epromModes><programmers>%2</programmers></settings></Quorlix>")
                            .arg(modeChildren, programmers);
    pugi::xml_document document;
    const QByteArray bytes = xml.toUtf8();
    // The length is the number of UTF-8 bytes, not of QString characters; the two differ as soon
    // as a name is not plain ASCII.
    document.load_buffer(bytes.constData(), size_t(bytes.size()));
    return readProgrammerSettings(document);
}

// A mode whose id matches the one in programmersOf(), so that a plan finds its device and passes.
// The chip's size is binCount times binFileSize: modeOf(4, 16) stands for 64 bytes.
EPROMMode modeOf(qint16 binCount, qint32 binFileSize)
{
    EPROMMode mode;
    mode.id = 1;
    mode.binCount = binCount;
    mode.binFileSize = binFileSize;
    return mode;
}

}  // namespace

// Qt Test calls each private slot as a test, once for each row when a _data slot exists. The class
// is declared in a source file, so the moc output has to be included at the end of it.
class tst_Programmer final : public QObject {
    Q_OBJECT

private:
    // Runs the fake programmer with arguments to its end; the result of the run.
    RunResult run(const QStringList& arguments, std::chrono::milliseconds watchdog = 10min)
    {
        // The runner lives only as long as this call. The spy is connected before start(), and its
        // wait() counts only signals that arrive while it spins the event loop.
        ProgrammerRunner runner;
        QSignalSpy finished(&runner, &ProgrammerRunner::finished);
        runner.start({QStringList{kFake} + arguments, {}, watchdog});
        // This limit is shorter than the default watchdog of ten minutes. A run that gets stuck
        // therefore gives a default RunResult after 30 seconds, and the caller's comparison has to
        // catch it.
        if (!finished.wait(30000))
            return {};
        // The first emission, and in it the first signal argument.
        return finished.first().first().value<RunResult>();
    }

private slots:
    void expandedArguments_replaceInsideTheirOwnArgument_data();
    void expandedArguments_replaceInsideTheirOwnArgument();
    void shellQuoted_quotesWhatAShellWouldSplitOrExpand_data();
    void shellQuoted_quotesWhatAShellWouldSplitOrExpand();
    void readProgrammerSettings_failsABadProgrammerByName_data();
    void readProgrammerSettings_failsABadProgrammerByName();
    void readProgrammerSettings_splitsAsQProcessDoes();
    void readProgrammerSettings_readsTheModesDeviceAndPasses();
    void output_findsTheProgressAndKeepsTheLastLines_data();
    void output_findsTheProgressAndKeepsTheLastLines();
    void runner_tellsHowTheProgrammerEnded_data();
    void runner_tellsHowTheProgrammerEnded();
    void runner_passesTheOutputOnAndHintsTheProgress();
    void runner_keepsTheLastTwentyLinesOfALotOfOutput();
    void runner_watchdogStopsASilentProgrammer();
    void runner_cancelEndsTheWholeGroup();
    void runner_killsAProgrammerThatIgnoresTheInterrupt();
    void plan_refusesWhatCannotRun_data();
    void plan_refusesWhatCannotRun();
    void plan_runsEachPassOverItsOwnPrivateFiles();
    void sequence_asksBeforeEachPassAndStopsAtTheFirstFailure();
    void sequence_cancelledBetweenCommands_startsNoMore();
};

// The expected values rest on the fixed ones in the test below: "/img" for the image, "/dump" for
// the dump and 4096 for the size. Only the device changes from row to row.
void tst_Programmer::expandedArguments_replaceInsideTheirOwnArgument_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QString>("device");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("whole argument") << QStringList{"minipro", "-p", "{device}", "-w", "{image}"} << "27C801@DIP32"
                                    << QStringList{"minipro", "-p", "27C801@DIP32", "-w", "/img"};
    // Two placeholders in one argument are both replaced and the argument stays one:
    // "dummy:size={size},chip={device}" gives "dummy:size=4096,chip=x".
    QTest::newRow("inside an argument") << QStringList{"flashrom", "-p", "dummy:size={size},chip={device}"} << "x"
                                        << QStringList{"flashrom", "-p", "dummy:size=4096,chip=x"};
    // The value must arrive unchanged as a single argument. Blanks do not split it, and quotes or
    // $(...) have no meaning, because no shell reads the list.
    QTest::newRow("blanks, quotes, ; and $(...)")
        << QStringList{"p", "{device}"} << "a b\"c';$(touch x) `y`" << QStringList{"p", "a b\"c';$(touch x) `y`"};
    QTest::newRow("a leading -") << QStringList{"p", "{device}"} << "-rf" << QStringList{"p", "-rf"};
    // Replacement makes one pass over the command's own text. {device} becomes "{image}" and
    // {size} becomes 4096; replacing again in the result would wrongly give "/img4096".
    QTest::newRow("a value that reads as a placeholder stays")
        << QStringList{"p", "{device}{size}"} << "{image}" << QStringList{"p", "{image}4096"};
    // Dropping the empty argument would move "q" into its place, and the program would take it for
    // the device.
    QTest::newRow("empty value keeps the argument")
        << QStringList{"p", "{device}", "q"} << "" << QStringList{"p", "", "q"};
}

void tst_Programmer::expandedArguments_replaceInsideTheirOwnArgument()
{
    QFETCH(QStringList, command);
    QFETCH(QString, device);
    QFETCH(QStringList, expected);
    QCOMPARE(expandedArguments(command, {QStringLiteral("/img"), QStringLiteral("/dump"), device, 4096}), expected);
}

// The line is meant to be read by a shell, so each argument is quoted by itself and only where it
// needs it. Characters such as @, / and - stay bare, as the first row shows.
void tst_Programmer::shellQuoted_quotesWhatAShellWouldSplitOrExpand_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("line");
    QTest::newRow("plain") << QStringList{"minipro", "-p", "27C801@DIP32", "-w", "/proc/self/fd/3"}
                           << "minipro -p 27C801@DIP32 -w /proc/self/fd/3";
    QTest::newRow("blank") << QStringList{"a b"} << "'a b'";
    // Nothing can be escaped inside single quotes. The quotes are closed, an escaped quote is
    // added and they are opened again: it's becomes 'it'\''s'.
    QTest::newRow("single quote") << QStringList{"it's"} << "'it'\\''s'";
    QTest::newRow("; and $(...)") << QStringList{"x;$(y)"} << "'x;$(y)'";
    // Without the quotes an empty argument would vanish from the line, and a shell would count one
    // argument fewer.
    QTest::newRow("empty") << QStringList{""} << "''";
    // Inside quotes a shell expands neither the star to file names nor the tilde to the home
    // folder.
    QTest::newRow("glob and tilde") << QStringList{"*.bin", "~/x"} << "'*.bin' '~/x'";
}

void tst_Programmer::shellQuoted_quotesWhatAShellWouldSplitOrExpand()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, line);
    QCOMPARE(shellQuoted(arguments), line);
}

// Each row breaks one rule and keeps the others, so that the expected kind does not depend on the
// order of the checks. The text names the offending placeholder or value, and is empty where there
// is none to name.
void tst_Programmer::readProgrammerSettings_failsABadProgrammerByName_data()
{
    QTest::addColumn<QString>("programmer");
    QTest::addColumn<ProgrammerFault::Kind>("kind");
    QTest::addColumn<QString>("text");
    using Kind = ProgrammerFault::Kind;
    QTest::newRow("no name") << "<programmer><write>p {image}</write><read>p {dump}</read></programmer>" << Kind::NoName
                             << "";
    QTest::newRow("no read") << "<programmer name='m'><write>p {image}</write></programmer>" << Kind::MissingCommand
                             << "";
    // The element is there but holds only a blank, so it splits into no program at all. That is
    // told apart from an element that is absent, as in the row before.
    QTest::newRow("empty program") << "<programmer name='m'><write> </write><read>p {dump}</read></programmer>"
                                   << Kind::EmptyProgram << "";
    QTest::newRow("unknown placeholder")
        << "<programmer name='m'><write>p {image} {speed}</write><read>p {dump}</read></programmer>"
        << Kind::UnknownPlaceholder << "{speed}";
    // {dump} is a known placeholder, but only for reading. Each command is checked against the
    // placeholders that it may use itself.
    QTest::newRow("dump in the write")
        << "<programmer name='m'><write>p {image} {dump}</write><read>p {dump}</read></programmer>"
        << Kind::UnknownPlaceholder << "{dump}";
    QTest::newRow("write without image") << "<programmer name='m'><write>p x</write><read>p {dump}</read></programmer>"
                                         << Kind::MissingPlaceholder << "{image}";
    QTest::newRow("read without dump") << "<programmer name='m'><write>p {image}</write><read>p</read></programmer>"
                                       << Kind::MissingPlaceholder << "{dump}";
    // Zero is refused and not taken as "no watchdog"; the text keeps the value as it was written.
    QTest::newRow("bad watchdog")
        << "<programmer name='m'><write>p {image}</write><read>p {dump}</read><watchdog>0</watchdog></programmer>"
        << Kind::BadWatchdog << "0";
}

void tst_Programmer::readProgrammerSettings_failsABadProgrammerByName()
{
    QFETCH(QString, programmer);
    QFETCH(ProgrammerFault::Kind, kind);
    QFETCH(QString, text);
    // The good programmer after the bad one stays usable.
    const ProgrammerSettings settings = programmersOf(
        programmer
        + QStringLiteral("<programmer name='good'><write>p {image}</write><read>p {dump}</read></programmer>"));
    // A bad programmer is kept in the list together with its fault, so the size is 2 and not 1,
    // and the order is that of the file.
    QCOMPARE(settings.programmers.size(), 2);
    QVERIFY(settings.programmers[0].fault);
    QCOMPARE(settings.programmers[0].fault->kind, kind);
    QCOMPARE(settings.programmers[0].fault->text, text);
    QVERIFY(!settings.programmers[1].fault);
}

void tst_Programmer::readProgrammerSettings_splitsAsQProcessDoes()
{
    const ProgrammerSettings settings = programmersOf(
        QStringLiteral("<programmer name='minipro'><write>minipro -p \"{device}\" -w {image} \"a b\"</write>"
                       "<read>minipro -p {device} -r {dump}</read><verify>minipro -p {device} -m {image}</verify>"
                       "<watchdog>30</watchdog></programmer>"));
    // An empty name finds the programmer without naming it; here there is just one.
    const Programmer* programmer = settings.find(QString());
    QVERIFY(programmer);
    QVERIFY(!programmer->fault);
    // The double quotes are gone and "a b" is one argument, while the placeholders are still
    // unreplaced: they get their values later, for each command.
    QCOMPARE(programmer->write, (QStringList{"minipro", "-p", "{device}", "-w", "{image}", "a b"}));
    QCOMPARE(programmer->verify, (QStringList{"minipro", "-p", "{device}", "-m", "{image}"}));
    // The blank check is optional. When its element is absent the command is an empty list, and
    // the programmer has no fault.
    QVERIFY(programmer->blank.isEmpty());
    QCOMPARE(programmer->watchdog, 30s);
    QVERIFY(!settings.find(QStringLiteral("other")));
}

void tst_Programmer::readProgrammerSettings_readsTheModesDeviceAndPasses()
{
    // The blanks around the device name are trimmed, since the name has to match the programmer's
    // own exactly.
    QCOMPARE(programmersOf({}, QStringLiteral("<device> 27C4096@DIP40 </device><passes>4</passes>")).chipOf(1).device,
             QStringLiteral("27C4096@DIP40"));
    QCOMPARE(programmersOf({}, QStringLiteral("<passes>4</passes>")).chipOf(1).passes, 4);
    // Text that is not a number is kept in badPasses, and reading the settings goes on. The plan
    // later refuses bad passes, as its own table shows.
    QCOMPARE(programmersOf({}, QStringLiteral("<passes>x</passes>")).chipOf(1).badPasses, QStringLiteral("x"));
    // Without a passes element the chip is written in one pass. An id that no mode has, such as 9,
    // gives an empty device and not an error.
    QCOMPARE(programmersOf({}, {}).chipOf(1).passes, 1);
    QCOMPARE(programmersOf({}, {}).chipOf(9).device, QString());
}

// Chunks are fed one after the other, as reads from a pipe would deliver them. A percentage of -1
// means that no chunk gave any.
void tst_Programmer::output_findsTheProgressAndKeepsTheLastLines_data()
{
    QTest::addColumn<QByteArrayList>("chunks");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("lastLine");
    // The carriage return and the erase sequence start the line afresh, so 57% replaces 4% in the
    // text and does not follow it.
    QTest::newRow("minipro") << QByteArrayList{"Chip ID OK\n", "\r\x1b[KWriting Code...  4%",
                                               "\r\x1b[KWriting Code...  57%"}
                             << 57 << "Writing Code...  57%";
    // The closing line has "2.85Sec" but no percent sign, so it gives no new hint and the last one
    // stays at 57.
    QTest::newRow("minipro done") << QByteArrayList{"\r\x1b[KWriting Code...  57%",
                                                    "\r\x1b[KWriting Code...  2.85Sec  OK\n"}
                                  << 57 << "Writing Code...  2.85Sec  OK";
    // The eleven backspaces go back over exactly "[READ: 12%]", which is eleven characters long,
    // and the new text is written over it.
    QTest::newRow("flashrom backspaces") << QByteArrayList{"Reading flash... [READ: 12%]",
                                                           "\b\b\b\b\b\b\b\b\b\b\b[READ: 99%]"}
                                         << 99 << "Reading flash... [READ: 99%]";
    // The percentage is taken from the line as joined so far. Looking at the second chunk alone
    // would find 4 and not 34.
    QTest::newRow("split in the middle") << QByteArrayList{"Writing 3", "4%"} << 34 << "Writing 34%";
    QTest::newRow("colours") << QByteArrayList{"\x1b[1;32mOK 20%\x1b[0m"} << 20 << "OK 20%";
    QTest::newRow("no percentage") << QByteArrayList{"Verifying flash... VERIFIED.\n"} << -1
                                   << "Verifying flash... VERIFIED.";
    // A number above 100 is no progress, and it must not be cut down to its last digits, such as
    // 50.
    QTest::newRow("above 100 is none") << QByteArrayList{"load 250%"} << -1 << "load 250%";
}

void tst_Programmer::output_findsTheProgressAndKeepsTheLastLines()
{
    QFETCH(QByteArrayList, chunks);
    QFETCH(int, percent);
    QFETCH(QString, lastLine);
    ProgrammerOutput output;
    int last = -1;
    // Only a chunk with a percentage changes the value, so a later one without any does not reset
    // it to -1.
    for (const QByteArray& chunk : chunks) {
        if (const std::optional<int> found = output.feed(chunk))
            last = *found;
    }
    QCOMPARE(last, percent);
    // Text that no newline has ended yet counts as the last line too, as most rows need.
    QCOMPARE(output.lastLines().last(), lastLine);
}

void tst_Programmer::runner_tellsHowTheProgrammerEnded_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<RunResult::Ending>("ending");
    QTest::addColumn<int>("exitStatus");
    QTest::newRow("success") << QStringList{"-b"} << RunResult::Ending::Exited << 0;
    // Status 127 is what shells return for a command that was not found. From a program that did
    // start it is an ordinary exit, so the ending stays Exited.
    for (const int status : {1, 2, 3, 4, 127})
        QTest::addRow("exit %d", status) << QStringList{"-b", "--exit", QString::number(status)}
                                         << RunResult::Ending::Exited << status;
}

void tst_Programmer::runner_tellsHowTheProgrammerEnded()
{
    QFETCH(QStringList, arguments);
    QFETCH(RunResult::Ending, ending);
    QFETCH(int, exitStatus);
    TemporaryFolder folder;
    // The chip file is never made. The fake reads it as empty, its blank check passes, and the
    // exit status depends on --exit alone.
    const RunResult result = run(arguments + QStringList{"--chip", folder.filePath("chip.bin")});
    QCOMPARE(result.ending, ending);
    QCOMPARE(result.exitStatus, exitStatus);
    QCOMPARE(result.succeeded(), exitStatus == 0);
}

void tst_Programmer::runner_passesTheOutputOnAndHintsTheProgress()
{
    TemporaryFolder folder;
    const QString image = writeFile(folder.path(), QStringLiteral("image.bin"), QByteArray(256, 'x'));
    ProgrammerRunner runner;
    QSignalSpy finished(&runner, &ProgrammerRunner::finished);
    QByteArray output;
    QList<int> percents;
    connect(&runner, &ProgrammerRunner::outputReceived, this, [&output](const QByteArray& bytes) { output += bytes; });
    connect(&runner, &ProgrammerRunner::progressHinted, this, [&percents](int percent) { percents.append(percent); });
    runner.start({{kFake, "--chip", folder.filePath("chip.bin"), "-w", image}, {}, 10min});
    QVERIFY(finished.wait(30000));
    // The bytes are passed on raw, with the control characters still in them; only the kept lines
    // are cleaned up.
    QVERIFY(output.contains("\r\x1b[KWriting Code...  0.01Sec  OK\n"));
    QVERIFY(!percents.isEmpty());
    // The fake draws 0 to 100 in steps of ten and then a line without a percentage, so the last
    // hint must be 100.
    QCOMPARE(percents.last(), 100);
    QCOMPARE(readAll(folder.filePath("chip.bin")), QByteArray(256, 'x'));

    // A program that is not there says so at once.
    runner.start({{folder.filePath("no-such-programmer")}, {}, 10min});
    // The same runner is started again after its first run has ended. The spy still holds the
    // first result, which is why the next line takes the last one.
    QVERIFY(finished.wait(30000));
    const RunResult missing = finished.last().first().value<RunResult>();
    QCOMPARE(missing.ending, RunResult::Ending::NotFound);
    QCOMPARE(missing.program, folder.filePath("no-such-programmer"));
}

void tst_Programmer::runner_keepsTheLastTwentyLinesOfALotOfOutput()
{
    TemporaryFolder folder;
    // The flood is far more than a pipe holds, so the fake can only finish if the runner keeps
    // reading while it runs.
    const RunResult result = run({"--flood", "100000", "--exit", "1", "--chip", folder.filePath("chip.bin")});
    QCOMPARE(result.exitStatus, 1);
    QCOMPARE(result.lastLines.size(), ProgrammerOutput::kKeptLines);
    QCOMPARE(result.lastLines.last(), QStringLiteral("Verification failed at address 0x1234: File=0x12, Device=0x34"));
    // Just three lines follow the flood: the programmer found, the chip ID and the failure. The
    // last flood line must therefore still be among those kept.
    QVERIFY(result.lastLines.contains(QStringLiteral("Flood line 100000 of 100000")));
}

void tst_Programmer::runner_watchdogStopsASilentProgrammer()
{
    TemporaryFolder folder;
    // The fake hangs before it looks for --chip, so none is given. It prints nothing at all, and
    // 300 ms of silence are enough to end it.
    const RunResult result = run({"--hang", "--child-pid", folder.filePath("child")}, 300ms);
    QCOMPARE(result.ending, RunResult::Ending::Silent);
    QVERIFY(!result.succeeded());
    // The file holds "CHILD OWN", and the first number is the child that the fake forked. That
    // child must go as well. It may disappear a little after finished(), hence the repeated check.
    QTRY_VERIFY_WITH_TIMEOUT(
        !processRuns(readAll(folder.filePath("child")).simplified().split(' ').first().toLongLong()), 10000);
}

void tst_Programmer::runner_cancelEndsTheWholeGroup()
{
    TemporaryFolder folder;
    ProgrammerRunner runner;
    QSignalSpy finished(&runner, &ProgrammerRunner::finished);
    runner.start({{kFake, "--hang", "--child-pid", folder.filePath("child")}, {}, 10min});
    // Waits until the pids are written. Cancelling earlier could end the fake before it has a
    // child, and the test would then prove nothing about the group.
    QTRY_VERIFY_WITH_TIMEOUT(!readAll(folder.filePath("child")).trimmed().isEmpty(), 10000);
    const qint64 child = readAll(folder.filePath("child")).simplified().split(' ').first().toLongLong();
    // Shows that the child is alive before the cancel, so that its absence afterwards is due to
    // the cancel.
    QVERIFY(processRuns(child));
    runner.cancel();
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().value<RunResult>().ending, RunResult::Ending::Cancelled);
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(child), 10000);
}

void tst_Programmer::runner_killsAProgrammerThatIgnoresTheInterrupt()
{
    TemporaryFolder folder;
    ProgrammerRunner runner;
    // Shortens the wait between the interrupt and the kill, so that the test does not have to sit
    // through the usual one.
    runner.setKillGrace(100ms);
    QSignalSpy finished(&runner, &ProgrammerRunner::finished);
    runner.start({{kFake, "--ignore-interrupt", "--hang", "--child-pid", folder.filePath("child")}, {}, 10min});
    // The fake ignores SIGINT while it reads its arguments, and it writes this file only after
    // that. Once the file has content, an interrupt can no longer end the process.
    QTRY_VERIFY_WITH_TIMEOUT(!readAll(folder.filePath("child")).trimmed().isEmpty(), 10000);
    runner.cancel();
    QVERIFY(finished.wait(10000));
    // Although a kill was needed, the result names what the user did and not the signal that ended
    // the process.
    QCOMPARE(finished.first().first().value<RunResult>().ending, RunResult::Ending::Cancelled);
}

void tst_Programmer::plan_refusesWhatCannotRun_data()
{
    QTest::addColumn<QString>("programmers");
    QTest::addColumn<QString>("modeChildren");
    QTest::addColumn<QString>("name");
    QTest::addColumn<PlanFault::Kind>("kind");
    // Both commands use {device}. This makes a missing device a fault here, whereas the plan test
    // below has no device and no {device} either, and its plan is made.
    const QString good = QStringLiteral(
        "<programmer name='m'><write>p -p {device} {image}</write>"
        "<read>p -p {device} {dump}</read></programmer>");
    const QString device = QStringLiteral("<device>27C512</device>");
    QTest::newRow("none") << "" << device << "" << PlanFault::Kind::NoProgrammers;
    QTest::newRow("unknown") << good << device << "other" << PlanFault::Kind::UnknownProgrammer;
    // The write command lacks {image}. The settings are still read, with the fault kept, and the
    // plan refuses the programmer when it is chosen.
    QTest::newRow("bad settings") << "<programmer name='m'><write>p</write><read>p {dump}</read></programmer>" << device
                                  << "m" << PlanFault::Kind::UnusableProgrammer;
    QTest::newRow("no device") << good << ""
                               << "" << PlanFault::Kind::NoDevice;
    QTest::newRow("bad passes") << good << device + "<passes>0</passes>"
                                << "" << PlanFault::Kind::BadPasses;
    // The test's mode has 2 bins of 1024 bytes. Three passes divide neither the 2 bins nor the
    // 2048 bytes evenly.
    QTest::newRow("uneven passes") << good << device + "<passes>3</passes>"
                                   << "" << PlanFault::Kind::UnevenPasses;
}

void tst_Programmer::plan_refusesWhatCannotRun()
{
    QFETCH(QString, programmers);
    QFETCH(QString, modeChildren);
    QFETCH(QString, name);
    QFETCH(PlanFault::Kind, kind);
    const Result<BurnPlan, PlanFault> plan =
        BurnPlan::make(programmersOf(programmers, modeChildren), name, modeOf(2, 1024), BurnOptions());
    QVERIFY(!plan);
    QCOMPARE(plan.error().kind, kind);
}

void tst_Programmer::plan_runsEachPassOverItsOwnPrivateFiles()
{
    const ProgrammerSettings settings =
        programmersOf(QStringLiteral("<programmer name='m'><blank>p -b</blank><write>p -w {image} -s {size}</write>"
                                     "<read>p -r {dump}</read></programmer>"),
                      QStringLiteral("<passes>2</passes>"));
    // Four bins of 16 bytes make 64, and two passes take 32 each. The empty name picks the only
    // programmer.
    Result<BurnPlan, PlanFault> plan = BurnPlan::make(settings, {}, modeOf(4, 16), BurnOptions());
    QVERIFY(plan);
    QVERIFY(plan->asksForEachPass());
    Result<AnonymousFile, AnonymousFileFailure> image = AnonymousFile::create();
    QVERIFY(image);
    QByteArray bytes;
    // Every byte has a different value, so a part taken from the wrong place cannot pass by
    // chance.
    for (int i = 0; i < 64; ++i)
        bytes.append(char(i));
    QVERIFY(::pwrite(image->descriptor(), bytes.constData(), size_t(bytes.size()), 0) == bytes.size());
    // The plan shares ownership of the image, which is moved out of the local result. This comes
    // before steps(), whose arguments point to the files of the passes.
    QVERIFY(plan->prepare(std::make_shared<const AnonymousFile>(std::move(*image))));
    const QList<ProgrammerStep> steps = plan->steps();
    // Three commands in each of two passes. The settings have no verify command, so no such step
    // appears.
    QCOMPARE(steps.size(), 6);
    QStringList actions;
    for (const ProgrammerStep& step : steps)
        actions.append(QStringLiteral("%1:%2:%3").arg(actionElementName(step.action)).arg(step.pass).arg(step.passes));
    QCOMPARE(actions, (QStringList{"blank:1:2", "write:1:2", "read:1:2", "blank:2:2", "write:2:2", "read:2:2"}));
    // The first three arguments are the program, -w and the image's path. {size} is the size of
    // one pass, 32, and not the chip's 64.
    QCOMPARE(steps[1].invocation.arguments.mid(3), (QStringList{"-s", "32"}));
    // Each part of the image is in its own file, which the write's argument opens.
    QCOMPARE(readAll(steps[1].invocation.arguments[2]), bytes.first(32));
    QCOMPARE(readAll(steps[4].invocation.arguments[2]), bytes.last(32));
    QVERIFY(steps[4].invocation.passedDescriptors.size() == 2);
    // The parts read back are joined at their places.
    for (const auto& [read, fill] : {std::pair{steps[2], 'a'}, std::pair{steps[5], 'b'}}) {
        QFile dump(read.invocation.arguments[2]);
        QVERIFY(dump.open(QIODevice::WriteOnly));
        QCOMPARE(dump.write(QByteArray(32, fill)), 32);
    }
    const Result<AnonymousFile> chip = plan->dumpOfChip();
    QVERIFY(chip);
    QCOMPARE(readAll(chip->path()), QByteArray(32, 'a') + QByteArray(32, 'b'));
}

void tst_Programmer::sequence_asksBeforeEachPassAndStopsAtTheFirstFailure()
{
    TemporaryFolder folder;
    const QString chip = folder.filePath("chip.bin");
    const auto step = [&](qint32 pass, const QStringList& arguments) {
        ProgrammerStep made{ProgrammerAction::Blank, pass, 2, {}};
        made.invocation.arguments = QStringList{kFake, "--chip", chip} + arguments;
        return made;
    };
    // The third step fails with status 4, and the fourth is there to show that nothing starts
    // after a failure. The last argument asks for a question before each pass.
    BurnSequence sequence({step(1, {"-b"}), step(1, {"-b"}), step(2, {"-b", "--exit", "4"}), step(2, {"-b"})}, true);
    QList<qint32> asked;
    QList<qint32> started;
    // Answers at once, from inside the signal. The sequence must cope with proceed() being called
    // before its own emit has returned.
    connect(&sequence, &BurnSequence::passWanted, this, [&](qint32 pass, qint32) {
        asked.append(pass);
        sequence.proceed();
    });
    connect(&sequence, &BurnSequence::stepStarted, this,
            [&](const ProgrammerStep& begun) { started.append(begun.pass); });
    QSignalSpy finished(&sequence, &BurnSequence::finished);
    sequence.start();
    QVERIFY(finished.wait(30000));
    const SequenceResult result = finished.first().first().value<SequenceResult>();
    QVERIFY(!result.succeeded);
    QCOMPARE(result.run.exitStatus, 4);
    // One question for each pass and not for each step: pass 1 has two steps but is asked about
    // once.
    QCOMPARE(asked, (QList<qint32>{1, 2}));
    QCOMPARE(started, (QList<qint32>{1, 1, 2}));
}

void tst_Programmer::sequence_cancelledBetweenCommands_startsNoMore()
{
    TemporaryFolder folder;
    ProgrammerStep step{ProgrammerAction::Blank, 1, 1, {}};
    step.invocation.arguments = QStringList{kFake, "--chip", folder.filePath("chip.bin"), "-b"};
    BurnSequence sequence({step, step, step}, false);
    qsizetype started = 0;
    connect(&sequence, &BurnSequence::stepStarted, this, [&started] { ++started; });
    // Cancel comes just as the first command has ended, before the second starts.
    connect(&sequence.runner(), &ProgrammerRunner::finished, &sequence, &BurnSequence::cancel);
    QSignalSpy finished(&sequence, &BurnSequence::finished);
    sequence.start();
    QVERIFY(finished.wait(30000));
    const SequenceResult result = finished.first().first().value<SequenceResult>();
    QVERIFY(!result.succeeded);
    // The result tells of the cancel, not of the first command's successful exit.
    QCOMPARE(result.run.ending, RunResult::Ending::Cancelled);
    QCOMPARE(started, 1);
}

// Needs no display, but still creates the application object whose event loop the processes and
// the waiting spies depend on.
QTEST_GUILESS_MAIN(tst_Programmer)
#include "tst_programmer.moc"
