// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "RecordingFeedback.h"
#include "TestSupport.h"

#include "compile/CompileEngine.h"
#include "compile/CompileSetup.h"
#include "compile/ProgressPercent.h"
#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "model/SlotFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <fcntl.h>
#include <functional>
#include <map>
#include <unistd.h>

using namespace quorlix;

// The copiedSlots rows carry this enum in a data column, and addColumn and QFETCH move values
// through Qt's meta-type system.
Q_DECLARE_METATYPE(CopyFailure::Side)

namespace {

// Writes through the real image file and fails on demand: a write once more than failAfter bytes
// would have gone in, or the final rename.
class FailingTarget final : public ImageTarget {
public:
    // The real target is built here and owned by this object, so what gets past the checks lands
    // in the file at path. failAfter counts bytes over all writes, not per write.
    FailingTarget(const QString& path, qint64 failAfter, bool failCommit)
        : m_real(makeSaveFileTarget(path)), m_failAfter(failAfter), m_failCommit(failCommit)
    {
    }
    Result<void> open() override { return m_real->open(); }
    Result<void> write(const char* data, qint64 size) override
    {
        // Checked before anything is passed on, so a refused write leaves no part of itself in the
        // real file. Filling the limit exactly is allowed: with failAfter 6, a first write of 4
        // bytes passes (4 <= 6) and a second one of 4 is refused (8 > 6).
        if (m_written + size > m_failAfter)
            return unexpected(QStringLiteral("No space left on device"));
        m_written += size;
        return m_real->write(data, size);
    }
    Result<void> commit() override
    {
        // With failCommit set, the real commit is never called, so by this route the new image
        // cannot take the place of the old one.
        if (!m_failCommit)
            return m_real->commit();
        return unexpected(QStringLiteral("Device or resource busy"));
    }
    // This step and the four below pass straight through, so the failures this class adds come
    // from write and commit alone.
    Result<void> syncData() override { return m_real->syncData(); }
    Result<void> stage() override { return m_real->stage(); }
    Result<void> restoreOld() override { return m_real->restoreOld(); }
    Result<void> syncPlaced() override { return m_real->syncPlaced(); }
    void releaseOld() override { m_real->releaseOld(); }

private:
    std::unique_ptr<ImageTarget> m_real;
    qint64 m_failAfter;
    bool m_failCommit;
    // Bytes accepted so far; refused writes are not added, so a smaller write could still pass
    // after a larger one was refused.
    qint64 m_written = 0;
};

// Line break inside the expected messages. imageFailure_keepsTheOldImage also counts it to check
// that a message has three parts.
const QString kCrLf = QStringLiteral("\r\n");

// Position and path go in as they are, empty ones too: a slot that is not in the request at all is
// expected as "BIN File Missing: ", then "Cannot Find: " with nothing behind either.
QString missingMessage(const QString& position, const QString& path)
{
    return "BIN File Missing: " + position + kCrLf + "Cannot Find: " + path + kCrLf
           + "Please verify that this file exists.";
}

// The size is the one the slot should have, not the one found: five.bin with its 5 bytes is
// reported with "4 bytes long". The text is compared whole, so the two spaces after the full stop
// count.
QString sizeMessage(const QString& position, const QString& path, int size)
{
    return "BIN File : " + position + kCrLf + path + kCrLf
           + "The file is not the correct size.  Please verify that this file is " + QString::number(size)
           + " bytes long.";
}

// The folder is quoted with the separators it is given, so a row whose destination was typed with
// backslashes has to pass backslashes here.
QString folderQuestion(const QString& folder)
{
    return "The path specified: '" + folder + "' does not exist.  Do you want to create it?";
}

// Besides being an expected text, this is what compile() compares a message with to decide that it
// must carry the Critical icon.
const QString kFolderFailure = QStringLiteral("Failed to created directory.  Compile cancelled.");

// Every file under a folder with its contents, by path relative to the folder.
std::map<QString, QByteArray> snapshot(const QString& root)
{
    // Folders get no entry, so an empty folder left behind does not show when two snapshots are
    // compared. The map is sorted by path and compares by content with a plain ==.
    std::map<QString, QByteArray> files;
    // Hidden is needed for names starting with a dot; without it a temporary file of that kind
    // could stay behind unnoticed.
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        // QVERIFY returns without a value and so cannot be used in a function that returns the
        // map; an unreadable file ends the whole run instead.
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(file.fileName()));
        // The path is cut to the part below root, for example "images/x.bin", so the rows can name
        // files without knowing the temporary folder.
        files[QDir(root).relativeFilePath(file.fileName())] = file.readAll();
    }
    return files;
}

// A target that takes the slot files as copies, as the image writer does, and fails the copy on
// the given side once failAfter bytes are in; it counts the copies that went through.
class FailingCopier final : public ImageTarget, public FileCopier {
public:
    // failure is the side a refused copy blames: Written for the image, Source for the slot file.
    // The bytes that triggered it are the same in both cases.
    FailingCopier(const QString& path, qint64 failAfter, CopyFailure::Side failure)
        : m_real(makeSaveFileTarget(path)), m_failAfter(failAfter), m_failure(failure)
    {
    }
    Result<void> open() override { return m_real->open(); }
    // Plain writes are refused outright, so a compile that ignored the copier could not pass the
    // "all copied" row by falling back to them.
    Result<void> write(const char*, qint64) override { return unexpected(QStringLiteral("write instead of a copy")); }
    // The target is its own copier, so the pointer lives as long as the target and must not be
    // deleted by the caller.
    FileCopier* fileCopier() override { return this; }
    Result<qint64, CopyFailure> copyFrom(int sourceFd, qint64 size) override
    {
        // Same limit as in FailingTarget, also checked before a byte moves: with failAfter 6 and
        // slots of 4 bytes, the first copy goes through and the second is refused.
        if (m_copied + size > m_failAfter)
            return unexpected(CopyFailure{m_failure, QStringLiteral("No space left on device")});
        // The real target has to offer a copier itself, as its pointer is used without a check;
        // the bytes go into the real file through it.
        const Result<qint64, CopyFailure> copied = m_real->fileCopier()->copyFrom(sourceFd, size);
        // The number the copier reports is added, not the size asked for, and an error adds
        // nothing.
        m_copied += copied ? *copied : 0;
        ++copies;
        return copied;
    }
    int imageHandle() const override { return m_real->fileCopier()->imageHandle(); }
    Result<void> commit() override { return m_real->commit(); }

    // Static because the target is handed to the engine as a unique_ptr, which leaves the test no
    // object to ask. It carries over between data rows, so copiedSlots sets it to 0 before each
    // compile.
    static inline int copies = 0;

private:
    std::unique_ptr<ImageTarget> m_real;
    qint64 m_failAfter;
    CopyFailure::Side m_failure;
    qint64 m_copied = 0;
};

