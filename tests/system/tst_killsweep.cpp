// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// A write killed at any of its system calls never loses the destination: each run of a compile
// replacing an image, a split --force replacing its banks and a project save is killed by strace at
// the Nth call of one system call (N = 1, 2, ... for every system call the run makes, until a run
// ends without being killed), and every destination is then byte for byte its old or its new file.
// The hidden leftovers of the killed runs are gone after each run that ends normally. Chip images put
// in place together are each whole, but a kill between their renames leaves some new and some old.
#include "TestSupport.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <map>

namespace {

constexpr qsizetype kSlotSize = 4096;
const QByteArray kOldBytes = QByteArrayLiteral("OLD FILE, KEEP WHOLE");

struct Run {
    bool killed = false;
    int exitCode = 0;
    QByteArray err;
};

}  // namespace

class tst_KillSweep final : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void killedAtAnySystemCall_leavesOldOrNewFile_data();
    void killedAtAnySystemCall_leavesOldOrNewFile();
    void killedInASet_nextRunPutsTheSetBack_data();
    void killedInASet_nextRunPutsTheSetBack();

private:
    // The program and its arguments, "{in}" and "{out}" standing for the input and destination folders.
    Run run(QStringList command, const QString& out, const QStringList& straceOptions) const;
    // Calls per system call of one run, from strace -c.
    std::map<QString, int> countCalls(const QStringList& command, const QString& out) const;
    void writeInputs();
    // The commands of the rows: a compile replacing an image, one replacing two chips' images, a
    // split replacing banks and a project save.
    QList<std::pair<const char*, QStringList>> commands() const;
    // Runs command into a folder of its own that starts empty: the destinations and their new bytes.
    std::map<QString, QByteArray> newFiles(const QStringList& command);

    QString m_strace;
    TemporaryFolder m_dir;
    QByteArray m_image;
};

void tst_KillSweep::initTestCase()
{
    m_strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (m_strace.isEmpty())
        QSKIP("strace is not installed");
    QVERIFY(m_dir.isValid());
    writeInputs();
}

void tst_KillSweep::writeInputs()
{
    const QString in = m_dir.filePath(QStringLiteral("in"));
    QVERIFY(QDir().mkpath(in));
    m_image.resize(4 * kSlotSize);
    QRandomGenerator(21).fillRange(reinterpret_cast<quint32*>(m_image.data()), m_image.size() / 4);
    for (int i = 0; i < 4; ++i)
        writeFile(in, QStringLiteral("s%1.bin").arg(i), m_image.mid(i * kSlotSize, kSlotSize));
    writeFile(in, QStringLiteral("image.img"), m_image);
    writeFile(in, QStringLiteral("settings.xml"),
              QStringLiteral("<Quorlix><settings><compilationPath>%APP</compilationPath><projectPath>%APP"
                             "</projectPath><startupMode>1</startupMode><epromModes><epromMode id=\"1\">"
                             "<description>4 x 4 KiB</description><binCount>4</binCount><binFileSize>%1"
                             "</binFileSize><switchDisplay>a,b,c,d</switchDisplay></epromMode></epromModes>"
                             "</settings></Quorlix>")
                  .arg(kSlotSize)
                  .toUtf8());
}

Run tst_KillSweep::run(QStringList command, const QString& out, const QStringList& straceOptions) const
{
    for (QString& argument : command) {
        argument.replace(QStringLiteral("{in}"), m_dir.filePath(QStringLiteral("in")))
            .replace(QStringLiteral("{out}"), out);
    }
    QProcess process;
    // LeakSanitizer cannot run under ptrace: a program built with it would stop at its start.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    addAddressSanitizerOption(environment, QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    if (straceOptions.isEmpty())
        process.start(command.takeFirst(), command);
    else
        process.start(m_strace, QStringList{QStringLiteral("-f"), QStringLiteral("-qq")} + straceOptions
                                    + QStringList{QStringLiteral("--")} + command);
    Run result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        result.exitCode = -1;
        result.err = "did not end within 30 s";
        return result;
    }
    // strace ends itself with the signal that ended the program.
    result.killed = (process.exitStatus() == QProcess::CrashExit && process.exitCode() == SIGKILL)
                    || process.exitCode() == 128 + SIGKILL;
    result.exitCode = process.exitCode();
    result.err = process.readAllStandardError();
    return result;
}

