// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "CliRun.h"
#include "ProcessState.h"
#include "TestSupport.h"

#include "cli/CliCommands.h"

#include <QDir>
#include <QProcess>
#include <QScopeGuard>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace quorlix;

// Burns into an ordinary file, chip.bin, that a fake programmer or flashrom's dummy chip treats as
// the chip, and checks the exit status, the messages, the bytes on the chip and the arguments the
// programmer got. A test first writes settings holding the programmer's command lines, then runs a
// command, then reads the chip file and the log. Most runs stay inside the test process with no
// terminal as input. The tests that need a terminal or send signals start the real executable
// instead. The declaration here lets CliStatus be a column of test data.
Q_DECLARE_METATYPE(quorlix::CliStatus)

namespace {

const QString kFake = QStringLiteral(QUORLIX_FAKE_PROGRAMMER);
// May be empty, in which case the flashrom test skips itself.
const QString kFlashrom = QStringLiteral(QUORLIX_FLASHROM);
// Must equal the binFileSize in writeSettings, since the bank files are made at this size and the
// expected chip contents are put together from them.
constexpr int kBankSize = 4096;

// A bank of its own bytes, none of them 0xFF, different in every bank.
QByteArray bank(int index)
{
    QByteArray bytes(kBankSize, 0);
    // A remainder by 255 lies between 0 and 254, which keeps 0xFF, the blank value, out. Bank 1
    // starts 31, 38, 45.
    for (int i = 0; i < kBankSize; ++i)
        bytes[i] = char((i * 7 + index * 31) % 255);
    return bytes;
}

// Text as XML element content.
QString xmlEscaped(const QString& text)
{
    // The ampersand goes first. The other way round, the one in a fresh &lt; would be escaped
    // again into &amp;lt;.
    return QString(text).replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
}

}  // namespace

class tst_Burn final : public QObject {
    Q_OBJECT

private:
    QString path(const QString& name) const { return m_folder->filePath(name); }
    QString chip() const { return path(QStringLiteral("chip.bin")); }

    // Settings with mode 1 (two banks, a device), mode 2 (four banks in two passes) and the programmers
    // given, each a name and its write and read lines.
    void writeSettings(const QList<std::array<QString, 3>>& programmers, const QString& extra = {})
    {
        QString xml = QStringLiteral(
            "<?xml version=\"1.0\"?><Quorlix><settings><compilationPath>%APP</compilationPath>"
            "<projectPath>%APP</projectPath><startupMode>1</startupMode><epromModes>"
            "<epromMode id=\"1\"><description>two</description><binCount>2</binCount><binFileSize>4096</binFileSize>"
            "<switchDisplay>0,1</switchDisplay><device>27C64@DIP28</device></epromMode>"
            "<epromMode id=\"2\"><description>four</description><binCount>4</binCount><binFileSize>4096</binFileSize>"
            "<switchDisplay>00,01,10,11</switchDisplay><device>27C4096@DIP40</device><passes>2</passes></epromMode>"
            "</epromModes><programmers>");
        // The four values go in through one arg call, which fills all places in a single pass, so
        // a percent sign and digit inside a command is left alone. extra goes in unescaped because
        // it is XML itself, such as a watchdog element.
        for (const auto& [name, write, read] : programmers)
            xml += QStringLiteral("<programmer name=\"%1\"><write>%2</write><read>%3</read>%4</programmer>")
                       .arg(name, xmlEscaped(write), xmlEscaped(read), extra);
        xml += QStringLiteral("</programmers></settings></Quorlix>");
        writeFile(m_folder->path(), QStringLiteral("settings.xml"), xml.toUtf8());
    }
    // The fake programmer on the chip file, with options for the write and the read.
    QList<std::array<QString, 3>> fake(const QString& writeOptions = {}, const QString& readOptions = {}) const
    {
        // The paths stand here without quotes, and the command line is split at spaces, so the
        // temporary folder's path must hold none. Write and read name the same chip file, so the
        // read returns what the write left there.
        const QString base = kFake + QStringLiteral(" --log ") + path("log") + QStringLiteral(" --chip ") + chip()
                             + QStringLiteral(" -p {device} ");
        return {{QStringLiteral("fake"), base + writeOptions + QStringLiteral(" -w {image}"),
                 base + readOptions + QStringLiteral(" -r {dump}")}};
    }
    QStringList banks(int count) const
    {
        // The files come back in slot order, file i holding bank(i), so a chip burned in that
        // order reads bank(0) + bank(1) and so on.
        QStringList files;
        for (int i = 0; i < count; ++i)
            files.append(writeFile(m_folder->path(), QStringLiteral("bank%1.bin").arg(i), bank(i)));
        return files;
    }
    CliRun cli(const QStringList& arguments) const
    {
        // The descriptor open on /dev/null is handed over as input, so a command that would ask
        // for Enter finds no terminal, even when the tests are started from one.
        return runCliInProcess(arguments + QStringList{"--settings", path("settings.xml")}, m_folder->path(), false,
                               m_noInput);
    }
    CliRun burn(int mode, const QStringList& extra = {}) const
    {
        // The file count follows the binCount of the two modes: two files for mode 1, four for
        // mode 2.
        return cli(QStringList{"burn", "--mode", QString::number(mode)} + banks(mode == 1 ? 2 : 4) + extra);
    }
    // The arguments the fake programmer was run with, one list per run.
    QList<QStringList> loggedRuns() const
    {
        QList<QStringList> runs;
        // The log holds arguments with a NUL after each. The programmer's own path marks the start
        // of a run and is not kept, so path, -p, X gives one list of -p and X. Empty pieces, such
        // as the one after the last NUL, are dropped, so an empty argument would not show up in
        // the lists.
        for (const QByteArray& argument : readAll(path("log")).split('\0')) {
            if (argument == kFake.toUtf8())
                runs.append(QStringList());
            else if (!runs.isEmpty() && !argument.isEmpty())
                runs.last().append(QString::fromUtf8(argument));
        }
        return runs;
    }

