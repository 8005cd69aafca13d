// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "TestSupport.h"

#include "core/BackgroundWriteBack.h"
#include "core/FileSystem.h"
#include "core/SafeFileWriter.h"
#include "core/SetJournal.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <sys/file.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace quorlix;

namespace {

const QByteArray kOldBytes = QByteArrayLiteral("OLD IMAGE, KEEP");
const QByteArray kImage = QByteArray::fromHex("000102031011121320212223");
const QByteArray kLargeImage = QByteArray(9 * 1024 * 1024, 'q') + QByteArray(9 * 1024 * 1024, 'r');

// A project of the files in the folder bins.
QByteArray projectXml(int mode, const QString& bins, const QStringList& names)
{
    ProjectXml project;
    project.epromMode = mode;
    for (const QString& name : names)
        project.binFiles.append(bins + u'/' + name);
    return project.toXml();
}

struct Outcome {
    int exitCode = 0;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
    bool injected = false;
};

}  // namespace

class tst_SafeWrite final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void injectedFault_neverLosesTheOldFile_data();
    void injectedFault_neverLosesTheOldFile();
    void injectedFault_keepsEveryChipsOldImage_data();
    void injectedFault_keepsEveryChipsOldImage();
    void threadNotStarted_doesTheWorkAnyway_data();
    void threadNotStarted_doesTheWorkAnyway();
    void splitFault_replacesNoBank_data();
    void splitFault_replacesNoBank();
    void signalDuringWrite_leavesNoTemporaryFile_data();
    void signalDuringWrite_leavesNoTemporaryFile();
    void earlyWriteBackFailure_isReported();
    void backgroundWriteBack_startsEachStep_data();
    void backgroundWriteBack_startsEachStep();
    void backgroundWriteBack_pipeIsNoFailure();
    void replace_keepsPermissionBits();
    void newFile_getsDefaultPermissions();
    void symbolicLink_replacesItsTarget();
    void notAFile_isRefusedAndNamed();
    void unreadableSlotFile_saysWhy();
    void largeFile_isWrittenWhole();
    void copyFrom_appendsTheSourceBytes_data();
    void copyFrom_appendsTheSourceBytes();
    void syncBeforeCommit_takesNoMoreBytes();
    void leftoversOfEarlierRuns_areRemoved();
    void noRoom_isFoundBeforeWriting_data();
    void noRoom_isFoundBeforeWriting();
    void inputLinkedInAsDestination_isNeverReplaced_data();
    void inputLinkedInAsDestination_isNeverReplaced();
    void inputMovedOntoDestination_isNeverReplaced_data();
    void inputMovedOntoDestination_isNeverReplaced();
    void inputMovedToAndFro_isNeverLost();
    void earlierCopyLeftAtCleanUp_isTold_data();
    void earlierCopyLeftAtCleanUp_isTold();
    void doubleFault_tellsWhereEachFileStands_data();
    void doubleFault_tellsWhereEachFileStands();
    void journal_putsTheSetBackUnlessTorn_data();
    void journal_putsTheSetBackUnlessTorn();
    void noNameTrading_keepsThePlainRename_data();
    void noNameTrading_keepsThePlainRename();

private:
    // The destination folder (watched by the shim) and the file replaced in it, with the old bytes.
    QString outFolder() const { return m_dir->filePath(QStringLiteral("out")); }
    QString inFolder() const { return m_dir->filePath(QStringLiteral("in")); }
    // The slot files and project of a compile, and the old file; large: mode 2 of the test settings,
    // two slots of 9 MiB, so that the image passes the write-back and background sync steps.
    void prepare(const QString& target, bool withOld, bool large = false);
    // The test settings in the folder in, where the commands read them.
    void writeSettings()
    {
        writeFile(inFolder(), QStringLiteral("settings.xml"), readAll(fixturePath(QStringLiteral("cli/settings.xml"))));
    }
    Outcome run(const QString& tool, const QString& target, const QProcessEnvironment& faults);
    // What run takes for the tool's target: the output folder of a split, else an image in it.
    QString targetOf(const QString& tool) const
    {
        return tool.startsWith(QLatin1String("split")) ? outFolder() : outFolder() + QStringLiteral("/image.bin");
    }
    // prepare without an old file, and each of the named files in the folder out with an earlier
    // file of its own bytes: kOldBytes + its name.
    void prepareEarlier(const QString& target, const QStringList& names)
    {
        prepare(target, false);
        for (const QString& name : names)
            writeFile(outFolder(), name, kOldBytes + name.toLatin1());
    }

    std::unique_ptr<TemporaryFolder> m_dir;
};

void tst_SafeWrite::init()
{
    m_dir = std::make_unique<TemporaryFolder>();
    QVERIFY(m_dir->isValid());
}

void tst_SafeWrite::prepare(const QString& target, bool withOld, bool large)
{
    QDir(outFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(outFolder()));
    QVERIFY(QDir().mkpath(inFolder()));
    if (large) {
        writeFile(inFolder(), QStringLiteral("a.bin"), kLargeImage.left(kLargeImage.size() / 2));
        writeFile(inFolder(), QStringLiteral("b.bin"), kLargeImage.mid(kLargeImage.size() / 2));
        writeFile(inFolder(), QStringLiteral("p.xml"), projectXml(2, inFolder(), {"a.bin", "b.bin"}));
    } else {
        writeFile(inFolder(), QStringLiteral("a.bin"), kImage.mid(0, 4));
        writeFile(inFolder(), QStringLiteral("b.bin"), kImage.mid(4, 4));
        writeFile(inFolder(), QStringLiteral("c.bin"), kImage.mid(8, 4));
        writeFile(inFolder(), QStringLiteral("p.xml"), projectXml(1, inFolder(), {"a.bin", "b.bin", "c.bin"}));
    }
    writeSettings();
    writeFile(inFolder(), QStringLiteral("image.img"), kImage);
    if (withOld)
        writeFile(outFolder(), QFileInfo(target).fileName(), kOldBytes);
}

Outcome tst_SafeWrite::run(const QString& tool, const QString& target, const QProcessEnvironment& faults)
{
    const QString log = m_dir->filePath(QStringLiteral("fault.log"));
    QFile::remove(log);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& name : faults.keys())
        environment.insert(name, faults.value(name));
    environment.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUORLIX_FAULT_SHIM));
    // A program built with AddressSanitizer wants its runtime first in the library list; the shim
    // must come first to see the calls, so that check is turned off (it changes nothing else).
    addAddressSanitizerOption(environment, QStringLiteral("verify_asan_link_order=0"));
    environment.insert(QStringLiteral("QUORLIX_FAULT_DIR"), outFolder());
    environment.insert(QStringLiteral("QUORLIX_FAULT_LOG"), log);
    QProcess process;
    process.setProcessEnvironment(environment);
    const QStringList settings{QStringLiteral("--settings"), inFolder() + QStringLiteral("/settings.xml")};
    if (tool == QLatin1String("interleave"))  // one image per chip, 2x8, beside the target
        process.start(
            QStringLiteral(QUORLIX_CLI),
            QStringList{QStringLiteral("compile"), inFolder() + QStringLiteral("/p.xml"), QStringLiteral("--output"),
                        target, QStringLiteral("--interleave"), QStringLiteral("2x8")}
                + settings);
    else if (tool == QLatin1String("compile"))
        process.start(QStringLiteral(QUORLIX_CLI),
                      QStringList{QStringLiteral("compile"), inFolder() + QStringLiteral("/p.xml"),
                                  QStringLiteral("--output"), target}
                          + settings);
    else if (tool.startsWith(QLatin1String("split")))  // the image of mode 1 in the folder in, into banks in the target
        process.start(QStringLiteral(QUORLIX_CLI),
                      QStringList{QStringLiteral("split"), inFolder() + QStringLiteral("/image.img"),
                                  QStringLiteral("--mode"), QStringLiteral("1"), QStringLiteral("--output-dir"), target}
                          + settings + tool.split(u' ').mid(1));
    else
        process.start(QStringLiteral(QUORLIX_PROJECT_SAVER), {target});
    Outcome outcome;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        outcome.crashed = true;
        return outcome;
    }
    outcome.crashed = process.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = process.exitCode();
    outcome.out = process.readAllStandardOutput();
    outcome.err = process.readAllStandardError();
    outcome.injected = QFile::exists(log);
    return outcome;
}