// Fills a buffer so that misplaced blocks show. The term i * 7 alone repeats every 256 bytes; i /
// 251 shifts each repeat, and the seed tells the slots apart. With seed 0, byte 0 is 0, byte 1 is
// 7 and byte 251 is (1757 + 1) & 0xFF = 222.
QByteArray pattern(int size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + seed * 31 + i / 251) & 0xFF);
    return bytes;
}

}  // namespace

// Runs compiles against real files in a temporary folder and compares what the user was told and
// what is on disk afterwards. Qt Test calls init() before and cleanup() after every data row, so
// rows share no files. The _data functions run outside that pair, when there is no folder yet,
// which is why their rows write {dir} and the test functions put the real path in with expand().
class tst_Compile final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void compile_data();
    void compile();
    void progress_reportsOnlyChangedPercents();
    void oneSlot_fillsTheTotalBar();
    void slotChangedBeforeItsCopy_writesNothing_data();
    void slotChangedBeforeItsCopy_writesNothing();
    void imageFailure_keepsTheOldImage_data();
    void imageFailure_keepsTheOldImage();
    void copiedSlots_data();
    void copiedSlots();
    void fileExists_data();
    void fileExists();
    void slotFile_opensOnlyRegularFiles_data();
    void slotFile_opensOnlyRegularFiles();
    void createFolderPath_data();
    void createFolderPath();
    void padByte_data();
    void padByte();
    void laidOutImage_takesWritesOfAnySize_data();
    void laidOutImage_takesWritesOfAnySize();
    void laidOutImages_failingChip_leavesEveryEarlierImage();
    void nonUtf8SlotFile_isCompiled();
    void slotCheckFailure_tellsSizeAndEveryMissingFile_data();
    void slotCheckFailure_tellsSizeAndEveryMissingFile();
    void findModeById_data();
    void findModeById();
    void compileRequest_expandsPathsAndProtectsInputs();

private:
    // Usable only between init() and cleanup(); m_dir is null outside them.
    QString path(const QString& relative) const { return m_dir->filePath(relative); }
    // The text is taken by value because replace() changes it in place; the caller's string keeps
    // its {dir}.
    QString expand(QString text) const { return text.replace(QStringLiteral("{dir}"), m_dir->path()); }
    CompileRequest request(const QStringList& slotFiles, qint16 binCount, const QString& destination) const;

    // Held by pointer so that each row can have a folder of its own: init() makes it, cleanup()
    // drops it.
    std::unique_ptr<TemporaryFolder> m_dir;
    // The process's current folder before init() changed it, for cleanup() to go back to.
    QString m_previousCurrent;
};

// Sets up the same starting files for every data row. A test that needs another b.bin or more
// files writes them on top of these before it compiles.
void tst_Compile::init()
{
    m_dir = std::make_unique<TemporaryFolder>();
    QVERIFY(m_dir->isValid());
    // The three good slot files have the 4 bytes that request() asks for, and their first hex
    // digit names the slot, so a wrong order or a lost slot is visible in the image 00010203
    // 10111213 20212223.
    writeFile(m_dir->path(), QStringLiteral("a.bin"), QByteArray::fromHex("00010203"));
    writeFile(m_dir->path(), QStringLiteral("b.bin"), QByteArray::fromHex("10111213"));
    writeFile(m_dir->path(), QStringLiteral("c.bin"), QByteArray::fromHex("20212223"));
    // One byte more than a slot holds, for the wrong-size cases.
    writeFile(m_dir->path(), QStringLiteral("five.bin"), QByteArray::fromHex("0001020304"));
    // Longer than the 12 bytes a three-slot compile writes, so an image written over it without
    // cutting the rest would keep a tail of X. It is also the old image that failed compiles must
    // leave alone.
    writeFile(m_dir->path(), QStringLiteral("old.bin"), QByteArray(100, 'X'));
    // The compilation folder of request(); app below is its program folder, and sub serves as a
    // folder where a file is expected.
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("images")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("app")));
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("sub")));
    // Relative destinations are taken from the current folder.
    m_previousCurrent = QDir::currentPath();
    // The old current folder has been saved just before; the other way round, cleanup() would
    // return to the temporary folder.
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void tst_Compile::cleanup()
{
    // Leaves the folder before it is dropped, so the process does not stand in a folder that is
    // going away. Qt Test calls cleanup() after a failed row too, so a failure does not move the
    // current folder for the rows that follow.
    QDir::setCurrent(m_previousCurrent);
    m_dir.reset();
}

// Builds a request for slots of 4 bytes labelled SW0, SW1 and so on. The number of slot files and
// binCount are independent, so that a test can ask for more or fewer slots than it lists.
CompileRequest tst_Compile::request(const QStringList& slotFiles, qint16 binCount, const QString& destination) const
{
    CompileRequest request;
    request.binCount = binCount;
    // The size of a.bin, b.bin and c.bin; a test with other files sets its own value afterwards.
    request.binFileSize = 4;
    for (qsizetype i = 0; i < slotFiles.size(); ++i) {
        const QString& file = slotFiles[i];
        // An empty name stays an empty path. Passed through path() it would become a path in the
        // test folder, and the slot would no longer count as empty.
        request.slotFiles.append(CompileSlot(QStringLiteral("SW%1").arg(i), file.isEmpty() ? QString() : path(file)));
    }
    // Only {dir} is replaced. Relative names, backslashes and %APP reach the engine as the row
    // wrote them, because resolving them is part of what is tested.
    request.destination = expand(destination);
    request.compilationPath = path(QStringLiteral("images"));
    request.programFolder = path(QStringLiteral("app"));
    return request;
}