    // Optional so that init can make a new folder for each row and cleanup can remove it with all
    // its files, log and chip included.
    std::optional<TemporaryFolder> m_folder;
    int m_noInput = -1;

private slots:
    void init()
    {
        m_folder.emplace();
        m_noInput = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    }
    // Runs after a failed test too, so the descriptor and the folder do not pile up over the rows.
    void cleanup()
    {
        ::close(m_noInput);
        m_folder.reset();
    }

    void burn_projectThroughFlashromsDummyChip_data();
    void burn_projectThroughFlashromsDummyChip();
    void burn_chipThatReadsBackWrong_exitsThreeWithTheDiagnosis_data();
    void burn_chipThatReadsBackWrong_exitsThreeWithTheDiagnosis();
    void burn_failingProgrammer_exitsFourWithItsLastLines_data();
    void burn_failingProgrammer_exitsFourWithItsLastLines();
    void burn_programmerNotInstalled_saysHowToGetIt();
    void burn_badProgrammerSettings_exitsOneNamingIt();
    void burn_watchdogStopsASilentProgrammer();
    void burn_awkwardDeviceAndFileNamesReachTheProgrammerUnchanged();
    void burn_dryRunPrintsTheExactArgumentsAndRunsNothing();
    void burn_noVerifyStopsAfterTheWrite();
    void burn_multiPassMode_needsATerminalOrOnePass();
    void burn_onePassOfAMultiPassMode_verifiesItsBanks();
    void burn_multiPassMode_asksOnTheTerminalBeforeEachPart();
    void read_writesTheDumpTheSafeWay();
    void verifyRead_verifiesTheChipAsItIs();
    void interrupt_endsTheProgrammersWholeGroup();
    void kill_leavesNoPrivateFileAndNoProgrammer();
};

void tst_Burn::burn_projectThroughFlashromsDummyChip_data()
{
    QTest::addColumn<QString>("readOptions");  // "": flashrom reads; else our programmer, so told
    QTest::addColumn<CliStatus>("status");
    QTest::addColumn<QString>("note");
    QTest::newRow("verified") << "" << CliStatus::Done << "2 of 2 banks match";
    // Only the read is altered. The chip file still holds the right bytes and flashrom still
    // reports success, so the checks of both hold for this row as well.
    QTest::newRow("damaged between write and read")
        << "--stuck-high 5" << CliStatus::ChipDiffers << "data line D5 stuck at 1 in every differing bank";
}