void tst_SafeWrite::injectedFault_neverLosesTheOldFile_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("unnamedTemporary");
    QTest::addColumn<bool>("withOld");
    QTest::addColumn<bool>("large");

    const QList<std::pair<QString, int>> faults = {
        {"openat", EIO}, {"write", EIO}, {"write", ENOSPC}, {"fdatasync", EIO},
        {"fsync", EIO},  {"close", EIO}, {"linkat", EIO},   {"rename", EIO},
    };
    for (const QString tool : {"compile", "save"}) {
        for (const auto& [call, error] : faults) {
            const QString name = tool + u' ' + call + (error == ENOSPC ? " ENOSPC" : " EIO");
            QTest::newRow(qPrintable(name)) << tool << call << error << true << true << false;
            QTest::newRow(qPrintable(name + " named temporary")) << tool << call << error << false << true << false;
            QTest::newRow(qPrintable(name + " no old file")) << tool << call << error << true << false << false;
        }
    }
    // An 18 MiB image: the data is synced on the way from another thread, so which call is the Nth
    // depends on the timing; every one of them must still fail the compile and keep the old image.
    for (const QString call : {"fdatasync", "sync_file_range", "fsync"})
        QTest::newRow(qPrintable(QStringLiteral("compile %1 EIO, 18 MiB image").arg(call)))
            << "compile" << call << EIO << true << true << true;
}

void tst_SafeWrite::injectedFault_neverLosesTheOldFile()
{
    QFETCH(QString, tool);
    QFETCH(QString, call);
    QFETCH(int, error);
    QFETCH(bool, unnamedTemporary);
    QFETCH(bool, withOld);
    QFETCH(bool, large);

    const QString name = tool == QLatin1String("compile") ? QStringLiteral("image.bin") : QStringLiteral("p.xml");
    const QString target = outFolder() + u'/' + name;
    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), call);
    faults.insert(QStringLiteral("QUORLIX_FAULT_ERRNO"), QString::number(error));
    if (!unnamedTemporary)
        faults.insert(QStringLiteral("QUORLIX_FAULT_NO_TMPFILE"), QStringLiteral("1"));

    // The Nth counted call fails, for N = 1, 2, ... until a run meets no Nth call: that run must succeed.
    int points = 0;
    for (int n = 1;; ++n) {
        QVERIFY2(n < 100, "the runs never end");
        prepare(target, withOld, large);
        faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QString::number(n));
        const Outcome outcome = run(tool, target, faults);
        QVERIFY2(!outcome.crashed, qPrintable(QStringLiteral("N=%1").arg(n)));
        const QStringList left = QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (!outcome.injected) {
            QCOMPARE(outcome.exitCode, 0);
            QCOMPARE(left, QStringList{name});
            if (tool == QLatin1String("compile"))
                QVERIFY(readAll(target) == (large ? kLargeImage : kImage));
            else
                QVERIFY(readAll(target).startsWith("<QuorlixProject>"));
            break;
        }
        ++points;
        const QString at = QStringLiteral("%1 #%2: %3").arg(call).arg(n).arg(QString::fromLocal8Bit(outcome.err));
        // A failed call is never a success, and the old file (or its absence) is left as it was.
        QVERIFY2(outcome.exitCode != 0, qPrintable(at));
        QVERIFY2(!outcome.err.isEmpty(), qPrintable(at));
        QVERIFY2(outcome.err.contains(error == ENOSPC ? "No space left on device" : "Input/output error"),
                 qPrintable(at));
        if (withOld) {
            QVERIFY2(readAll(target) == kOldBytes, qPrintable(at));
            QVERIFY2(left == QStringList{name}, qPrintable(at + left.join(u' ')));
        } else {
            QVERIFY2(left.isEmpty(), qPrintable(at + left.join(u' ')));
        }
    }
    qInfo("%s: %d points, old file intact in all, no leftovers, no silent success", QTest::currentDataTag(), points);
    if (call != QLatin1String("linkat") || unnamedTemporary || withOld)
        QVERIFY(points > 0);  // every call of the write takes part (no link without O_TMPFILE nor old file)
}

void tst_SafeWrite::injectedFault_keepsEveryChipsOldImage_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("unnamedTemporary");
    QTest::addColumn<bool>("withOld");
    for (const QString call : {"openat", "write", "fdatasync", "fsync", "close", "linkat", "rename"}) {
        QTest::newRow(qPrintable(call)) << call << true << true;
        QTest::newRow(qPrintable(call + " named temporary")) << call << false << true;
        QTest::newRow(qPrintable(call + " no old images")) << call << true << false;
    }
}

void tst_SafeWrite::injectedFault_keepsEveryChipsOldImage()
{
    // Both chips' images are put in place or neither: a failure of the second (its rename, say)
    // after the first took its place puts the first chip's old image back.
    QFETCH(QString, call);
    QFETCH(bool, unnamedTemporary);
    QFETCH(bool, withOld);
    const QString target = outFolder() + QStringLiteral("/rom.bin");
    const QStringList chips{QStringLiteral("rom-1.bin"), QStringLiteral("rom-2.bin")};
    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), call);
    faults.insert(QStringLiteral("QUORLIX_FAULT_ERRNO"), QString::number(EIO));
    if (!unnamedTemporary)
        faults.insert(QStringLiteral("QUORLIX_FAULT_NO_TMPFILE"), QStringLiteral("1"));
    QByteArray lanes[2];
    for (qsizetype i = 0; i < kImage.size(); ++i)
        lanes[i % 2] += kImage[i];

    int points = 0;
    for (int n = 1;; ++n) {
        QVERIFY2(n < 100, "the runs never end");
        prepare(target, false);
        for (const QString& chip : withOld ? chips : QStringList{})
            writeFile(outFolder(), chip, kOldBytes + chip.toLatin1());
        faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QString::number(n));
        const Outcome outcome = run(QStringLiteral("interleave"), target, faults);
        QVERIFY2(!outcome.crashed, qPrintable(QStringLiteral("N=%1").arg(n)));
        const QStringList left = QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (!outcome.injected) {
            QCOMPARE(left, chips);
            QCOMPARE(outcome.exitCode, 0);
            QVERIFY(readAll(outFolder() + QStringLiteral("/rom-1.bin")) == lanes[0]);
            QVERIFY(readAll(outFolder() + QStringLiteral("/rom-2.bin")) == lanes[1]);
            break;
        }
        ++points;
        const QString at = QStringLiteral("%1 #%2: %3").arg(call).arg(n).arg(QString::fromLocal8Bit(outcome.err));
        // Once every image is in place, the close of an old file's read-only lock changes no byte:
        // the compile is done, with every chip's new image.
        if (outcome.exitCode == 0 && call == QLatin1String("close")) {
            QCOMPARE(left, chips);
            QVERIFY2(readAll(outFolder() + QStringLiteral("/rom-1.bin")) == lanes[0], qPrintable(at));
            QVERIFY2(readAll(outFolder() + QStringLiteral("/rom-2.bin")) == lanes[1], qPrintable(at));
            continue;
        }
        QVERIFY2(outcome.exitCode != 0, qPrintable(at));
        QVERIFY2(outcome.err.contains("Input/output error"), qPrintable(at));
        // Nothing else is left: no temporary file, no second name; without old images, no new one.
        QVERIFY2(left == (withOld ? chips : QStringList{}), qPrintable(at + left.join(u' ')));
        for (const QString& chip : withOld ? chips : QStringList{})
            QVERIFY2(readAll(outFolder() + u'/' + chip) == kOldBytes + chip.toLatin1(), qPrintable(at + u' ' + chip));
    }
    qInfo("%s: %d points, every chip's old image intact in all", QTest::currentDataTag(), points);
    QVERIFY(points > 0);
}

