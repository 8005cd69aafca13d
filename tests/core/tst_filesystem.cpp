// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "TestSupport.h"

#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "core/NaturalOrder.h"
#include "core/PathEncoding.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

using namespace quorlix;

// Tests path handling, folder listings and name ordering, for the most part on a temporary folder
// that init() builds anew with a.bin and sub/deeper. A test adds its own files, folders or links,
// asks for a listing and compares names, paths, sizes or times. Listings come back as optionals,
// so a folder that cannot be read differs from an empty one. The encoding and listing tests depend
// on each other: a name that is not valid UTF-8 appears as text in a listing, and that text must
// lead back to the same bytes on disk.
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
    void contents_matchesSubFoldersAndFiles_data();
    void contents_matchesSubFoldersAndFiles();
    void unreadableFolder_givesNothing_data();
    void unreadableFolder_givesNothing();
    void pathEncoding_roundTrips_data();
    void pathEncoding_roundTrips();
    void nonUtf8Names_listedWithPathsThatNameThem();
    void naturalOrder_data();
    void naturalOrder();
    void filesAndFolders_comeInNaturalOrder();

private:
    QString path(const QString& relative) const { return m_dir->filePath(relative); }

    // There is no cleanup(): init() assigns a new folder, which destroys the one before it, so
    // nothing a test creates is seen by the next.
    std::unique_ptr<TemporaryFolder> m_dir;
};

void tst_FileSystem::init()
{
    m_dir = std::make_unique<TemporaryFolder>();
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
    // A backslash counts as a separator here, although the system itself would take it as part of
    // a name.
    QTest::newRow("folder with backslashes") << "sub\\deeper" << true;
    QTest::newRow("folder with a trailing separator") << "sub/" << true;
    QTest::newRow("file") << "a.bin" << false;
    QTest::newRow("missing") << "nothing" << false;
}

void tst_FileSystem::folderExists()
{
    QFETCH(QString, relative);
    QFETCH(bool, exists);
    // The empty path must be passed as it is: joined to the temporary folder it would name a
    // folder that exists, and the row would test something else.
    const bool asWritten = relative.isEmpty() || relative.startsWith(u'/');
    // The leading :: is needed because the test slot of the same name hides the free function
    // inside this class.
    QCOMPARE(::folderExists(asWritten ? relative : path(relative)), exists);
}

void tst_FileSystem::createFolder_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("created");
    QTest::newRow("parent exists") << "new" << true;
    QTest::newRow("written with a backslash") << "sub\\new" << true;
    // A folder that already exists counts as success, so callers need not check first.
    QTest::newRow("already there") << "sub" << true;
    // Just the last level is created; a missing parent makes the call fail rather than being
    // created on the way.
    QTest::newRow("parent missing") << "missing/new" << false;
    QTest::newRow("a file is in the way") << "a.bin" << false;
}

void tst_FileSystem::createFolder()
{
    QFETCH(QString, relative);
    QFETCH(bool, created);
    QCOMPARE(::createFolder(path(relative)), created);
    // Holds for the failing rows too: a.bin stays a file, so it is still not reported as a folder.
    QCOMPARE(::folderExists(path(relative)), created);
}

void tst_FileSystem::files_listsOnlyFilesWithTheirDetails()
{
    const QDateTime modified = QDateTime(QDate(2024, 2, 29), QTime(13, 14, 15));
    QFile file(path(QStringLiteral("a.bin")));
    // ReadWrite keeps the 128 bytes that the size check relies on; WriteOnly would cut the file to
    // nothing.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    writeFile(m_dir->path(), QStringLiteral(".hidden.BIN"), QByteArray());

    const std::optional<QList<FileEntry>> entries = FileSystemService::files(m_dir->path());
    QVERIFY(entries);
    // a.bin and the hidden, empty file; the folder sub is not counted.
    QCOMPARE(entries->size(), 2);
    auto found = std::find_if(entries->begin(), entries->end(), [](const FileEntry& e) { return e.name == "a.bin"; });
    QVERIFY(found != entries->end());
    QCOMPARE(found->path, path(QStringLiteral("a.bin")));
    QCOMPARE(found->size, 128);
    // QDateTime compares points in time, so the local time set above equals an entry kept in UTC.
    // The next check covers the time zone itself.
    QCOMPARE(found->modified, modified);
    QCOMPARE(found->modified.timeSpec(), Qt::UTC);
    QVERIFY(found->created.isValid());
    // The extra second allows for a file system clock that differs slightly from the one read
    // here.
    QVERIFY(found->created <= QDateTime::currentDateTime().addSecs(1));
}