void tst_Burn::burn_projectThroughFlashromsDummyChip()
{
    QFETCH(QString, readOptions);
    QFETCH(CliStatus, status);
    QFETCH(QString, note);
    // A missing flashrom skips the test rather than failing it, as flashrom is an outside program.
    if (kFlashrom.isEmpty() || !QFileInfo(kFlashrom).isExecutable())
        QSKIP("flashrom is not installed");
    // The dummy chip has no size of its own, so {size} has to be filled in from the image. The
    // image= file is what keeps its contents from the write to the separate read run.
    const QString dummy = kFlashrom + QStringLiteral(" -p dummy:emulate=VARIABLE_SIZE,size={size},image=") + chip();
    const QString read = readOptions.isEmpty() ? dummy + QStringLiteral(" -r {dump}")
                                               : kFake + QStringLiteral(" --chip ") + chip() + u' ' + readOptions
                                                     + QStringLiteral(" -r {dump}");
    writeSettings({{QStringLiteral("flashrom"), dummy + QStringLiteral(" -w {image}"), read}});
    ProjectXml project;
    project.binFiles = banks(2);
    const QString projectFile = writeFile(m_folder->path(), QStringLiteral("field.xml"), project.toXml());
    // No mode and no slot files are given: both come from the project.
    const CliRun run = cli({"burn", projectFile});
    QCOMPARE(run.status, status);
    QCOMPARE(readAll(chip()), bank(0) + bank(1));
    QVERIFY2(run.err.contains(QStringLiteral("Verifying flash... VERIFIED.")), qPrintable(run.err));
    const QStringList lines = run.out.trimmed().split(u'\n');
    // One line for each of the two banks, then the chip's summary, which carries the note.
    QCOMPARE(lines.size(), 3);
    QVERIFY2(lines[2].contains(note), qPrintable(run.out));
}

void tst_Burn::burn_chipThatReadsBackWrong_exitsThreeWithTheDiagnosis_data()
{
    QTest::addColumn<QString>("writeOptions");
    QTest::addColumn<QString>("readOptions");
    QTest::addColumn<QByteArray>("chipBefore");
    QTest::addColumn<QString>("note");
    QTest::newRow("stuck data line") << ""
                                     << "--stuck-high 5" << QByteArray() << "data line D5 stuck at 1";
    // The write stops after 6000 bytes. Bank 0 takes 4096 of them, leaving 1904, or 0x770, for
    // bank 1: its last good offset is 0x76F and the rest is blank.
    QTest::newRow("stopped part-way") << "--stop-at 6000"
                                      << "" << QByteArray() << "matches up to 0x76F, then blank from 0x770";
    // The old contents are ANDed with the new, as on a chip that was not erased: with 0xF0 there
    // before, the low four bits stay 0 whatever is written, so 0x07 becomes 0x00.
    QTest::newRow("not erased") << "--and"
                                << "" << QByteArray(2 * kBankSize, char(0xF0)) << "not erased: ";
}

void tst_Burn::burn_chipThatReadsBackWrong_exitsThreeWithTheDiagnosis()
{
    QFETCH(QString, writeOptions);
    QFETCH(QString, readOptions);
    QFETCH(QByteArray, chipBefore);
    QFETCH(QString, note);
    // With no earlier contents the file is not made at all, and the fake programmer starts without
    // a chip file.
    if (!chipBefore.isEmpty())
        writeFile(m_folder->path(), QStringLiteral("chip.bin"), chipBefore);
    writeSettings(fake(writeOptions, readOptions));
    const CliRun run = burn(1);
    QCOMPARE(run.status, CliStatus::ChipDiffers);
    QVERIFY2(run.out.contains(note), qPrintable(run.out));
    QVERIFY(run.out.contains(QStringLiteral("\tdiffers\t")));
    QVERIFY(run.err.contains(QStringLiteral("The chip does not hold the image")));
}

void tst_Burn::burn_failingProgrammer_exitsFourWithItsLastLines_data()
{
    QTest::addColumn<int>("status");
    // Several of these are also exit statuses of quorlix-cli itself. The programmer's status must
    // show only in the message, never as the program's own.
    for (const int status : {1, 2, 3, 4, 125})
        QTest::addRow("exit %d", status) << status;
}