// Each row gives what goes in, the messages expected in order, and the one file that may change.
// An empty image column means that the compile has to fail and leave the files as they were.
void tst_Compile::compile_data()
{
    QTest::addColumn<QStringList>("slotFiles");  // relative to the test folder; "" for an empty slot
    QTest::addColumn<int>("binCount");
    QTest::addColumn<QString>("destination");      // {dir} stands for the test folder
    QTest::addColumn<QString>("compilationPath");  // "" keeps {dir}/images
    QTest::addColumn<QList<MessageAnswer>>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("image");  // relative path of the image written, "" for none

    const QStringList abc{"a.bin", "b.bin", "c.bin"};
    const QList<MessageAnswer> none;
    const QList<MessageAnswer> yes{MessageAnswer::Yes};
    const QList<MessageAnswer> no{MessageAnswer::No};

    QTest::newRow("twelve bytes") << abc << 3 << "{dir}/out.bin"
                                  << "" << none << QStringList() << "out.bin";
    // 12 new bytes go over 100 old ones, and the file must end up 12 bytes long.
    QTest::newRow("over a longer old image") << abc << 3 << "{dir}/old.bin"
                                             << "" << none << QStringList() << "old.bin";
    // With binCount 3 the fourth and fifth entries are outside the mode; checking them would fail
    // on the empty one and on the 5-byte one.
    QTest::newRow("hidden slots are ignored")
        << QStringList{"a.bin", "b.bin", "c.bin", "", "five.bin"} << 3 << "{dir}/out.bin"
        << "" << none << QStringList() << "out.bin";
    // Both slots are bad, the first by size and the second by being empty, yet one message about
    // SW0 is expected.
    QTest::newRow("first failing slot only")
        << QStringList{"five.bin", ""} << 2 << "{dir}/old.bin"
        << "" << none << QStringList{sizeMessage("SW0", "{dir}/five.bin", 4)} << "";
    QTest::newRow("empty slot") << QStringList{"a.bin", ""} << 2 << "{dir}/old.bin"
                                << "" << none << QStringList{missingMessage("SW1", "")} << "";
    QTest::newRow("missing file") << QStringList{"a.bin", "b.bin", "gone.bin"} << 3 << "{dir}/out.bin"
                                  << "" << none << QStringList{missingMessage("SW2", "{dir}/gone.bin")} << "";
    // A folder counts as a missing file, not as one of the wrong size.
    QTest::newRow("a folder in a slot") << QStringList{"sub"} << 1 << "{dir}/out.bin"
                                        << "" << none << QStringList{missingMessage("SW0", "{dir}/sub")} << "";
    // The mode wants a second slot that the list does not have, so there is neither a label nor a
    // path to put into the message.
    QTest::newRow("fewer slots than the mode") << QStringList{"a.bin"} << 2 << "{dir}/out.bin"
                                               << "" << none << QStringList{missingMessage("", "")} << "";
    QTest::newRow("no mode selected") << abc << 0 << "{dir}/out.bin"
                                      << "" << none << QStringList{"Please select an EPROM mode"} << "";
    QTest::newRow("no destination") << abc << 3 << ""
                                    << "" << none << QStringList{"Please enter a BIN file name"} << "";
    // A destination without any separator lands in the compilation folder, not in the current one.
    QTest::newRow("a name goes to the compilation folder") << abc << 3 << "x.bin"
                                                           << "" << none << QStringList() << "images/x.bin";
    QTest::newRow("%APP in the compilation folder") << abc << 3 << "x.bin"
                                                    << "%APP" << none << QStringList() << "app/x.bin";
    // The tag is replaced by the program folder and the backslash taken as a separator, which
    // gives app/x.bin.
    QTest::newRow("%APP and a name") << abc << 3 << "%APP\\x.bin"
                                     << "" << none << QStringList() << "app/x.bin";
    // In lower case the text is no tag but part of the file name, so a file called %app.bin
    // appears in the test folder.
    QTest::newRow("%APP is case-sensitive") << abc << 3 << "{dir}/%app.bin"
                                            << "" << none << QStringList() << "%app.bin";
    QTest::newRow("backslashes as typed") << abc << 3 << "{dir}\\sub\\x.bin"
                                          << "" << none << QStringList() << "sub/x.bin";
    // As soon as there is a separator, the path counts from the current folder, which init() has
    // set to the test folder, and not from images.
    QTest::newRow("relative path as typed") << abc << 3 << "sub\\x.bin"
                                            << "" << none << QStringList() << "sub/x.bin";
    // After No the question is the only message: the refusal is not reported a second time.
    QTest::newRow("missing folder, answered No") << abc << 3 << "{dir}/new/deeper/x.bin"
                                                 << "" << no << QStringList{folderQuestion("{dir}/new/deeper")} << "";
    // The question quotes the folder with its backslashes as typed, while the image is found under
    // new/deeper, both levels having been made.
    QTest::newRow("missing folder, answered Yes")
        << abc << 3 << "{dir}\\new\\deeper\\x.bin"
        << "" << yes << QStringList{folderQuestion("{dir}\\new\\deeper")} << "new/deeper/x.bin";
    // The question comes for the compilation folder as well, when a bare name leads there and it
    // does not exist.
    QTest::newRow("missing compilation folder, answered Yes")
        << abc << 3 << "x.bin"
        << "{dir}/made" << yes << QStringList{folderQuestion("{dir}/made")} << "made/x.bin";
    // A relative folder of a single part is not made (createFolderPath_data has the same case as
    // "one"), so after Yes the failure message follows the question.
    QTest::newRow("relative folder that cannot be made")
        << abc << 3 << "new\\x.bin"
        << "" << yes << QStringList{folderQuestion("new"), kFolderFailure} << "";
    // a.bin is a file, so it is asked about as a missing folder, and then no folder can be made
    // under that name.
    QTest::newRow("a file in the way of the folder")
        << abc << 3 << "{dir}/a.bin/x.bin"
        << "" << yes << QStringList{folderQuestion("{dir}/a.bin"), kFolderFailure} << "";
}

void tst_Compile::compile()
{
    QFETCH(QStringList, slotFiles);
    QFETCH(int, binCount);
    QFETCH(QString, destination);
    QFETCH(QString, compilationPath);
    QFETCH(QList<MessageAnswer>, answers);
    QFETCH(QStringList, messages);
    QFETCH(QString, image);

    // The column holds an int because QFETCH needs the exact column type; the request takes a
    // qint16.
    CompileRequest compile = request(slotFiles, qint16(binCount), destination);
    if (!compilationPath.isEmpty())
        compile.compilationPath = expand(compilationPath);
    // Taken after init() has written its files and before the engine runs, so that each difference
    // found later comes from the compile.
    const std::map<QString, QByteArray> before = snapshot(m_dir->path());

    RecordingFeedback feedback;
    feedback.answers = answers;
    const bool written = feedback.record(CompileEngine(feedback).compile(compile));

    // The texts could not hold the real folder when the rows were made, so {dir} is replaced here.
    for (QString& message : messages)
        message = expand(message);
    QCOMPARE(feedback.texts(), messages);
    for (const RecordingFeedback::Shown& shown : feedback.messages) {
        // Buttons and icon follow from the text: the folder question has Yes and No, the others
        // just OK, and kFolderFailure alone has an icon.
        const bool question = shown.text.endsWith(QStringLiteral("Do you want to create it?"));
        QCOMPARE(shown.buttons, question ? MessageButtons::YesNo : MessageButtons::Ok);
        QCOMPARE(shown.icon, shown.text == kFolderFailure ? MessageIcon::Critical : MessageIcon::None);
    }
    // Success and a named image go together: a row that expects a file also expects true, and a
    // row without one expects false.
    QCOMPARE(written, !image.isEmpty());

    // The image is the one change in the folder; a compile that ends early changes nothing.
    std::map<QString, QByteArray> expected = before;
    // Covers both cases at once: a new path gets an entry, and an existing one such as old.bin
    // gets its content replaced.
    if (!image.isEmpty())
        expected[image] = QByteArray::fromHex("000102031011121320212223");
    // Comparing the whole map also catches a changed slot file or a leftover temporary file, not
    // just a wrong image.
    QCOMPARE(snapshot(m_dir->path()), expected);
    // A snapshot does not list folders, so an empty one made before the compile gave up has to be
    // looked for by name.
    if (image.isEmpty())
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("new"))));
}