std::map<QString, int> tst_KillSweep::countCalls(const QStringList& command, const QString& out) const
{
    const QString table = m_dir.filePath(QStringLiteral("calls.txt"));
    std::map<QString, int> calls;
    if (run(command, out, {QStringLiteral("-c"), QStringLiteral("-o"), table}).exitCode != 0)
        return calls;
    // "% time  seconds  usecs/call  calls  [errors]  syscall", then a "total" line.
    for (const QByteArray& line : readAll(table).split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        bool number = false;
        if (fields.size() >= 5 && fields.last() != "total" && (fields[0].toDouble(&number), number))
            calls[QString::fromLatin1(fields.last())] = fields[3].toInt();
    }
    return calls;
}

QList<std::pair<const char*, QStringList>> tst_KillSweep::commands() const
{
    const QString settings = QStringLiteral("{in}/settings.xml");
    const QStringList compile{QStringLiteral(QUORLIX_CLI),
                              "compile",
                              "--mode",
                              "1",
                              "--output",
                              "{out}/image.img",
                              "--settings",
                              settings,
                              "{in}/s0.bin",
                              "{in}/s1.bin",
                              "{in}/s2.bin",
                              "{in}/s3.bin"};
    return {
        {"compile replacing an image", compile},
        // Killed between the two chips' renames, one chip has its new image and the other its old:
        // each is whole, and the signal handler cannot run for SIGKILL to put the first one back.
        {"compile replacing two chips' images", compile + QStringList{"--interleave", "2x8"}},
        {"split --force replacing banks",
         {QStringLiteral(QUORLIX_CLI), "split", "{in}/image.img", "--mode", "1", "--force", "--output-dir", "{out}",
          "--settings", settings}},
        {"project save", {QStringLiteral(QUORLIX_PROJECT_SAVER), "{out}/project.qbp"}},
    };
}

std::map<QString, QByteArray> tst_KillSweep::newFiles(const QStringList& command)
{
    const QString reference = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" new"));
    removeTree(reference);
    std::map<QString, QByteArray> files;
    if (!QDir().mkpath(reference))
        return files;
    const Run made = run(command, reference, {});
    if (made.exitCode != 0)
        return files;
    for (const QString& name : QDir(reference).entryList(QDir::Files | QDir::Hidden))
        files[name] = readAll(reference + u'/' + name);
    return files;
}

void tst_KillSweep::killedAtAnySystemCall_leavesOldOrNewFile_data()
{
    QTest::addColumn<QStringList>("command");
    for (const auto& [name, command] : commands())
        QTest::newRow(name) << command;
}

void tst_KillSweep::killedAtAnySystemCall_leavesOldOrNewFile()
{
    QFETCH(QStringList, command);
    // A run into an empty folder gives the destinations and their new bytes.
    const QString reference = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" new"));
    const QString out = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(out));
    const std::map<QString, QByteArray> newBytes = newFiles(command);
    QVERIFY(!newBytes.empty());
    QStringList destinations;
    for (const auto& [name, bytes] : newBytes) {
        destinations.append(name);
        QVERIFY(bytes != kOldBytes);
    }

    const std::map<QString, int> calls = countCalls(command, reference);
    QVERIFY(!calls.empty());
    int kills = 0;
    for (const auto& entry : calls) {
        const QString& call = entry.first;
        for (int n = 1;; ++n) {
            for (const QString& name : destinations)
                writeFile(out, name, kOldBytes);
            const Run killedRun = run(command, out,
                                      {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                       QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(call).arg(n)});
            const QByteArray where = QStringLiteral("killed at %1 #%2: ").arg(call).arg(n).toUtf8();
            for (const QString& name : destinations) {
                const QByteArray left = readAll(out + u'/' + name);
                QVERIFY2(left == kOldBytes || left == newBytes.at(name),
                         (where + name.toUtf8() + " is neither the old nor the new file").constData());
            }
            if (killedRun.killed) {
                ++kills;
                continue;
            }
            // Not killed: the run ended normally with every destination new and no leftover beside them.
            QVERIFY2(killedRun.exitCode == 0, (where + killedRun.err).constData());
            for (const QString& name : destinations)
                QVERIFY2(readAll(out + u'/' + name) == newBytes.at(name), (where + name.toUtf8()).constData());
            QStringList left =
                QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QCOMPARE(left, destinations);
            break;
        }
    }
    qInfo("%s: %d kills at %zu system calls", QTest::currentDataTag(), kills, calls.size());
}