void tst_Burn::burn_failingProgrammer_exitsFourWithItsLastLines()
{
    QFETCH(int, status);
    // The flood prints more lines than the message quotes, so that the cut to the last 20 is put
    // to the test.
    writeSettings(fake(QStringLiteral("--flood 50 --exit ") + QString::number(status)));
    const CliRun run = burn(1);
    QCOMPARE(run.status, CliStatus::ProgrammerFailed);
    QVERIFY2(run.err.contains(QStringLiteral("The programmer failed with exit status %1: ").arg(status)),
             qPrintable(run.err));
    // Takes everything after the heading. Were the heading missing, this would be empty, and
    // splitting it would give one entry instead of 20.
    const QString lastLines = run.err.section(QStringLiteral("Its last lines:\n"), 1);
    QCOMPARE(lastLines.trimmed().split(u'\n').size(), 20);
    QVERIFY(
        lastLines.trimmed().endsWith(QStringLiteral("Verification failed at address 0x1234: File=0x12, Device=0x34")));
    // Nothing was read or verified after the failed write.
    QCOMPARE(loggedRuns().size(), 1);
    QVERIFY(run.out.isEmpty());
}

void tst_Burn::burn_programmerNotInstalled_saysHowToGetIt()
{
    // A command name that should exist on no machine, so the start itself fails, whether or not
    // the real minipro is installed.
    writeSettings({{QStringLiteral("minipro"), QStringLiteral("quorlix-no-such-minipro -w {image}"),
                    QStringLiteral("quorlix-no-such-minipro -r {dump}")}});
    const CliRun run = burn(1);
    QCOMPARE(run.status, CliStatus::ProgrammerFailed);
    QVERIFY2(run.err.contains(QStringLiteral("quorlix-no-such-minipro was not found: install it, or set the "
                                             "programmer's command in settings.xml")),
             qPrintable(run.err));
}

void tst_Burn::burn_badProgrammerSettings_exitsOneNamingIt()
{
    // {speed} is not a placeholder the program knows. The status is Failed and not
    // ProgrammerFailed: the settings are refused before any attempt to start p.
    writeSettings({{QStringLiteral("mine"), QStringLiteral("p -w {image} {speed}"), QStringLiteral("p -r {dump}")}});
    const CliRun run = burn(1);
    QCOMPARE(run.status, CliStatus::Failed);
    QVERIFY2(run.err.contains(QStringLiteral("'mine'")) && run.err.contains(QStringLiteral("{speed}")),
             qPrintable(run.err));
    QVERIFY(!QFile::exists(chip()));
}

void tst_Burn::burn_watchdogStopsASilentProgrammer()
{
    // The watchdog is set inside the programmer element and counts seconds of silence. One second
    // keeps the test short.
    writeSettings(fake(QStringLiteral("--hang")), QStringLiteral("<watchdog>1</watchdog>"));
    const CliRun run = burn(1);
    QCOMPARE(run.status, CliStatus::ProgrammerFailed);
    QVERIFY2(run.err.contains(QStringLiteral("printed nothing for 1 s")), qPrintable(run.err));
}

void tst_Burn::burn_awkwardDeviceAndFileNamesReachTheProgrammerUnchanged()
{
    // A leading dash, spaces, both kinds of quotes and a command substitution: each would change
    // the argument if it were split again or passed through a shell.
    const QString device = QStringLiteral("-a b \"c\" 'd';$(touch x)");
    const QString name = QStringLiteral("-chip 'one' \"two\";$(touch y).bin");
    // The settings quote the chip file as QProcess::splitCommand takes it: a quote inside is tripled.
    const QString quotedChip = u'"' + QString(path(name)).replace(u'"', QStringLiteral("\"\"\"")) + u'"';
    // Only the write line has --log. The read still happens, but loggedRuns sees a single run.
    writeSettings({{QStringLiteral("fake"),
                    kFake + QStringLiteral(" --log ") + path("log") + QStringLiteral(" --chip ") + quotedChip
                        + QStringLiteral(" -p {device} -w {image}"),
                    kFake + QStringLiteral(" --chip ") + quotedChip + QStringLiteral(" -r {dump}")}});
    const CliRun run = burn(1, {"--device", device});
    QCOMPARE(run.status, CliStatus::Done);
    const QList<QStringList> runs = loggedRuns();
    QCOMPARE(runs.size(), 1);
    QCOMPARE(runs[0].mid(0, 5), (QStringList{"--log", path("log"), "--chip", path(name), "-p"}));
    // The whole device is one argument, so its value went in after the command line had been
    // split. Put in before, its spaces would have cut it up.
    QCOMPARE(runs[0][5], device);
    QCOMPARE(readAll(path(name)), bank(0) + bank(1));
    // Nothing was expanded by a shell.
    QVERIFY(!QFile::exists(path("x")) && !QFile::exists(path("y")));
    // A shell could also have run touch in the test's own working directory.
    QVERIFY(!QFile::exists(QDir::current().filePath("x")));
}