void tst_Compile::progress_reportsOnlyChangedPercents()
{
    // Slot files much larger than a block, of a size no block divides.
    const int size = 1000003;
    QByteArray image;
    QStringList files;
    for (int i = 0; i < 3; ++i) {
        const QByteArray bytes = pattern(size, i);
        writeFile(m_dir->path(), QStringLiteral("big%1.bin").arg(i), bytes);
        files.append(QStringLiteral("big%1.bin").arg(i));
        image += bytes;
    }
    CompileRequest compile = request(files, 3, QStringLiteral("{dir}/big.img"));
    // Replaces the 4 bytes that request() sets; otherwise all three files would fail the size
    // check.
    compile.binFileSize = size;

    RecordingFeedback feedback;
    QList<qint32> fileValuesAtCaption;
    // Notes where the file bar stands at the moment a caption is shown. last() needs an entry in
    // the list, so the bar has to be set before the caption.
    feedback.onCaption = [&](const QString&) { fileValuesAtCaption.append(feedback.fileValues.last()); };
    QVERIFY(CompileEngine(feedback).compile(compile));

    QCOMPARE(snapshot(m_dir->path())["big.img"], image);
    QCOMPARE(feedback.fileMax, size);
    // The total bar runs over slot indexes, so three slots give 0 to 2.
    QCOMPARE(feedback.totalMax, 2);
    QCOMPARE(feedback.captions, (QStringList{"Adding: big0.bin", "Adding: big1.bin", "Adding: big2.bin"}));
    QCOMPARE(fileValuesAtCaption, (QList<qint32>{0, 0, 0}));  // the file bar starts each slot at 0
    QCOMPARE(feedback.totalValues, (QList<qint32>{0, 1, 2}));
    // A minimum only: events have to run at least as often as there are slots, and may run more
    // often while the large files are copied.
    QVERIFY(feedback.eventRuns >= 3);

    // Per slot the file bar runs from 0 to one past the size, each value a new percent.
    QList<qint32> values = feedback.fileValues;
    for (int slot = 0; slot < 3; ++slot) {
        // The value size + 1, here 1000004, is sent once at the end of each slot and so marks
        // where its values stop.
        const qsizetype end = values.indexOf(size + 1);
        // There must be something between the opening 0 and the end mark, or the loop below would
        // have nothing to compare.
        QVERIFY(end > 1);
        QCOMPARE(values.first(), 0);
        for (qsizetype i = 1; i < end; ++i) {
            QVERIFY(values[i] > values[i - 1]);
            // Steps that would not move the displayed percent must not be sent. The end mark is
            // not compared, since it comes whatever its percent is.
            QVERIFY(progressPercent(values[i], 0, size) != progressPercent(values[i - 1], 0, size));
        }
        // The full size itself is sent just before the end mark.
        QCOMPARE(values[end - 1], size);
        // Drops this slot's values with the end mark, so the next slot starts at the front of the
        // list with its own 0.
        values = values.mid(end + 1);
    }
    QVERIFY(values.isEmpty());
}

void tst_Compile::oneSlot_fillsTheTotalBar()
{
    // Many slots: the total bar hears of each new percent, and of the last slot whatever its percent.
    QStringList files;
    // More slots than there are percents: the indexes 0 to 249 fall on at most 101 whole percents,
    // so some of them must be left out.
    for (int i = 0; i < 250; ++i) {
        writeFile(m_dir->path(), QStringLiteral("s%1.bin").arg(i), QByteArray(4, char(i)));
        files.append(QStringLiteral("s%1.bin").arg(i));
    }
    RecordingFeedback many;
    QVERIFY(CompileEngine(many).compile(request(files, 250, QStringLiteral("{dir}/many.img"))));
    QCOMPARE(many.totalValues.first(), 0);
    QCOMPARE(many.totalValues.last(), 249);
    // Fewer reports than slots proves that indexes with an unchanged percent were skipped.
    QVERIFY(many.totalValues.size() < 250);
    // Stops before the final entry, because the last slot is reported even when its percent equals
    // the one before.
    for (qsizetype i = 1; i < many.totalValues.size() - 1; ++i)
        QVERIFY(progressPercent(many.totalValues[i], 0, 249) != progressPercent(many.totalValues[i - 1], 0, 249));

    // One slot: the range 0 to 0, which the bars paint full.
    RecordingFeedback one;
    QVERIFY(CompileEngine(one).compile(request({QStringLiteral("a.bin")}, 1, QStringLiteral("{dir}/one.img"))));
    // The maximum is the index of the last slot, and with one slot that is 0.
    QCOMPARE(one.totalMax, 0);
    QCOMPARE(one.totalValues, QList<qint32>{0});
    // An empty range gives 100 and not a division by zero.
    QCOMPARE(progressPercent(0, 0, 0), qint16(100));
    // The start, the 4 bytes copied, and the end mark one past the size.
    QCOMPARE(one.fileValues, (QList<qint32>{0, 4, 5}));
    QCOMPARE(snapshot(m_dir->path())["one.img"], QByteArray::fromHex("00010203"));
}

// In each row b.bin is fine when the slots are checked and different when its turn to be copied
// comes. The messages expected are the same ones the check itself would give.
void tst_Compile::slotChangedBeforeItsCopy_writesNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("padded");
    QTest::addColumn<QString>("message");
    QTest::newRow("vanishes") << "remove" << false << missingMessage("SW1", "{dir}/b.bin");
    QTest::newRow("grows") << "grow" << false << sizeMessage("SW1", "{dir}/b.bin", 4);
    QTest::newRow("shrinks") << "shrink" << false << sizeMessage("SW1", "{dir}/b.bin", 4);
    // The name still exists but is no longer a file, so it is reported as missing.
    QTest::newRow("becomes a folder") << "folder" << false << missingMessage("SW1", "{dir}/b.bin");
    // A padding byte fills up what the check found short, not what the file lost since.
    QTest::newRow("shrinks, padded") << "shrink" << true << sizeMessage("SW1", "{dir}/b.bin", 4);
    QTest::newRow("grows, padded") << "grow" << true << sizeMessage("SW1", "{dir}/b.bin", 4);
    // The file goes from 2 bytes to 3. Both would fit with padding, but the length found by the
    // check no longer holds, so the compile is refused.
    QTest::newRow("short file grows, padded") << "short grows" << true << sizeMessage("SW1", "{dir}/b.bin", 4);
}