void tst_FileSystem::files_withFilter_looksOnlyAtAcceptedNames()
{
    writeFile(m_dir->path(), QStringLiteral("b.txt"), "x");
    QVERIFY(QFile::link(path(QStringLiteral("gone.bin")), path(QStringLiteral("broken.bin"))));
    // Opening a pipe for reading blocks until somebody writes to it, so a listing that opened this
    // entry could hang.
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
    // This link points back to the parent folder. If it were listed as a sub-folder, a walk
    // through the tree would go round in circles.
    QVERIFY(QFile::link(m_dir->path(), path(QStringLiteral("sub/loop"))));
    QVERIFY(QFile::link(path(QStringLiteral("a.bin")), path(QStringLiteral("sub/file-link.bin"))));

    QCOMPARE(FileSystemService::subFolders(m_dir->path()), QStringList{path(QStringLiteral("sub"))});
    QCOMPARE(FileSystemService::subFolders(path(QStringLiteral("sub"))),
             QStringList{path(QStringLiteral("sub/deeper"))});
    // A link to a file is still a file of its folder.
    const std::optional<QList<FileEntry>> entries = FileSystemService::files(path(QStringLiteral("sub")));
    QVERIFY(entries);
    // Neither sub/deeper nor the link to a folder counts, which leaves the link to a.bin. Its size
    // is that of the file it points to, 128, not that of the link.
    QCOMPARE(entries->size(), 1);
    QCOMPARE(entries->first().name, QStringLiteral("file-link.bin"));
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
    // The result is empty as an optional, not a list without entries, so a caller can tell failure
    // from an empty folder.
    QVERIFY(!FileSystemService::files(path(relative)));
    QVERIFY(!FileSystemService::subFolders(path(relative)));
    QVERIFY(!FileSystemService::contents(path(relative)));
}

void tst_FileSystem::contents_matchesSubFoldersAndFiles_data()
{
    QTest::addColumn<bool>("filtered");
    QTest::newRow("all files") << false;
    QTest::newRow("only .bin") << true;
}

// One reading of a folder gives what the two separate ones give: the same sub-folders (no link to a
// folder among them) and the same files with their details, both in the same order.
void tst_FileSystem::contents_matchesSubFoldersAndFiles()
{
    QFETCH(bool, filtered);
    for (const char* name : {"b.bin", "c.txt", "d.BIN", "e.bin"})
        writeFile(m_dir->path(), QLatin1String(name), name);
    for (const char* name : {"f1", "f2", "f3"})
        QVERIFY(QDir(m_dir->path()).mkdir(QLatin1String(name)));
    QVERIFY(QFile::link(path(QStringLiteral("sub")), path(QStringLiteral("folder-link"))));
    QVERIFY(QFile::link(path(QStringLiteral("a.bin")), path(QStringLiteral("file-link.bin"))));
    QVERIFY(QFile::link(path(QStringLiteral("gone")), path(QStringLiteral("broken.bin"))));
    // An empty filter accepts every name; the other one is case-sensitive and turns d.BIN away.
    const FileSystemService::NameFilter accept =
        filtered
            ? FileSystemService::NameFilter([](const QString& name) { return name.endsWith(QLatin1String(".bin")); })
            : FileSystemService::NameFilter();

    const std::optional<FileSystemService::FolderContents> contents =
        FileSystemService::contents(m_dir->path(), accept);
    QVERIFY(contents);
    QCOMPARE(contents->subFolders, FileSystemService::subFolders(m_dir->path()).value());
    // sub from init() and f1 to f3; folder-link is left out.
    QCOMPARE(contents->subFolders.size(), 4);
    const QList<FileEntry> files = FileSystemService::files(m_dir->path(), accept).value();
    QCOMPARE(contents->files.size(), files.size());
    // With the filter: a.bin, b.bin, e.bin and file-link.bin. Without it c.txt and d.BIN join
    // them, which makes 6.
    QCOMPARE(files.size(), filtered ? 4 : 6);  // the broken link is no file
    // The equal sizes checked above keep the index valid in both lists, and comparing by index
    // checks the order as well.
    for (qsizetype i = 0; i < files.size(); ++i) {
        QCOMPARE(contents->files[i].name, files[i].name);
        QCOMPARE(contents->files[i].path, files[i].path);
        QCOMPARE(contents->files[i].size, files[i].size);
        QCOMPARE(contents->files[i].created, files[i].created);
        QCOMPARE(contents->files[i].modified, files[i].modified);
    }
}