void tst_Burn::burn_dryRunPrintsTheExactArgumentsAndRunsNothing()
{
    writeSettings(fake());
    const CliRun run = burn(1, {"--dry-run", "--device", "a b'c"});
    QCOMPARE(run.status, CliStatus::Done);
    const QStringList lines = run.out.trimmed().split(u'\n');
    QCOMPARE(lines.size(), 2);
    // The printed line can be pasted into a shell: the quote in the device ends the quoted text,
    // stands escaped, and opens it again, giving 'a b'\''c'.
    const QString prefix = kFake + QStringLiteral(" --log ") + path("log") + QStringLiteral(" --chip ") + chip()
                           + QStringLiteral(" -p 'a b'\\''c' ");
    // The image and the dump are reached through open descriptors, not named files. Their numbers
    // can vary, so the check ends before them.
    QVERIFY2(lines[0].startsWith(prefix + QStringLiteral("-w /proc/self/fd/")), qPrintable(lines[0]));
    QVERIFY2(lines[1].startsWith(prefix + QStringLiteral("-r /proc/self/fd/")), qPrintable(lines[1]));
    // The fake programmer logs its runs, so no log means it was never started.
    QVERIFY(!QFile::exists(path("log")));
    QVERIFY(!QFile::exists(chip()));
}

void tst_Burn::burn_noVerifyStopsAfterTheWrite()
{
    writeSettings(fake());
    const CliRun run = burn(1, {"--no-verify"});
    QCOMPARE(run.status, CliStatus::Done);
    // A read would have added a second run to the log.
    QCOMPARE(loggedRuns().size(), 1);
    QVERIFY(loggedRuns()[0].contains(QStringLiteral("-w")));
    QCOMPARE(readAll(chip()), bank(0) + bank(1));
}

void tst_Burn::burn_multiPassMode_needsATerminalOrOnePass()
{
    writeSettings(fake());
    const CliRun run = burn(2);
    QCOMPARE(run.status, CliStatus::BadUsage);
    QVERIFY2(run.err.contains(QStringLiteral("--pass N")), qPrintable(run.err));
    // Part 3 is a proper number that this mode, with two passes, does not have, so the command
    // fails. Part 0 can belong to no mode, so it is wrong usage.
    QCOMPARE(burn(2, {"--pass", "3"}).status, CliStatus::Failed);
    QCOMPARE(burn(2, {"--pass", "0"}).status, CliStatus::BadUsage);
    QVERIFY(!QFile::exists(path("log")));
}

void tst_Burn::burn_onePassOfAMultiPassMode_verifiesItsBanks()
{
    writeSettings(fake());
    // Four banks in two passes make two banks a pass, so part 2 is banks 2 and 3, 8192 bytes.
    // Naming the part removes the need to ask, so it runs without a terminal.
    const CliRun run = burn(2, {"--pass", "2"});
    QCOMPARE(run.status, CliStatus::Done);
    // The chip took the second half: banks 10 and 11, in a write of its size.
    QCOMPARE(readAll(chip()), bank(2) + bank(3));
    const QStringList lines = run.out.trimmed().split(u'\n');
    QCOMPARE(lines.size(), 3);
    QVERIFY(lines[0].startsWith(QStringLiteral("10\t")));
    QVERIFY(lines[1].startsWith(QStringLiteral("11\t")));
    QCOMPARE(lines[2], QStringLiteral("chip\tpart 2 of 2\t2 of 2 banks match"));
    QVERIFY(loggedRuns()[0].contains(QStringLiteral("27C4096@DIP40")));
}

