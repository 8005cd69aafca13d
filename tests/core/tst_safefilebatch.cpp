// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

// Many files written together and put in place all or none: a file that fails leaves every earlier
// file as it was, also one already in place, and nothing of the batch stays beside the files.
#include "TestSupport.h"

#include "core/FileSystem.h"
#include "core/SafeFileBatch.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/file.h>

#include <fcntl.h>
#include <unistd.h>

using namespace quorlix;

namespace {

// What folder holds, hidden names too, sorted.
QStringList namesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray newContent(qsizetype index)
{
    return "new content of file " + QByteArray::number(index) + '\n';
}

// A step's failure as "<index of the file>: <reason>"; "" when it succeeded.
QString failureOf(const Result<void, SafeFileBatch::Failure>& result)
{
    return result ? QString() : QString::number(result.error().index) + QStringLiteral(": ") + result.error().reason;
}

// Opens batch and writes each file's new content; false with the reason shown at the first failure.
bool openAndWrite(SafeFileBatch& batch)
{
    if (const QString failed = failureOf(batch.open()); !failed.isEmpty()) {
        qWarning("open failed at file %s", qPrintable(failed));
        return false;
    }
    for (qsizetype i = 0; i < batch.size(); ++i) {
        const QByteArray bytes = newContent(i);
        if (!batch.file(i).write(bytes.constData(), bytes.size()))
            return false;
    }
    return true;
}

}  // namespace

class tst_SafeFileBatch final : public QObject {
    Q_OBJECT

private slots:
    void commit_replacesEveryFileAndLeavesNothingBeside_data();
    void commit_replacesEveryFileAndLeavesNothingBeside();
    void open_removesOnlyTheUnlockedLeftoversOfItsFiles();
    void open_failureOfTheSecondFile_leavesNothingBehind();
    void commit_secondFileRefused_leavesTheFirstOldFile();
    void commit_secondFileRefusedAfterTheFirstIsInPlace_putsTheFirstOldFileBack();
};

void tst_SafeFileBatch::commit_replacesEveryFileAndLeavesNothingBeside_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("folders");  // the files go round-robin into this many folders
    QTest::addColumn<bool>("old");     // whether every other file has an old file to replace

    QTest::newRow("one new file") << 1 << 1 << false;
    QTest::newRow("old and new files in one folder") << 5 << 1 << true;
    QTest::newRow("two folders") << 6 << 2 << true;
    QTest::newRow("more files than threads") << 70 << 3 << true;
}

void tst_SafeFileBatch::commit_replacesEveryFileAndLeavesNothingBeside()
{
    QFETCH(int, files);
    QFETCH(int, folders);
    QFETCH(bool, old);
    TemporaryFolder dir;
    QStringList folderPaths;
    for (int f = 0; f < folders; ++f) {
        folderPaths.append(dir.filePath(QStringLiteral("folder%1").arg(f)));
        QVERIFY(QDir().mkpath(folderPaths.last()));
    }
    QStringList paths;
    QList<QStringList> expectedNames(folders);
    for (int i = 0; i < files; ++i) {
        const QString name = QStringLiteral("bank%1.bin").arg(i, 2, 10, QLatin1Char('0'));
        paths.append(folderPaths[i % folders] + u'/' + name);
        expectedNames[i % folders].append(name);
        if (old && i % 2 == 0)
            writeFile(folderPaths[i % folders], name, "old\n");
    }
    SafeFileBatch batch(paths);
    QVERIFY(openAndWrite(batch));
    QCOMPARE(failureOf(batch.commit()), QString());
    for (int i = 0; i < files; ++i)
        QCOMPARE(readAll(paths[i]), newContent(i));
    for (int f = 0; f < folders; ++f)
        QCOMPARE(namesIn(folderPaths[f]), expectedNames[f]);
}