void tst_Compile::slotChangedBeforeItsCopy_writesNothing()
{
    QFETCH(QString, change);
    QFETCH(bool, padded);
    QFETCH(QString, message);

    // Has to happen before the compile, so that the check sees 2 bytes and accepts them because of
    // the padding byte.
    if (change == "short grows")
        writeFile(m_dir->path(), QStringLiteral("b.bin"), QByteArray::fromHex("1011"));
    // Between the check and the copy the compile lets events run; that is when the file changes.
    RecordingFeedback feedback;
    const QString victim = path(QStringLiteral("b.bin"));
    feedback.onCaption = [&](const QString& caption) {
        // Acts at the second slot only. By then a.bin has had its turn, so the failure comes in
        // the middle of the image and not at its start.
        if (caption != QStringLiteral("Adding: b.bin"))
            return;
        // For "folder" the file has to go first, as mkdir cannot make a folder under a name that
        // is taken.
        if (change == "remove" || change == "folder")
            QVERIFY(QFile::remove(victim));
        if (change == "folder")
            QVERIFY(QDir().mkdir(victim));
        // 5 bytes, one more than the slot holds.
        if (change == "grow")
            writeFile(m_dir->path(), QStringLiteral("b.bin"), QByteArray::fromHex("1011121314"));
        // 3 bytes: a loss of one for "shrink", a gain of one for "short grows", which began with
        // 2.
        if (change == "shrink" || change == "short grows")
            writeFile(m_dir->path(), QStringLiteral("b.bin"), QByteArray::fromHex("101112"));
    };
    std::map<QString, QByteArray> expected;
    CompileRequest compile = request({"a.bin", "b.bin", "c.bin"}, 3, QStringLiteral("{dir}/old.bin"));
    if (padded)
        compile.padByte = quint8(0xEE);
    QVERIFY(!feedback.record(CompileEngine(feedback).compile(compile)));

    QCOMPARE(feedback.texts(), QStringList{expand(message)});
    // The 100 old bytes prove that the bytes of a.bin, handled before the failure, did not reach
    // the destination.
    QCOMPARE(snapshot(m_dir->path())["old.bin"], QByteArray(100, 'X'));
    // Hidden files are listed too, and the filter looks for "old" anywhere in a name, so a
    // temporary name built around old.bin would be found.
    const QStringList left = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(left.filter(QStringLiteral("old")), QStringList{"old.bin"});  // no temporary file stays
}

void tst_Compile::imageFailure_keepsTheOldImage_data()
{
    QTest::addColumn<QString>("destination");
    QTest::addColumn<qint64>("failAfter");
    QTest::addColumn<bool>("failCommit");
    QTest::addColumn<QString>("message");

    const QString kept = QStringLiteral("Compile cancelled.  An earlier file of that name is left as it was.");
    // 6 bytes let the first slot of 4 through and stop the second, so the failure finds an image
    // already begun.
    QTest::newRow("write fails half way") << "{dir}/old.bin" << qint64(6) << false
                                          << "Cannot write the compiled BIN file: {dir}/old.bin\r\n"
                                             "No space left on device\r\n"
                                                 + kept;
    // 1000 is far above the 12 bytes of the image, so all writes pass and only the final step
    // fails.
    QTest::newRow("rename fails") << "{dir}/old.bin" << qint64(1000) << true
                                  << "Cannot replace the compiled BIN file: {dir}/old.bin\r\n"
                                     "Device or resource busy\r\n"
                                         + kept;
    // Neither failure of FailingTarget is set off here; the compile has to find the folder by
    // itself. The expected text stops after the reason, leaving the last part open.
    QTest::newRow("destination is a folder") << "{dir}/sub" << qint64(1000) << false
                                             << "Cannot replace the compiled BIN file: {dir}/sub\r\n"
                                                "{dir}/sub is a folder, not a file.\r\n";
}

void tst_Compile::imageFailure_keepsTheOldImage()
{
    QFETCH(QString, destination);
    QFETCH(qint64, failAfter);
    QFETCH(bool, failCommit);
    QFETCH(QString, message);

    const std::map<QString, QByteArray> before = snapshot(m_dir->path());
    RecordingFeedback feedback;
    // The engine asks this factory for its target in place of the default one and becomes the
    // owner of what it returns.
    CompileEngine engine(feedback, [&](const QString& target) {
        return std::make_unique<FailingTarget>(target, failAfter, failCommit);
    });
    QVERIFY(!feedback.record(engine.compile(request({"a.bin", "b.bin", "c.bin"}, 3, destination))));

    QCOMPARE(feedback.messages.size(), 1);
    const RecordingFeedback::Shown& shown = feedback.messages.first();
    // Compared from the start only, because the folder row does not give the last part of its
    // message.
    QVERIFY2(shown.text.startsWith(expand(message)), qPrintable(shown.text));
    // Two line breaks make three parts, which also checks that the folder row has a last part at
    // all.
    QVERIFY2(shown.text.count(kCrLf) == 2, qPrintable(shown.text));  // the file, the reason, the outcome
    QCOMPARE(shown.icon, MessageIcon::Critical);
    QCOMPARE(snapshot(m_dir->path()), before);
    // Counts the entries at the top level against the earlier snapshot. That works because images,
    // app and sub hold no files, so the snapshot's files are the five that init() wrote beside
    // them.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), int(before.size()));
}

// The same refused copy must be reported according to the side it blames: an error on the image
// side names the image, one on the source side names the slot.
void tst_Compile::copiedSlots_data()
{
    QTest::addColumn<qint64>("failAfter");
    QTest::addColumn<CopyFailure::Side>("failure");
    QTest::addColumn<QString>("message");  // "" for a compile that succeeds

    // 12 bytes never reach the limit of 1000, so the side given in this row is not used.
    QTest::newRow("all copied") << qint64(1000) << CopyFailure::Side::Written << "";
    QTest::newRow("image not written") << qint64(6) << CopyFailure::Side::Written
                                       << "Cannot write the compiled BIN file: {dir}/old.bin\r\n"
                                          "No space left on device\r\n"
                                          "Compile cancelled.  An earlier file of that name is left as it was.";
    // The second copy is refused with 4 + 4 > 6, so the slot blamed is SW1 with b.bin, in the
    // words used for a missing file.
    QTest::newRow("slot not read") << qint64(6) << CopyFailure::Side::Source << missingMessage("SW1", "{dir}/b.bin");
}

void tst_Compile::copiedSlots()
{
    QFETCH(qint64, failAfter);
    QFETCH(CopyFailure::Side, failure);
    QFETCH(QString, message);

    RecordingFeedback feedback;
    // The counter belongs to the class and still holds the copies of the previous row.
    FailingCopier::copies = 0;
    CompileEngine engine(
        feedback, [&](const QString& target) { return std::make_unique<FailingCopier>(target, failAfter, failure); });
    const bool written =
        feedback.record(engine.compile(request({"a.bin", "b.bin", "c.bin"}, 3, QStringLiteral("{dir}/old.bin"))));

    QCOMPARE(written, message.isEmpty());
    QCOMPARE(feedback.texts(), message.isEmpty() ? QStringList{} : QStringList{expand(message)});
    // Holds for the failing rows too, as the first 4 bytes stay below the limit of 6. It proves
    // that the engine took the copier's way at all.
    QVERIFY(FailingCopier::copies > 0);
    // Either the full new image or the untouched old one; nothing in between is accepted.
    QCOMPARE(snapshot(m_dir->path())["old.bin"],
             message.isEmpty() ? QByteArray::fromHex("000102031011121320212223") : QByteArray(100, 'X'));
    const QStringList left = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    QCOMPARE(left.filter(QStringLiteral("old")), QStringList{"old.bin"});  // no temporary file stays
}