void tst_Burn::burn_multiPassMode_asksOnTheTerminalBeforeEachPart()
{
    writeSettings(fake());
    // quorlix-cli's standard input is a terminal of the test's own, on which the test presses Enter.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(terminal >= 0);
    // A failed QVERIFY returns at once, so the closing is tied to leaving the function.
    const auto closeTerminal = qScopeGuard([terminal] { ::close(terminal); });
    // The other side cannot be opened until both calls have succeeded.
    QVERIFY(::grantpt(terminal) == 0 && ::unlockpt(terminal) == 0);
    // ptsname returns a buffer that a later call may overwrite. The copy is made here, before the
    // fork, because the modifier below should not allocate.
    const QByteArray side = ::ptsname(terminal);
    QProcess cliProcess;
    // Runs in the child between fork and exec, where only async-signal-safe calls are allowed:
    // hence plain open, dup2 and close on a name prepared beforehand.
    cliProcess.setChildProcessModifier([side] {
        const int input = ::open(side.constData(), O_RDWR);
        ::dup2(input, STDIN_FILENO);
        ::close(input);
    });
    cliProcess.start(QStringLiteral(QUORLIX_CLI),
                     QStringList{"burn", "--mode", "2"} + banks(4) + QStringList{"--settings", path("settings.xml")});
    QVERIFY(cliProcess.waitForStarted());
    QByteArray err;
    for (const QByteArray& part : {QByteArray("part 1 of 2"), QByteArray("part 2 of 2")}) {
        const QByteArray question = "Set the adapter to " + part + " and press Enter";
        // The question can arrive in pieces, so each try adds the new output to what came before
        // and searches the whole.
        QTRY_VERIFY_WITH_TIMEOUT((err += cliProcess.readAllStandardError()).contains(question), 20000);
        // Nothing of the part runs before the answer.
        QVERIFY(!err.contains("Writing " + part));
        // The newline is the Enter key. It is sent only once the question is seen, so each answer
        // belongs to its part.
        QCOMPARE(::write(terminal, "\n", 1), 1);
    }
    QVERIFY(cliProcess.waitForFinished(20000));
    QCOMPARE(cliProcess.exitCode(), int(CliStatus::Done));
    // 16384 is four banks of 4096 bytes: the summary covers both parts together.
    QVERIFY(cliProcess.readAllStandardOutput().contains("chip\t16384\t"));
    // The chip took each part in turn: the second is on it now.
    QCOMPARE(readAll(chip()), bank(2) + bank(3));
}

void tst_Burn::read_writesTheDumpTheSafeWay()
{
    // Contents that no bank file has, so the dump can only have come from the chip.
    writeFile(m_folder->path(), QStringLiteral("chip.bin"), bank(5) + bank(6));
    writeFile(m_folder->path(), QStringLiteral("dump.bin"), "old");
    writeSettings(fake());
    CliRun run = cli({"read", "--mode", "1", "--output", path("dump.bin")});
    QCOMPARE(run.status, CliStatus::Done);
    QCOMPARE(readAll(path("dump.bin")), bank(5) + bank(6));
    // A failed read leaves the earlier dump as it was.
    writeSettings(fake({}, QStringLiteral("--exit 1")));
    run = cli({"read", "--mode", "1", "--output", path("dump.bin")});
    QCOMPARE(run.status, CliStatus::ProgrammerFailed);
    QCOMPARE(readAll(path("dump.bin")), bank(5) + bank(6));
    // Nothing is left beside it.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"chip.bin", "dump.bin", "log", "settings.xml"}));
}

void tst_Burn::verifyRead_verifiesTheChipAsItIs()
{
    writeSettings(fake());
    const QStringList files = banks(2);
    writeFile(m_folder->path(), QStringLiteral("chip.bin"), bank(0) + bank(1));
    CliRun run = cli(QStringList{"verify", "--read", "--mode", "1"} + files);
    QCOMPARE(run.status, CliStatus::Done);
    QVERIFY(run.out.contains(QStringLiteral("2 of 2 banks match")));
    // The same two banks in exchanged places: each differs from its own file but equals the
    // other's, which the notes then say.
    writeFile(m_folder->path(), QStringLiteral("chip.bin"), bank(1) + bank(0));
    run = cli(QStringList{"verify", "--read", "--mode", "1"} + files);
    QCOMPARE(run.status, CliStatus::ChipDiffers);
    QVERIFY2(run.out.contains(QStringLiteral("holds ")), qPrintable(run.out));
    // Nothing was written to the chip.
    for (const QStringList& logged : loggedRuns())
        QVERIFY(!logged.contains(QStringLiteral("-w")));
}