// What killed runs left beside the files goes; a leftover that a running writer holds locked, and
// those of other files, stay.
void tst_SafeFileBatch::open_removesOnlyTheUnlockedLeftoversOfItsFiles()
{
    TemporaryFolder dir;
    const QStringList paths{dir.filePath(QStringLiteral("a.bin")), dir.filePath(QStringLiteral("b.bin"))};
    writeFile(dir.path(), QStringLiteral(".a.bin.k3x9.tmp"), "killed");
    writeFile(dir.path(), QStringLiteral(".b.bin.7q.old"), "killed");
    writeFile(dir.path(), QStringLiteral(".other.bin.k3x9.tmp"), "another file's");
    const QString held = writeFile(dir.path(), QStringLiteral(".b.bin.busy1.tmp"), "running");
    const int lock = ::open(QFile::encodeName(held).constData(), O_RDONLY | O_CLOEXEC);
    QVERIFY(lock >= 0);
    QCOMPARE(::flock(lock, LOCK_SH | LOCK_NB), 0);
    SafeFileBatch batch(paths);
    const bool written = openAndWrite(batch) && batch.commit();
    ::close(lock);
    QVERIFY(written);
    QCOMPARE(namesIn(dir.path()), QStringList({".b.bin.busy1.tmp", ".other.bin.k3x9.tmp", "a.bin", "b.bin"}));
}

void tst_SafeFileBatch::open_failureOfTheSecondFile_leavesNothingBehind()
{
    TemporaryFolder dir;
    writeFile(dir.path(), QStringLiteral("a.bin"), "old a\n");
    SafeFileBatch batch({dir.filePath(QStringLiteral("a.bin")), dir.filePath(QStringLiteral("gone/b.bin")),
                         dir.filePath(QStringLiteral("c.bin"))});
    QCOMPARE(failureOf(batch.open()), QStringLiteral("1: ") + systemReason(ENOENT));
    QCOMPARE(readAll(dir.filePath(QStringLiteral("a.bin"))), QByteArray("old a\n"));
    QCOMPARE(namesIn(dir.path()), QStringList{"a.bin"});
}

// The second file's name leads to a protected file by the time it is to be replaced: the batch
// fails there, and the first file, ready to take its place, keeps its old content.
void tst_SafeFileBatch::commit_secondFileRefused_leavesTheFirstOldFile()
{
    TemporaryFolder dir;
    const QString slot = writeFile(dir.path(), QStringLiteral("slot.bin"), "slot\n");
    const QString first = writeFile(dir.path(), QStringLiteral("a.bin"), "old a\n");
    const QString second = writeFile(dir.path(), QStringLiteral("b.bin"), "old b\n");
    SafeFileBatch batch({first, second});
    batch.setProtectedFiles({{*fileIdentityOf(slot), QStringLiteral("the slot file")}});
    QVERIFY(openAndWrite(batch));
    // The second name made a hard link to the slot file after the batch opened.
    QVERIFY(QFile::remove(second));
    QCOMPARE(::link(QFile::encodeName(slot).constData(), QFile::encodeName(second).constData()), 0);
    QCOMPARE(failureOf(batch.commit()),
             QStringLiteral("1: It is the same file as the slot file, which it must not replace."));
    QCOMPARE(readAll(first), QByteArray("old a\n"));
    QCOMPARE(readAll(second), QByteArray("slot\n"));
    QCOMPARE(readAll(slot), QByteArray("slot\n"));
    QCOMPARE(namesIn(dir.path()), QStringList({"a.bin", "b.bin", "slot.bin"}));
}

// Both files of the batch have one name, and the first's new image is protected: the second is
// refused only once the first has taken the name, so the first's old file must come back.
void tst_SafeFileBatch::commit_secondFileRefusedAfterTheFirstIsInPlace_putsTheFirstOldFileBack()
{
    TemporaryFolder dir;
    const QString path = writeFile(dir.path(), QStringLiteral("rom.bin"), "old rom\n");
    SafeFileBatch batch({path, path});
    QVERIFY(openAndWrite(batch));
    const std::optional<FileIdentity> firstImage = openFileIdentity(batch.file(0).handle());
    QVERIFY(firstImage);
    batch.setProtectedFiles({{*firstImage, QStringLiteral("the first image")}});
    QCOMPARE(failureOf(batch.commit()),
             QStringLiteral("1: It is the same file as the first image, which it must not replace."));
    QCOMPARE(readAll(path), QByteArray("old rom\n"));
    QCOMPARE(namesIn(dir.path()), QStringList{"rom.bin"});
}

QTEST_GUILESS_MAIN(tst_SafeFileBatch)
#include "tst_safefilebatch.moc"