void tst_SafeWrite::threadNotStarted_doesTheWorkAnyway_data()
{
    QTest::addColumn<QString>("tool");
    QTest::newRow("compile") << QStringLiteral("compile");
    QTest::newRow("compile, two chips") << QStringLiteral("interleave");
    QTest::newRow("split") << QStringLiteral("split --force");
}

// Whichever thread the system refuses to start, the command still does all its work, with the same
// results, or it fails with its own message before anything is replaced: it never aborts.
void tst_SafeWrite::threadNotStarted_doesTheWorkAnyway()
{
    QFETCH(QString, tool);
    const bool split = tool.startsWith(QLatin1String("split"));
    const QString target = split ? outFolder() : outFolder() + QStringLiteral("/rom.bin");
    const auto files = [this] {
        QMap<QString, QByteArray> contents;
        for (const QString& name : QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            contents.insert(name, readAll(outFolder() + u'/' + name));
        return contents;
    };
    prepare(target, false, true);
    const Outcome expected = run(tool, target, {});
    QCOMPARE(expected.exitCode, 0);
    const QMap<QString, QByteArray> written = files();
    QVERIFY(!written.isEmpty());
    QMap<QString, QByteArray> old;
    for (const QString& name : written.keys())
        old.insert(name, kOldBytes + name.toLatin1());

    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), QStringLiteral("pthread_create"));
    faults.insert(QStringLiteral("QUORLIX_FAULT_ERRNO"), QString::number(EAGAIN));
    int points = 0;
    for (int n = 1;; ++n) {
        QVERIFY2(n < 200, "the runs never end");
        prepare(target, false, true);
        for (auto file = old.cbegin(); file != old.cend(); ++file)
            writeFile(outFolder(), file.key(), file.value());
        faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QString::number(n));
        const Outcome outcome = run(tool, target, faults);
        const QString at = QStringLiteral("thread #%1: %2").arg(n).arg(QString::fromLocal8Bit(outcome.err));
        QVERIFY2(!outcome.crashed, qPrintable(at));
        if (outcome.exitCode == 0) {
            QVERIFY2(files() == written, qPrintable(at));
            QVERIFY2(outcome.out == expected.out, qPrintable(at));
        } else {
            QVERIFY2(outcome.err.contains("quorlix-cli: "), qPrintable(at));
            QVERIFY2(files() == old, qPrintable(at));
        }
        if (!outcome.injected)
            break;
        ++points;
    }
    qInfo("%s: %d thread starts refused", QTest::currentDataTag(), points);
    QVERIFY(points > 0);
}

void tst_SafeWrite::splitFault_replacesNoBank_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("unnamedTemporary");
    for (const QString call : {"openat", "write", "fdatasync", "fsync", "close", "linkat", "rename"}) {
        QTest::newRow(qPrintable(call)) << call << true;
        QTest::newRow(qPrintable(call + " named temporary")) << call << false;
    }
}

// A split --force that fails at any call replaces none of the banks: all stay old, with no leftover.
void tst_SafeWrite::splitFault_replacesNoBank()
{
    QFETCH(QString, call);
    QFETCH(bool, unnamedTemporary);
    QDir(outFolder()).removeRecursively();
    QVERIFY(QDir().mkpath(outFolder()) && QDir().mkpath(inFolder()));
    writeSettings();
    writeFile(inFolder(), QStringLiteral("image.img"), kImage);
    const QString tool = QStringLiteral("split --force");
    QVERIFY(run(tool, outFolder(), {}).exitCode == 0);
    const QStringList banks = QDir(outFolder()).entryList(QDir::Files);
    QCOMPARE(banks.size(), 3);

    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), call);
    faults.insert(QStringLiteral("QUORLIX_FAULT_ERRNO"), QString::number(EIO));
    if (!unnamedTemporary)
        faults.insert(QStringLiteral("QUORLIX_FAULT_NO_TMPFILE"), QStringLiteral("1"));
    int points = 0;
    for (int n = 1;; ++n) {
        QVERIFY2(n < 200, "the runs never end");
        for (const QString& bank : banks)
            writeFile(outFolder(), bank, kOldBytes);
        faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QString::number(n));
        const Outcome outcome = run(tool, outFolder(), faults);
        QVERIFY2(!outcome.crashed, qPrintable(QStringLiteral("N=%1").arg(n)));
        const QStringList left = QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        QVERIFY2(left == banks, qPrintable(QStringLiteral("N=%1: ").arg(n) + left.join(u' ')));
        if (!outcome.injected) {
            QCOMPARE(outcome.exitCode, 0);
            for (qsizetype i = 0; i < banks.size(); ++i)
                QCOMPARE(readAll(outFolder() + u'/' + banks[i]), kImage.mid(i * 4, 4));
            break;
        }
        ++points;
        const QString at = QStringLiteral("%1 #%2: %3").arg(call).arg(n).arg(QString::fromLocal8Bit(outcome.err));
        // Once every bank is in place, the close of an old file's read-only lock changes no byte: the
        // split is done, with every bank new.
        if (outcome.exitCode == 0 && call == QLatin1String("close")) {
            for (qsizetype i = 0; i < banks.size(); ++i)
                QVERIFY2(readAll(outFolder() + u'/' + banks[i]) == kImage.mid(i * 4, 4), qPrintable(at));
            continue;
        }
        QVERIFY2(outcome.exitCode != 0 && outcome.err.contains("Input/output error"), qPrintable(at));
        for (const QString& bank : banks)
            QVERIFY2(readAll(outFolder() + u'/' + bank) == kOldBytes, qPrintable(at + u' ' + bank));
    }
    QVERIFY(points > 0);
}

void tst_SafeWrite::signalDuringWrite_leavesNoTemporaryFile_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("unnamedTemporary");
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("n");
    QTest::newRow("SIGTERM at write, named temporary") << "write" << SIGTERM << false << "compile" << 1;
    QTest::newRow("SIGINT at write, named temporary") << "write" << SIGINT << false << "compile" << 1;
    QTest::newRow("SIGTERM at rename") << "rename" << SIGTERM << true << "compile" << 1;
    QTest::newRow("SIGTERM at rename, named temporary") << "rename" << SIGTERM << false << "compile" << 1;
    // Two chips' images: the second's rename comes after the first took its place, which the signal
    // then gives back to the first chip's old image.
    for (const int n : {1, 2})
        QTest::newRow(qPrintable(QStringLiteral("SIGTERM at chip rename %1").arg(n)))
            << "rename" << SIGTERM << true << "interleave" << n;
    QTest::newRow("SIGINT at the second chip's rename, named temporary")
        << "rename" << SIGINT << false << "interleave" << 2;
    QTest::newRow("SIGTERM at the second chip's write, named temporary")
        << "write" << SIGTERM << false << "interleave" << 2;
}

void tst_SafeWrite::signalDuringWrite_leavesNoTemporaryFile()
{
    QFETCH(QString, call);
    QFETCH(int, signalNumber);
    QFETCH(bool, unnamedTemporary);
    QFETCH(QString, tool);
    QFETCH(int, n);

    const QString target = outFolder() + QStringLiteral("/image.bin");
    prepare(target, true);
    const QStringList chips{QStringLiteral("image-1.bin"), QStringLiteral("image-2.bin")};
    const QStringList images = tool == QLatin1String("interleave") ? chips : QStringList{"image.bin"};
    if (tool == QLatin1String("interleave")) {
        QFile::remove(target);
        for (const QString& chip : chips)
            writeFile(outFolder(), chip, kOldBytes + chip.toLatin1());
    }
    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), call);
    faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QString::number(n));
    faults.insert(QStringLiteral("QUORLIX_FAULT_SIGNAL"), QString::number(signalNumber));
    if (!unnamedTemporary)
        faults.insert(QStringLiteral("QUORLIX_FAULT_NO_TMPFILE"), QStringLiteral("1"));
    const Outcome outcome = run(tool, target, faults);

    QVERIFY(outcome.injected);
    QVERIFY(outcome.crashed);  // ended by the signal, as without the handler
    if (tool == QLatin1String("interleave")) {
        for (const QString& chip : chips)
            QCOMPARE(readAll(outFolder() + u'/' + chip), kOldBytes + chip.toLatin1());
    } else {
        QCOMPARE(readAll(target), kOldBytes);
    }
    QCOMPARE(QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), images);
}

