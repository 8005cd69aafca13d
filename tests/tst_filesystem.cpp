/*
 * Checks the folder and file queries of FileSystemService against real entries on disk. Before
 * each test, and before each row of a data-driven one, init() builds a fresh temporary folder with
 * a 128-byte a.bin and the nested folders sub/deeper. The rows name entries relative to that
 * folder, and path() makes them absolute. Tests that need links, a pipe or further files add them
 * on top, so nothing carries over from one test to the next.
 */
#include "TestSupport.h"

#include "core/FileSystemService.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

class tst_FileSystem final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void folderExists_data();
    void folderExists();
    void createFolder_data();
    void createFolder();
    void files_listsOnlyFilesWithTheirDetails();
    void files_withFilter_looksOnlyAtAcceptedNames();
    void subFolders_skipsFilesAndLinks();
    void unreadableFolder_givesNothing_data();
    void unreadableFolder_givesNothing();

private:
    QString path(const QString& relative) const { return m_dir->filePath(relative); }

    // Assigning a new folder in init() deletes the previous one with its contents, so the tests
    // need no cleanup of their own.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void tst_FileSystem::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("sub/deeper")));
    writeFile(m_dir->path(), QStringLiteral("a.bin"), QByteArray(128, 'a'));
}

void tst_FileSystem::folderExists_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("exists");
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("root") << "/" << true;
    QTest::newRow("folder") << "sub" << true;
    // On Unix a backslash is an ordinary character in a file name. Unless the service converts it,
    // this would look for one entry called "sub\deeper" and find nothing.
    QTest::newRow("folder with backslashes") << "sub\\deeper" << true;
    QTest::newRow("folder with a trailing separator") << "sub/" << true;
    QTest::newRow("file") << "a.bin" << false;
    QTest::newRow("missing") << "nothing" << false;
}

void tst_FileSystem::folderExists()
{
    QFETCH(QString, relative);
    QFETCH(bool, exists);
    // These rows must not go through path(): an empty name would turn into the temporary folder
    // itself, which exists, and QTemporaryDir::filePath() refuses absolute paths.
    const bool asWritten = relative.isEmpty() || relative.startsWith(u'/');
    QCOMPARE(FileSystemService::folderExists(asWritten ? relative : path(relative)), exists);
}

void tst_FileSystem::createFolder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("created");
    QTest::newRow("parent exists") << "new" << true;
    QTest::newRow("written with a backslash") << "sub\\new" << true;
    // Success means that the folder is there afterwards, not that this call made it.
    QTest::newRow("already there") << "sub" << true;
    // Only the last level is created; missing parents make the call fail.
    QTest::newRow("parent missing") << "missing/new" << false;
    QTest::newRow("a file is in the way") << "a.bin" << false;
}

void tst_FileSystem::createFolder()
{
    QFETCH(QString, relative);
    QFETCH(bool, created);
    QCOMPARE(FileSystemService::createFolder(path(relative)), created);
    // The answer must match the disk: after a refusal there is no folder at that path, and a.bin
    // has not been replaced by one.
    QCOMPARE(FileSystemService::folderExists(path(relative)), created);
}

void tst_FileSystem::files_listsOnlyFilesWithTheirDetails()
{
    const QDateTime modified = QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15));
    QFile file(path(QStringLiteral("a.bin")));
    // setFileTime() needs an open file. ReadWrite keeps the contents, whereas WriteOnly alone
    // would cut the file to zero bytes and break the size check below.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    // A dot file, empty and with an upper-case ending: without a filter it is listed too. Together
    // with a.bin that makes two entries, so the folder sub is not counted.
    writeFile(m_dir->path(), QStringLiteral(".hidden.BIN"), QByteArray());

    const std::optional<QList<FileEntry>> entries = FileSystemService::files(m_dir->path());
    QVERIFY(entries);
    QCOMPARE(entries->size(), 2);
    auto found = std::find_if(entries->begin(), entries->end(), [](const FileEntry& e) { return e.name == "a.bin"; });
    QVERIFY(found != entries->end());
    QCOMPARE(found->path, path(QStringLiteral("a.bin")));
    QCOMPARE(found->size, 128);
    // The expected time is local and the entry's is UTC. QDateTime compares the moments, so they
    // are equal although their clock readings may differ.
    QCOMPARE(found->modified, modified);
    QCOMPARE(found->modified.timeSpec(), Qt::UTC);
    QVERIFY(found->created.isValid());
    // The creation time is not set by the test, so it is only bounded, with one second of
    // tolerance.
    QVERIFY(found->created <= QDateTime::currentDateTime().addSecs(1));
}

void tst_FileSystem::files_withFilter_looksOnlyAtAcceptedNames()
{
    writeFile(m_dir->path(), QStringLiteral("b.txt"), "x");
    // The target comes first and the link's name second. Nothing called gone.bin exists, so the
    // link leads nowhere.
    QVERIFY(QFile::link(path(QStringLiteral("gone.bin")), path(QStringLiteral("broken.bin"))));
    // The name passes the filter, so the pipe has to be left out because of its type.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.bin"))).constData(), 0600), 0);

    const std::optional<QList<FileEntry>> entries =
        FileSystemService::files(m_dir->path(), [](const QString& name) { return name.endsWith(".bin"); });
    QVERIFY(entries);
    QStringList names;
    for (const FileEntry& entry : *entries)
        names.append(entry.name);
    // Neither the other file, nor a broken link, nor a pipe is a file to list.
    QCOMPARE(names, QStringList{"a.bin"});
}

void tst_FileSystem::subFolders_skipsFilesAndLinks()
{
    // This link leads back to the folder above, so a recursive walk that followed it would never
    // end.
    QVERIFY(QFile::link(m_dir->path(), path(QStringLiteral("sub/loop"))));
    QVERIFY(QFile::link(path(QStringLiteral("a.bin")), path(QStringLiteral("sub/file-link.bin"))));

    // Only direct children are given: sub/deeper is missing here and appears when sub itself is
    // asked.
    QCOMPARE(FileSystemService::subFolders(m_dir->path()), QStringList{path(QStringLiteral("sub"))});
    QCOMPARE(FileSystemService::subFolders(path(QStringLiteral("sub"))),
             QStringList{path(QStringLiteral("sub/deeper"))});
    // A link to a file is still a file of its folder.
    const std::optional<QList<FileEntry>> entries = FileSystemService::files(path(QStringLiteral("sub")));
    QVERIFY(entries);
    QCOMPARE(entries->size(), 1);
    QCOMPARE(entries->first().name, QStringLiteral("file-link.bin"));
    // The size is that of the target a.bin, not of the link.
    QCOMPARE(entries->first().size, 128);
}

void tst_FileSystem::unreadableFolder_givesNothing_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("missing") << "nothing";
    QTest::newRow("a file") << "a.bin";
}

void tst_FileSystem::unreadableFolder_givesNothing()
{
    QFETCH(QString, relative);
    // An empty optional rather than an empty list, so a caller can tell a failure from a list
    // without entries.
    QVERIFY(!FileSystemService::files(path(relative)));
    QVERIFY(!FileSystemService::subFolders(path(relative)));
}

QTEST_GUILESS_MAIN(tst_FileSystem)
#include "tst_filesystem.moc"