void tst_KillSweep::killedInASet_nextRunPutsTheSetBack_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QByteArray>("told");  // what the next run says of the set it put back
    for (const auto& [name, command] : commands()) {
        if (command.contains("--interleave"))
            QTest::newRow(name) << command << QByteArray(" are the earlier images again");
        else if (command.contains("split"))
            QTest::newRow(name) << command << QByteArray(" are the earlier banks again");
    }
}

// Files put in place together as a set: after a kill at any system call, the next run first puts a
// set left half in place (or any set whose journal it finds) back to its earlier files and says so,
// then writes the new set. A set is never left mixed without a journal to put it back.
void tst_KillSweep::killedInASet_nextRunPutsTheSetBack()
{
    QFETCH(QStringList, command);
    QFETCH(QByteArray, told);
    const std::map<QString, QByteArray> newBytes = newFiles(command);
    QVERIFY(newBytes.size() > 1);
    const QString reference = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" new"));
    const std::map<QString, int> calls = countCalls(command, reference);
    QVERIFY(!calls.empty());
    const QString out = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" sets"));
    QVERIFY(QDir().mkpath(out));
    int rolledBack = 0;
    int mixed = 0;
    for (const auto& entry : calls) {
        for (int n = 1;; ++n) {
            for (const auto& [name, bytes] : newBytes)
                writeFile(out, name, kOldBytes);
            const Run killedRun = run(command, out,
                                      {QStringLiteral("-o"), QStringLiteral("/dev/null"), QStringLiteral("-e"),
                                       QStringLiteral("inject=%1:signal=SIGKILL:when=%2").arg(entry.first).arg(n)});
            if (!killedRun.killed)
                break;
            const QByteArray where = QStringLiteral("killed at %1 #%2: ").arg(entry.first).arg(n).toUtf8();
            int newCount = 0;
            for (const auto& [name, bytes] : newBytes)
                newCount += readAll(out + u'/' + name) == bytes ? 1 : 0;
            const bool journalLeft =
                !QDir(out).entryList({QStringLiteral(".*.journal")}, QDir::Files | QDir::Hidden).isEmpty();
            if (newCount > 0 && newCount < int(newBytes.size())) {
                ++mixed;
                QVERIFY2(journalLeft, (where + "a mixed set without its journal").constData());
            }
            const Run next = run(command, out, {});
            QVERIFY2(next.exitCode == 0, (where + next.err).constData());
            if (journalLeft) {
                ++rolledBack;
                QVERIFY2(next.err.contains("was rolled back: ") && next.err.contains(told),
                         (where + next.err).constData());
            } else {
                QVERIFY2(!next.err.contains("was rolled back"), (where + next.err).constData());
            }
            for (const auto& [name, bytes] : newBytes)
                QVERIFY2(readAll(out + u'/' + name) == bytes, (where + name.toUtf8()).constData());
            const QStringList left =
                QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QVERIFY2(int(left.size()) == int(newBytes.size()), (where + left.join(u' ').toUtf8()).constData());
        }
    }
    qInfo("%s: %d sets rolled back, %d of them mixed", QTest::currentDataTag(), rolledBack, mixed);
    QVERIFY(mixed > 0);
}

QTEST_GUILESS_MAIN(tst_KillSweep)
#include "tst_killsweep.moc"