// A write-back started on the way that fails fails the commit: the final sync would not hear of it.
void tst_SafeWrite::earlyWriteBackFailure_isReported()
{
    const QString target = outFolder() + QStringLiteral("/image.bin");
    prepare(target, true, true);
    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), QStringLiteral("sync_file_range"));
    faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QStringLiteral("1"));
    faults.insert(QStringLiteral("QUORLIX_FAULT_ERRNO"), QString::number(EIO));
    const Outcome outcome = run(QStringLiteral("compile"), target, faults);

    QVERIFY(outcome.injected);  // the written range was handed to the disk before the end
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.err.startsWith("quorlix-cli: Cannot replace the compiled BIN file: " + target.toUtf8()
                                    + "\nInput/output error\n"),
             outcome.err.constData());
    QCOMPARE(readAll(target), kOldBytes);
    QCOMPARE(QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"image.bin"});
}

// A slot file that is there but cannot be opened is named with the system's reason, not as missing.
// (The refusal is injected: the tests may run as root, whom permission bits do not stop.)
void tst_SafeWrite::unreadableSlotFile_saysWhy()
{
    QVERIFY(QDir().mkpath(outFolder()));
    QVERIFY(QDir().mkpath(inFolder()));
    writeFile(inFolder(), QStringLiteral("a.bin"), kImage.mid(0, 4));
    writeFile(outFolder(), QStringLiteral("b.bin"), kImage.mid(4, 4));
    writeFile(inFolder(), QStringLiteral("c.bin"), kImage.mid(8, 4));
    writeFile(inFolder(), QStringLiteral("p.xml"), projectXml(1, m_dir->path(), {"in/a.bin", "out/b.bin", "in/c.bin"}));
    writeSettings();
    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), QStringLiteral("openat"));
    faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QStringLiteral("1"));
    faults.insert(QStringLiteral("QUORLIX_FAULT_ERRNO"), QString::number(EACCES));
    const QString target = inFolder() + QStringLiteral("/image.bin");
    const Outcome outcome = run(QStringLiteral("compile"), target, faults);

    QVERIFY(outcome.injected);
    QCOMPARE(outcome.exitCode, 1);
    QCOMPARE(QString::fromUtf8(outcome.err),
             "quorlix-cli: Cannot read the BIN file of slot ON/OFF, '" + outFolder() + "/b.bin': Permission denied\n");
    QVERIFY(!QFile::exists(target));
}

namespace {

// The write-back requests of a BackgroundWriteBack, recorded as the writer and its thread make them
// and handed on to the system. With holdThread, the thread's requests wait until release: its thread
// then runs as late as a busy machine can make it.
class WriteBackRequests final {
public:
    struct Range {
        qint64 offset;
        qint64 length;
    };

    explicit WriteBackRequests(bool holdThread)
        : m_holdThread(holdThread),
          m_writer(std::this_thread::get_id()),
          m_scope([this](int fd, qint64 offset, qint64 length) { return record(fd, offset, length); })
    {
    }

    void release()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_released = true;
        }
        m_wake.notify_all();
    }
    std::vector<Range> ranges() const
    {
        const std::lock_guard lock(m_mutex);
        return m_ranges;
    }

private:
    int record(int fd, qint64 offset, qint64 length)
    {
        std::unique_lock lock(m_mutex);
        if (m_holdThread && std::this_thread::get_id() != m_writer)
            m_wake.wait(lock, [this] { return m_released; });
        m_ranges.push_back({offset, length});
        lock.unlock();
        return ::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE) == 0 ? 0 : errno;
    }

    const bool m_holdThread;
    const std::thread::id m_writer;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_released = false;
    std::vector<Range> m_ranges;
    BackgroundWriteBack::ScopedStarter m_scope;
};

}  // namespace

void tst_SafeWrite::backgroundWriteBack_startsEachStep_data()
{
    QTest::addColumn<qint64>("written");
    QTest::addColumn<qint64>("piece");     // the bytes of each write
    QTest::addColumn<bool>("holdThread");  // the thread's requests wait until everything is written
    constexpr qint64 kStep = BackgroundWriteBack::kStep;
    QTest::newRow("three steps and a piece") << 3 * kStep + 4096 << qint64(64 * 1024) << false;
    QTest::newRow("three steps and a piece, the thread late") << 3 * kStep + 4096 << qint64(64 * 1024) << true;
    QTest::newRow("writes across the steps") << 5 * kStep + 12345 << qint64(100000) << false;
    QTest::newRow("writes across the steps, the thread late") << 5 * kStep + 12345 << qint64(100000) << true;
    QTest::newRow("exactly two steps") << 2 * kStep << qint64(64 * 1024) << false;
    QTest::newRow("less than a step, left to the final sync") << kStep - 4096 << qint64(64 * 1024) << false;
}

// What is written is handed to the disk step by step, not all at the final sync: whichever thread
// asks and however late, the write-back of every whole step is asked for, each request only once the
// file has passed another step, in order and without a gap; the final sync has only the bytes past
// the last step left.
void tst_SafeWrite::backgroundWriteBack_startsEachStep()
{
    QFETCH(qint64, written);
    QFETCH(qint64, piece);
    QFETCH(bool, holdThread);
    constexpr qint64 kStep = BackgroundWriteBack::kStep;
    const int fd = ::open(QFile::encodeName(m_dir->path()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    const QByteArray bytes(int(piece), 'w');
    WriteBackRequests requests(holdThread);
    {
        BackgroundWriteBack writeBack(fd);
        // The thread's requests go on, also when a check below ends the test early.
        const auto released = qScopeGuard([&requests] { requests.release(); });
        for (qint64 total = 0; total < written;) {
            const qint64 size = qMin(written - total, piece);
            QCOMPARE(::write(fd, bytes.constData(), std::size_t(size)), ssize_t(size));
            total += size;
            writeBack.written(total);
        }
        requests.release();
        QCOMPARE(writeBack.finish(), 0);
    }
    ::close(fd);

    qint64 startedBack = 0;  // the end of the bytes asked for so far
    for (const WriteBackRequests::Range& range : requests.ranges()) {
        const QByteArray where = QByteArray::number(range.offset) + '+' + QByteArray::number(range.length);
        QVERIFY2(range.offset == startedBack, where.constData());
        QVERIFY2(range.length > 0 && range.offset + range.length <= written, where.constData());
        QVERIFY2((range.offset + range.length) / kStep > range.offset / kStep, where.constData());
        startedBack = range.offset + range.length;
    }
    QCOMPARE(startedBack / kStep, written / kStep);
    QVERIFY2(written - startedBack <= written % kStep, qPrintable(QString::number(startedBack)));
    if (written < kStep)
        QVERIFY(requests.ranges().empty());
}

// A pipe has no write-back: that is no failure, and finish does not wait for one.
void tst_SafeWrite::backgroundWriteBack_pipeIsNoFailure()
{
    int fds[2] = {-1, -1};
    QCOMPARE(::pipe(fds), 0);
    {
        BackgroundWriteBack writeBack(fds[0]);
        writeBack.written(3 * BackgroundWriteBack::kStep);
        QCOMPARE(writeBack.finish(), 0);
        QCOMPARE(writeBack.finish(), 0);
    }
    ::close(fds[0]);
    ::close(fds[1]);
}

void tst_SafeWrite::replace_keepsPermissionBits()
{
    const QString path = writeFile(m_dir->path(), QStringLiteral("ro.bin"), kOldBytes);
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
    SafeFileWriter writer(path);
    // Only the folder's permissions matter for a replace, so it succeeds as any user.
    const Result<void> opened = writer.open();
    QVERIFY2(opened, qPrintable(opened.error_or(QString())));
    QVERIFY(writer.write(kImage.constData(), kImage.size()));
    const Result<void> committed = writer.commit();
    QVERIFY2(committed, qPrintable(committed.error_or(QString())));
    QCOMPARE(readAll(path), kImage);
    struct stat details;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &details), 0);
    QCOMPARE(details.st_mode & 07777, 0444u);
}