void tst_Burn::interrupt_endsTheProgrammersWholeGroup()
{
    // The hanging programmer starts a child of its own and writes the process numbers to a file,
    // so the test can watch a process that quorlix-cli did not start itself.
    writeSettings(fake(QStringLiteral("--hang --child-pid ") + path("child")));
    QProcess cliProcess;
    cliProcess.setStandardInputFile(QProcess::nullDevice());
    cliProcess.start(QStringLiteral(QUORLIX_CLI),
                     QStringList{"burn", "--mode", "1"} + banks(2) + QStringList{"--settings", path("settings.xml")});
    QVERIFY(cliProcess.waitForStarted());
    // The file fills only when the programmer is running, so the signal cannot come too early.
    QTRY_VERIFY_WITH_TIMEOUT(!readAll(path("child")).trimmed().isEmpty(), 20000);
    // The first number is that of the programmer's child. Its end shows that the whole group was
    // stopped, not just the programmer.
    const qint64 child = readAll(path("child")).simplified().split(' ').first().toLongLong();
    // Without this, a child that had already gone would make the last check pass for nothing.
    QVERIFY(processRuns(child));
    ::kill(pid_t(cliProcess.processId()), SIGINT);
    QVERIFY(cliProcess.waitForFinished(20000));
    // A process that dies of SIGINT is reported as a crash. A normal exit shows that quorlix-cli
    // handled the signal and ended by itself.
    QCOMPARE(cliProcess.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cliProcess.exitCode(), 1);
    QVERIFY(cliProcess.readAllStandardError().contains("Interrupted: the programmer was stopped"));
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(child), 10000);
}

void tst_Burn::kill_leavesNoPrivateFileAndNoProgrammer()
{
    // The private files go to the temporary folder: here one of the test's own, to look into.
    const QString temporary = path("tmp");
    QVERIFY(QDir().mkpath(temporary));
    // Only the read hangs, so the write has completed and the private dump is in use when the kill
    // comes.
    writeSettings(fake({}, QStringLiteral("--hang --child-pid ") + path("child")));
    QProcess cliProcess;
    // Starts from the test's own environment, so that only TMPDIR differs for the started program.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temporary);
    cliProcess.setProcessEnvironment(environment);
    cliProcess.setStandardInputFile(QProcess::nullDevice());
    cliProcess.start(QStringLiteral(QUORLIX_CLI),
                     QStringList{"burn", "--mode", "1"} + banks(2) + QStringList{"--settings", path("settings.xml")});
    QVERIFY(cliProcess.waitForStarted());
    // Killed while the programmer reads the chip into the private dump.
    QTRY_VERIFY_WITH_TIMEOUT(!readAll(path("child")).trimmed().isEmpty(), 20000);
    const QList<QStringList> runs = loggedRuns();
    // The write and then the hanging read, so the kill comes at the stage meant here.
    QCOMPARE(runs.size(), 2);
    ::kill(pid_t(cliProcess.processId()), SIGKILL);
    QVERIFY(cliProcess.waitForFinished(20000));
    QCOMPARE(cliProcess.exitStatus(), QProcess::CrashExit);
    // The programmer goes with it; the child it started in its group is ended here.
    const QList<QByteArray> pids = readAll(path("child")).simplified().split(' ');
    // The child's number comes first, then the programmer's.
    QCOMPARE(pids.size(), 2);
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(pids[1].toLongLong()), 10000);
    ::kill(pid_t(pids[0].toLongLong()), SIGKILL);
    // SIGKILL cannot be caught, so quorlix-cli had no chance to clean up after it. The folder is
    // empty even so, hidden entries included.
    QVERIFY(QDir(temporary).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

QTEST_GUILESS_MAIN(tst_Burn)
#include "tst_burn.moc"