// These rows also serve slotFile_opensOnlyRegularFiles, so a row added here needs a file of 4
// bytes, 00010203, if it is to exist.
void tst_Compile::fileExists_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("exists");
    QTest::newRow("a file") << "{dir}/a.bin" << true;
    QTest::newRow("written with backslashes") << "{dir}\\a.bin" << true;
    QTest::newRow("empty path") << "" << false;
    QTest::newRow("missing") << "{dir}/none.bin" << false;
    QTest::newRow("a folder") << "{dir}/sub" << false;
    QTest::newRow("a device") << "/dev/null" << false;
    // Links are followed, so the kind of the file they lead to decides.
    QTest::newRow("a link to a file") << "{dir}/link.bin" << true;
    QTest::newRow("a broken link") << "{dir}/broken.bin" << false;
    QTest::newRow("a pipe") << "{dir}/pipe.bin" << false;
    // Files of the kernel's own file systems report a size that is not their content.
    QTest::newRow("a file of /proc") << "/proc/self/environ" << false;
    QTest::newRow("a file of /sys") << "/sys/devices/system/cpu/online" << false;
}

void tst_Compile::fileExists()
{
    QFETCH(QString, file);
    QFETCH(bool, exists);
    QVERIFY(QFile::link(expand(QStringLiteral("{dir}/a.bin")), expand(QStringLiteral("{dir}/link.bin"))));
    // gone.bin is never made in this test, so the link points to nothing.
    QVERIFY(QFile::link(expand(QStringLiteral("{dir}/gone.bin")), expand(QStringLiteral("{dir}/broken.bin"))));
    // mkfifo takes the name as bytes, hence encodeName; 0 means the pipe was made.
    QCOMPARE(::mkfifo(QFile::encodeName(expand(QStringLiteral("{dir}/pipe.bin"))).constData(), 0600), 0);
    // The leading :: is needed because the test function of the same name hides the free function
    // inside the class.
    QCOMPARE(::fileExists(expand(file)), exists);
}

void tst_Compile::slotFile_opensOnlyRegularFiles_data()
{
    // Shared rows keep the two in step: what fileExists accepts, SlotFile has to open, and what it
    // refuses must stay closed.
    fileExists_data();
}

void tst_Compile::slotFile_opensOnlyRegularFiles()
{
    QFETCH(QString, file);
    QFETCH(bool, exists);
    QVERIFY(QFile::link(expand(QStringLiteral("{dir}/a.bin")), expand(QStringLiteral("{dir}/link.bin"))));
    QVERIFY(QFile::link(expand(QStringLiteral("{dir}/gone.bin")), expand(QStringLiteral("{dir}/broken.bin"))));
    // Opening the pipe would wait for a writer: the test would hang if it were opened.
    QCOMPARE(::mkfifo(QFile::encodeName(expand(QStringLiteral("{dir}/pipe.bin"))).constData(), 0600), 0);
    SlotFile slot(expand(file));
    QCOMPARE(slot.isOpen(), exists);
    if (!exists) {
        // A file that was not opened gives -1, which cannot be mistaken for the size 0 of an empty
        // file.
        QCOMPARE(slot.size(), -1);
        return;
    }
    QCOMPARE(slot.size(), 4);
    char bytes[8];
    // Reads go on where the last one stopped: 3 bytes of 4 here, then the remaining one behind
    // them, which fills bytes in order.
    QCOMPARE(slot.read(bytes, 3).value(), 3);
    QCOMPARE(slot.read(bytes + 3, 5).value(), 1);  // only what is left
    QCOMPARE(QByteArray(bytes, 4), QByteArray::fromHex("00010203"));
    // At the end of the file a read succeeds with 0 bytes; value() is asked for, so an error would
    // not do.
    QCOMPARE(slot.read(bytes, 5).value(), 0);
}

void tst_Compile::createFolderPath_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("made");  // the deepest folder there afterwards, "" for none
    QTest::newRow("absolute, two levels") << "{dir}/one/two"
                                          << "{dir}/one/two";
    QTest::newRow("backslashes") << "{dir}\\one\\two"
                                 << "{dir}/one/two";
    QTest::newRow("relative, two levels") << "one\\two"
                                          << "{dir}/one/two";
    // A path without any separator creates no folder, not even in the current one.
    QTest::newRow("one part makes nothing") << "one"
                                            << "";
    // a.bin is a file, so nothing can be made below it.
    QTest::newRow("stops at a file in the way") << "{dir}/a.bin/two"
                                                << "";
}

// The function's result is not looked at; what counts is whether the folder is there afterwards.
void tst_Compile::createFolderPath()
{
    QFETCH(QString, folder);
    QFETCH(QString, made);
    ::createFolderPath(expand(folder));
    if (made.isEmpty())
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("one"))));
    else
        QVERIFY(QFileInfo(expand(made)).isDir());
}

// With a padding byte a short slot file is filled up to the slot size; a long one is refused as without.
void tst_Compile::padByte_data()
{
    QTest::addColumn<QByteArray>("slot1");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QByteArray>("image");
    // 1 byte from the file and 3 of padding make up the 4 of the slot; the next slot still starts
    // at offset 8.
    QTest::newRow("short") << QByteArray::fromHex("11") << true
                           << QByteArray::fromHex(
                                  "00010203"
                                  "11EEEEEE"
                                  "20212223");
    // An empty file is not an empty slot: the file exists, so the whole slot is padding.
    QTest::newRow("empty") << QByteArray() << true
                           << QByteArray::fromHex(
                                  "00010203"
                                  "EEEEEEEE"
                                  "20212223");
    QTest::newRow("exact") << QByteArray::fromHex("10111213") << true
                           << QByteArray::fromHex(
                                  "00010203"
                                  "10111213"
                                  "20212223");
    // 5 bytes do not fit into 4 and are not cut, so old.bin keeps its 100 bytes of X.
    QTest::newRow("long") << QByteArray::fromHex("0001020304") << false << QByteArray(100, 'X');
}

void tst_Compile::padByte()
{
    QFETCH(QByteArray, slot1);
    QFETCH(bool, written);
    QFETCH(QByteArray, image);
    writeFile(m_dir->path(), QStringLiteral("b.bin"), slot1);
    CompileRequest compile = request({"a.bin", "b.bin", "c.bin"}, 3, QStringLiteral("{dir}/old.bin"));
    compile.padByte = quint8(0xEE);
    RecordingFeedback feedback;
    QCOMPARE(feedback.record(CompileEngine(feedback).compile(compile)), written);
    QCOMPARE(snapshot(m_dir->path())["old.bin"], image);
    QCOMPARE(feedback.messages.size(), written ? 0 : 1);
    // The bar ends at the slot size plus one, 4 + 1, however few of those bytes came from the
    // file.
    if (written)
        QCOMPARE(feedback.fileValues.last(), 5);
}