void tst_SafeWrite::newFile_getsDefaultPermissions()
{
    const mode_t mask = ::umask(027);
    const QString path = m_dir->filePath(QStringLiteral("new.bin"));
    const Result<void> written = SafeFileWriter::replaceWith(path, kImage);
    ::umask(mask);
    QVERIFY2(written, qPrintable(written.error_or(QString())));
    struct stat details;
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &details), 0);
    QCOMPARE(details.st_mode & 07777, 0640u);
}

void tst_SafeWrite::symbolicLink_replacesItsTarget()
{
    const QString real = writeFile(m_dir->path(), QStringLiteral("real.bin"), kOldBytes);
    const QString link = m_dir->filePath(QStringLiteral("link.bin"));
    QVERIFY(QFile::link(real, link));
    SafeFileWriter writer(link);
    QVERIFY(writer.open() && writer.write(kImage.constData(), kImage.size()) && writer.commit());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(real), kImage);
}

void tst_SafeWrite::notAFile_isRefusedAndNamed()
{
    const QString folder = m_dir->filePath(QStringLiteral("sub"));
    QVERIFY(QDir().mkdir(folder));
    SafeFileWriter writer(folder);
    const Result<void> opened = writer.open();
    QVERIFY(!opened);
    QCOMPARE(opened.error(), folder + QStringLiteral(" is a folder, not a file."));
    const QString pipe = m_dir->filePath(QStringLiteral("pipe"));
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    QCOMPARE(writableAsFile(pipe).error(), pipe + QStringLiteral(" is a pipe, not a file."));
    QCOMPARE(writableAsFile(QStringLiteral("/dev/null")).error(), QStringLiteral("/dev/null is a device, not a file."));
    QVERIFY(writableAsFile(m_dir->filePath(QStringLiteral("missing"))));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 1);  // the pipe
}

void tst_SafeWrite::largeFile_isWrittenWhole()
{
    // More than one early write-back interval, in pieces that do not line up with it.
    QByteArray piece(3 * 1024 * 1024 + 7, '\0');
    for (qsizetype i = 0; i < piece.size(); ++i)
        piece[i] = char(i * 131);
    const QString path = m_dir->filePath(QStringLiteral("large.bin"));
    SafeFileWriter writer(path);
    QVERIFY(writer.open());
    for (int i = 0; i < 6; ++i)
        QVERIFY(writer.write(piece.constData(), piece.size()));
    QVERIFY(writer.commit());
    QCOMPARE(readAll(path), piece.repeated(6));
}

// A file synced ahead of its commit refuses more bytes (dropping the temporary file, the old file
// staying); otherwise the commit puts exactly the bytes written in place.
void tst_SafeWrite::syncBeforeCommit_takesNoMoreBytes()
{
    const QString target = writeFile(m_dir->path(), QStringLiteral("synced.bin"), kOldBytes);
    {
        SafeFileWriter file(target);
        QVERIFY(file.open());
        QVERIFY(file.write(kImage.constData(), kImage.size()));
        QCOMPARE(file.syncData(), 0);
        QVERIFY(!file.write(kImage.constData(), 1));
        QVERIFY(!file.commit());
    }
    QCOMPARE(readAll(target), kOldBytes);
    SafeFileWriter file(target);
    QVERIFY(file.open());
    QVERIFY(file.write(kImage.constData(), kImage.size()));
    QCOMPARE(file.syncData(), 0);
    QVERIFY(file.commit());
    QCOMPARE(readAll(target), kImage);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("synced")),
             QStringList{QStringLiteral("synced.bin")});
}

void tst_SafeWrite::copyFrom_appendsTheSourceBytes_data()
{
    QTest::addColumn<bool>("fromPipe");   // a pipe the kernel cannot copy from: the bytes pass through
    QTest::addColumn<qint64>("skipped");  // read from the source before the copy
    QTest::addColumn<qint64>("asked");
    QTest::addColumn<qint64>("copied");

    // More than one early write-back interval, so that the copy goes to the disk in pieces.
    constexpr qint64 kSize = 9 * 1024 * 1024 + 5;
    QTest::newRow("whole file") << false << qint64(0) << kSize << kSize;
    QTest::newRow("less than the file") << false << qint64(0) << qint64(1000) << qint64(1000);
    QTest::newRow("past the end") << false << qint64(0) << kSize + 1 << kSize;
    QTest::newRow("from the read position") << false << qint64(3) << kSize << kSize - 3;
    QTest::newRow("pipe, whole") << true << qint64(0) << kSize + 1 << kSize;
    QTest::newRow("pipe, less than it") << true << qint64(0) << qint64(70000) << qint64(70000);
}

void tst_SafeWrite::copyFrom_appendsTheSourceBytes()
{
    QFETCH(bool, fromPipe);
    QFETCH(qint64, skipped);
    QFETCH(qint64, asked);
    QFETCH(qint64, copied);

    QByteArray bytes(9 * 1024 * 1024 + 5, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 131 + i / 4093);
    const QString source = writeFile(m_dir->path(), QStringLiteral("source.bin"), bytes);
    int fd = -1;
    std::thread feeder;  // writes the bytes into the pipe while the copy reads it
    if (fromPipe) {
        int ends[2];
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
        fd = ends[0];
        feeder = std::thread([&bytes, in = ends[1]] {
            for (qsizetype at = 0; at < bytes.size();) {
                const ssize_t part = ::write(in, bytes.constData() + at, std::size_t(bytes.size() - at));
                if (part <= 0)
                    break;
                at += part;
            }
            ::close(in);
        });
    } else {
        fd = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    }
    QVERIFY(fd >= 0);
    char skip[16];
    QCOMPARE(::read(fd, skip, std::size_t(skipped)), ssize_t(skipped));

    const QString path = writeFile(m_dir->path(), QStringLiteral("image.bin"), kOldBytes);
    SafeFileWriter writer(path);
    QVERIFY(writer.open());
    QVERIFY(writer.write(kImage.constData(), kImage.size()));
    QCOMPARE(writer.copyFrom(fd, asked).value(), copied);
    QVERIFY(writer.write(kImage.constData(), kImage.size()));
    const Result<void> committed = writer.commit();
    QVERIFY2(committed, qPrintable(committed.error_or(QString())));
    if (fromPipe) {
        char rest[65536];
        while (::read(fd, rest, sizeof rest) > 0) {
        }
        feeder.join();
    }
    ::close(fd);
    QCOMPARE(readAll(path), kImage + bytes.mid(skipped, copied) + kImage);
}

// A killed run leaves its hidden temporary file or the old file's second name beside the
// destination. The next write there removes those that no running writer holds (locks them), and
// only names of the writer's own pattern for that destination.
void tst_SafeWrite::leftoversOfEarlierRuns_areRemoved()
{
    const QString folder = m_dir->path();
    const QStringList stale{".image.bin.k3x9q.tmp", ".image.bin.0a.old"};
    const QStringList kept{".image.bin.held7.tmp", ".image.bin.k3x9q.tmp.keep", ".other.bin.k3x9q.tmp",
                           ".image.bin..tmp",      "image.bin.k3x9q.tmp",       ".image.bin.K3X9Q.tmp",
                           ".image.bin.a.b.old"};
    for (const QString& name : stale + kept)
        writeFile(folder, name, kOldBytes);
    QVERIFY(QFile::link(folder + QStringLiteral("/image.bin"), folder + QStringLiteral("/.image.bin.link1.tmp")));
    writeFile(folder, QStringLiteral("image.bin"), kOldBytes);
    // A writer that is still busy holds its names locked.
    const int held = ::open(QFile::encodeName(folder + QStringLiteral("/.image.bin.held7.tmp")).constData(), O_RDONLY);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_SH), 0);

    const Result<void> written = SafeFileWriter::replaceWith(folder + QStringLiteral("/image.bin"), kImage);
    ::close(held);
    QVERIFY2(written, qPrintable(written.error_or(QString())));
    QCOMPARE(readAll(folder + QStringLiteral("/image.bin")), kImage);
    QStringList expected = kept + QStringList{"image.bin", ".image.bin.link1.tmp"};
    expected.sort();
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, expected);
}

