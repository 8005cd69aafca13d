// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "Checksums.h"
#include "CliRun.h"
#include "RecordingFeedback.h"
#include "TestSupport.h"

#include "chip/Checksum.h"
#include "chip/ChecksumPipeline.h"
#include "cli/CliCommands.h"
#include "cli/ProgressLine.h"
#include "cli/SplitImage.h"
#include "compile/ChecksumTarget.h"
#include "compile/CompileEngine.h"
#include "core/PathEncoding.h"
#include "projects/ProjectFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <unistd.h>
#include <vector>

using namespace quorlix;

namespace {

// Runs the command-line tool's logic and the checksum classes beneath it, and compares the results
// with bytes, sums and messages worked out here or by a reference. Most tests put small files into
// a folder made anew for the test, hand an argument list to the in-process runner, then check
// status, both output streams and the files left on disk. Some start the built program as a
// process instead, to see real exit codes and a real standard output. Other tests feed the
// checksum code directly, in pieces of awkward sizes, without any command. Rows come from the
// function of the same name ending in _data, and the folder is the only state the tests share.
const QByteArray kSlotA = QByteArray::fromHex("00010203");
const QByteArray kSlotB = QByteArray::fromHex("10111213");
const QByteArray kSlotC = QByteArray::fromHex("20212223");
// The three slots in order are the 12 bytes that mode 1 of the fixture settings describes as 3 x 4
// bytes. Many expectations lean on this: bank i is the 4 bytes from offset 4 * i, and no two banks
// are alike, so swapped or repeated banks change the result. Changing a slot's length breaks every
// test that uses that mode.
const QByteArray kImage = kSlotA + kSlotB + kSlotC;
const QString kNotLoaded = QStringLiteral(
    "The project file could not be loaded properly.  Please verify that the file is in the correct format.");

// label, path, size, CRC32, SHA-1 and SUM32 as the text output gives them; no label for an image or file.
QString line(const QString& label, const QString& path, const QByteArray& bytes)
{
    // The columns are path, size, CRC32, SHA-1 and byte sum, parted by tabs. Tests that split a
    // line count on this order: without a label the CRC32 is field 2 and the sum field 4, and with
    // a label each moves up by one.
    const QString sums = path + u'\t' + QString::number(bytes.size()) + u'\t' + crcText(bytes) + u'\t' + sha1Text(bytes)
                         + u'\t' + sumText(bytes);
    // The test is for a null label, not an empty one. Passing {} makes a null string and drops the
    // column, while an empty but non-null label would still give a line that starts with a tab.
    return (label.isNull() ? QString() : label + u'\t') + sums + u'\n';
}

// Bytes that differ from block to block, so that a block hashed twice or skipped changes the sums.
QByteArray patternBytes(qsizetype size, int seed)
{
    // The array starts uninitialized, which is fine because the loop below sets each of its bytes.
    // A size of 0 skips the loop and gives an empty array.
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 131 + seed) ^ (i >> 11) ^ (i >> 19));
    // The product alone repeats every 256 bytes, so the shifted terms change the pattern from
    // block to block. With seed 0, byte 0 is 0, byte 2048 is 0 ^ 1 ^ 0 = 1, and byte 524288, where
    // the low byte of i >> 11 is back at 0, is still 1 through i >> 19. Two seeds that differ
    // modulo 256 give arrays that differ at every offset, which the tests with several files
    // depend on.
    return bytes;
}

// Keeps what is written in memory; fails the write numbered failAt (from 0) when it is not -1.
class MemoryTarget final : public ImageTarget {
public:
    // The target keeps a reference to the caller's array, so that array must outlive it. With the
    // default failAt of -1 the write counter, which starts at 0, does not meet the limit.
    MemoryTarget(QByteArray& bytes, int failAt = -1) : m_bytes(bytes), m_failAt(failAt) {}
    Result<void> open() override { return {}; }
    Result<void> write(const char* data, qint64 size) override
    {
        // The counter is compared first and raised afterwards, so failAt = 5 lets writes 0 to 4
        // through and refuses the sixth call. The refused write adds nothing to the pending bytes.
        if (m_writes++ == m_failAt)
            return unexpected(QStringLiteral("No space left on device"));
        m_pending.append(data, size);
        return {};
    }
    Result<void> commit() override
    {
        // The caller's array changes here and nowhere else. A target that is destroyed without a
        // commit therefore leaves the earlier content in place, which is how the failed-write test
        // can tell that no commit took place.
        m_bytes = m_pending;
        return {};
    }

private:
    QByteArray& m_bytes;
    QByteArray m_pending;
    int m_failAt;
    int m_writes = 0;
};

}  // namespace

// Qt Test calls each private slot as a test, and init() before each of them and again for each
// data row, so rows cannot see one another's files. The helpers stand under plain private, which
// keeps them from being run as tests. They are const because they change only the disk and not the
// object.
class tst_Cli final : public QObject {
    Q_OBJECT

private:
    QString path(const QString& relative) const { return m_dir->filePath(relative); }

    // Runs the command logic in-process with the temporary folder as program folder.
    CliRun cli(const QStringList& arguments, bool errIsTerminal = false) const
    {
        // The temporary folder doubles as the program folder. That is why a settings.xml written
        // into it is found without --settings, and why %APP in a project expands to it. Passing
        // errIsTerminal as true makes the command treat standard error as a terminal, which the
        // progress tests need.
        return runCliInProcess(arguments, m_dir->path(), errIsTerminal);
    }

    // The three slot files of the good project under <program folder>/bins.
    void writeSlots(const QByteArray& b = kSlotB) const
    {
        // The folder has to exist before the files are written into it. Only the second slot can
        // be replaced, so a test can give it a wrong length, such as 3 or 5 bytes, while its
        // neighbours stay correct at 4.
        QDir(m_dir->path()).mkpath(QStringLiteral("bins"));
        writeFile(path(QStringLiteral("bins")), QStringLiteral("a.bin"), kSlotA);
        writeFile(path(QStringLiteral("bins")), QStringLiteral("b.bin"), b);
        writeFile(path(QStringLiteral("bins")), QStringLiteral("c.bin"), kSlotC);
    }

    // Writes project.xml into the test's folder and returns its path. The name is fixed, so a test
    // has one such project at a time, and tests that count the files in the folder count on that
    // name. Neither the bin files nor the destination need exist, and the destination may be empty
    // when the command line supplies one.
    QString writeProject(qint32 mode, const QStringList& binFiles, const QString& destination) const
    {
        ProjectFile project;
        project.epromMode = mode;
        project.destinationBIN = destination;
        project.binFiles = binFiles;
        const QString file = path(QStringLiteral("project.xml"));
        // A result that converts to true means the write failed. The helper ends the run with
        // qFatal because QVERIFY expands to a plain return, which does not compile in a function
        // that returns a value.
        if (writeProjectFile(file, project))
            qFatal("cannot write the test project");
        return file;
    }

    // The list is taken by value, so the caller's own list stays as it was and its last element is
    // still the last argument the caller added. The fixture holds mode 1 with 3 banks of 4 bytes
    // and mode 2 with 2 banks of 9 MiB.
    QStringList withSettings(QStringList arguments) const
    {
        return arguments << QStringLiteral("--settings") << fixturePath(QStringLiteral("cli/settings.xml"));
    }

    // The rows of the image formats, one column "format".
    static void addFormatRows()
    {
        // The column name must match the QFETCH in the tests that call this, and the values are
        // handed to --format as they stand. A format added here is at once tried for the dump read
        // from standard input and for the image written to standard output.
        QTest::addColumn<QString>("format");
        QTest::newRow("binary") << "binary";
        QTest::newRow("Intel HEX") << "ihex";
        QTest::newRow("S-records") << "srec";
    }

    // The slot files, and the good project compiled from them in that format into the file name of
    // the test's folder; the file's path.
    QString compiledImage(const QString& format, const QString& name) const
    {
        // The slot files remain after the compile, and callers use them: the verify test passes
        // the same three paths as the banks that the dump is compared with.
        writeSlots();
        const QString file = path(name);
        const CliRun run =
            cli(withSettings({QStringLiteral("compile"), fixturePath(QStringLiteral("cli/good-project.xml")),
                              QStringLiteral("--output"), file, QStringLiteral("--format"), format}));
        // A failed compile here ends the whole run and not just the one test, with the command's
        // own error text as the reason, since no caller could go on without the image.
        if (run.status != CliStatus::Done)
            qFatal("cannot compile the test image: %s", qPrintable(run.err));
        return file;
    }

    // Replaced by init() for each test and row. Paths built from it are good only within the
    // current one, and anything that has the folder as its working directory must leave it before
    // the test ends.
    std::unique_ptr<TemporaryFolder> m_dir;

private slots:
    void init()
    {
        // The assignment makes the new folder first and then destroys the object of the test
        // before.
        m_dir = std::make_unique<TemporaryFolder>();
        QVERIFY(m_dir->isValid());
    }