void tst_Compile::laidOutImage_takesWritesOfAnySize_data()
{
    // A padded slot comes in writes of its file's length and then of the padding: rounds over the
    // chips that two writes make up.
    QTest::addColumn<QByteArray>("slot1");
    QTest::addColumn<bool>("byteSwap");
    QTest::addColumn<QString>("interleave");
    QTest::addColumn<QList<QByteArray>>("images");
    // In a row the slots are 00010203 11EEEEEE 20212223; swapping the two bytes of each pair gives
    // 01000302 EE11EEEE 21202322. The pair 11 EE is made of one byte from the file and one of
    // padding.
    QTest::newRow("swap, 1 byte and 3 of padding")
        << QByteArray::fromHex("11") << true << ""
        << QList<QByteArray>{QByteArray::fromHex("01000302EE11EEEE21202322")};
    // Of every four bytes, chip 1 gets the first, chip 2 the second and so on. From 00010203
    // 111213EE 20212223 the fourth chip takes 03, EE and 23, its middle byte being the padding.
    QTest::newRow("4x8, 3 bytes and 1 of padding")
        << QByteArray::fromHex("111213") << false << "4x8"
        << QList<QByteArray>{QByteArray::fromHex("001120"), QByteArray::fromHex("011221"),
                             QByteArray::fromHex("021322"), QByteArray::fromHex("03EE23")};
    // Swapping comes first and gives 01000302 EE11EEEE 21202322; then the chips take two bytes in
    // turn, chip 1 getting 0100, EE11 and 2120, chip 2 getting 0302, EEEE and 2322.
    QTest::newRow("2x16 swapped, 1 byte and 3 of padding")
        << QByteArray::fromHex("11") << true << "2x16"
        << QList<QByteArray>{QByteArray::fromHex("0100EE112120"), QByteArray::fromHex("0302EEEE2322")};
}

void tst_Compile::laidOutImage_takesWritesOfAnySize()
{
    QFETCH(QByteArray, slot1);
    QFETCH(bool, byteSwap);
    QFETCH(QString, interleave);
    QFETCH(QList<QByteArray>, images);
    writeFile(m_dir->path(), QStringLiteral("b.bin"), slot1);
    CompileRequest compile = request({"a.bin", "b.bin", "c.bin"}, 3, QStringLiteral("{dir}/rom.bin"));
    compile.padByte = quint8(0xEE);
    // The name is looked up and used without a check, so a row has to give a name that
    // interleaveFromName knows, or leave it empty for no interleave.
    compile.layout = {byteSwap, interleave.isEmpty() ? Interleave::None : *interleaveFromName(interleave)};
    RecordingFeedback feedback;
    QVERIFY(feedback.record(CompileEngine(feedback).compile(compile)));
    const std::map<QString, QByteArray> files = snapshot(m_dir->path());
    // Chips are numbered from 1 in the file names, while the list starts at 0. at() throws for a
    // name that is not there, so a missing chip image cannot pass.
    for (qsizetype chip = 0; chip < images.size(); ++chip)
        QCOMPARE(files.at(chipImagePath(QStringLiteral("rom.bin"), int(chip) + 1, int(images.size()))), images[chip]);
    // The plain name is used for a single image only; with several chips no file of that name may
    // appear.
    QCOMPARE(files.count(QStringLiteral("rom.bin")), images.size() == 1 ? 1u : 0u);
    // The bars count over the whole image, every chip's part of it: the slots, and each slot's bytes.
    QCOMPARE(feedback.totalMax, 2);
    QCOMPARE(feedback.totalValues.last(), 2);
    // One past the slot size of 4, the same as without a layout, so the bar does not start again
    // for each chip.
    QCOMPARE(feedback.fileValues.last(), 5);
}

void tst_Compile::laidOutImages_failingChip_leavesEveryEarlierImage()
{
    // The second chip's image cannot take its place: the first chip's old image is put back, and the
    // message names the second.
    writeFile(m_dir->path(), QStringLiteral("rom-1.bin"), "old one");
    writeFile(m_dir->path(), QStringLiteral("rom-2.bin"), "old two");
    // 8 bytes for two chips, 4 for each, far below the write limit of 1000 used below; the failure
    // can come from the commit alone.
    CompileRequest compile = request({"a.bin", "b.bin"}, 2, QStringLiteral("{dir}/rom.bin"));
    compile.layout = {false, Interleave::TwoByEight};
    RecordingFeedback feedback;
    const auto openTarget = [](const QString& path) -> std::unique_ptr<ImageTarget> {
        // The factory is called with the path of each chip's image, and the ending picks out the
        // second one as the one whose commit fails.
        return std::make_unique<FailingTarget>(path, 1000, path.endsWith(QLatin1String("-2.bin")));
    };
    // The result is kept as it is and not passed to feedback.record(), because the kind and the
    // path of the failure are what is checked.
    const Result<CompileReport, CompileFailure> compiled = CompileEngine(feedback, openTarget).compile(compile);
    QVERIFY(!compiled);
    QCOMPARE(compiled.error().kind, CompileFailureKind::ImageNotReplaced);
    QCOMPARE(compiled.error().path, path(QStringLiteral("rom-2.bin")));
    const std::map<QString, QByteArray> files = snapshot(m_dir->path());
    // Both old contents are needed to show that the set was not left half replaced, with one new
    // chip beside an old one.
    QCOMPARE(files.at(QStringLiteral("rom-1.bin")), QByteArray("old one"));
    QCOMPARE(files.at(QStringLiteral("rom-2.bin")), QByteArray("old two"));
    // Looks for files in the test folder whose names start with a dot, which none of the files
    // made by this test do.
    QCOMPARE(std::count_if(files.begin(), files.end(), [](const auto& file) { return file.first.startsWith(u'.'); }),
             0);
}

// The first slot in order that fails decides the failure; a missing one lists every missing slot, a
// wrong size gives the size found.
void tst_Compile::slotCheckFailure_tellsSizeAndEveryMissingFile_data()
{
    QTest::addColumn<QStringList>("slotFiles");
    QTest::addColumn<int>("kind");
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<QStringList>("missing");  // the labels of the missing slots
    const int missingKind = int(SlotFailure::Kind::Missing);
    const int sizeKind = int(SlotFailure::Kind::WrongSize);
    // The good b.bin between the two is not listed, and -1 stands for the size because no file was
    // found to measure.
    QTest::newRow("two missing") << QStringList{"none.bin", "b.bin", "gone.bin"} << missingKind << qint64(-1)
                                 << QStringList{"SW0", "SW2"};
    // An empty slot belongs in the list of missing ones just like a file that is not there.
    QTest::newRow("empty and missing") << QStringList{"a.bin", "", "gone.bin"} << missingKind << qint64(-1)
                                       << QStringList{"SW1", "SW2"};
    QTest::newRow("long") << QStringList{"a.bin", "five.bin", "c.bin"} << sizeKind << qint64(5) << QStringList();
    // The slot with 5 bytes comes first and decides the kind. none.bin is missing as well, but a
    // wrong size lists no missing slots.
    QTest::newRow("wrong size before a missing one")
        << QStringList{"five.bin", "none.bin", "c.bin"} << sizeKind << qint64(5) << QStringList();
}