void tst_SafeWrite::noRoom_isFoundBeforeWriting_data()
{
    QTest::addColumn<QString>("free");  // the free bytes the file system reports, "" for the real ones
    QTest::addColumn<bool>("reservationFails");
    QTest::addColumn<QString>("reason");
    const QString size = QString::number(kLargeImage.size());
    QTest::newRow("less free than the image")
        << "4096" << false << "The file needs " + size + " bytes, but only 4096 bytes are free on its file system.";
    QTest::newRow("the reservation finds no room")
        << "" << true << "No space left on device: the file needs " + size + " bytes.";
}

// An image that does not fit its file system is refused before a byte of it is written.
void tst_SafeWrite::noRoom_isFoundBeforeWriting()
{
    QFETCH(QString, free);
    QFETCH(bool, reservationFails);
    QFETCH(QString, reason);
    const QString target = outFolder() + QStringLiteral("/image.bin");
    prepare(target, true, true);
    QProcessEnvironment faults;
    if (!free.isEmpty())
        faults.insert(QStringLiteral("QUORLIX_FAULT_FREE_BYTES"), free);
    if (reservationFails) {
        faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), QStringLiteral("fallocate"));
        faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QStringLiteral("1"));
        faults.insert(QStringLiteral("QUORLIX_FAULT_ERRNO"), QString::number(ENOSPC));
    }
    const Outcome outcome = run(QStringLiteral("compile"), target, faults);
    QCOMPARE(outcome.exitCode, 1);
    QVERIFY2(outcome.err.startsWith("quorlix-cli: Cannot write the compiled BIN file: " + target.toUtf8() + '\n'
                                    + reason.toUtf8() + '\n'),
             outcome.err.constData());
    QCOMPARE(readAll(target), kOldBytes);
    QCOMPARE(QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"image.bin"});
}

void tst_SafeWrite::inputLinkedInAsDestination_isNeverReplaced_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("name");   // the file written in the folder out that becomes a link
    QTest::addColumn<QString>("input");  // the input in the folder in it then leads to
    QTest::newRow("compile, to a slot file") << "compile"
                                             << "image.bin"
                                             << "a.bin";
    QTest::newRow("compile, to the project") << "compile"
                                             << "image.bin"
                                             << "p.xml";
    QTest::newRow("compile, to the settings") << "compile"
                                              << "image.bin"
                                              << "settings.xml";
    QTest::newRow("split, first bank to the image") << "split"
                                                    << "00-ON_OFF.bin"
                                                    << "image.img";
    QTest::newRow("split, last bank to the image") << "split"
                                                   << "02-_.bin"
                                                   << "image.img";
}

// Someone else makes the destination a symbolic link to an input while the command runs, after its
// checks. Tried at each call the command makes in the destination's folder in turn: whenever it
// happens, the input is never replaced.
void tst_SafeWrite::inputLinkedInAsDestination_isNeverReplaced()
{
    QFETCH(QString, tool);
    QFETCH(QString, name);
    QFETCH(QString, input);
    const QString target = tool == QLatin1String("compile") ? outFolder() + QStringLiteral("/image.bin") : outFolder();
    const QString inputPath = inFolder() + u'/' + input;
    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), QStringLiteral("any"));
    faults.insert(QStringLiteral("QUORLIX_FAULT_LINK_NAME"), outFolder() + u'/' + name);
    faults.insert(QStringLiteral("QUORLIX_FAULT_LINK_TARGET"), inputPath);
    int points = 0;
    for (int n = 1;; ++n) {
        QVERIFY2(n < 200, "the runs never end");
        prepare(target, false);
        const QByteArray before = readAll(inputPath);
        faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QString::number(n));
        const Outcome outcome = run(tool, target, faults);
        const QString at = QStringLiteral("call #%1: %2").arg(n).arg(QString::fromLocal8Bit(outcome.err));
        QVERIFY2(!outcome.crashed, qPrintable(at));
        QVERIFY2(readAll(inputPath) == before, qPrintable(at));
        QVERIFY2(QFileInfo(inputPath).isFile() && !QFileInfo(inputPath).isSymLink(), qPrintable(at));
        if (!outcome.injected) {
            QVERIFY2(outcome.exitCode == 0, qPrintable(at));
            break;
        }
        ++points;
        QVERIFY2(outcome.exitCode == 0 || !outcome.err.isEmpty(), qPrintable(at));
    }
    QVERIFY(points > 0);
}

void tst_SafeWrite::inputMovedOntoDestination_isNeverReplaced_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("destinations");  // in the folder out; the input is moved onto the last
    QTest::addColumn<bool>("withOld");              // the destinations hold earlier files
    QTest::addColumn<QString>("input");             // in the folder in
    const QStringList image{"image.bin"};
    const QStringList chips{"image-1.bin", "image-2.bin"};
    const QStringList banks{"00-ON_OFF.bin", "01-ON_OFF.bin", "02-_.bin"};
    QTest::newRow("compile, a slot file onto a new image") << "compile" << image << false << "a.bin";
    QTest::newRow("compile, a slot file onto the earlier image") << "compile" << image << true << "a.bin";
    QTest::newRow("compile, the project onto the earlier image") << "compile" << image << true << "p.xml";
    QTest::newRow("compile, a slot file onto a new chip image") << "interleave" << chips << false << "b.bin";
    QTest::newRow("compile, a slot file onto an earlier chip image") << "interleave" << chips << true << "b.bin";
    QTest::newRow("split, the image onto the last earlier bank") << "split --force" << banks << true << "image.img";
}

// Someone else renames an input onto the destination's name in the last instant, just before the
// writer puts its file there (at each rename it makes in the destination's folder in turn). The
// input is never replaced: the writer finds it in the place it takes, gives it back and refuses.
void tst_SafeWrite::inputMovedOntoDestination_isNeverReplaced()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, destinations);
    QFETCH(bool, withOld);
    QFETCH(QString, input);
    const QString target = targetOf(tool);
    const QString movedTo = outFolder() + u'/' + destinations.last();
    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), QStringLiteral("rename"));
    faults.insert(QStringLiteral("QUORLIX_FAULT_MOVE_FROM"), inFolder() + u'/' + input);
    faults.insert(QStringLiteral("QUORLIX_FAULT_MOVE_TO"), movedTo);
    int points = 0;
    int foundInPlaces = 0;
    for (int n = 1;; ++n) {
        QVERIFY2(n < 50, "the runs never end");
        prepareEarlier(target, withOld ? destinations : QStringList{});
        const QByteArray inputBytes = readAll(inFolder() + u'/' + input);
        faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QString::number(n));
        const Outcome outcome = run(tool, target, faults);
        const QString at = QStringLiteral("rename #%1: %2").arg(n).arg(QString::fromLocal8Bit(outcome.err));
        QVERIFY2(!outcome.crashed, qPrintable(at));
        if (!outcome.injected) {
            QVERIFY2(outcome.exitCode == 0, qPrintable(at));
            break;
        }
        ++points;
        QVERIFY2(outcome.exitCode == 1, qPrintable(at));
        // Moved before the rename of the last destination itself, it is found by the check before
        // that rename; moved at that rename, in the place the file took.
        const bool foundInPlace = outcome.err.contains("became one of the inputs")
                                  && outcome.err.contains("while it was written; nothing was replaced.");
        QVERIFY2(foundInPlace || outcome.err.contains("It is the same file as"), qPrintable(at));
        foundInPlaces += foundInPlace ? 1 : 0;
        // The input stands where it was moved, whole; every other destination is as it was.
        QVERIFY2(readAll(movedTo) == inputBytes, qPrintable(at));
        for (const QString& name : destinations.first(destinations.size() - 1)) {
            const QString path = outFolder() + u'/' + name;
            QVERIFY2(withOld ? readAll(path) == kOldBytes + name.toLatin1() : !QFile::exists(path),
                     qPrintable(at + name));
        }
        QStringList expected = withOld ? destinations : QStringList{destinations.last()};
        QVERIFY2(QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot) == expected,
                 qPrintable(at));
    }
    QVERIFY(points > 0);
    QCOMPARE(foundInPlaces, 1);
}

