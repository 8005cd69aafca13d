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

private:
    // The program and its arguments, "{in}" and "{out}" standing for the input and destination folders.
    Run run(QStringList command, const QString& out, const QStringList& straceOptions) const;
    // Calls per system call of one run, from strace -c.
    std::map<QString, int> countCalls(const QStringList& command, const QString& out) const;
    void writeInputs();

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

void tst_KillSweep::killedAtAnySystemCall_leavesOldOrNewFile_data()
{
    QTest::addColumn<QStringList>("command");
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
    QTest::newRow("compile replacing an image") << compile;
    // Killed between the two chips' renames, one chip has its new image and the other its old: each
    // is whole, and the signal handler cannot run for SIGKILL to put the first one back.
    QTest::newRow("compile replacing two chips' images") << compile + QStringList{"--interleave", "2x8"};
    QTest::newRow("split --force replacing banks") << QStringList{QStringLiteral(QUORLIX_CLI),
                                                                  "split",
                                                                  "{in}/image.img",
                                                                  "--mode",
                                                                  "1",
                                                                  "--force",
                                                                  "--output-dir",
                                                                  "{out}",
                                                                  "--settings",
                                                                  settings};
    QTest::newRow("project save") << QStringList{QStringLiteral(QUORLIX_PROJECT_SAVER), "{out}/project.qbp"};
}

void tst_KillSweep::killedAtAnySystemCall_leavesOldOrNewFile()
{
    QFETCH(QStringList, command);
    // A run into an empty folder gives the destinations and their new bytes.
    const QString reference = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(" new"));
    const QString out = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(QDir().mkpath(reference) && QDir().mkpath(out));
    const Run made = run(command, reference, {});
    QVERIFY2(made.exitCode == 0, made.err.constData());
    const QStringList destinations = QDir(reference).entryList(QDir::Files | QDir::Hidden);
    QVERIFY(!destinations.isEmpty());
    std::map<QString, QByteArray> newBytes;
    for (const QString& name : destinations) {
        newBytes[name] = readAll(reference + u'/' + name);
        QVERIFY(newBytes[name] != kOldBytes);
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
                QVERIFY2(left == kOldBytes || left == newBytes[name],
                         (where + name.toUtf8() + " is neither the old nor the new file").constData());
            }
            if (killedRun.killed) {
                ++kills;
                continue;
            }
            // Not killed: the run ended normally with every destination new and no leftover beside them.
            QVERIFY2(killedRun.exitCode == 0, (where + killedRun.err).constData());
            for (const QString& name : destinations)
                QVERIFY2(readAll(out + u'/' + name) == newBytes[name], (where + name.toUtf8()).constData());
            QStringList left =
                QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            QCOMPARE(left, destinations);
            break;
        }
    }
    qInfo("%s: %d kills at %zu system calls", QTest::currentDataTag(), kills, calls.size());
}

QTEST_GUILESS_MAIN(tst_KillSweep)
#include "tst_killsweep.moc"