void tst_Compile::slotCheckFailure_tellsSizeAndEveryMissingFile()
{
    QFETCH(QStringList, slotFiles);
    QFETCH(int, kind);
    QFETCH(qint64, fileSize);
    QFETCH(QStringList, missing);
    const CompileRequest compile = request(slotFiles, 3, QStringLiteral("{dir}/old.bin"));
    // Calls the check directly, without an engine or feedback, as the size and the list are read
    // from the error itself.
    const auto checked = checkSlots(compile.slotFiles, compile.binFileSize);
    QVERIFY(!checked);
    QCOMPARE(int(checked.error().kind), kind);
    QCOMPARE(checked.error().fileSize, fileSize);
    QStringList labels;
    for (const CompileSlot& slot : checked.error().missingSlots)
        labels.append(slot.switchPosition);
    QCOMPARE(labels, missing);
}

void tst_Compile::nonUtf8SlotFile_isCompiled()
{
    // The listing gives the name of caf\xE9.bin with its byte kept; the compile reads that file.
    const QByteArray folder = QFile::encodeName(m_dir->path());
    // O_EXCL makes the call fail if the file is there already, so the 4 bytes below are the whole
    // content.
    const int fd = ::open((folder + "/caf\xE9.bin").constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, "\x30\x31\x32\x33", 4), ssize_t(4));
    ::close(fd);
    const std::optional<QList<FileEntry>> files = FileSystemService::files(m_dir->path());
    QVERIFY(files);
    QString listed;
    for (const FileEntry& entry : *files) {
        // Found by the plain start of the name, so the test does not depend on how the odd byte is
        // shown in the listing.
        if (entry.name.startsWith(QStringLiteral("caf")))
            listed = entry.path;
    }
    QVERIFY(!listed.isEmpty());
    QVERIFY(::fileExists(listed));

    // Asks for two slots but passes one. The second is appended below with the listed path as it
    // is, since request() would put the test folder in front of it.
    CompileRequest compile = request({QStringLiteral("a.bin")}, 2, QStringLiteral("{dir}/images/out.bin"));
    compile.slotFiles.append(CompileSlot(QStringLiteral("SW1"), listed));
    RecordingFeedback feedback;
    QVERIFY(CompileEngine(feedback).compile(compile));
    QCOMPARE(feedback.texts(), QStringList());
    QFile image(path(QStringLiteral("images/out.bin")));
    QVERIFY(image.open(QIODevice::ReadOnly));
    // a.bin first, then the four bytes of the oddly named file, which proves that this very file
    // was read.
    QCOMPARE(image.readAll(), QByteArray::fromHex("0001020330313233"));
}

// The first listed mode of the id, as the window's selector and quorlix-cli both find it.
void tst_Compile::findModeById_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("index");  // -1 for none
    // The rows refer to the list built in findModeById(), whose ids in order are 4, 2, 8 and 8.
    QTest::newRow("the first") << 4 << 0;
    QTest::newRow("a later one") << 2 << 1;
    // Id 8 stands at 2 and 3; the earlier one has to win.
    QTest::newRow("the first of two with the id") << 8 << 2;
    QTest::newRow("none") << 5 << -1;
}

void tst_Compile::findModeById()
{
    QFETCH(int, id);
    QFETCH(int, index);
    QList<EPROMMode> modes(4);
    for (const auto& [at, modeId] : {std::pair{0, 4}, std::pair{1, 2}, std::pair{2, 8}, std::pair{3, 8}}) {
        modes[at].id = qint16(modeId);
        // Gives the two modes with id 8 different contents, 3 and 4, so they are not the same
        // entry twice.
        modes[at].binCount = qint16(at + 1);
    }
    // No match comes back as an empty optional, and value_or turns it into the -1 of the row. The
    // :: reaches the free function behind the member of the same name.
    QCOMPARE(::findModeById(modes, qint16(id)).value_or(-1), index);
}

// The request holds every path as the compile uses it, and the settings file and the project as
// inputs the image must not replace.
void tst_Compile::compileRequest_expandsPathsAndProtectsInputs()
{
    EPROMMode mode;
    mode.binCount = 2;
    mode.binFileSize = 16;
    // Two tags, so that the program folder and a tag of the user's own are both in the table.
    const PathMappingTable table =
        QList<PathMapping>{{kAppTag, QStringLiteral("/app")}, {QStringLiteral("%ROMS"), QStringLiteral("/srv/roms")}};
    const CompileSettings settings{QStringLiteral("/app"), QStringLiteral("/app/settings.xml"),
                                   QStringLiteral("%ROMS/out"), table};
    // One path with a tag and a backslash, and one that needs no change.
    const QList<CompileSlot> slotFiles{CompileSlot(QStringLiteral("0"), QStringLiteral("%ROMS\\a.bin")),
                                       CompileSlot(QStringLiteral("1"), QStringLiteral("/b.bin"))};

    const CompileRequest withProject =
        compileRequest(mode, slotFiles, QStringLiteral("%ROMS/x.bin"), QStringLiteral("/p.xml"), settings);
    QCOMPARE(withProject.binCount, qint16(2));
    QCOMPARE(withProject.binFileSize, 16);
    // binFile has its tag replaced but keeps the typed backslash; path, checked next, has it
    // turned into a slash as well.
    QCOMPARE(withProject.slotFiles[0].binFile, QStringLiteral("/srv/roms\\a.bin"));
    QCOMPARE(withProject.slotFiles[0].path, QStringLiteral("/srv/roms/a.bin"));
    QCOMPARE(withProject.slotFiles[0].written, QStringLiteral("%ROMS\\a.bin"));  // what the window names
    QCOMPARE(withProject.slotFiles[1].switchPosition, QStringLiteral("1"));
    QCOMPARE(withProject.destination, QStringLiteral("/srv/roms/x.bin"));
    // The compilation folder comes from the settings with a tag in it and is expanded in the same
    // way as the destination.
    QCOMPARE(withProject.compilationPath, QStringLiteral("/srv/roms/out"));
    QCOMPARE(withProject.programFolder, QStringLiteral("/app"));
    // The settings file comes first, then the project; the comparison depends on that order.
    QCOMPARE(withProject.protectedInputs, (QStringList{"/app/settings.xml", "/p.xml"}));

    const CompileRequest withoutProject = compileRequest(mode, slotFiles, QStringLiteral("x.bin"), {}, settings);
    // A bare name stays bare here: the compile itself puts it into the compilation folder, as a
    // row of compile_data shows.
    QCOMPARE(withoutProject.destination, QStringLiteral("x.bin"));
    // An empty project path adds no entry, so the list holds the settings file alone.
    QCOMPARE(withoutProject.protectedInputs, QStringList{"/app/settings.xml"});
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file has to be included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_Compile)
#include "tst_compile.moc"