// Another process renames a slot file onto the image's name and back, round after round, while
// compiles run. However their steps fall, the slot file's bytes are never lost.
void tst_SafeWrite::inputMovedToAndFro_isNeverLost()
{
    constexpr int kCompiles = 12;
    constexpr int kMaxRounds = 200000;
    const QString target = outFolder() + QStringLiteral("/image.bin");
    prepare(target, true);
    const QByteArray input = readAll(inFolder() + QStringLiteral("/a.bin"));
    const QByteArray inputPath = QFile::encodeName(inFolder() + QStringLiteral("/a.bin"));
    const QByteArray targetPath = QFile::encodeName(target);
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    std::thread mover([&] {
        while (!stop && rounds < kMaxRounds) {
            if (std::rename(inputPath.constData(), targetPath.constData()) == 0)
                std::rename(targetPath.constData(), inputPath.constData());
            ++rounds;
        }
    });
    const auto finish = [&] {
        stop = true;
        if (mover.joinable())
            mover.join();
    };
    const auto finished = qScopeGuard(finish);
    for (int i = 0; i < kCompiles; ++i) {
        const Outcome outcome = run(QStringLiteral("compile"), target, {});
        QVERIFY(!outcome.crashed);
        QVERIFY2(outcome.exitCode == 0 || !outcome.err.isEmpty(), outcome.err.constData());
    }
    finish();
    // Its bytes are in some file of the two folders: where it was last moved, or where a writer that
    // could not give its name back left it.
    bool found = false;
    for (const QString& folder : {inFolder(), outFolder()}) {
        QDirIterator files(folder, QDir::Files | QDir::Hidden);
        while (!found && files.hasNext())
            found = readAll(files.next()) == input;
    }
    QVERIFY2(found, qPrintable(QStringLiteral("after %1 rounds").arg(rounds.load())));
    QVERIFY(rounds > 0);
}

void tst_SafeWrite::earlierCopyLeftAtCleanUp_isTold_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("destinations");  // in the folder out, each with an earlier file
    QTest::newRow("compile") << "compile" << QStringList{"image.bin"};
    QTest::newRow("compile, two chips") << "interleave" << QStringList{"image-1.bin", "image-2.bin"};
    QTest::newRow("split --force") << "split --force" << QStringList{"00-ON_OFF.bin", "01-ON_OFF.bin", "02-_.bin"};
}

// The earlier files go once the new ones are in place. A removal that fails there (at each removal
// in the folder in turn) leaves the new files in place and the command done, and standard error
// names every copy left and its size: none stays unsaid.
void tst_SafeWrite::earlierCopyLeftAtCleanUp_isTold()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, destinations);
    const QString target = targetOf(tool);
    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), QStringLiteral("unlink"));
    faults.insert(QStringLiteral("QUORLIX_FAULT_ERRNO"), QString::number(EIO));
    int points = 0;
    for (int n = 1;; ++n) {
        QVERIFY2(n < 50, "the runs never end");
        prepareEarlier(target, destinations);
        faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QString::number(n));
        const Outcome outcome = run(tool, target, faults);
        const QString at = QStringLiteral("unlink #%1: %2").arg(n).arg(QString::fromLocal8Bit(outcome.err));
        QVERIFY2(!outcome.crashed && outcome.exitCode == 0, qPrintable(at));
        for (const QString& name : destinations)
            QVERIFY2(!readAll(outFolder() + u'/' + name).startsWith(kOldBytes), qPrintable(at + name));
        QStringList left = QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& name : destinations)
            left.removeOne(name);
        if (!outcome.injected) {
            QVERIFY2(left.isEmpty() && outcome.err.isEmpty(), qPrintable(at));
            break;
        }
        ++points;
        QVERIFY2(!left.isEmpty(), qPrintable(at));
        for (const QString& copy : std::as_const(left)) {
            const QString path = outFolder() + u'/' + copy;
            // A set's journal that could not be removed is emptied: it names nothing, and the next
            // write of the files removes it.
            if (copy.endsWith(QLatin1String(".journal")) && QFileInfo(path).size() == 0)
                continue;
            const QString told = "'" + path + "', " + QString::number(QFileInfo(path).size()) + " bytes, is left";
            QVERIFY2(outcome.err.contains(told.toUtf8()), qPrintable(at + told));
            QVERIFY2(outcome.err.contains("could not be removed (Input/output error)"), qPrintable(at));
        }
    }
    QVERIFY(points > 0);
}

void tst_SafeWrite::doubleFault_tellsWhereEachFileStands_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QString>("calls");             // the calls that fail, two in a row
    QTest::addColumn<QStringList>("destinations");  // in the folder out, each with an earlier file
    QTest::addColumn<QByteArrayList>("newFiles");   // their new bytes
    QByteArrayList lanes(2);
    for (qsizetype i = 0; i < kImage.size(); ++i)
        lanes[i % 2] += kImage[i];
    QTest::newRow("compile, two chips") << "interleave"
                                        << "rename" << QStringList{"image-1.bin", "image-2.bin"} << lanes;
    QTest::newRow("split --force") << "split --force"
                                   << "rename" << QStringList{"00-ON_OFF.bin", "01-ON_OFF.bin", "02-_.bin"}
                                   << QByteArrayList{kImage.mid(0, 4), kImage.mid(4, 4), kImage.mid(8, 4)};
    // After its rename, the image's close fails, and then the rename that should put the earlier
    // image back.
    QTest::newRow("compile") << "compile"
                             << "close,rename" << QStringList{"image.bin"} << QByteArrayList{kImage};
}

// Two calls in a row fail (at each such call in the folder in turn): one after which a file in
// place must be taken back, and then the rename that should put the earlier file back. The message
// says of every file whether it is new or holds its earlier file, and where a kept earlier file is;
// the next run puts the earlier files back, says so, and writes the new ones.
void tst_SafeWrite::doubleFault_tellsWhereEachFileStands()
{
    QFETCH(QString, tool);
    QFETCH(QString, calls);
    QFETCH(QStringList, destinations);
    QFETCH(QByteArrayList, newFiles);
    const QString target = targetOf(tool);
    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_CALL"), calls);
    faults.insert(QStringLiteral("QUORLIX_FAULT_TIMES"), QStringLiteral("2"));
    faults.insert(QStringLiteral("QUORLIX_FAULT_ERRNO"), QString::number(EIO));
    int doubleFaults = 0;
    for (int n = 1;; ++n) {
        QVERIFY2(n < 50, "the runs never end");
        prepareEarlier(target, destinations);
        faults.insert(QStringLiteral("QUORLIX_FAULT_N"), QString::number(n));
        const Outcome outcome = run(tool, target, faults);
        const QString at =
            QStringLiteral("calls #%1, #%2: %3").arg(n).arg(n + 1).arg(QString::fromLocal8Bit(outcome.err));
        QVERIFY2(!outcome.crashed, qPrintable(at));
        if (!outcome.injected) {
            QVERIFY2(outcome.exitCode == 0, qPrintable(at));
            break;
        }
        if (outcome.exitCode == 0 && calls.startsWith(QLatin1String("close"))) {
            // The close of a descriptor whose failure changes no byte: the files are new.
            for (qsizetype i = 0; i < destinations.size(); ++i)
                QVERIFY2(readAll(outFolder() + u'/' + destinations[i]) == newFiles[i], qPrintable(at));
            continue;
        }
        QVERIFY2(outcome.exitCode == 1 && outcome.err.contains("Input/output error"), qPrintable(at));
        const QString err = QString::fromUtf8(outcome.err);
        if (!err.contains(QLatin1String("Not every earlier file could be put back:"))) {
            // Every earlier file is back: the message's "left as it was" holds.
            for (const QString& name : destinations)
                QVERIFY2(readAll(outFolder() + u'/' + name) == kOldBytes + name.toLatin1(), qPrintable(at + name));
            continue;
        }
        ++doubleFaults;
        for (qsizetype i = 0; i < destinations.size(); ++i) {
            const QString path = outFolder() + u'/' + destinations[i];
            const QByteArray old = kOldBytes + destinations[i].toLatin1();
            const QString keptMark = path + QStringLiteral(" is new; its earlier file is kept as ");
            if (const qsizetype kept = err.indexOf(keptMark); kept >= 0) {
                const qsizetype from = kept + keptMark.size();
                const QString copy = err.mid(from, err.indexOf(u'\n', from) - from).chopped(1);
                QVERIFY2(readAll(path) == newFiles[i], qPrintable(at + path));
                QVERIFY2(readAll(copy) == old, qPrintable(at + copy));
            } else {
                QVERIFY2(err.contains(path + QStringLiteral(" holds its earlier file.")), qPrintable(at + path));
                QVERIFY2(readAll(path) == old, qPrintable(at + path));
            }
        }
        QVERIFY2(
            err.contains(QLatin1String("The next write of one of these files puts every earlier file back first.")),
            qPrintable(at));
        QVERIFY2(!err.contains(QLatin1String("Nothing was written")) && !err.contains(QLatin1String("left as it was")),
                 qPrintable(at));
        const Outcome next = run(tool, target, {});
        QVERIFY2(next.exitCode == 0 && next.err.contains("was rolled back: "), next.err.constData());
        for (qsizetype i = 0; i < destinations.size(); ++i)
            QVERIFY2(readAll(outFolder() + u'/' + destinations[i]) == newFiles[i], qPrintable(destinations[i]));
        QCOMPARE(QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), destinations);
    }
    QVERIFY(doubleFaults > 0);
}