void tst_FileSystem::pathEncoding_roundTrips_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("a.bin") << QStringLiteral("a.bin");
    QTest::newRow("valid UTF-8") << QByteArray("caf\xC3\xA9.bin") << QStringLiteral("café.bin");
    QTest::newRow("outside the BMP") << QByteArray("\xF0\x9F\x98\x80") << QString::fromUcs4(U"\U0001F600");
    // A byte that is not part of valid UTF-8 becomes the lone surrogate 0xDC00 plus the byte: E9
    // turns into U+DCE9, and encoding takes the offset off again.
    QTest::newRow("Latin-1 byte") << QByteArray("caf\xE9.bin")
                                  << QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".bin");
    QTest::newRow("cut sequence") << QByteArray("x\xC3") << QStringLiteral("x") + QChar(0xDCC3);
    // A careless decoder reads C0 AF as "/", which would put a separator into a file name. Both
    // bytes are escaped one by one instead.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QString(QChar(0xDCC0)) + QChar(0xDCAF);
    // These three bytes spell U+DCE9, the very character that stands for a single byte E9. Decoded
    // as such, two different names would share one text and could not be told apart when encoded,
    // so each byte is escaped.
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xB3\xA9")
                                       << QString(QChar(0xDCED)) + QChar(0xDCB3) + QChar(0xDCA9);
    // The sequence would be U+110000, one past the last code point.
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80")
                                   << QString(QChar(0xDCF4)) + QChar(0xDC90) + QChar(0xDC80) + QChar(0xDC80);
    // In rising order no byte completes a sequence: 80 to BF have no lead byte before them, and
    // each later byte is followed by another that is no continuation, or by the end. So all 128
    // are escaped singly.
    QTest::newRow("every high byte") <<
        [] {
            QByteArray all;
            for (int b = 0x80; b <= 0xFF; ++b)
                all.append(char(b));
            return all;
        }()
                                     << [] {
                                            QString all;
                                            for (int b = 0x80; b <= 0xFF; ++b)
                                                all.append(QChar(char16_t(0xDC00 + b)));
                                            return all;
                                        }();
}

void tst_FileSystem::pathEncoding_roundTrips()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodePathBytes(bytes), text);
    QCOMPARE(encodePath(text), bytes);
}

void tst_FileSystem::nonUtf8Names_listedWithPathsThatNameThem()
{
    // A file and a folder whose names are not valid UTF-8, made with the system's own calls.
    const QByteArray folder = QFile::encodeName(m_dir->path());
    // The name is put together as raw bytes because QFile::encodeName() would write the accented
    // letter as valid UTF-8. O_EXCL makes the call fail if the file is already there.
    const int fd = ::open((folder + "/caf\xE9.bin").constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "\x01\x02\x03", 3), ssize_t(3));
    ::close(fd);
    QCOMPARE(::mkdir((folder + "/d\xFF").constData(), 0755), 0);

    const std::optional<QList<FileEntry>> files = FileSystemService::files(m_dir->path());
    QVERIFY(files);
    const auto listed = std::find_if(files->begin(), files->end(),
                                     [](const FileEntry& e) { return e.name.startsWith(QStringLiteral("caf")); });
    QVERIFY(listed != files->end());
    QCOMPARE(listed->name, QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".bin"));
    // A replacement character would lose the byte E9, and the listed path could then no longer
    // open the file, as the checks below require.
    QVERIFY(!listed->name.contains(QChar(QChar::ReplacementCharacter)));
    QCOMPARE(listed->size, qint64(3));
    QVERIFY(isRegularFile(listed->path));
    QFile file;
    QVERIFY(openForReading(file, listed->path));
    QCOMPARE(file.readAll(), QByteArray("\x01\x02\x03"));

    const std::optional<QStringList> folders = FileSystemService::subFolders(m_dir->path());
    QVERIFY(folders);
    const QString odd = m_dir->path() + QStringLiteral("/d") + QChar(0xDCFF);
    QVERIFY(folders->contains(odd));
    QVERIFY(::folderExists(odd));
    QVERIFY(FileSystemService::files(odd));
    // Combines an escaped parent, a backslash as separator and an escaped new name in one path.
    QVERIFY(::createFolder(odd + QStringLiteral("\\inner") + QChar(0xDCE9)));
    struct stat details;
    // Asks the system with the raw bytes, so a folder created under any other spelling would not
    // be found.
    QCOMPARE(::stat((folder + "/d\xFF/inner\xE9").constData(), &details), 0);
}