    void checksum_knownValues_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("crc32");
        QTest::addColumn<QString>("sha1");
        QTest::newRow("empty") << QByteArray() << "00000000"
                               << "da39a3ee5e6b4b0d3255bfef95601890afd80709";
        QTest::newRow("123456789") << QByteArray("123456789") << "CBF43926"
                                   << "f7c3bc1d808e04732adf679965ccc34ca7ae3441";
        QTest::newRow("abc") << QByteArray("abc") << "352441C2"
                             << "a9993e364706816aba3e25717850c26c9cd0d89d";
    }

    // Checks the same bytes twice: first through the Checksum class against the constants of the
    // row, then through the checksum command, whose line must carry the same sums next to the path
    // and size. The empty row makes sure that a file of no bytes still gets a full line and is not
    // treated as an error.
    void checksum_knownValues()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, crc32);
        QFETCH(QString, sha1);
        Checksum sum;
        sum.add(bytes.constData(), bytes.size());
        const ChecksumResult result = sum.takeResult();
        QCOMPARE(result.size, bytes.size());
        QCOMPARE(result.crc32Hex(), crc32);
        QCOMPARE(result.sha1Hex(), sha1);

        // The expected line is built from the reference sums and not from the result above, so a
        // mistake shared by the class and the command would still show.
        const CliRun run = cli({QStringLiteral("checksum"), writeFile(m_dir->path(), QStringLiteral("f"), bytes)});
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(run.out, line({}, path(QStringLiteral("f")), bytes));
    }

    // Many files are hashed side by side; the lines keep the order of the arguments, a file that
    // cannot be read says so in its place and the others are still given.
    void checksum_manyFiles_keepTheirOrder_data()
    {
        QTest::addColumn<qsizetype>("unreadable");  // the argument that names no file, -1 for none
        QTest::addColumn<QString>("format");
        QTest::newRow("all readable") << qsizetype(-1) << "lines";
        QTest::newRow("one missing") << qsizetype(7) << "lines";
        QTest::newRow("one missing, json") << qsizetype(7) << "json";
    }

    // Builds 24 files of falling size and runs one checksum command over all of them. In the rows
    // with a missing file its path is put among the arguments but never created, so 23 results are
    // expected, status Failed, and the missing path on standard error.
    void checksum_manyFiles_keepTheirOrder()
    {
        QFETCH(qsizetype, unreadable);
        QFETCH(QString, format);
        QStringList arguments{QStringLiteral("checksum")};
        QString expected;
        QStringList paths;
        // The first files are the largest, so that later ones are done first.
        for (int i = 0; i < 24; ++i) {
            const QString name = QStringLiteral("m%1.bin").arg(i);
            // Row value -1 matches no index, so all files are written. Otherwise file 7 is only
            // named: it goes into the arguments but neither into the expected text nor into the
            // list of paths.
            if (i == unreadable) {
                arguments.append(path(name));
                continue;
            }
            // File 0 has 24 * 97 * 1024 = 2383872 bytes and file 23 has 99328, so work done side
            // by side tends to finish in another order than it was started in. The index as seed
            // makes each content different, so two results that changed places would be noticed.
            const QByteArray bytes = patternBytes((24 - i) * 97 * 1024, i);
            arguments.append(writeFile(m_dir->path(), name, bytes));
            expected += line({}, path(name), bytes);
            paths.append(path(name));
        }
        if (format == QLatin1String("json"))
            arguments.append(QStringLiteral("--json"));
        // The status covers the whole run: one unreadable file makes it Failed even though the
        // other results are printed in full.
        const CliRun run = cli(arguments);
        QCOMPARE(run.status, unreadable < 0 ? CliStatus::Done : CliStatus::Failed);
        if (unreadable >= 0)
            QVERIFY(run.err.contains(path(QStringLiteral("m%1.bin").arg(unreadable))));
        if (format == QLatin1String("lines")) {
            QCOMPARE(run.out, expected);
            return;
        }
        // JSON lists only the files that could be read, so the array has as many entries as paths
        // and index i must name the i-th readable file. With file 7 missing, entry 7 is therefore
        // m8.bin.
        const QJsonArray files = QJsonDocument::fromJson(run.out.toUtf8()).object()[QStringLiteral("files")].toArray();
        QCOMPARE(files.size(), paths.size());
        for (qsizetype i = 0; i < files.size(); ++i)
            QCOMPARE(files[i].toObject()[QStringLiteral("path")].toString(), paths[i]);
    }

    // The SHA-1 gives Qt's digest for lengths about the 64-byte blocks and the 56 bytes that leave
    // room for the length, however the bytes are handed over, and starts anew after a result.
    void sha1_matchesQt_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<qsizetype>("piece");
        // A message of 55 bytes is the longest that still fits one 64-byte block with its end mark
        // and 8-byte length, and 56 bytes force a second one. 119 and 120 are the same edge one
        // block later, as 64 + 55 = 119. The last length is 2^20 + 3, so the largest piece leaves
        // a rest of 3 bytes.
        for (const qsizetype length : {0, 1, 55, 56, 63, 64, 65, 119, 120, 127, 128, 1000, 1048579}) {
            for (const qsizetype piece : {1, 7, 64, 100, 1 << 20}) {
                // Leaves out pieces of 1 and 7 bytes for the length of over a million, which would
                // take a very large number of calls. Twelve lengths with five pieces and one
                // length with three make 63 rows.
                if (length > 100000 && piece < 64)
                    continue;
                QTest::addRow("%lld bytes in pieces of %lld", qlonglong(length), qlonglong(piece)) << length << piece;
            }
        }
    }

    void sha1_matchesQt()
    {
        QFETCH(qsizetype, length);
        QFETCH(qsizetype, piece);
        const QByteArray bytes = patternBytes(length, int(length));
        Sha1 sha1;
        // The second round uses the same object without any reset of its own. It passes only if
        // takeResult() puts the state back to the start, so bytes left in a partly filled block
        // would spoil it. For length 0 the inner loop does not run and the digest is taken without
        // a single add.
        for (int round = 0; round < 2; ++round) {
            for (qsizetype at = 0; at < bytes.size(); at += piece)
                sha1.add(bytes.constData() + at, qMin(piece, bytes.size() - at));
            QCOMPARE(sha1.takeResult(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
        }
    }

    // A file whose name is not UTF-8 is read under that very name, and its line shows the byte as the
    // window shows it.
    void nonUtf8Name_isReadByItsBytes()
    {
        // The name is built as bytes because 0xE9 followed by a dot is not valid UTF-8. In the
        // literal the escape ends at the dot, which is no hexadecimal digit; a letter from a to f
        // right after it would be read as part of the number.
        const QByteArray name = QFile::encodeName(m_dir->path()) + "/caf\xE9.bin";
        // The file is made with the system call so that exactly these bytes become its name.
        // O_EXCL makes the call fail if the file is there already, so the test cannot pass on an
        // old one.
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "123456789", 9), ssize_t(9));
        ::close(fd);
        // Command-line arguments reach the logic as QString, so the raw name goes through the
        // decoder first. The test holds only if the command can turn that string back into the
        // very same bytes when it opens the file.
        const QString file = decodePathBytes(name);
        const CliRun run = cli({QStringLiteral("checksum"), file});
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(run.out, line({}, m_dir->path() + QStringLiteral("/caf\\xE9.bin"), QByteArray("123456789")));
    }

    void controlCharacters_areShownEscaped_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("escape sequence") << QByteArray("esc\x1b[2J.bin") << "esc\\x1b[2J.bin";
        QTest::newRow("newline") << QByteArray("two\nlines.bin") << "two\\nlines.bin";
        // Tab and newline matter most in the text output, because they are the separators of its
        // columns and lines. Printed raw, this name would add a column, and the one with a newline
        // would break its result in two.
        QTest::newRow("tab and carriage return") << QByteArray("a\tb\rc.bin") << "a\\tb\\rc.bin";
        QTest::newRow("DEL") << QByteArray("del\x7f.bin") << "del\\x7f.bin";
    }

    // Names reach the terminal with their control characters escaped: a result stays one line and
    // a name cannot send escape sequences. JSON keeps the name exact.
    void controlCharacters_areShownEscaped()
    {
        // Puts one file through three outputs: the text line and the error for a missing file must
        // show the escaped name, while JSON must hold the real one under JSON's own escaping.
        QFETCH(QByteArray, name);
        QFETCH(QString, shown);
        const QString file = writeFile(m_dir->path(), QString::fromUtf8(name), kSlotA);
        const QString folder = m_dir->path() + u'/';
        const CliRun text = cli({QStringLiteral("checksum"), file});
        QCOMPARE(text.status, CliStatus::Done);
        QCOMPARE(text.out, line({}, folder + shown, kSlotA));
        const CliRun json = cli({QStringLiteral("checksum"), file, QStringLiteral("--json")});
        // Qt writes a one-element array as ["name"], and cutting one character from each end
        // leaves the quoted, escaped string itself. The expected escaping is thus Qt's own and
        // need not be spelt out for each row.
        QVERIFY2(
            json.out.contains(
                QString::fromUtf8(QJsonDocument(QJsonArray{file}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)),
            qPrintable(json.out));
        // The added suffix names a file that does not exist, so the name has to pass through the
        // error message, which must escape it just as the result line does.
        const CliRun missing = cli({QStringLiteral("checksum"), file + QStringLiteral(".gone")});
        QCOMPARE(missing.err, "quorlix-cli: Cannot read '" + folder + shown + ".gone': No such file\n");
    }

    void nonUtf8Names_compileKeepsTheirBytes_data()
    {
        QTest::addColumn<bool>("relative");  // named from the working folder
        QTest::newRow("absolute") << false;
        QTest::newRow("relative") << true;
    }

    // Slot files and an output named on the command line with bytes that are not UTF-8 are those files.
    void nonUtf8Names_compileKeepsTheirBytes()
    {
        // Compiles from three files whose names hold the byte 0xFF, checks the image, then splits
        // that image into a folder with such a name. The relative rows do the same from within the
        // test's folder, where the names reach the command without any path in front.
        QFETCH(bool, relative);
        const QByteArray folder = QFile::encodeName(m_dir->path()) + '/';
        const QByteArray names[] = {"bad\xFF-a.bin", "bad\xFF-b.bin", "bad\xFF-c.bin"};
        QStringList arguments{QStringLiteral("compile"), QStringLiteral("--mode"), QStringLiteral("1")};
        for (qsizetype i = 0; i < 3; ++i) {
            const int fd = ::open((folder + names[i]).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            QVERIFY(fd >= 0);
            // Each file gets its own 4 bytes of the common image: file 1 takes bytes 4 to 7. The
            // compile of all three must then give back the whole image.
            QCOMPARE(::write(fd, kImage.constData() + 4 * i, 4), ssize_t(4));
            ::close(fd);
            arguments.append(decodePathBytes(relative ? names[i] : folder + names[i]));
        }
        const QByteArray image = "bad\xFF.bin.img";
        arguments << QStringLiteral("--output") << decodePathBytes(relative ? image : folder + image);
        const QString before = QDir::currentPath();
        if (relative)
            QVERIFY(QDir::setCurrent(m_dir->path()));
        const CliRun run = cli(withSettings(arguments));
        // The old working folder is restored before the first check. A failing QCOMPARE returns
        // from the test at once, and the tests after it would otherwise run from a folder that is
        // soon gone.
        QDir::setCurrent(before);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, CliStatus::Done);
        // The lines show such a byte as the window does, never as a replacement character.
        QVERIFY2(run.out.contains(QStringLiteral("bad\\xFF-a.bin\t")), qPrintable(run.out));
        QVERIFY(std::none_of(run.out.cbegin(), run.out.cend(), [](QChar c) { return c.isSurrogate(); }));
        const int fd = ::open((folder + image).constData(), O_RDONLY);
        QVERIFY(fd >= 0);
        // The buffer is larger than the 12 bytes expected, so an image with extra bytes at its end
        // is read longer and fails the comparison instead of being cut to fit.
        char bytes[16];
        const ssize_t read = ::read(fd, bytes, sizeof bytes);
        ::close(fd);
        QCOMPARE(QByteArray(bytes, int(read)), kImage);

        // And split into a folder of such a name.
        const QByteArray banks = "banks\xFF";
        if (relative)
            QVERIFY(QDir::setCurrent(m_dir->path()));
        // withSettings() worked on a copy, so the last element of arguments is still the output
        // path and names the image just compiled. The bank folder has not been made beforehand, so
        // split has to create it under its raw name.
        const CliRun split =
            cli(withSettings({QStringLiteral("split"), arguments.last(), QStringLiteral("--mode"), QStringLiteral("1"),
                              QStringLiteral("--output-dir"), decodePathBytes(relative ? banks : folder + banks)}));
        QDir::setCurrent(before);
        QCOMPARE(split.err, QString());
        QCOMPARE(split.status, CliStatus::Done);
        // The third bank has index 2 and the label *, which a file name shows as an underscore.
        // Finding this one under the raw folder name shows that the split got as far as its last
        // bank.
        QVERIFY(::access((folder + banks + "/02-_.bin").constData(), F_OK) == 0);
    }

    // A working folder deeper than the longest absolute path the system takes: the files named from
    // it, slot files, project and image, are opened from it.
    void deepWorkingFolder_compileOpensFilesFromIt()
    {
        // Folders made and removed from the one before, by relative names only.
        struct DeepFolder {
            // 200 characters stay below the usual limit of 255 for a single name, so each mkdir
            // succeeds while the path as a whole grows past what an absolute path may have.
            const QByteArray level = QByteArray(200, 'd');
            // Read when the object is made, before the test changes the working folder, so the
            // destructor can return there however the test ends.
            const QString start = QDir::currentPath();
            int depth = 0;
            QList<QByteArray> files;
            ~DeepFolder()
            {
                // The files go first because rmdir takes only empty folders. Names are given
                // relative to the deepest folder, which must still be the working folder at this
                // point. A file that was never made is no problem, as the result of unlink is not
                // looked at.
                for (const QByteArray& file : std::as_const(files))
                    ::unlink(file.constData());
                // Each turn steps up and then removes the folder just left, so depth must equal
                // the number of levels really entered. If a step fails the loop stops, since
                // removing further up could not succeed with a folder still inside.
                for (; depth > 0; --depth) {
                    if (::chdir("..") != 0 || ::rmdir(level.constData()) != 0)
                        break;
                }
                QDir::setCurrent(start);
            }
        } deep;
        QVERIFY(QDir::setCurrent(m_dir->path()));
        // With PATH_MAX at 4096, as on Linux, each level adds 201 characters: 20 levels make 4020
        // and the loop goes on, 21 make 4221 and it ends. The part below the test's folder alone
        // is then too long, whatever the length of the folder's own path.
        while (deep.depth * (deep.level.size() + 1) <= PATH_MAX) {
            QVERIFY(::mkdir(deep.level.constData(), 0755) == 0 && ::chdir(deep.level.constData()) == 0);
            // Counted only after both mkdir and chdir have succeeded, because the destructor
            // climbs exactly this many levels.
            ++deep.depth;
        }
        QStringList binFiles;
        for (qsizetype i = 0; i < 3; ++i) {
            const QByteArray name = "s" + QByteArray::number(i + 1) + ".bin";
            // Registered before the file is made, so the cleanup knows the name even if the open
            // or the write below fails and ends the test. The project and the two images are
            // entered early for the same reason.
            deep.files.append(name);
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            QVERIFY(fd >= 0);
            QCOMPARE(::write(fd, kImage.constData() + 4 * i, 4), ssize_t(4));
            ::close(fd);
            binFiles.append(QString::fromLatin1(name));
        }
        deep.files << "p.xml"
                   << "o1.bin"
                   << "o2.bin";
        ProjectFile project;
        project.epromMode = 1;
        project.binFiles = binFiles;
        QVERIFY(!writeProjectFile(QStringLiteral("p.xml"), project));

        // The same compile is run twice, once with the slot files named on the command line and
        // once through the project. Relative names take a different way in each case, and both
        // have to be opened from the working folder without first becoming an absolute path.
        const CliRun fromFiles =
            cli(withSettings(QStringList{"compile", "--mode", "1"} + binFiles + QStringList{"--output", "o1.bin"}));
        const CliRun fromProject = cli(withSettings({"compile", "p.xml", "--output", "o2.bin"}));

        QCOMPARE(fromFiles.err, QString());
        QCOMPARE(fromFiles.status, CliStatus::Done);
        QCOMPARE(fromProject.err, QString());
        QCOMPARE(fromProject.status, CliStatus::Done);
        for (const char* image : {"o1.bin", "o2.bin"}) {
            QFile file;
            // The image is opened by its relative name with the system call, and QFile only takes
            // over the descriptor. AutoCloseHandle makes it close that descriptor when the object
            // goes out of scope at the end of each turn.
            QVERIFY(file.open(::open(image, O_RDONLY | O_CLOEXEC), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
            QCOMPARE(file.readAll(), kImage);
        }
    }

    // Blocks of any size give the checksums of the whole, the background SHA-1 as well, and the
    // CRC32 of two parts combine into that of their concatenation.
    void checksum_blockwise_matchesWhole()
    {
        QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char((i * 131) ^ (i >> 11));
        Checksum sum;
        BackgroundSha1 background;
        // The cut divides the 3145745 bytes into three pieces of 1000003 and a last one of 145736.
        // It is odd, so the pieces do not fall on the 64-byte blocks of SHA-1 or on any word
        // boundary.
        const qsizetype cut = 1000003;
        for (qsizetype at = 0; at < bytes.size(); at += cut) {
            const qsizetype size = qMin(cut, bytes.size() - at);
            // The background hash and the checksum work on the same bytes at the same time. wait()
            // closes each round, so one block is finished before the next is started and the
            // blocks enter the digest in order.
            background.start(bytes.constData() + at, size);
            sum.add(bytes.constData() + at, size);
            background.wait();
        }
        const QByteArray sha1 = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
        const ChecksumResult whole = sum.takeResult();
        QCOMPARE(whole.crc32, referenceCrc32(bytes));
        QCOMPARE(whole.sha1, sha1);
        QCOMPARE(background.takeResult(), sha1);

        const QByteArray head = bytes.left(cut);
        const QByteArray tail = bytes.mid(cut);
        // Joining two CRCs needs the length of the second part, here 2145742 bytes, but none of
        // the bytes themselves. Passing the length of the head instead would give another value.
        QCOMPARE(combineCrc32(referenceCrc32(head), referenceCrc32(tail), tail.size()), referenceCrc32(bytes));
    }

    // However the stream is handed over (in lent blocks, in foreign pieces smaller or larger than a
    // block, as bytes of a file that the workers read back, or a mix), each slot's sums and the
    // image's SHA-1 are those of the bytes themselves.
    void checksumPipeline_matchesSeparateSums_data()
    {
        QTest::addColumn<qint64>("slotSize");
        QTest::addColumn<int>("slotCount");
        QTest::addColumn<qint64>("piece");
        QTest::addColumn<QString>("how");  // lent, copied, written, or mixed (copied and written in turn)
        QTest::newRow("slots over several ring rounds, lent blocks")
            << qint64(600 * 1024 + 3) << 3 << ChecksumPipeline::kBlockSize << "lent";
        QTest::newRow("many slots in one block, lent") << qint64(1000) << 700 << ChecksumPipeline::kBlockSize << "lent";
        // The 1500000 bytes arrive as 700001, 700001 and 99998, so the first piece holds two whole
        // slots and the start of a third.
        QTest::newRow("pieces larger than a block, copied") << qint64(300000) << 5 << qint64(700001) << "copied";
        QTest::newRow("odd pieces, copied") << qint64(4096) << 40 << qint64(3001) << "copied";
        // Nine slots of one byte in pieces of two: a piece ends two slots at once, and the last
        // piece has a single byte.
        QTest::newRow("one byte slots") << qint64(1) << 9 << qint64(2) << "copied";
        QTest::newRow("read back, pieces larger than a block")
            << qint64(3 * 1024 * 1024 + 11) << 4 << ChecksumPipeline::kBlockSize + 1 << "written";
        // Pieces are one byte longer than a slot, so the boundary moves by one byte with each
        // piece and falls at many different places within them.
        QTest::newRow("read back, many small slots") << qint64(65536) << 300 << qint64(65537) << "written";
        // Four pieces make 1000004 bytes, one more than a slot, so the fourth piece runs one byte
        // into the second slot.
        QTest::newRow("read back and copied in turn") << qint64(1000003) << 12 << qint64(250001) << "mixed";
    }

    // Pushes one stream through the pipeline in the way the row asks for and compares each slot
    // with sums computed separately from the same bytes. The file is written in every row but used
    // only by the rows that have the pipeline read bytes back, and it stays open until finish()
    // has returned.
    void checksumPipeline_matchesSeparateSums()
    {
        QFETCH(qint64, slotSize);
        QFETCH(int, slotCount);
        QFETCH(qint64, piece);
        QFETCH(QString, how);
        const QByteArray bytes = patternBytes(slotSize * slotCount, slotCount);
        QTemporaryFile file;
        QVERIFY(file.open());
        QCOMPARE(file.write(bytes), bytes.size());
        // The pipeline gets the bare descriptor and reads past Qt's write buffer. Without the
        // flush the end of the data might not be in the file yet.
        QVERIFY(file.flush());
        ChecksumPipeline pipeline(slotSize);
        bool written = how == QLatin1String("written");
        for (qsizetype at = 0; at < bytes.size(); at += piece) {
            const qint64 size = qMin(piece, bytes.size() - at);
            if (how == QLatin1String("lent")) {
                // A lent block is filled and then handed back by the same pointer, one for each
                // piece. The rows of this kind use the block size itself as the piece, so the copy
                // cannot run over the end of a block.
                char* block = pipeline.nextBlock();
                std::memcpy(block, bytes.constData() + at, std::size_t(size));
                pipeline.add(block, size);
            } else if (written) {
                // The arguments are the descriptor, the offset in the file, the length of the
                // piece and the length of the whole file.
                pipeline.addWritten(file.handle(), at, size, bytes.size());
            } else {
                pipeline.add(bytes.constData() + at, size);
            }
            // The mixed row begins with a copied piece, as written is false for it at first, and
            // then changes over after each one. In the other rows the value stays as it was set.
            if (how == QLatin1String("mixed"))
                written = !written;
        }
        const ChecksumPipeline::Sums sums = pipeline.finish(slotCount);
        QCOMPARE(sums.readError, 0);
        QCOMPARE(sums.slotSums.size(), slotCount);
        for (int i = 0; i < slotCount; ++i) {
            const QByteArray slot = bytes.mid(i * slotSize, slotSize);
            QCOMPARE(sums.slotSums[i].size, slotSize);
            QCOMPARE(sums.slotSums[i].crc32, referenceCrc32(slot));
            QCOMPARE(sums.slotSums[i].sha1, QCryptographicHash::hash(slot, QCryptographicHash::Sha1));
            QCOMPARE(sums.slotSums[i].bytes.hex(SumKind::Byte32), sumText(slot));
            QCOMPARE(sums.slotSums[i].bytes.hex(SumKind::Word16Be), sumText(slot, QStringLiteral("word16be")));
            // No file end was announced within a slot, so file and bank cover the same bytes and
            // their CRC32 must agree. The test for short files shows where the two part.
            QCOMPARE(sums.bankSums[i].crc32, sums.slotSums[i].crc32);
        }
        QCOMPARE(sums.imageSha1, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
    }

    // Every kind of byte sum is that of the bytes added one by one, however they are handed over:
    // in pieces of any size, from any address, and across the 16-bit wrap.
    void byteSums_matchTheBytesAddedOneByOne_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qsizetype>("piece");
        QTest::newRow("empty") << QByteArray() << qsizetype(1);
        QTest::newRow("one byte") << QByteArray(1, char(0xA5)) << qsizetype(1);
        QTest::newRow("odd size") << QByteArray("123456789") << qsizetype(9);
        QTest::newRow("odd size in odd pieces") << QByteArray("123456789") << qsizetype(3);
        // 300 bytes of 0xFF add up to 76500, which is 0x12AD4. A 16-bit sum keeps 0x2AD4 of it,
        // while the 32-bit sum keeps the whole.
        QTest::newRow("past 2^16 at once") << QByteArray(300, char(0xFF)) << qsizetype(300);
        QTest::newRow("past 2^16 in pieces") << QByteArray(70001, char(0xFF)) << qsizetype(4097);
        QTest::newRow("many lanes full of 0xFF") << QByteArray(1 << 20, char(0xFF)) << qsizetype(1 << 20);
        // The fixed seed gives the same bytes in each run, so a row that fails can be repeated as
        // it was.
        QRandomGenerator random(22);
        for (const qsizetype size : {2, 7, 8, 15, 16, 17, 2047, 2048, 2049, 65537}) {
            QByteArray bytes(size, Qt::Uninitialized);
            for (char& byte : bytes)
                byte = char(random.bounded(256));
            for (const qsizetype piece : {qsizetype(1), qsizetype(5), size})
                QTest::addRow("random, %lld bytes in pieces of %lld", qlonglong(size), qlonglong(piece))
                    << bytes << piece;
        }
    }

    void byteSums_matchTheBytesAddedOneByOne()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qsizetype, piece);
        // One byte in front, so that the pieces start at odd addresses too.
        const QByteArray shifted = QByteArray(1, char(0x5A)) + bytes;
        ByteSums sums;
        // The third argument is the offset within the whole run, and the word sums need it to know
        // which half of a word a byte belongs to. With 123456789 in pieces of 3, the second piece
        // starts at offset 3, so its first byte is the second half of a word begun in the piece
        // before.
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            sums.add(shifted.constData() + 1 + at, qMin(piece, bytes.size() - at), at);
        Checksum checksum;
        checksum.add(bytes.constData(), bytes.size());
        // Compares the complete sums object of the Checksum class, which saw the bytes in one
        // call, with the one filled piece by piece.
        QCOMPARE(checksum.takeResult().bytes, sums);
        for (const SumKind kind : {SumKind::Byte16, SumKind::Byte32, SumKind::Word16Le, SumKind::Word16Be})
            QCOMPARE(sums.hex(kind), sumText(bytes, sumKindName(kind)));

        // Two runs, one after the other, sum as the whole; a run of one byte repeated as the bytes.
        const qsizetype cut = bytes.size() / 2 + 1;
        ByteSums head;
        ByteSums tail;
        head.add(bytes.constData(), qMin(cut, bytes.size()), 0);
        tail.add(bytes.constData() + qMin(cut, bytes.size()), bytes.size() - qMin(cut, bytes.size()), 0);
        // The tail was summed as if it began at offset 0. The length of the head tells the merge
        // where it really stands, so for an odd length such as 5 the two bytes of each word have
        // to change places.
        head.add(tail, qMin(cut, bytes.size()));
        QCOMPARE(head, sums);
        ByteSums repeated;
        repeated.add(bytes.constData(), qMin(cut, bytes.size()), 0);
        // Adds one byte value a given number of times from a given offset on, without a buffer of
        // such bytes. For 123456789 that is 0xEA four times from offset 5, and the result must
        // equal the sum of 12345 followed by four real bytes of 0xEA.
        repeated.addRepeated(0xEA, bytes.size() - qMin(cut, bytes.size()), qMin(cut, bytes.size()));
        const QByteArray padded = bytes.left(cut) + QByteArray(bytes.size() - qMin(cut, bytes.size()), char(0xEA));
        for (const SumKind kind : {SumKind::Byte32, SumKind::Word16Le, SumKind::Word16Be})
            QCOMPARE(repeated.hex(kind), sumText(padded, sumKindName(kind)));
    }

    // Known sums, and the field --sum chooses in the line and in JSON.
    void checksum_sumKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("value");
        QTest::newRow("default") << QString() << "000001DD";
        QTest::newRow("byte32") << "byte32"
                                << "000001DD";
        QTest::newRow("byte16") << "byte16"
                                << "01DD";
        // The words of 123456789 are 0x3231, 0x3433, 0x3635 and 0x3837, and the odd last byte
        // counts as 0x0039. Together they make 0xD509.
        QTest::newRow("word16le") << "word16le"
                                  << "D509";
        // Read the other way round, the last byte becomes the high half, 0x3900. The total is
        // 0x109D4, of which 16 bits keep 09D4.
        QTest::newRow("word16be") << "word16be"
                                  << "09D4";
    }

    void checksum_sumKinds()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QStringList arguments{QStringLiteral("checksum"), writeFile(m_dir->path(), QStringLiteral("f"), "123456789")};
        if (!kind.isEmpty())
            arguments << QStringLiteral("--sum") << kind;
        const CliRun text = cli(arguments);
        QCOMPARE(text.status, CliStatus::Done);
        // The line has no label, so the sum is field 4, after path, size, CRC32 and SHA-1.
        // chopped(1) takes off the newline that would otherwise cling to this last field.
        QCOMPARE(text.out.chopped(1).split(u'\t').value(4), value);
        const CliRun json = cli(arguments << QStringLiteral("--json"));
        const QJsonObject sum =
            QJsonDocument::fromJson(json.out.toUtf8())["files"][0].toObject()[QStringLiteral("sum")].toObject();
        // Without --sum the JSON still names the kind it used, byte32, so a reader can tell what
        // the value means.
        QCOMPARE(sum, (QJsonObject{{"kind", kind.isEmpty() ? QStringLiteral("byte32") : kind}, {"value", value}}));
    }

    void checksum_badSumKind_isUsageError()
    {
        const CliRun run =
            cli({QStringLiteral("checksum"), QStringLiteral("x"), QStringLiteral("--sum"), QStringLiteral("word32")});
        // The file x does not exist, yet the status is BadUsage and not Failed. The value of --sum
        // must therefore be judged before any file is opened.
        QCOMPARE(run.status, CliStatus::BadUsage);
        QVERIFY2(run.err.startsWith(
                     QStringLiteral("quorlix-cli: --sum needs byte32, byte16, word16le or word16be, not 'word32'")),
                 qPrintable(run.err));
    }

    // Bytes read back from several files in turn, as a split reads its banks: each file is seen
    // through windows of its own, also where the workers share them and another file lies at the
    // same offset; large files are mapped, small ones read.
    void checksumPipeline_filesInTurn_data()
    {
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<int>("fileCount");
        QTest::newRow("mapped files") << ChecksumPipeline::kBlockSize + 4096 << 5;
        QTest::newRow("read files") << ChecksumPipeline::kBlockSize / 4 << 7;
    }

    // Treats each file as one slot, so the slot size equals the file size and the offset starts at
    // 0 again for each file. The files are held in a vector until after finish(), because the
    // pipeline knows them only by descriptor and a closed one could no longer be read.
    void checksumPipeline_filesInTurn()
    {
        QFETCH(qint64, fileSize);
        QFETCH(int, fileCount);
        std::vector<std::unique_ptr<QTemporaryFile>> files;
        QByteArray all;
        for (int i = 0; i < fileCount; ++i) {
            // Seeds 1, 2, 3 and so on make any two files differ at every offset. A piece taken
            // from the wrong file but the right offset would thus change the sums.
            const QByteArray bytes = patternBytes(fileSize, i + 1);
            files.push_back(std::make_unique<QTemporaryFile>());
            QVERIFY(files.back()->open());
            QCOMPARE(files.back()->write(bytes), fileSize);
            QVERIFY(files.back()->flush());
            all += bytes;
        }
        ChecksumPipeline pipeline(fileSize);
        for (const auto& file : files) {
            for (qint64 at = 0; at < fileSize; at += 65536)
                pipeline.addWritten(file->handle(), at, qMin<qint64>(65536, fileSize - at), fileSize);
        }
        const ChecksumPipeline::Sums sums = pipeline.finish(fileCount);
        QCOMPARE(sums.readError, 0);
        QCOMPARE(sums.slotSums.size(), fileCount);
        for (int i = 0; i < fileCount; ++i) {
            const QByteArray bank = all.mid(i * fileSize, fileSize);
            QCOMPARE(sums.slotSums[i].crc32, referenceCrc32(bank));
            QCOMPARE(sums.slotSums[i].sha1, QCryptographicHash::hash(bank, QCryptographicHash::Sha1));
        }
        QCOMPARE(sums.imageSha1, QCryptographicHash::hash(all, QCryptographicHash::Sha1));
    }

    // Bytes that cannot be read back (here: from a file open for writing only) are never summed as
    // if they were something else: the sums say so, and the next stream starts from nothing.
    void checksumPipeline_unreadableBytes_refused()
    {
        QTemporaryFile file;
        QVERIFY(file.open());
        const QByteArray bytes = patternBytes(3 * 4096, 3);
        QCOMPARE(file.write(bytes), bytes.size());
        QVERIFY(file.flush());
        QFile writeOnly(file.fileName());
        // Append keeps the opening from cutting the file to nothing, which WriteOnly by itself
        // would do. The descriptor can still not be read from, and that is the failure wanted
        // here.
        QVERIFY(writeOnly.open(QIODevice::WriteOnly | QIODevice::Append));
        ChecksumPipeline pipeline(4096);
        pipeline.addWritten(file.handle(), 0, 4096, bytes.size());
        // Only the middle slot comes through the descriptor that cannot be read. The good slots on
        // both sides must not be reported either: the result has the error number EBADF and no
        // slot sums.
        pipeline.addWritten(writeOnly.handle(), 4096, 4096, bytes.size());
        pipeline.addWritten(file.handle(), 8192, 4096, bytes.size());
        const ChecksumPipeline::Sums failed = pipeline.finish(3);
        QCOMPARE(failed.readError, EBADF);
        QVERIFY(failed.slotSums.isEmpty());

        // The same pipeline object is used again after the failure, now with one piece that covers
        // all three slots. Neither the error nor the slots of the earlier stream may show in the
        // new result.
        pipeline.addWritten(file.handle(), 0, bytes.size(), bytes.size());
        const ChecksumPipeline::Sums again = pipeline.finish(3);
        QCOMPARE(again.readError, 0);
        QCOMPARE(again.slotSums.size(), 3);
        QCOMPARE(again.slotSums[2].sha1, QCryptographicHash::hash(bytes.mid(8192), QCryptographicHash::Sha1));
        QCOMPARE(again.imageSha1, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
    }

    // Where a slot's file ends before the slot, its file sums stop there and its bank sums go on:
    // also for an empty file, and for a file end that falls in a piece of several slots.
    void checksumPipeline_fileEnd_splitsFileFromBank_data()
    {
        QTest::addColumn<qint64>("fileSize");  // of slot 1; slots 0 and 2 are whole
        QTest::newRow("short file") << qint64(3);
        QTest::newRow("empty file") << qint64(0);
        QTest::newRow("odd file") << qint64(7);
    }

    // Slot 1 is a file of fileSize bytes followed by filling up to 10. For a size of 3 the first
    // call brings 13 bytes, endFile() marks the end of the file, and the second brings the
    // remaining 17, so slot 1 has a file size of 3 and a bank size of 10.
    void checksumPipeline_fileEnd_splitsFileFromBank()
    {
        QFETCH(qint64, fileSize);
        constexpr qint64 kSlot = 10;
        const QByteArray bytes = patternBytes(3 * kSlot, 3);
        ChecksumPipeline pipeline(kSlot);
        pipeline.add(bytes.constData(), kSlot + fileSize);
        // For the empty file the mark falls exactly on the boundary at byte 10. It has to count
        // for slot 1, giving it a file of no bytes, and not for slot 0, which has just been
        // completed.
        pipeline.endFile();
        pipeline.add(bytes.constData() + kSlot + fileSize, 2 * kSlot - fileSize);
        const ChecksumPipeline::Sums sums = pipeline.finish(3);
        QCOMPARE(sums.slotSums.size(), 3);
        QCOMPARE(sums.bankSums.size(), 3);
        const QByteArray file = bytes.mid(kSlot, fileSize);
        QCOMPARE(sums.slotSums[1].size, fileSize);
        QCOMPARE(sums.slotSums[1].crc32, referenceCrc32(file));
        QCOMPARE(sums.slotSums[1].sha1, QCryptographicHash::hash(file, QCryptographicHash::Sha1));
        QCOMPARE(sums.slotSums[1].bytes.hex(SumKind::Word16Le), sumText(file, QStringLiteral("word16le")));
        for (int i = 0; i < 3; ++i) {
            const QByteArray bank = bytes.mid(i * kSlot, kSlot);
            QCOMPARE(sums.bankSums[i].size, kSlot);
            QCOMPARE(sums.bankSums[i].crc32, referenceCrc32(bank));
            QCOMPARE(sums.bankSums[i].bytes.hex(SumKind::Byte32), sumText(bank));
        }
        QCOMPARE(sums.slotSums[2].sha1, QCryptographicHash::hash(bytes.mid(2 * kSlot), QCryptographicHash::Sha1));
        QCOMPARE(sums.imageSha1, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
    }

    // Slots of no bytes still have their sums, those of nothing.
    void checksumPipeline_emptySlots()
    {
        // A slot size of 0 would be a division by zero for any count of slots taken from the
        // number of bytes. The number of slots is known only from the argument of finish().
        ChecksumPipeline pipeline(0);
        const ChecksumPipeline::Sums sums = pipeline.finish(3);
        QCOMPARE(sums.slotSums.size(), 3);
        for (const ChecksumResult& slot : sums.slotSums) {
            QCOMPARE(slot.size, 0);
            QCOMPARE(slot.crc32Hex(), QStringLiteral("00000000"));
            QCOMPARE(slot.sha1Hex(), QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
        }
        QCOMPARE(sums.imageSha1, QCryptographicHash::hash(QByteArray(), QCryptographicHash::Sha1));
    }

    // The engine reads into the blocks the checksum target lends; slots far larger than the ring
    // come out whole and with their own sums, so no block was overwritten while still being hashed.
    void checksumTarget_throughEngine_matchesImage()
    {
        const qint32 slotSize = 1536 * 1024 + 5;
        CompileRequest request;
        request.binCount = 3;
        request.binFileSize = slotSize;
        QByteArray expected;
        for (int i = 0; i < 3; ++i) {
            const QByteArray slot = patternBytes(slotSize, i);
            expected += slot;
            request.slotFiles.append(
                {QString::number(i), writeFile(m_dir->path(), QStringLiteral("s%1.bin").arg(i), slot)});
        }
        request.destination = path(QStringLiteral("image.bin"));
        QByteArray image;
        ImageChecksums sums;
        RecordingFeedback feedback;
        // The engine calls this to open its output, so the test decides what stands behind the
        // destination path and no image file is written. Everything is captured by reference,
        // hence image and sums are declared before it and live until after the compile.
        const auto openTarget = [&](const QString& target) -> std::unique_ptr<ImageTarget> {
            return std::make_unique<ChecksumTarget>(std::make_unique<MemoryTarget>(image), target, 3, slotSize, sums);
        };
        QVERIFY2(feedback.record(CompileEngine(feedback, openTarget).compile(request)),
                 qPrintable(feedback.texts().join(u'\n')));
        QVERIFY(image == expected);
        QCOMPARE(sums.slotSums.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(sums.slotSums[i].crc32, referenceCrc32(expected.mid(i * slotSize, slotSize)));
            QCOMPARE(sums.slotSums[i].sha1,
                     QCryptographicHash::hash(expected.mid(i * slotSize, slotSize), QCryptographicHash::Sha1));
        }
        QCOMPARE(sums.image.crc32, referenceCrc32(expected));
        QCOMPARE(sums.image.sha1, QCryptographicHash::hash(expected, QCryptographicHash::Sha1));
        QCOMPARE(sums.image.size, expected.size());
    }

    // A write that fails ends the compile with the writer's reason; the target, its workers still
    // holding blocks, goes away without a commit and the sink is left as it was.
    void checksumTarget_failedWrite_reportsAndLeavesNoSums()
    {
        const qint32 slotSize = 1024 * 1024;
        CompileRequest request;
        request.binCount = 2;
        request.binFileSize = slotSize;
        for (int i = 0; i < 2; ++i)
            request.slotFiles.append({QString::number(i), writeFile(m_dir->path(), QStringLiteral("s%1.bin").arg(i),
                                                                    patternBytes(slotSize, i))});
        request.destination = path(QStringLiteral("image.bin"));
        // Content from before and a marked path stand in the two places a finished compile would
        // fill. Finding both unchanged shows that the failure came before either of them was
        // touched.
        QByteArray image("earlier");
        ImageChecksums sums;
        sums.path = QStringLiteral("untouched");
        RecordingFeedback feedback;
        const auto openTarget = [&](const QString& target) -> std::unique_ptr<ImageTarget> {
            // The 2 MiB of data must come in at least six writes for the failure at write 5 to be
            // met. Larger blocks in the engine or the target could let the compile succeed, and
            // this number would then have to come down.
            return std::make_unique<ChecksumTarget>(std::make_unique<MemoryTarget>(image, 5), target, 2, slotSize,
                                                    sums);
        };
        QVERIFY(!feedback.record(CompileEngine(feedback, openTarget).compile(request)));
        // Exactly one message is wanted: a failed write is told once, not again as the target is
        // closed.
        QCOMPARE(feedback.messages.size(), 1);
        QVERIFY2(feedback.texts().first().startsWith(QStringLiteral("Cannot write the compiled BIN file: ")),
                 qPrintable(feedback.texts().first()));
        QVERIFY(feedback.texts().first().contains(QStringLiteral("No space left on device")));
        QCOMPARE(image, QByteArray("earlier"));
        QCOMPARE(sums.path, QStringLiteral("untouched"));
        QVERIFY(sums.slotSums.isEmpty());
    }

    void modes_listsSettings()
    {
        const CliRun run = cli(withSettings({QStringLiteral("modes")}));
        QCOMPARE(run.status, CliStatus::Done);
        // Each line starts with id, description, number of banks, bytes in each bank and the
        // switch labels joined by commas. 9 MiB is printed as the plain number 9437184.
        QCOMPARE(run.out, QStringLiteral("1\tTest: 3 x 4 bytes\t3\t4\tON/OFF,ON/OFF,*\t-\t-\n"
                                         "2\tTest: 2 x 9 MiB\t2\t9437184\tlow,high\t-\t-\n"));

        const QJsonObject json =
            QJsonDocument::fromJson(cli(withSettings({QStringLiteral("modes"), QStringLiteral("--json")})).out.toUtf8())
                .object();
        const QJsonObject first = json[QStringLiteral("modes")].toArray().first().toObject();
        QCOMPARE(first[QStringLiteral("binFileSize")].toInt(), 4);
        QCOMPARE(first[QStringLiteral("switchLabels")].toArray().last().toString(), QStringLiteral("*"));
    }

    // map: where each bank stands in the chip, with the project's files or for a mode alone.
    void map_printsEachBanksAddresses_data()
    {
        QTest::addColumn<QStringList>("arguments");  // {project} stands for a project of mode 1
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        // Bank i covers i * size up to (i + 1) * size - 1, so the third bank of 4 bytes runs from
        // 0x08 to 0x0B. The addresses are as wide as the chip needs: two digits for 12 bytes,
        // eight for 18 MiB.
        QTest::newRow("mode alone") << QStringList{"map", "--mode", "1"} << 0
                                    << "ON/OFF\t0x00\t0x03\t4\nON/OFF\t0x04\t0x07\t4\n*\t0x08\t0x0B\t4\n";
        QTest::newRow("9 MiB banks") << QStringList{"map", "--mode", "2"} << 0
                                     << "low\t0x00000000\t0x008FFFFF\t9437184\nhigh\t0x00900000\t0x011FFFFF\t9437184\n";
        // A project adds a column with the files. The second slot has none and keeps an empty
        // column, so the number of fields is the same in each line.
        QTest::newRow("project") << QStringList{"map", "{project}"} << 0
                                 << "ON/OFF\t0x00\t0x03\t4\t/roms/a.bin\nON/OFF\t0x04\t0x07\t4\t\n"
                                    "*\t0x08\t0x0B\t4\t/roms/c.bin\n";
        QTest::newRow("no mode in the settings") << QStringList{"map", "--mode", "7"} << 1 << "";
        QTest::newRow("neither project nor mode") << QStringList{"map"} << 2 << "";
        QTest::newRow("both") << QStringList{"map", "{project}", "--mode", "1"} << 2 << "";
    }

    void map_printsEachBanksAddresses()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        // The project is written for each row, also for those that give only a mode. Its bin files
        // do not exist, which shows that map merely prints the names and does not open them.
        const QString project = writeProject(1, {"/roms/a.bin", "", "/roms/c.bin"}, QStringLiteral("/x.bin"));
        arguments.replaceInStrings(QStringLiteral("{project}"), project);
        const CliRun run = cli(withSettings(arguments));
        QCOMPARE(int(run.status), status);
        QCOMPARE(run.out, out);
    }

    void map_json_givesNumbers()
    {
        const CliRun run = cli(withSettings(
            {QStringLiteral("map"), QStringLiteral("--mode"), QStringLiteral("2"), QStringLiteral("--json")}));
        QCOMPARE(run.status, CliStatus::Done);
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        QCOMPARE(json[QStringLiteral("mode")].toInt(), 2);
        const QJsonArray banks = json[QStringLiteral("banks")].toArray();
        QCOMPARE(banks.size(), 2);
        QCOMPARE(banks[1].toObject()[QStringLiteral("label")].toString(), QStringLiteral("high"));
        QCOMPARE(banks[1].toObject()[QStringLiteral("first")].toInteger(), 9437184);
        // Both ends of a range are included, so the last address of the second bank is one less
        // than the size of the whole image.
        QCOMPARE(banks[1].toObject()[QStringLiteral("last")].toInteger(), 2 * 9437184 - 1);
        QVERIFY(!banks[1].toObject().contains(QStringLiteral("file")));
    }

    void settings_unreadable_fails_data()
    {
        QTest::addColumn<QString>("settings");
        QTest::addColumn<QString>("message");
        // {dir} stands for the test's program folder.
        QTest::newRow("found nowhere") << QString()
                                       << "No readable settings.xml was found; looked for:\n  {dir}/settings.xml\n  "
                                          "{dir}/config/quorlix/settings.xml\n  {dir}/system/quorlix/settings.xml\n";
        QTest::newRow("named file missing") << "{dir}/gone.xml"
                                            << "'{dir}/gone.xml' could not be loaded";
        QTest::newRow("wrong root") << fixturePath(QStringLiteral("settings/wrong-root.xml"))
                                    << "Error\nThe settings file '"
                                           + fixturePath(QStringLiteral("settings/wrong-root.xml"))
                                           + "' stops at a missing element or a bad value.";
    }

    void settings_unreadable_fails()
    {
        QFETCH(QString, settings);
        QFETCH(QString, message);
        settings.replace(QStringLiteral("{dir}"), m_dir->path());
        message.replace(QStringLiteral("{dir}"), m_dir->path());
        // No configuration folder of this machine's user takes part.
        const QByteArray configHome = qgetenv("XDG_CONFIG_HOME");
        const QByteArray configDirs = qgetenv("XDG_CONFIG_DIRS");
        qputenv("XDG_CONFIG_HOME", m_dir->filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("XDG_CONFIG_DIRS", m_dir->filePath(QStringLiteral("system")).toLocal8Bit());
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CONFIG_HOME", configHome);
            qputenv("XDG_CONFIG_DIRS", configDirs);
        });
        // Without --settings the command looks in the program folder and then in the configuration
        // folders. All of them lie within the test's folder here, so the list of places in the
        // message can be foretold exactly.
        QStringList arguments{QStringLiteral("modes")};
        if (!settings.isEmpty())
            arguments << QStringLiteral("--settings") << settings;
        const CliRun run = cli(arguments);
        QCOMPARE(run.status, CliStatus::Failed);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    void settings_fault_isDetailed_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("message");  // {file} stands for the settings file
        const QString kept = QStringLiteral("\n  kept:  ");
        // The column is counted from 1: four blanks and the 13 characters of the opening tag reach
        // column 17, y is 18, the two characters that open the end tag are 19 and 20, and the
        // wrong name starts at 21.
        QTest::newRow("not well-formed")
            << QByteArray("<Quorlix>\n  <settings>\n    <projectPath>y</projectpath>\n")
            << "quorlix-cli: The settings file '{file}' could not be loaded.  Please make sure this file exists and "
               "is well-formed XML.\n  where: line 3, column 21\n  fault: Start-end tags mismatch"
                   + kept + "no mode\n";
        // The fault lies in the second mode, so mode 1 was read completely and is named as kept.
        // In the next row the fault is in a third mode and two are kept.
        QTest::newRow("binCount not a number")
            << fixtureWith(QStringLiteral("cli/settings.xml"), {{"<binCount>2<", "<binCount>8x<"}})
            << "quorlix-cli: Error\nThe settings file '{file}' stops at a missing element or a bad value.\n  where: "
               "mode 2, <binCount>\n  value: '8x', wanted: a 16-bit number"
                   + kept + "mode 1\n";
        QTest::newRow("no switchDisplay after two modes")
            << fixtureWith(QStringLiteral("cli/settings.xml"),
                           {{"</epromModes>",
                             "<epromMode id=\"3\"><description/><binCount>1</binCount><binFileSize>"
                             "1</binFileSize></epromMode></epromModes>"}})
            << "quorlix-cli: Error\nThe settings file '{file}' stops at a missing element or a bad value.\n  where: "
               "mode 3, <switchDisplay>\n  value: none, it is missing"
                   + kept + "modes 1, 2\n";
    }

    void settings_fault_isDetailed()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, message);
        const QString file = writeFile(m_dir->path(), QStringLiteral("settings.xml"), settings);
        const CliRun run = cli({QStringLiteral("modes"), QStringLiteral("--settings"), file});
        QCOMPARE(run.status, CliStatus::Failed);
        QCOMPARE(run.err, message.replace(QStringLiteral("{file}"), file));
        QVERIFY(run.out.isEmpty());
    }

    void compile_writesImageAndChecksums()
    {
        writeSlots();
        // An image that was written over the start of this file without shortening it would keep
        // 88 bytes of x at its end and fail the comparison below.
        writeFile(m_dir->path(), QStringLiteral("three.bin"), QByteArray(100, 'x'));  // longer, replaced whole
        const CliRun run =
            cli(withSettings({QStringLiteral("compile"), fixturePath(QStringLiteral("cli/good-project.xml"))}));
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(run.err, QString());
        QCOMPARE(readAll(path(QStringLiteral("three.bin"))), kImage);
        QCOMPARE(run.out, line(QStringLiteral("ON/OFF"), path(QStringLiteral("bins/a.bin")), kSlotA)
                              + line(QStringLiteral("ON/OFF"), path(QStringLiteral("bins/b.bin")), kSlotB)
                              + line(QStringLiteral("*"), path(QStringLiteral("bins/c.bin")), kSlotC)
                              + line({}, path(QStringLiteral("three.bin")), kImage));
    }

    void compile_expandsPathMappingTags()
    {
        writeSlots();
        // The tags themselves are defined through %APP, one with a backslash and one with a slash,
        // so expanding them takes a second step and both separators must work. The file lies in
        // the program folder and is found there without --settings.
        writeFile(m_dir->path(), QStringLiteral("settings.xml"),
                  fixtureWith(QStringLiteral("cli/settings.xml"),
                              {{"</epromModes>",
                                "</epromModes><customPaths><customPath Tag=\"%BINS\" Path=\"%APP\\bins\"/>"
                                "<customPath Tag=\"%OUT\" Path=\"%APP/out\"/></customPaths>"}}));
        const QString project = writeProject(
            1, {QStringLiteral("%BINS\\a.bin"), QStringLiteral("%BINS/b.bin"), path(QStringLiteral("bins/c.bin"))},
            QStringLiteral("%OUT/image.bin"));

        const CliRun run = cli({QStringLiteral("compile"), project, QStringLiteral("--create-folders")});

        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(readAll(path(QStringLiteral("out/image.bin"))), kImage);
        // A tag that was not expanded would have been taken for a folder name and created by
        // --create-folders.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("%OUT"))));
    }

    void compile_json()
    {
        writeSlots();
        const QString output = path(QStringLiteral("out/x.bin"));
        QDir(m_dir->path()).mkpath(QStringLiteral("out"));
        const CliRun run =
            cli(withSettings({QStringLiteral("compile"), fixturePath(QStringLiteral("cli/good-project.xml")),
                              QStringLiteral("--output"), output, QStringLiteral("--json")}));
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(readAll(output), kImage);
        // The project's own destination must stay unwritten, because --output takes its place and
        // does not add a second image.
        QVERIFY(!QFile::exists(path(QStringLiteral("three.bin"))));
        const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8()).object();
        const QJsonObject image = json[QStringLiteral("image")].toObject();
        QCOMPARE(image[QStringLiteral("path")].toString(), output);
        QCOMPARE(image[QStringLiteral("size")].toInt(), 12);
        // The line is built with neither label nor path. The path field is still there but empty,
        // so the CRC32 is field 2.
        QCOMPARE(image[QStringLiteral("crc32")].toString(), line({}, {}, kImage).split(u'\t')[2]);
        const QJsonArray slotList = json[QStringLiteral("slots")].toArray();
        QCOMPARE(slotList.size(), 3);
        QCOMPARE(slotList[2].toObject()[QStringLiteral("label")].toString(), QStringLiteral("*"));
        QCOMPARE(slotList[2].toObject()[QStringLiteral("sha1")].toString(),
                 QString::fromLatin1(QCryptographicHash::hash(kSlotC, QCryptographicHash::Sha1).toHex()));
        QCOMPARE(slotList[2].toObject()[QStringLiteral("sum")].toObject(),
                 (QJsonObject{{"kind", "byte32"}, {"value", sumText(kSlotC)}}));
        QCOMPARE(image[QStringLiteral("sum")].toObject(),
                 (QJsonObject{{"kind", "byte32"}, {"value", sumText(kImage)}}));
    }

    // Every failed check stops with the window's message, exit status 1, and leaves the old image.
    void compile_refuses_data()
    {
        QTest::addColumn<QString>("project");  // a fixture, or "" for a written project
        QTest::addColumn<qint32>("mode");
        QTest::addColumn<QStringList>("binFiles");
        QTest::addColumn<QByteArray>("slotB");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("options");
        const QStringList good{QStringLiteral("%APP/bins/a.bin"), QStringLiteral("%APP/bins/b.bin"),
                               QStringLiteral("%APP/bins/c.bin")};
        // A file that is too long gets no hint about --pad, since padding cannot shorten it. The
        // next row, one byte short, does get it.
        QTest::newRow("long slot file")
            << "" << 1 << good << QByteArray("12345")
            << "quorlix-cli: The BIN file of slot ON/OFF, '%1/bins/b.bin', is 5 bytes long, but the slot size is 4 "
               "bytes.\n"
            << QStringList();
        QTest::newRow("short slot file")
            << "" << 1 << good << QByteArray("123")
            << "quorlix-cli: The BIN file of slot ON/OFF, '%1/bins/b.bin', is 3 bytes long, but the slot size is 4 "
               "bytes.\nGive --pad BYTE to fill it up (0xFF for an erased chip).\n"
            << QStringList();
        QTest::newRow("project that does not exist")
            << "cli/none.xml" << 0 << QStringList() << kSlotB
            << "quorlix-cli: The project file '" + fixturePath("cli/none.xml") + "' does not exist.\n"
            << QStringList();
        // With a single missing file and none of its name beside the project, the message has this
        // short form. Two missing files, or a match beside the project, bring the longer list.
        QTest::newRow("empty slot")
            << "" << 1 << QStringList{good[0], QString(), good[2]} << kSlotB
            << "quorlix-cli: BIN File Missing: ON/OFF\nCannot Find: \nPlease verify that this file exists.\n"
            << QStringList();
        QTest::newRow("missing slot file")
            << "" << 1 << QStringList{good[0], good[1], QStringLiteral("%APP/bins/none.bin")} << kSlotB
            << "quorlix-cli: BIN File Missing: *\nCannot Find: %1/bins/none.bin\nPlease verify that this file "
               "exists.\n"
            << QStringList();
        QTest::newRow("two missing slot files")
            << "" << 1
            << QStringList{QStringLiteral("%APP/bins/none.bin"), good[1], QStringLiteral("%APP/bins/gone.bin")}
            << kSlotB
            << "quorlix-cli: 2 BIN files of the project are missing:\n  slot ON/OFF: %1/bins/none.bin\n  slot *: "
               "%1/bins/gone.bin\n"
            << QStringList();
        // A file of /proc reports no length but has content: it is no slot file, even where padding
        // would fill the slot up.
        QTest::newRow("slot file of /proc")
            << "" << 1 << QStringList{good[0], QStringLiteral("/proc/self/environ"), good[2]} << kSlotB
            << "quorlix-cli: Cannot read the BIN file of slot ON/OFF, '/proc/self/environ': Not a regular file\n"
            << QStringList{"--pad", "0xFF"};
        QTest::newRow("mode not in settings")
            << "" << 9 << good << kSlotB << "quorlix-cli: The project's EPROM mode 9 is not a mode of the settings.\n"
            << QStringList();
        // Four files are more than the 3 banks of the largest mode, so the project is refused as a
        // file that cannot be right, before its mode is looked at more closely.
        QTest::newRow("more files than slots")
            << "" << 1 << (good + good.mid(0, 1)) << kSlotB
            << "quorlix-cli: Error\nThe project file '%1/project.xml' lists 4 BIN files; no EPROM "
               "mode of the settings has more than 3 slots.\n"
            << QStringList();
        QTest::newRow("not well-formed") << "cli/not-well-formed.xml" << 0 << QStringList() << kSlotB
                                         << "quorlix-cli: " + kNotLoaded + "\nProject file: '"
                                                + fixturePath("cli/not-well-formed.xml")
                                                + "'\n  where: line 3, column 26\n  fault: Start-end tags mismatch\n"
                                         << QStringList();
        QTest::newRow("bad epromMode")
            << "cli/bad-mode.xml" << 0 << QStringList() << kSlotB
            << "quorlix-cli: Error\nThe project file '" + fixturePath("cli/bad-mode.xml")
                   + "' has 'one' as its QuorlixProject/epromMode, not a 16-bit whole number.\n"
            << QStringList();
    }

    void compile_refuses()
    {
        QFETCH(QString, project);
        QFETCH(qint32, mode);
        QFETCH(QStringList, binFiles);
        QFETCH(QByteArray, slotB);
        QFETCH(QString, message);
        QFETCH(QStringList, options);
        writeSlots(slotB);
        const QByteArray old("old image");
        writeFile(m_dir->path(), QStringLiteral("image.bin"), old);
        const QString file =
            project.isEmpty() ? writeProject(mode, binFiles, QStringLiteral("%APP/image.bin")) : fixturePath(project);
        // An empty project name in the row means a project written from the row's mode and files,
        // with image.bin as its destination. That file already holds the old image, which every
        // refusal must leave in place.
        const CliRun run = cli(withSettings(QStringList{QStringLiteral("compile"), file} + options));
        QCOMPARE(run.status, CliStatus::Failed);
        QCOMPARE(run.err, message.replace(QStringLiteral("%1"), m_dir->path()));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(readAll(path(QStringLiteral("image.bin"))), old);
        // The folder may hold only image.bin and, where one was written, project.xml. The slot
        // files are in a folder of their own and are not counted, so a half-written image left
        // under another name would raise the number.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), project.isEmpty() ? 2 : 1);
    }

    // Slot files missing where the project names them, but standing beside it under their names (a
    // project moved with its files): every missing one is listed, and those beside the project.
    void compile_missingFiles_besideProject_data()
    {
        QTest::addColumn<QStringList>("binFiles");
        QTest::addColumn<QStringList>("beside");  // files written beside the project
        QTest::addColumn<QString>("message");     // "%1" stands for the test's folder
        QTest::newRow("one moved")
            << QStringList{"%APP/old/a.bin", "%APP/bins/b.bin", "%APP/bins/c.bin"} << QStringList{"a.bin"}
            << "quorlix-cli: 1 BIN file of the project is missing:\n  slot ON/OFF: %1/old/a.bin\n"
               "Files of these names stand beside the project:\n  %1/a.bin\n";
        QTest::newRow("all moved, two beside")
            << QStringList{"%APP/old/a.bin", "%APP/old/b.bin", "%APP/old/c.bin"} << QStringList{"a.bin", "c.bin"}
            << "quorlix-cli: 3 BIN files of the project are missing:\n  slot ON/OFF: %1/old/a.bin\n"
               "  slot ON/OFF: %1/old/b.bin\n  slot *: %1/old/c.bin\n"
               "Files of these names stand beside the project:\n  %1/a.bin\n  %1/c.bin\n";
    }

    void compile_missingFiles_besideProject()
    {
        QFETCH(QStringList, binFiles);
        QFETCH(QStringList, beside);
        QFETCH(QString, message);
        writeSlots();
        // The content is the same for each name, which is enough because the files beside the
        // project are matched by name only. They are offered in the message but not used: the
        // command still fails and writes no image.
        for (const QString& name : beside)
            writeFile(m_dir->path(), name, kSlotA);
        const QString file = writeProject(1, binFiles, QStringLiteral("%APP/image.bin"));
        const CliRun run = cli(withSettings({QStringLiteral("compile"), file}));
        QCOMPARE(run.status, CliStatus::Failed);
        QCOMPARE(run.err, message.replace(QStringLiteral("%1"), m_dir->path()));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("image.bin"))));
    }

    // An unknown option shows as it was typed, with the option of the command it most likely meant.
    void unknownOption_suggestsTheClosest_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");  // the first line on standard error
        QTest::newRow("one letter off") << QStringList{"compile", "p.xml", "--ouput", "x.bin"}
                                        << "quorlix-cli: unknown option '--ouput'; did you mean '--output'?";
        // The report leaves out the value after the equals sign and names only the option, and the
        // suggestion is found from that name.
        QTest::newRow("two letters swapped") << QStringList{"compile", "p.xml", "--ouptut=x.bin"}
                                             << "quorlix-cli: unknown option '--ouptut'; did you mean '--output'?";
        QTest::newRow("a unique prefix") << QStringList{"modes", "--qui"}
                                         << "quorlix-cli: unknown option '--qui'; did you mean '--quiet'?";
        QTest::newRow("an option of the command only") << QStringList{
            "split", "i.bin", "--forc"} << "quorlix-cli: unknown option '--forc'; did you mean '--force'?";
        // The same typing error as in the row before gets no suggestion here, because --force is
        // an option of split and not of compile.
        QTest::newRow("not close to an option of the command")
            << QStringList{"compile", "p.xml", "--forc"} << "quorlix-cli: unknown option '--forc'";
        QTest::newRow("far from every option")
            << QStringList{"modes", "--fast"} << "quorlix-cli: unknown option '--fast'";
        QTest::newRow("one letter") << QStringList{"compile", "-x"} << "quorlix-cli: unknown option '-x'";
        QTest::newRow("without a command")
            << QStringList{"--verison"} << "quorlix-cli: unknown option '--verison'; did you mean '--version'?";
    }

    void unknownOption_suggestsTheClosest()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const CliRun run = cli(arguments);
        QCOMPARE(run.status, CliStatus::BadUsage);
        QCOMPARE(run.err, message + QStringLiteral("\nTry 'quorlix-cli --help' for more information.\n"));
        QVERIFY(run.out.isEmpty());
    }

    void compile_missingFolder_data()
    {
        QTest::addColumn<bool>("createFolders");
        QTest::newRow("without --create-folders") << false;
        QTest::newRow("with --create-folders") << true;
    }

    void compile_missingFolder()
    {
        QFETCH(bool, createFolders);
        writeSlots();
        // The destination is written with backslashes. With --create-folders they must act as
        // separators and give two nested folders, while the refusal shows the folder with the
        // backslashes as the project has them.
        const QString file = writeProject(
            1,
            {QStringLiteral("%APP/bins/a.bin"), QStringLiteral("%APP/bins/b.bin"), QStringLiteral("%APP/bins/c.bin")},
            QStringLiteral("%APP\\new\\deeper\\image.bin"));
        QStringList arguments = withSettings({QStringLiteral("compile"), file});
        if (createFolders)
            arguments << QStringLiteral("--create-folders");
        const CliRun run = cli(arguments);
        const QString image = path(QStringLiteral("new/deeper/image.bin"));
        if (createFolders) {
            QCOMPARE(run.status, CliStatus::Done);
            QCOMPARE(readAll(image), kImage);
            QVERIFY(run.out.endsWith(line({}, image, kImage)));
        } else {
            QCOMPARE(run.status, CliStatus::Failed);
            QCOMPARE(run.err,
                     QStringLiteral("quorlix-cli: The folder '") + m_dir->path()
                         + QStringLiteral("\\new\\deeper' does not exist.  Give --create-folders to create it.\n"));
            // Looks for the upper of the two folders, so a refusal that had already made part of
            // the path would be seen.
            QVERIFY(!QFileInfo::exists(path(QStringLiteral("new"))));
        }
    }

    void bankFileName_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << 1 << 4 << "01"
                               << "01-01.bin";
        // The slash gives one underscore, and blank, backslash, blank give three more. Characters
        // are replaced one for one and not drawn together.
        QTest::newRow("separators and blanks") << 3 << 16 << "ON/OFF \\ x"
                                               << "03-ON_OFF___x.bin";
        QTest::newRow("dots stay inside the name") << 0 << 2 << ".."
                                                   << "00-...bin";
        // Without a label the dash is left out too, so the name is just the index and the ending.
        QTest::newRow("empty label") << 2 << 3 << ""
                                     << "02.bin";
        // The index gets at least two digits and as many as the number of banks calls for. With
        // 128 banks index 7 becomes 007, and the names sort in the order of the banks.
        QTest::newRow("wide index") << 7 << 128 << "A"
                                    << "007-A.bin";
        QTest::newRow("letters beyond ASCII") << 0 << 2 << "Bank Ä"
                                              << "00-Bank_Ä.bin";
    }

    void bankFileName()
    {
        QFETCH(int, index);
        QFETCH(int, count);
        QFETCH(QString, label);
        QFETCH(QString, name);
        // The leading :: is needed because this test has the same name as the function it calls.
        // Without it the call would look for a member taking three arguments.
        QCOMPARE(::bankFileName(index, count, label), name);
    }

    // Splitting gives the exact banks, named uniquely although two labels repeat; compiling the
    // banks again gives back the same image.
    void split_thenCompile_roundTrip()
    {
        const QString image = writeFile(m_dir->path(), QStringLiteral("image.bin"), kImage);
        const CliRun run =
            cli(withSettings({QStringLiteral("split"), image, QStringLiteral("--mode"), QStringLiteral("1"),
                              QStringLiteral("--output-dir"), path(QStringLiteral("banks"))}));
        QCOMPARE(run.status, CliStatus::Done);
        // Banks 0 and 1 share the label ON/OFF, so only the index in front keeps the second from
        // replacing the first.
        const QStringList names{QStringLiteral("00-ON_OFF.bin"), QStringLiteral("01-ON_OFF.bin"),
                                QStringLiteral("02-_.bin")};
        QCOMPARE(QDir(path(QStringLiteral("banks"))).entryList(QDir::Files, QDir::Name), names);
        const QList<QByteArray> banks{kSlotA, kSlotB, kSlotC};
        const QStringList labels{QStringLiteral("ON/OFF"), QStringLiteral("ON/OFF"), QStringLiteral("*")};
        QString expected;
        QStringList bankPaths;
        for (qsizetype i = 0; i < 3; ++i) {
            bankPaths.append(path(QStringLiteral("banks/") + names[i]));
            QCOMPARE(readAll(bankPaths[i]), banks[i]);
            expected += line(labels[i], bankPaths[i], banks[i]);
        }
        QCOMPARE(run.out, expected + line({}, image, kImage));

        // The project names /x as its destination, but --output overrides it, so nothing is
        // written there.
        const CliRun again =
            cli(withSettings({QStringLiteral("compile"), writeProject(1, bankPaths, QStringLiteral("/x")),
                              QStringLiteral("--output"), path(QStringLiteral("again.bin"))}));
        QCOMPARE(again.status, CliStatus::Done);
        QCOMPARE(readAll(path(QStringLiteral("again.bin"))), kImage);
    }

    void split_refuses_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("message");
        QTest::newRow("one byte short")
            << kImage.left(11) << "1"
            << "quorlix-cli: The image '%1/image.bin' is 11 bytes long, but EPROM mode 1 needs 3 x 4 = 12 bytes.\n";
        QTest::newRow("empty")
            << QByteArray() << "1"
            << "quorlix-cli: The image '%1/image.bin' is 0 bytes long, but EPROM mode 1 needs 3 x 4 = 12 bytes.\n";
        QTest::newRow("unknown mode") << kImage << "5"
                                      << "quorlix-cli: There is no EPROM mode 5 in the settings.\n";
    }

    void split_refuses()
    {
        QFETCH(QByteArray, image);
        QFETCH(QString, mode);
        QFETCH(QString, message);
        const QString file = writeFile(m_dir->path(), QStringLiteral("image.bin"), image);
        const CliRun run = cli(withSettings({QStringLiteral("split"), file, QStringLiteral("--mode"), mode,
                                             QStringLiteral("--output-dir"), path(QStringLiteral("banks"))}));
        QCOMPARE(run.status, CliStatus::Failed);
        QCOMPARE(run.err, message.replace(QStringLiteral("%1"), m_dir->path()));
        // The check also holds when the folder was never made, as QDir finds no entries in either
        // case.
        QVERIFY(QDir(path(QStringLiteral("banks"))).isEmpty());
    }

    void split_existingBank_needsForce()
    {
        const QString image = writeFile(m_dir->path(), QStringLiteral("image.bin"), kImage);
        const QString kept = writeFile(m_dir->path(), QStringLiteral("01-ON_OFF.bin"), "mine");
        const QStringList arguments =
            withSettings({QStringLiteral("split"), image, QStringLiteral("--mode"), QStringLiteral("1"),
                          QStringLiteral("--output-dir"), m_dir->path()});
        // The bank in the way is the second one, so a split that looked at each file only as it
        // came to write it would already have left bank 0 behind. All names must be checked before
        // the first is written.
        const CliRun refused = cli(arguments);
        QCOMPARE(refused.status, CliStatus::Failed);
        QVERIFY2(refused.err.contains(QStringLiteral("'") + kept + QStringLiteral("' exists already")),
                 qPrintable(refused.err));
        QCOMPARE(readAll(kept), QByteArray("mine"));
        QVERIFY(!QFile::exists(path(QStringLiteral("00-ON_OFF.bin"))));  // nothing written at all

        const CliRun forced = cli(QStringList(arguments) << QStringLiteral("--force"));
        QCOMPARE(forced.status, CliStatus::Done);
        QCOMPARE(readAll(kept), kSlotB);
    }

    void compile_refusesDestination_data() { addRefusedDestinationRows(); }

    void compile_refusesDestination()
    {
        QFETCH(QString, kind);
        writeSlots();
        const QString settingsPath = path(QStringLiteral("settings.xml"));
        // The settings are copied into the test's folder because one of the refused destinations
        // may be the settings file itself, and the shared fixture must not be put at risk.
        QVERIFY(QFile::copy(fixturePath(QStringLiteral("cli/settings.xml")), settingsPath));
        const QString slotFile = path(QStringLiteral("bins/a.bin"));
        const QString project =
            writeProject(1, {slotFile, path(QStringLiteral("bins/b.bin")), path(QStringLiteral("bins/c.bin"))}, {});
        const RefusedDestination destination =
            makeRefusedDestination(kind, m_dir->path(), slotFile, project, settingsPath);
        // An empty path says that the destination of this row could not be set up on this machine.
        // The row is then skipped and does not count as failed.
        if (destination.path.isEmpty())
            QSKIP("this destination cannot be made here (a device node needs root)");
        const QByteArray projectBytes = readAll(project);
        const QByteArray settingsBytes = readAll(settingsPath);
        // Taken after the destination has been made, so that it belongs to the expected state.
        // Hidden and System entries are included, so that a temporary file with a dot in front, a
        // pipe or a broken link would show as a difference.
        const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

        const CliRun run = cli({QStringLiteral("compile"), project, QStringLiteral("--output"), destination.path,
                                QStringLiteral("--settings"), settingsPath});

        QCOMPARE(run.status, CliStatus::Failed);
        QVERIFY2(run.err.contains(destination.line + u'\n'), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(readAll(slotFile), kSlotA);
        QCOMPARE(readAll(project), projectBytes);
        QCOMPARE(readAll(settingsPath), settingsBytes);
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    }

    // A bank of that name that is the image itself, or leads to it, is refused, with or without --force.
    void split_bankIsTheImage_refused_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("force");
        for (const bool force : {false, true}) {
            for (const char* how : {"same name", "symbolic link", "hard link"})
                QTest::newRow(qPrintable(QString::fromLatin1(how) + (force ? " --force" : ""))) << how << force;
        }
    }

    void split_bankIsTheImage_refused()
    {
        QFETCH(QString, how);
        QFETCH(bool, force);
        const QString bank = path(QStringLiteral("01-ON_OFF.bin"));
        QString image = writeFile(m_dir->path(), QStringLiteral("image.bin"), kImage);
        if (how == QLatin1String("same name")) {
            // The image itself is given the name that bank 1 would get, so input and output are
            // one and the same path.
            QVERIFY(QFile::rename(image, bank));
            image = bank;
        } else if (how == QLatin1String("symbolic link")) {
            QVERIFY(QFile::link(image, bank));
        } else {
            // A hard link has a path of its own and points nowhere, so comparing or resolving
            // paths does not reveal it. Only the identity of the file, its device and inode, shows
            // that both names are one file.
            QVERIFY(::link(QFile::encodeName(image).constData(), QFile::encodeName(bank).constData()) == 0);
        }
        QStringList arguments = withSettings({QStringLiteral("split"), image, QStringLiteral("--mode"),
                                              QStringLiteral("1"), QStringLiteral("--output-dir"), m_dir->path()});
        if (force)
            arguments << QStringLiteral("--force");
        const CliRun run = cli(arguments);
        QCOMPARE(run.status, CliStatus::Failed);
        QVERIFY2(run.err.contains(QStringLiteral("The bank file '") + bank
                                  + QStringLiteral("' would replace the image it is split from: '") + image + u'\''),
                 qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
        QCOMPARE(readAll(image), kImage);
        QVERIFY(!QFile::exists(path(QStringLiteral("00-ON_OFF.bin"))));  // nothing written at all
    }

    // A load file is split from its bytes read into a file of their own; a bank that leads to the load
    // file itself is refused all the same.
    void split_bankIsTheLoadFile_refused()
    {
        const QString image = writeFile(m_dir->path(), QStringLiteral("image.bin"), kImage);
        const QString hex = path(QStringLiteral("image.hex"));
        QProcess convert;
        // The load file is made by the external program srec_cat, which has to be installed for
        // this test to pass. It turns the 12 plain bytes into Intel HEX.
        convert.start(QStringLiteral("srec_cat"),
                      {image, QStringLiteral("-binary"), QStringLiteral("-o"), hex, QStringLiteral("-intel")});
        QVERIFY(convert.waitForFinished(30000) && convert.exitCode() == 0);
        const QByteArray hexBytes = readAll(hex);
        const QString bank = path(QStringLiteral("01-ON_OFF.bin"));
        QVERIFY(QFile::link(hex, bank));

        const CliRun run = cli(withSettings(
            {QStringLiteral("split"), hex, QStringLiteral("--mode"), QStringLiteral("1"), QStringLiteral("--format"),
             QStringLiteral("ihex"), QStringLiteral("--output-dir"), m_dir->path(), QStringLiteral("--force")}));
        QCOMPARE(run.status, CliStatus::Failed);
        QVERIFY2(run.err.contains(QStringLiteral("The bank file '") + bank
                                  + QStringLiteral("' would replace the image it is split from: '") + hex + u'\''),
                 qPrintable(run.err));
        QCOMPARE(readAll(hex), hexBytes);
        QVERIFY(!QFile::exists(path(QStringLiteral("00-ON_OFF.bin"))));
    }

    // Results that cannot be written are a failure, not a silent success.
    void program_fullStandardOutput_fails()
    {
        QProcess process;
        // Each write to this device fails for lack of space. The program may gather its output
        // first, so the error can come as late as the last flush and must still change the exit
        // code.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(QUORLIX_CLI),
                      {QStringLiteral("checksum"), fixturePath(QStringLiteral("cli/settings.xml"))});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()),
                 QStringLiteral("quorlix-cli: cannot write the results to standard output: No space left on device\n"));
    }

    void progressLine_wanted_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("wanted");
        QTest::newRow("terminal, 16 MiB") << true << qint64(16 * 1024 * 1024) << false;
        // The limit itself still counts as small: 16777216 bytes bring no progress line, and one
        // byte more does.
        QTest::newRow("terminal, over 16 MiB") << true << qint64(16 * 1024 * 1024 + 1) << true;
        QTest::newRow("no terminal, large") << false << qint64(1) << false;
    }

    void progressLine_wanted()
    {
        QFETCH(bool, terminal);
        QFETCH(qint64, size);
        QFETCH(bool, wanted);
        QCOMPARE(ProgressLine::wanted(terminal, size), wanted);
    }

    // A large image on a terminal shows the progress on standard error only, and clears it again.
    // With --quiet there is no progress line, and nothing else either.
    void compile_largeImage_progressOnStandardError_data()
    {
        QTest::addColumn<bool>("quiet");
        QTest::newRow("progress") << false;
        QTest::newRow("--quiet") << true;
    }

    void compile_largeImage_progressOnStandardError()
    {
        QFETCH(bool, quiet);
        // Two banks of 9 MiB make 18 MiB, which is above the limit for the progress line, and the
        // last argument of the call below says that standard error is a terminal. Both are needed
        // for a line to appear.
        const QByteArray low(9437184, 'l');
        const QByteArray high(9437184, 'h');
        const QString file = writeProject(2,
                                          {writeFile(m_dir->path(), QStringLiteral("low.bin"), low),
                                           writeFile(m_dir->path(), QStringLiteral("high.bin"), high)},
                                          QStringLiteral("%APP/big.bin"));
        QStringList arguments{QStringLiteral("compile"), file};
        if (quiet)
            arguments << QStringLiteral("--quiet");
        const CliRun run = cli(withSettings(arguments), true);
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(readAll(path(QStringLiteral("big.bin"))), low + high);
        if (quiet) {
            QCOMPARE(run.err, QString());
            QCOMPARE(run.out, QString());
            return;
        }
        QVERIFY2(run.err.contains(QStringLiteral("Adding: high.bin  100%")), qPrintable(run.err));
        // The last bytes return to the start of the line and erase it to its end, so no remains of
        // the progress stay in front of what the terminal shows next.
        QVERIFY(run.err.endsWith(QStringLiteral("\r\x1b[K")));
        // Two banks and the image give three lines. A progress text that strayed to standard
        // output would not raise this number, but it would spoil the line that is compared below.
        QCOMPARE(run.out.count(u'\n'), 3);
        QVERIFY(run.out.endsWith(line({}, path(QStringLiteral("big.bin")), low + high)));
    }

    // The program itself: exit statuses, and results on standard output only.
    void program_exitStatus_data()
    {
        QTest::addColumn<QStringList>("arguments");  // "{tmp}" stands for the test's folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");  // what standard output starts with
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: quorlix-cli COMMAND";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "quorlix-cli 0.1.0\n";
        QTest::newRow("checksum") << QStringList{"checksum", fixturePath("cli/settings.xml")} << 0
                                  << fixturePath("cli/settings.xml") + "\t";
        QTest::newRow("compile") << QStringList{"compile",       "{tmp}/project.xml", "--output",
                                                "{tmp}/out.bin", "--settings",        fixturePath("cli/settings.xml")}
                                 << 0 << "ON/OFF\t";
        QTest::newRow("missing file") << QStringList{"checksum", "/nonexistent/file"} << 1 << "";
        QTest::newRow("no command") << QStringList() << 2 << "";
        QTest::newRow("unknown command") << QStringList{"burn"} << 2 << "";
        QTest::newRow("unknown option") << QStringList{"modes", "--fast"} << 2 << "";
        QTest::newRow("option of another command") << QStringList{"compile", "p.xml", "--force"} << 2 << "";
        QTest::newRow("split without --mode") << QStringList{"split", "i.bin", "--output-dir", "d"} << 2 << "";
        QTest::newRow("split with a bad --mode")
            << QStringList{"split", "i.bin", "--mode", "x", "--output-dir", "d"} << 2 << "";
        QTest::newRow("compile of two projects") << QStringList{"compile", "a.xml", "b.xml"} << 2 << "";
        // Mode 1 needs three files and gets one. That counts as wrong usage with status 2, unlike
        // a slot file that is named but missing, which gives 1.
        QTest::newRow("compile of too few files for the mode")
            << QStringList{"compile",  "--mode",        "1",          "{tmp}/bins/a.bin",
                           "--output", "{tmp}/out.bin", "--settings", fixturePath("cli/settings.xml")}
            << 2 << "";
    }

    void program_exitStatus()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        writeSlots();
        writeProject(1,
                     {path(QStringLiteral("bins/a.bin")), path(QStringLiteral("bins/b.bin")),
                      path(QStringLiteral("bins/c.bin"))},
                     {});
        arguments.replaceInStrings(QStringLiteral("{tmp}"), m_dir->path());
        QProcess process;
        process.setWorkingDirectory(m_dir->path());
        process.start(QStringLiteral(QUORLIX_CLI), arguments);
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        const QString standardOut = QString::fromUtf8(process.readAllStandardOutput());
        // A row without expected text demands that standard output be empty, not merely that it
        // start with nothing, so an error text printed to the wrong stream is caught.
        if (out.isEmpty())
            QVERIFY2(standardOut.isEmpty(), qPrintable(standardOut));
        else
            QVERIFY2(standardOut.startsWith(out), qPrintable(standardOut));
        if (status != 0)
            QVERIFY(!process.readAllStandardError().isEmpty());
    }

    // compile and split name every file by its absolute path, however the command line or the
    // project names it (from the working folder, with "." and "..", with backslashes).
    void paths_areShownAbsolute_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("files");  // of each line in turn, from the test's folder
        const QStringList slotFiles{"bins/a.bin", "bins/b.bin", "bins/c.bin"};
        const QStringList bankFiles{"banks/00-ON_OFF.bin", "banks/01-ON_OFF.bin", "banks/02-_.bin"};
        QTest::newRow("compile --mode, --output") << QStringList{
            "compile",  "--mode",          "1", "bins/a.bin", "./bins/b.bin", "bins/../bins/c.bin",
            "--output", "out/../image.bin"} << slotFiles + QStringList{"image.bin"};
        QTest::newRow("compile of a project")
            << QStringList{"compile", "project.xml"} << slotFiles + QStringList{"image.bin"};
        QTest::newRow("compile, interleaved") << QStringList{"compile", "project.xml", "--interleave", "2x8"}
                                              << slotFiles + QStringList{"image-1.bin", "image-2.bin"};
        QTest::newRow("split") << QStringList{"split", "./chip.bin", "--mode", "1", "--output-dir", "out/../banks"}
                               << bankFiles + QStringList{"chip.bin"};
        // The line of the image names both chips, joined by a plus sign. The test puts the folder
        // only in front of the whole entry, so the second path carries a {dir} that is replaced
        // separately.
        QTest::newRow("split of interleaved chips")
            << QStringList{"split",  "chip-1.bin", "./chip-2.bin", "--interleave", "2x8",
                           "--mode", "1",          "--output-dir", "banks/"}
            << bankFiles + QStringList{"chip-1.bin+{dir}/chip-2.bin"};
    }

    void paths_areShownAbsolute()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, files);
        writeSlots();
        writeProject(1, {"bins/a.bin", "bins\\b.bin", "./bins/c.bin"}, "./out/../image.bin");
        // The folder out must exist although nothing is written to it: the system follows out/..
        // only through a real folder.
        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("out")));
        writeFile(m_dir->path(), QStringLiteral("chip.bin"), kImage);
        QByteArray lanes[2];
        // The image is dealt out byte by byte to two chips: the first gets 00 02 10 12 20 22 and
        // the second 01 03 11 13 21 23. Split has to weave them together again before it cuts out
        // the banks.
        for (qsizetype i = 0; i < kImage.size(); ++i)
            lanes[i % 2].append(kImage[i]);
        writeFile(m_dir->path(), QStringLiteral("chip-1.bin"), lanes[0]);
        writeFile(m_dir->path(), QStringLiteral("chip-2.bin"), lanes[1]);
        QProcess process;
        process.setWorkingDirectory(m_dir->path());
        process.start(QStringLiteral(QUORLIX_CLI), withSettings(arguments));
        QVERIFY(process.waitForFinished(30000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());
        // The program is started inside the folder and learns its path from the system, which
        // gives it with symbolic links resolved. The expected paths must be resolved in the same
        // way, or the test would fail where the temporary folder is reached through a link.
        const QString folder = QFileInfo(m_dir->path()).canonicalFilePath();
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), files.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The first three lines belong to slots or banks and start with a label, so their path
            // is field 1. Lines from the fourth on are images without a label, with the path in
            // field 0.
            const bool imageLine = i >= 3;
            const QString expected = folder + u'/' + QString(files[i]).replace(QStringLiteral("{dir}"), folder);
            QCOMPARE(lines[i].split(u'\t').value(imageLine ? 0 : 1), expected);
        }
    }

    // COMMAND --help (or -h) shows that command's synopsis, what it does and its options only.
    void commandHelp_showsThatCommand_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("option");   // an option the command takes
        QTest::addColumn<QString>("foreign");  // one it does not take
        QTest::newRow("modes") << "modes"
                               << "--settings FILE"
                               << "--output";
        QTest::newRow("compile") << "compile"
                                 << "--create-folders"
                                 << "--output-dir";
        QTest::newRow("split") << "split"
                               << "--output-dir DIR"
                               << "--pad";
        QTest::newRow("verify") << "verify"
                                << "--format FORMAT"
                                << "--force";
        QTest::newRow("checksum") << "checksum"
                                  << "--settings FILE"
                                  << "--output";
        QTest::newRow("map") << "map"
                             << "--mode ID"
                             << "--output";
    }

    void commandHelp_showsThatCommand()
    {
        QFETCH(QString, command);
        QFETCH(QString, option);
        QFETCH(QString, foreign);
        for (const QString& help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const CliRun run = cli({command, help});
            QCOMPARE(run.status, CliStatus::Done);
            QVERIFY2(run.out.startsWith(QStringLiteral("Usage: quorlix-cli ") + command + u' '), qPrintable(run.out));
            QVERIFY2(run.out.contains(option), qPrintable(run.out));
            QVERIFY2(run.out.contains(QStringLiteral("--quiet")), qPrintable(run.out));
            // The search is for a piece of text, so the foreign --output also rules out
            // --output-dir. A foreign option must therefore not be the beginning of one that the
            // command does take.
            QVERIFY2(!run.out.contains(foreign), qPrintable(run.out));
            QVERIFY(!run.out.contains(QStringLiteral("Commands:")));
            QCOMPARE(run.err, QString());
        }
    }

    // Every help fits a terminal of 80 columns: long descriptions and usages are wrapped.
    void help_fitsEightyColumns_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--help") << QStringList{"--help"};
        for (const char* command : {"modes", "compile", "split", "verify", "checksum", "map"})
            QTest::newRow(command) << QStringList{command, "--help"};
    }

    void help_fitsEightyColumns()
    {
        QFETCH(QStringList, arguments);
        const CliRun run = cli(arguments);
        QCOMPARE(run.status, CliStatus::Done);
        // Guards against an empty or nearly empty help, which would pass the check of line lengths
        // without any effort.
        QVERIFY(run.out.count(u'\n') > 5);
        for (const QString& helpLine : run.out.split(u'\n'))
            QVERIFY2(helpLine.size() <= 80, qPrintable(helpLine));
    }

    // A command's help gives its options in its own words, not in those of the other commands.
    void commandHelp_givesItsOwnWords_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("option");  // an option that does something else for another command
        QTest::newRow("map") << "map"
                             << "--mode ID";
        QTest::newRow("split") << "split"
                               << "--mode ID";
        QTest::newRow("verify") << "verify"
                                << "--pad BYTE";
        QTest::newRow("compile") << "compile"
                                 << "--format FORMAT";
        QTest::newRow("checksum") << "checksum"
                                  << "--dat FILE";
    }

    void commandHelp_givesItsOwnWords()
    {
        QFETCH(QString, command);
        QFETCH(QString, option);
        const CliRun run = cli({command, QStringLiteral("--help")});
        QCOMPARE(run.status, CliStatus::Done);
        // Keeps only what follows the heading of the options, since the synopsis above it may name
        // the same options in another form.
        const QString options = run.out.section(QStringLiteral("\nOptions:\n"), 1);
        QVERIFY2(options.contains(QStringLiteral("  ") + option + u' '), qPrintable(run.out));
        // A command name followed by a colon is how the general help tells the meanings of a
        // shared option apart. Within the help of one command no such mark may be left, not even
        // its own.
        for (const char* name : {"modes", "compile", "split", "verify", "checksum", "map"})
            QVERIFY2(!options.contains(QLatin1String(name) + QStringLiteral(": ")), qPrintable(options));
        // The global help still tells each command's use.
        const QString all = cli({QStringLiteral("--help")}).out;
        QVERIFY2(all.section(QStringLiteral("\nOptions:\n"), 1).contains(command + QStringLiteral(": ")),
                 qPrintable(all));
    }

    // The help without a command names the conventions.
    void help_namesTheConventions()
    {
        const CliRun run = cli({QStringLiteral("--help")});
        QCOMPARE(run.status, CliStatus::Done);
        // One of these texts contains a line break, so it depends on where the help is wrapped.
        // New wording in front of it can move the break and make this check fail though the
        // sentence is still there.
        for (const char* text : {"-v, --version", "--quiet", "COMMAND --help", "A FILE of - is standard input",
                                 "--output - writes the\nimage to standard output", "starts with 'quorlix-cli: '"})
            QVERIFY2(run.out.contains(QLatin1String(text)), text);
    }

    // --version and -v: the version on its line of its own, then the licence, as GNU programs print them.
    void version_givesTheLicence_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--version") << "--version";
        QTest::newRow("-v") << "-v";
    }

    void version_givesTheLicence()
    {
        QFETCH(QString, option);
        const CliRun run = cli({option});
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(run.out, QStringLiteral("quorlix-cli 0.1.0"
                                         "\n"
                                         "Copyright (C) 2026 Quorlix developers\n"
                                         "License GPLv3+: GNU GPL version 3 or later "
                                         "<https://gnu.org/licenses/gpl.html>.\n"
                                         "This is free software: you are free to change and redistribute it.\n"
                                         "There is NO WARRANTY, to the extent permitted by law.\n"));
        QCOMPARE(run.err, QString());
    }

    // Usage errors and failed checks alike: the message on standard error starts with the program's name.
    void errors_startWithTheProgramName_data()
    {
        QTest::addColumn<QStringList>("arguments");  // "{dir}" stands for the test's folder
        QTest::addColumn<int>("status");
        const QString settings = fixturePath(QStringLiteral("cli/settings.xml"));
        QTest::newRow("no command") << QStringList() << 2;
        QTest::newRow("unknown command") << QStringList{"burn"} << 2;
        QTest::newRow("unknown option") << QStringList{"modes", "--fast"} << 2;
        // 256 is one more than a byte can hold. The value is refused as wrong usage, and p.xml is
        // never needed.
        QTest::newRow("bad --pad") << QStringList{"compile", "p.xml", "--pad", "256"} << 2;
        QTest::newRow("split without --mode") << QStringList{"split", "i.bin", "--output-dir", "d"} << 2;
        QTest::newRow("missing file") << QStringList{"checksum", "{dir}/none.bin"} << 1;
        QTest::newRow("settings missing") << QStringList{"modes", "--settings", "{dir}/gone.xml"} << 1;
        QTest::newRow("slot file missing") << QStringList{"compile",
                                                          "--mode",
                                                          "1",
                                                          "{dir}/bins/a.bin",
                                                          "{dir}/none.bin",
                                                          "{dir}/bins/c.bin",
                                                          "--output",
                                                          "{dir}/out.bin",
                                                          "--settings",
                                                          settings}
                                           << 1;
        // The dump is a single slot file of 4 bytes where mode 1 asks for 12. All files can be
        // read, so this is a failed check with status 1.
        QTest::newRow("dump of the wrong size")
            << QStringList{"verify",           "{dir}/bins/a.bin", "--mode",     "1",     "{dir}/bins/a.bin",
                           "{dir}/bins/b.bin", "{dir}/bins/c.bin", "--settings", settings}
            << 1;
    }

    void errors_startWithTheProgramName()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        writeSlots();
        const CliRun run = cli(arguments.replaceInStrings(QStringLiteral("{dir}"), m_dir->path()));
        QCOMPARE(int(run.status), status);
        QVERIFY2(run.err.startsWith(QStringLiteral("quorlix-cli: ")), qPrintable(run.err));
        QVERIFY(run.out.isEmpty());
    }

    // A FILE of - is standard input, beside the files named.
    void checksum_dash_readsStandardInput()
    {
        const QByteArray bytes("123456789");
        const QString file = writeFile(m_dir->path(), QStringLiteral("f"), kImage);
        QFile input(writeFile(m_dir->path(), QStringLiteral("input"), bytes));
        QVERIFY(input.open(QIODevice::ReadOnly));
        // The descriptor of an open file takes the place of standard input, so the test needs
        // neither a process nor a pipe. The dash stands second among the arguments, and its line
        // must come second too.
        const CliRun run = runCliInProcess({QStringLiteral("checksum"), file, QStringLiteral("-")}, m_dir->path(),
                                           false, input.handle());
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(run.out, line({}, file, kImage) + line({}, QStringLiteral("-"), bytes));
    }

    // verify's DUMP of - is standard input, as plain bytes or as a load file.
    void verify_dash_readsTheDumpFromStandardInput_data() { addFormatRows(); }

    void verify_dash_readsTheDumpFromStandardInput()
    {
        QFETCH(QString, format);
        QFile input(compiledImage(format, QStringLiteral("dump")));
        QVERIFY(input.open(QIODevice::ReadOnly));
        const CliRun run = runCliInProcess(
            withSettings({QStringLiteral("verify"), QStringLiteral("-"), QStringLiteral("--format"), format,
                          QStringLiteral("--mode"), QStringLiteral("1"), path(QStringLiteral("bins/a.bin")),
                          path(QStringLiteral("bins/b.bin")), path(QStringLiteral("bins/c.bin"))}),
            m_dir->path(), false, input.handle());
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(run.err, QString());
        // The size is 12 for all formats, that of the image and not of the text that carries it. A
        // size of the load file itself would show that the dump had not been decoded.
        QVERIFY2(
            run.out.endsWith(QStringLiteral("-\t12\t") + sumText(kImage) + QStringLiteral("\t3 of 3 banks match\n")),
            qPrintable(run.out));
    }

    // --output - writes the image to standard output, byte for byte what a file would hold, and the
    // lines to standard error; no file of that name is made.
    void compile_dashOutput_writesStandardOutput_data() { addFormatRows(); }

    void compile_dashOutput_writesStandardOutput()
    {
        QFETCH(QString, format);
        // The first compile goes to an ordinary file and serves as the measure for the second,
        // which goes to the descriptor. For the text formats the two are only compared with each
        // other; for plain binary the bytes are known as well.
        const QString file = compiledImage(format, QStringLiteral("image"));
        QFile output(path(QStringLiteral("output")));
        QVERIFY(output.open(QIODevice::WriteOnly));
        const CliRun run = runCliInProcess(
            withSettings({QStringLiteral("compile"), fixturePath(QStringLiteral("cli/good-project.xml")),
                          QStringLiteral("--output"), QStringLiteral("-"), QStringLiteral("--format"), format}),
            m_dir->path(), false, 0, output.handle());
        output.close();
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(readAll(output.fileName()), readAll(file));
        if (format == QLatin1String("binary"))
            QCOMPARE(readAll(output.fileName()), kImage);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.endsWith(line({}, QStringLiteral("-"), kImage)), qPrintable(run.err));
        // Three slots and the image make four lines on standard error, which leaves no room for
        // any further message.
        QCOMPARE(run.err.count(u'\n'), 4);
        QVERIFY(!QFile::exists(path(QStringLiteral("-"))));
        QVERIFY(!QFile::exists(path(QStringLiteral("three.bin"))));  // not the project's destination either
    }

    // Standard output that takes no bytes ends the compile with the system's reason.
    void compile_dashOutput_unwritable_fails()
    {
        writeSlots();
        QFile output(writeFile(m_dir->path(), QStringLiteral("output"), {}));
        // The descriptor is valid but open for reading only, so the first write fails with the
        // system's text for a bad descriptor. Nothing may appear on the result stream then, as no
        // image came about.
        QVERIFY(output.open(QIODevice::ReadOnly));
        const CliRun run = runCliInProcess(
            withSettings({QStringLiteral("compile"), fixturePath(QStringLiteral("cli/good-project.xml")),
                          QStringLiteral("--output"), QStringLiteral("-")}),
            m_dir->path(), false, 0, output.handle());
        QCOMPARE(run.status, CliStatus::Failed);
        QCOMPARE(run.err,
                 QStringLiteral("quorlix-cli: Cannot write the image to standard output: Bad file descriptor\n"));
        QCOMPARE(run.out, QString());
    }

    // The program itself writes the image to its standard output.
    void program_dashOutput_isStandardOutput()
    {
        writeSlots();
        QProcess process;
        process.setWorkingDirectory(m_dir->path());
        process.start(
            QStringLiteral(QUORLIX_CLI),
            withSettings({QStringLiteral("compile"), QStringLiteral("--mode"), QStringLiteral("1"),
                          path(QStringLiteral("bins/a.bin")), path(QStringLiteral("bins/b.bin")),
                          path(QStringLiteral("bins/c.bin")), QStringLiteral("--output"), QStringLiteral("-")}));
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        // The comparison is with the bare 12 bytes. A single result line or newline on standard
        // output would end up in the image of whoever redirects it.
        QCOMPARE(process.readAllStandardOutput(), kImage);
        QVERIFY(QString::fromUtf8(process.readAllStandardError()).endsWith(line({}, QStringLiteral("-"), kImage)));
    }

    // --quiet: nothing on either stream when the command succeeds; the work is done all the same.
    void quiet_printsNothingOnSuccess_data()
    {
        QTest::addColumn<QStringList>("arguments");  // "{dir}" stands for the test's folder
        QTest::addColumn<QString>("written");        // a file the command writes, "" for none
        QTest::newRow("modes") << QStringList{"modes"} << "";
        QTest::newRow("checksum") << QStringList{"checksum", "{dir}/bins/a.bin"} << "";
        QTest::newRow("compile") << QStringList{"compile", fixturePath("cli/good-project.xml")} << "three.bin";
        QTest::newRow("compile, JSON") << QStringList{"compile", fixturePath("cli/good-project.xml"), "--json"}
                                       << "three.bin";
        QTest::newRow("split") << QStringList{"split", "{dir}/bins/a.bin", "--mode", "3", "--output-dir", "{dir}/banks"}
                               << "banks/00-x.bin";
        QTest::newRow("verify") << QStringList{"verify", "{dir}/bins/a.bin", "--mode", "3", "{dir}/bins/a.bin"} << "";
    }

    void quiet_printsNothingOnSuccess()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, written);
        writeSlots();
        // Adds a mode 3 with one bank of 4 bytes, so that a single slot file is already a whole
        // image for split and verify. Lying in the program folder, the settings are found without
        // --settings.
        writeFile(m_dir->path(), QStringLiteral("settings.xml"),
                  fixtureWith(QStringLiteral("cli/settings.xml"),
                              {{"</epromModes>",
                                "<epromMode id=\"3\"><description>One</description><binCount>1</binCount>"
                                "<binFileSize>4</binFileSize><switchDisplay>x</switchDisplay></epromMode>"
                                "</epromModes>"}}));
        arguments.replaceInStrings(QStringLiteral("{dir}"), m_dir->path());
        // Standard error is declared a terminal here, so the silence cannot be put down to the
        // output going to a file.
        const CliRun run = cli(arguments << QStringLiteral("--quiet"), true);
        QCOMPARE(run.status, CliStatus::Done);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QString());
        if (!written.isEmpty())
            QVERIFY(QFile::exists(path(written)));
    }

    // --quiet: a failure still says why on standard error, and a dump that differs says so there.
    void quiet_stillReportsFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");  // "{dir}" stands for the test's folder
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << QStringList{"checksum", "{dir}/none.bin"}
                                      << "quorlix-cli: Cannot read '{dir}/none.bin': No such file\n";
        QTest::newRow("differing dump") << QStringList{
            "verify",
            "{dir}/dump.bin",
            "--mode",
            "1",
            "{dir}/bins/a.bin",
            "{dir}/bins/b.bin",
            "{dir}/bins/c.bin",
            "--settings",
            fixturePath(
                "cli/settings.xml")} << "quorlix-cli: The dump '{dir}/dump.bin' does not match: 2 of 3 banks match.\n";
    }

    void quiet_stillReportsFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        writeSlots();
        // The dump has the third slot's bytes where the second should be, so banks 0 and 2 match
        // and bank 1 does not, which gives 2 of 3.
        writeFile(m_dir->path(), QStringLiteral("dump.bin"), kSlotA + kSlotC + kSlotC);
        arguments.replaceInStrings(QStringLiteral("{dir}"), m_dir->path());
        const CliRun run = cli(arguments << QStringLiteral("--quiet"));
        QCOMPARE(run.status, CliStatus::Failed);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, message.replace(QStringLiteral("{dir}"), m_dir->path()));
    }

    // A mode that cannot hold an image is refused by every command that takes a mode, by its id and
    // fields, before anything is read or written.
    void modeWithoutImage_refusedByEveryCommand_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("arguments");  // {dir} for the test's folder
        const QList<std::pair<const char*, int>> modes{
            {"0-byte banks", 5}, {"no banks", 6}, {"negative binCount", 7}, {"negative binFileSize", 8}};
        for (const auto& [name, mode] : modes) {
            const QString id = QString::number(mode);
            const QList<std::pair<const char*, QStringList>> commands{
                {"map --mode", {"map", "--mode", id}},
                {"compile --mode", {"compile", "--mode", id, "{dir}/s.bin", "{dir}/s.bin", "--output", "{dir}/o.bin"}},
                {"split", {"split", "{dir}/s.bin", "--mode", id, "--output-dir", "{dir}/banks"}},
                {"verify", {"verify", "{dir}/s.bin", "--mode", id, "{dir}/s.bin", "{dir}/s.bin"}},
                {"verify --blank", {"verify", "--blank", "{dir}/s.bin", "--mode", id}},
                {"compile a project", {"compile", "{dir}/project.xml", "--output", "{dir}/o.bin"}},
                {"map a project", {"map", "{dir}/project.xml"}},
                {"burn --mode", {"burn", "--mode", id, "{dir}/s.bin", "{dir}/s.bin", "--dry-run"}},
                {"burn a project", {"burn", "{dir}/project.xml", "--dry-run"}},
                {"read", {"read", "--mode", id, "--output", "{dir}/o.bin", "--dry-run"}},
            };
            for (const auto& [command, arguments] : commands)
                QTest::addRow("%s, %s", name, command) << mode << arguments;
        }
    }

    void modeWithoutImage_refusedByEveryCommand()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, arguments);
        SettingsXml settings;
        // Mode 1 is sound and the other four each have one field that is too small, so the refusal
        // must go by the mode asked for and not by the settings as a whole. The numbers are
        // repeated in the expected message, taken from this list.
        settings.modes = {{1, QStringLiteral("Two"), 2, 4, QStringLiteral("0,1")},
                          {5, QStringLiteral("Empty banks"), 2, 0, QStringLiteral("0,1")},
                          {6, QStringLiteral("No banks"), 0, 4, QString()},
                          {7, QStringLiteral("Fewer than none"), -1, 4, QString()},
                          {8, QStringLiteral("Banks of less than nothing"), 2, -1, QStringLiteral("0,1")}};
        const QString settingsFile = writeFile(m_dir->path(), QStringLiteral("modes.xml"), settings.toXml());
        // The slot file has no bytes, so it would be just right for a bank of 0 bytes. Only a
        // check of the mode itself can refuse that row; a comparison of sizes would let it pass.
        writeFile(m_dir->path(), QStringLiteral("s.bin"), QByteArray());
        writeProject(mode, {path(QStringLiteral("s.bin")), path(QStringLiteral("s.bin"))}, QString());
        arguments.replaceInStrings(QStringLiteral("{dir}"), m_dir->path());
        const CliRun run = cli(arguments << QStringLiteral("--settings") << settingsFile);
        // The result is dereferenced without a check for the end, which holds because each row's
        // id is in the list above. A new id in the rows needs an entry there as well.
        const ModeXml& written = *std::find_if(settings.modes.cbegin(), settings.modes.cend(),
                                               [mode](const ModeXml& m) { return m.id == mode; });
        QCOMPARE(run.status, CliStatus::Failed);
        QCOMPARE(run.out, QString());
        QCOMPARE(run.err, QStringLiteral("quorlix-cli: EPROM mode %1 cannot hold an image: its binCount is %2 and its "
                                         "binFileSize %3; both must be 1 or more.\n")
                              .arg(mode)
                              .arg(written.binCount)
                              .arg(written.binFileSize));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("o.bin"))));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("banks"))));
    }
};

// Runs the tests with a core application only, so no display is needed. The moc output is included
// after it because a class with Q_OBJECT that is defined in a source file needs its generated code
// in the same unit.
QTEST_GUILESS_MAIN(tst_Cli)
#include "tst_cli.moc"