void tst_SafeWrite::journal_putsTheSetBackUnlessTorn_data()
{
    QTest::addColumn<int>("cut");  // the journal's bytes kept; -1 for all
    QTest::newRow("whole") << -1;
    for (const int cut : {0, 1, 30, 200, 300})
        QTest::newRow(qPrintable(QStringLiteral("cut after %1 bytes").arg(cut))) << cut;
    QTest::newRow("cut before its last byte") << -2;
}

// A set killed between its renames: a.bin new (its earlier file under a second name), b.bin still
// old, its new file under its temporary name. The next write of b.bin finds the journal and puts
// the set back, and tells it; a journal cut short at any byte is no journal: it goes and changes
// nothing. A file of another's that only looks like a journal stays.
void tst_SafeWrite::journal_putsTheSetBackUnlessTorn()
{
    QFETCH(int, cut);
    const QByteArray folder = QFile::encodeName(m_dir->path());
    const auto identity = [&](const char* name) {
        return fileIdentityOf(m_dir->filePath(QString::fromLatin1(name))).value_or(FileIdentity{});
    };
    const QString a = writeFile(m_dir->path(), QStringLiteral("a.bin"), "A-OLD");
    const QString b = writeFile(m_dir->path(), QStringLiteral("b.bin"), "B-OLD");
    QVERIFY(::link(QFile::encodeName(a).constData(), (folder + "/.a.bin.x1.old").constData()) == 0);
    QVERIFY(::link(QFile::encodeName(b).constData(), (folder + "/.b.bin.x2.old").constData()) == 0);
    writeFile(m_dir->path(), QStringLiteral(".a.bin.n1.tmp"), "A-NEW");
    writeFile(m_dir->path(), QStringLiteral(".b.bin.n2.tmp"), "B-NEW");
    const QList<SetJournalEntry> entries{
        {folder, "a.bin", true, ".a.bin.x1.old", identity("a.bin"), ".a.bin.n1.tmp", identity(".a.bin.n1.tmp")},
        {folder, "b.bin", true, ".b.bin.x2.old", identity("b.bin"), ".b.bin.n2.tmp", identity(".b.bin.n2.tmp")},
    };
    QVERIFY(SetJournal::write({SetOrigin::Kind::Compile, QStringLiteral("rom.bin")}, entries));
    QVERIFY(::rename((folder + "/.a.bin.n1.tmp").constData(), QFile::encodeName(a).constData()) == 0);
    const QString journal = m_dir->filePath(QStringLiteral(".a.bin.journal"));
    const QByteArray whole = readAll(journal);
    QVERIFY(whole.size() > 300);
    writeFile(m_dir->path(), QStringLiteral(".a.bin.journal"),
              cut == -1 ? whole : whole.left(cut == -2 ? whole.size() - 1 : cut));
    writeFile(m_dir->path(), QStringLiteral(".notes.journal"), "not ours");

    QList<RolledBackSet> told;
    SetJournal::setReporter([&told](const RolledBackSet& set) { told.append(set); });
    const auto reporterGone = qScopeGuard([] { SetJournal::setReporter({}); });
    QVERIFY(SafeFileWriter::replaceWith(b, "B-WRITTEN"));

    QCOMPARE(readAll(b), QByteArray("B-WRITTEN"));
    QCOMPARE(readAll(m_dir->filePath(QStringLiteral(".notes.journal"))), QByteArray("not ours"));
    const QStringList left = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    if (cut == -1) {
        QCOMPARE(readAll(a), QByteArray("A-OLD"));
        QCOMPARE(told.size(), 1);
        QCOMPARE(told[0].origin.subject, QStringLiteral("rom.bin"));
        QCOMPARE(told[0].earlier, QStringList({a, b}));
        QCOMPARE(left, QStringList({".notes.journal", "a.bin", "b.bin"}));
        return;
    }
    // Named after a.bin, what is left of the journal and a.bin's earlier file, now a leftover, stay
    // until a.bin's own next write removes them.
    QCOMPARE(readAll(a), QByteArray("A-NEW"));
    QVERIFY(told.isEmpty());
    QCOMPARE(left, QStringList({".a.bin.journal", ".a.bin.x1.old", ".notes.journal", "a.bin", "b.bin"}));
    QVERIFY(SafeFileWriter::replaceWith(a, "A-WRITTEN"));
    QVERIFY(told.isEmpty());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({".notes.journal", "a.bin", "b.bin"}));
}

void tst_SafeWrite::noNameTrading_keepsThePlainRename_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("destinations");  // in the folder out, each with an earlier file
    QTest::newRow("compile") << "compile" << QStringList{"image.bin"};
    QTest::newRow("compile, two chips") << "interleave" << QStringList{"image-1.bin", "image-2.bin"};
    QTest::newRow("split --force") << "split --force" << QStringList{"00-ON_OFF.bin", "01-ON_OFF.bin", "02-_.bin"};
    QTest::newRow("project save") << "save" << QStringList{"p.xml"};
}

// A file system that can neither trade two names nor take one only while it is free: the files are
// put in place by plain renames, whole, with nothing left beside them.
void tst_SafeWrite::noNameTrading_keepsThePlainRename()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, destinations);
    const QString target = tool == QLatin1String("save") ? outFolder() + QStringLiteral("/p.xml") : targetOf(tool);
    QProcessEnvironment faults;
    faults.insert(QStringLiteral("QUORLIX_FAULT_NO_EXCHANGE"), QStringLiteral("1"));
    for (const bool withOld : {true, false}) {
        prepareEarlier(target, withOld ? destinations : QStringList{});
        const Outcome outcome = run(tool, target, faults);
        QVERIFY2(!outcome.crashed && outcome.exitCode == 0, outcome.err.constData());
        for (const QString& name : destinations) {
            const QByteArray written = readAll(outFolder() + u'/' + name);
            QVERIFY2(!written.isEmpty() && !written.startsWith(kOldBytes), qPrintable(name));
        }
        QCOMPARE(QDir(outFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), destinations);
    }
}

QTEST_GUILESS_MAIN(tst_SafeWrite)
#include "tst_safewrite.moc"