void tst_FileSystem::naturalOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("order");  // the sign of naturalCompare(a, b)
    // 2 comes before 10 as a number, while comparing character by character would put "1" first.
    QTest::newRow("digits as numbers") << "b2"
                                       << "b10" << -1;
    QTest::newRow("longer number later") << "b10.bin"
                                         << "b9.bin" << 1;
    QTest::newRow("case ignored") << "B1"
                                  << "b2" << -1;
    // The names are equal without regard to case, so the character codes decide: "A" is 65 and "a"
    // is 97.
    QTest::newRow("case only as tie-break") << "A.bin"
                                            << "a.bin" << -1;
    QTest::newRow("same") << "a.bin"
                          << "a.bin" << 0;
    QTest::newRow("leading zeros same number, fewer first") << "b02"
                                                            << "b2" << 1;
    // 10 against 9: the value decides first, and the count of zeros matters only between equal
    // values, as in the row above.
    QTest::newRow("leading zeros do not outweigh the value") << "b010"
                                                             << "b9" << 1;
    QTest::newRow("prefix first") << "b"
                                  << "b0" << -1;
    QTest::newRow("digit before letter") << "1a"
                                         << "a1" << -1;
    // With 21 digits these exceed 64 bits, so turning them into an integer would overflow and
    // could lose the difference in the last digit.
    QTest::newRow("large numbers") << "x123456789012345678901"
                                   << "x123456789012345678902" << -1;
    QTest::newRow("number then text") << "rom2b"
                                      << "rom2a" << 1;
    // Upper case compares as lower case: after the marks that lie between the two in ASCII.
    QTest::newRow("underscore before either case") << "_x"
                                                   << "Ax" << -1;
    QTest::newRow("case ignored beyond ASCII") << QStringLiteral("\u00C9a") << QStringLiteral("\u00E9b") << -1;
}

void tst_FileSystem::naturalOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, order);
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    QCOMPARE(sign(naturalCompare(a, b)), order);
    // Swapping the arguments must flip the sign; a sort that uses the comparison depends on this.
    QCOMPARE(sign(naturalCompare(b, a)), -order);
}

void tst_FileSystem::filesAndFolders_comeInNaturalOrder()
{
    // A folder of its own, because a.bin and sub from init() would show up in the lists.
    TemporaryFolder dir;
    const QStringList names{"b3.bin", "B10.bin", "b0.bin", "b2.bin", "a.bin", "b1.bin", "c.bin"};
    for (const QString& name : names)
        writeFile(dir.path(), name, "x");
    for (const char* name : {"f10", "F2", "f1", "e"})
        QVERIFY(QDir(dir.path()).mkdir(name));

    const std::optional<QList<FileEntry>> files = FileSystemService::files(dir.path());
    QVERIFY(files);
    QStringList listed;
    for (const FileEntry& entry : *files)
        listed.append(entry.name);
    // B10.bin comes after b3.bin because case is ignored and 10 is greater than 3; by character
    // codes it would come first of all.
    QCOMPARE(listed, (QStringList{"a.bin", "b0.bin", "b1.bin", "b2.bin", "b3.bin", "B10.bin", "c.bin"}));

    const std::optional<QStringList> folders = FileSystemService::subFolders(dir.path());
    QVERIFY(folders);
    QStringList folderNames;
    for (const QString& folder : *folders)
        folderNames.append(QDir(folder).dirName());
    QCOMPARE(folderNames, (QStringList{"e", "f1", "F2", "f10"}));
}

// Runs without a GUI application, so these tests need no display.
QTEST_GUILESS_MAIN(tst_FileSystem)
#include "tst_filesystem.moc"
