// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "TestSupport.h"

#include "projects/ProjectClock.h"
#include "projects/ProjectFile.h"

#include <QDir>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <csignal>

using namespace quorlix;

namespace {

// Checks how projects are saved as XML and read back, including what happens when a save or a load
// fails. Most checks are tables: a _data method fills rows, and the method of the same name runs
// once per row in a fresh temporary folder with the US locale as default. Hand-written documents
// are put together from the helpers below, written to that folder and read with kProgramFolder,
// the text that replaces %APP in slot paths. Results are judged by status, by what takeOver
// changes in a ProjectInfo, and by the slot list, which stays outside that struct.
const QString kProgramFolder = QStringLiteral("/opt/quorlix");

// The window's fields before a load, so that a test sees which of them a reading replaced.
const ProjectInfo kBefore{99, QStringLiteral("old title"), QStringLiteral("old destination"),
                          QStringLiteral("old date"), QStringLiteral("old notes")};

// A project document with the given elements inside the root, in UTF-8.
QByteArray project(const QString& inner, const QString& root = QStringLiteral("QuorlixProject"))
{
    // The inner text goes in as it stands, so callers pass finished markup and have to escape
    // special characters themselves. Another root name gives a well-formed document that is not a
    // project.
    return (u'<' + root + u'>' + inner + QStringLiteral("</") + root + u'>').toUtf8();
}

// Nothing is escaped here either, which lets a row pass entities or deliberately odd text such as
// " 4E0 ".
QString element(const QString& name, const QString& text)
{
    return u'<' + name + u'>' + text + QStringLiteral("</") + name + u'>';
}

// Every element of a file, each one given by its name and replaced or left out per row.
struct Elements {
    // These defaults and kFullyRead with kFullyReadSlots describe the same project, so a change to
    // one has to be made in the others too.
    QString epromMode = element(QStringLiteral("epromMode"), QStringLiteral("4"));
    QString projectTitle = element(QStringLiteral("projectTitle"), QStringLiteral("Bench set"));
    QString destinationBIN = element(QStringLiteral("destinationBIN"), QStringLiteral("%APP\\out.bin"));
    QString lastCompiled = element(QStringLiteral("lastCompiled"), QStringLiteral("1/2/24 3:04:05 AM"));
    QString projectNotes = element(QStringLiteral("projectNotes"), QStringLiteral("line one\nline two"));
    // The empty element in the middle stands for an empty slot. It must come back as an empty
    // entry, or the third path would move up one position.
    QString binFiles = QStringLiteral(
        "<binFiles><binFile>/bins/a.bin</binFile><binFile/>"
        "<binFile>%APP/b.bin</binFile></binFiles>");

    // This is the order the writer uses. The reader does not depend on it, as the reversed row
    // shows.
    QString inOrder() const
    {
        return epromMode + projectTitle + destinationBIN + lastCompiled + projectNotes + binFiles;
    }
};

// The destination still holds %APP: a load leaves it unexpanded, unlike the slot paths.
const ProjectInfo kFullyRead{4, QStringLiteral("Bench set"), QStringLiteral("%APP\\out.bin"),
                             QStringLiteral("1/2/24 3:04:05 AM"), QStringLiteral("line one\nline two")};
// The third slot shows the expansion: %APP/b.bin with /opt/quorlix gives /opt/quorlix/b.bin.
const QStringList kFullyReadSlots{QStringLiteral("/bins/a.bin"), QString(), kProgramFolder + QStringLiteral("/b.bin")};

// Puts the byte order mark in front of the text. Without the flag the encoder would leave it out,
// and a UTF-16 document with no declaration would have nothing to announce its byte order.
QByteArray encoded(const QString& text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
    return encoder(text);
}

// Lets writes to files stop at a few bytes while it lives, as a full disk would: the one failure
// that stops root too.
class FileSizeLimit final {
public:
    // The limit holds for the whole process, not just for one file, so an object of this class
    // should live only around the one call that has to fail.
    explicit FileSizeLimit(rlim_t bytes)
    {
        // By default SIGXFSZ ends the process. Once it is ignored, a write past the limit fails
        // with an error that the code under test can report. This has to come before the limit is
        // lowered.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without special rights.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse order: the limit goes up first, so that no write can meet
    // the default signal action while the limit is still low.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit and the handler a second time, perhaps in the middle of
    // another object's life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

}  // namespace

// Test tables keep their cells by meta type, so both types must be declared before addColumn and
// QFETCH can use them.
Q_DECLARE_METATYPE(ProjectReadStatus)
Q_DECLARE_METATYPE(ProjectInfo)

class tst_ProjectFile final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each data row as well, not just around each test
    // method.
    void init();
    void cleanup();

    void save_writesTheTreeByteForByte();
    void generalDate_followsTheLocale_data();
    void generalDate_followsTheLocale();
    void saveThenRead_givesTheProjectBack_data();
    void saveThenRead_givesTheProjectBack();
    void read_faultTellsWhere_data();
    void read_faultTellsWhere();
    void read_handWrittenFiles_data();
    void read_handWrittenFiles();
    void read_indentedFileWithDeclaration();
    void read_missingFile_readsNothing();
    void nonUtf8Path_savedWithItsBytesAndReadBack();
    void failedSave_keepsOldFileAndNamesIt_data();
    void failedSave_keepsOldFileAndNamesIt();

private:
    // Replaced for each row, so rows can reuse a name such as project.xml without seeing one
    // another's files.
    std::unique_ptr<TemporaryFolder> m_dir;
};

void tst_ProjectFile::init()
{
    m_dir = std::make_unique<TemporaryFolder>();
    QVERIFY(m_dir->isValid());
    // The save test expects the date in US form, 3/14/24 1:05:09 PM, so the result must not hang
    // on the locale of the machine that runs it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_ProjectFile::cleanup()
{
    // The default locale is shared by the whole process, so it is put back for whatever runs next.
    QLocale::setDefault(QLocale::system());
    m_dir.reset();
}

void tst_ProjectFile::save_writesTheTreeByteForByte()
{
    // Has to stay in scope until lastCompiledNow() has been called, because the expected bytes
    // contain this very time.
    const ProjectClock::ScopedTime clock(QDateTime(QDate(2024, 3, 14), QTime(13, 5, 9)));
    ProjectFile saved;
    saved.epromMode = -2;
    saved.projectTitle = QStringLiteral("Field <test> & set");
    saved.destinationBIN = QStringLiteral("%APP\\Images\\fieldtest.bin");
    saved.lastCompiled = lastCompiledNow();
    saved.projectNotes = QStringLiteral("first line\nsecond line");
    // The null string is an empty slot between two used ones. It is written as <binFile/> and not
    // dropped, since a slot is known by its position alone.
    saved.binFiles = {QStringLiteral("C:\\Bins\\monitor.bin"), QStringLiteral("%APP\\Bins\\diag.bin"), QString(),
                      QStringLiteral("/srv/bins/spare.bin")};
    const QString file = m_dir->filePath(QStringLiteral("field.xml"));

    // The writer returns an error message, so nullopt means that the save succeeded.
    QCOMPARE(writeProjectFile(file, saved), std::nullopt);

    // Comparing raw bytes pins what a round trip would not show: no XML declaration, no
    // indentation, the order of the elements, and %APP and backslashes written unchanged.
    QCOMPARE(readAll(file),
             QByteArray("<QuorlixProject><epromMode>-2</epromMode>"
                        "<projectTitle>Field &lt;test&gt; &amp; set</projectTitle>"
                        "<destinationBIN>%APP\\Images\\fieldtest.bin</destinationBIN>"
                        "<lastCompiled>3/14/24 1:05:09 PM</lastCompiled>"
                        "<projectNotes>first line\nsecond line</projectNotes>"
                        "<binFiles><binFile>C:\\Bins\\monitor.bin</binFile><binFile>%APP\\Bins\\diag.bin</binFile>"
                        "<binFile/><binFile>/srv/bins/spare.bin</binFile></binFiles></QuorlixProject>"));
}

void tst_ProjectFile::generalDate_followsTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "3/14/24 1:05:09 PM";
    QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "14.03.24 13:05:09";
    QTest::newRow("en_GB") << QLocale(QLocale::English, QLocale::UnitedKingdom) << "14/03/2024 13:05:09";
    QTest::newRow("ja_JP") << QLocale(QLocale::Japanese, QLocale::Japan) << "2024/03/14 13時05分09秒";
}

// The locale is passed in explicitly, so the US default set in init plays no part here.
void tst_ProjectFile::generalDate_followsTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);

    QCOMPARE(generalDateText(QDateTime(QDate(2024, 3, 14), QTime(13, 5, 9)), locale), text);
}

void tst_ProjectFile::saveThenRead_givesTheProjectBack_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("notes");
    QTest::addColumn<QString>("notesRead");

    QTest::newRow("two lines") << "Set"
                               << "one\ntwo"
                               << "one\ntwo";
    // Reading turns both \r\n and a lone \r into \n, so one\r\ntwo\rthree comes back as three
    // lines. That is why the expected notes have their own column.
    QTest::newRow("carriage returns become line feeds") << "Set"
                                                        << "one\r\ntwo\rthree"
                                                        << "one\ntwo\nthree";
    // Text made of blanks and line feeds alone is easily lost as formatting between elements. Here
    // it is content and must survive.
    QTest::newRow("blanks and empty lines kept") << "  padded  "
                                                 << "\n  \n\n"
                                                 << "\n  \n\n";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
    QTest::newRow("markup and other scripts") << "<a href=\"x\">&amp;</a> 'q'"
                                              << "Grüße, 日本語\tend"
                                              << "Grüße, 日本語\tend";
}

void tst_ProjectFile::saveThenRead_givesTheProjectBack()
{
    QFETCH(QString, title);
    QFETCH(QString, notes);
    QFETCH(QString, notesRead);
    ProjectFile saved;
    // The largest value a qint16 holds, so the upper end of the range makes the round trip too.
    saved.epromMode = 32767;
    saved.projectTitle = title;
    saved.destinationBIN = QStringLiteral("%APP/images/out.bin");
    saved.lastCompiled = QStringLiteral("3/14/24 1:05:09 PM");
    saved.projectNotes = notes;
    saved.binFiles = {QString(), QStringLiteral("%APP/bins/b.bin"), QStringLiteral("/bins/c d.bin")};
    const QString file = m_dir->filePath(QStringLiteral("round.xml"));
    QCOMPARE(writeProjectFile(file, saved), std::nullopt);

    const ProjectReading reading = readProjectFile(file, kProgramFolder);

    QCOMPARE(reading.status, ProjectReadStatus::Read);
    ProjectFile expected = saved;
    expected.projectNotes = notesRead;
    expected.binFiles[1] = kProgramFolder + QStringLiteral("/bins/b.bin");  // only slot paths expand
    QCOMPARE(reading.project, expected);
}

void tst_ProjectFile::read_handWrittenFiles_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<ProjectReadStatus>("status");
    QTest::addColumn<ProjectInfo>("fields");  // kBefore after takeOver
    QTest::addColumn<QStringList>("binFiles");

    using S = ProjectReadStatus;
    const Elements e;
    const QStringList noSlots;
    // Takes the struct by value, so the base stays as it was and each call yields a changed copy.
    const auto with = [](ProjectInfo info, auto change) {
        change(info);
        return info;
    };
    // This and the next three values form a ladder that follows the reader's order: destination,
    // date, title, notes, and the mode last. Reading stops at the first element that is missing,
    // and what came before it is kept. A file without a title therefore gives the new destination
    // and date, but the old title, the old notes and mode 99.
    const ProjectInfo destinationRead = with(kBefore, [](ProjectInfo& i) { i.destination = kFullyRead.destination; });
    const ProjectInfo dateRead =
        with(destinationRead, [](ProjectInfo& i) { i.lastCompiled = kFullyRead.lastCompiled; });
    const ProjectInfo titleRead = with(dateRead, [](ProjectInfo& i) { i.title = kFullyRead.title; });
    const ProjectInfo notesRead = with(titleRead, [](ProjectInfo& i) { i.notes = kFullyRead.notes; });
    const auto withMode = [&](qint16 mode) { return with(kFullyRead, [mode](ProjectInfo& i) { i.modeId = mode; }); };
    // The pointer to member picks the element to drop. A null string adds nothing when the parts
    // are joined, so the rest of the document is unchanged.
    const auto without = [&](QString Elements::*part) {
        Elements changed = e;
        changed.*part = QString();
        return project(changed.inOrder());
    };
    const auto withModeText = [&](const QString& text) {
        Elements changed = e;
        changed.epromMode = element(QStringLiteral("epromMode"), text);
        return project(changed.inOrder());
    };

    QTest::newRow("written order") << project(e.inOrder()) << S::Read << kFullyRead << kFullyReadSlots;
    // The title inside <extra> comes before the real one, so a search through the whole document
    // would find the wrong text. Only direct children of the root count.
    QTest::newRow("reversed order, extra elements, comments, attributes")
        << project(QStringLiteral("<extra a=\"1\"><projectTitle>not this one</projectTitle></extra>") + e.binFiles
                   + QStringLiteral("<!-- note -->") + e.projectNotes + e.lastCompiled
                   + QStringLiteral("<unknown>x</unknown>") + e.destinationBIN + e.projectTitle + e.epromMode)
        << S::Read << kFullyRead << kFullyReadSlots;
    // The first element of a name wins, not the last.
    QTest::newRow("second title ignored")
        << project(e.inOrder() + element(QStringLiteral("projectTitle"), QStringLiteral("Second"))) << S::Read
        << kFullyRead << kFullyReadSlots;
    QTest::newRow("empty binFiles") << project(Elements().inOrder().replace(e.binFiles, QStringLiteral("<binFiles/>")))
                                    << S::Read << kFullyRead << noSlots;
    QTest::newRow("no binFiles") << without(&Elements::binFiles) << S::Read << kFullyRead << noSlots;
    // The expansion is a plain, case-sensitive text replacement at each place and knows no word
    // ends: %APPS%APP becomes /opt/quorlixS/opt/quorlix, while %app stays.
    QTest::newRow("%APP twice, in lower case, elsewhere unexpanded")
        << project(
               Elements().inOrder().replace(e.binFiles, QStringLiteral("<binFiles><binFile>%APP/x/%APP.bin</binFile>"
                                                                       "<binFile>%app/y.bin</binFile>"
                                                                       "<binFile>%APPS%APP</binFile></binFiles>")))
        << S::Read << kFullyRead
        << QStringList{kProgramFolder + QStringLiteral("/x/") + kProgramFolder + QStringLiteral(".bin"),
                       QStringLiteral("%app/y.bin"), kProgramFolder + QStringLiteral("S") + kProgramFolder};
    // Entity, plain text and CDATA are joined into one string, and the line ends become \n: the
    // result is "a & b", "<c>" and a final line feed.
    QTest::newRow("text with entities, CDATA and CRLF")
        << project(Elements().inOrder().replace(
               e.projectNotes, QStringLiteral("<projectNotes>a &amp; b\r\n<![CDATA[<c>]]>\r</projectNotes>")))
        << S::Read << with(kFullyRead, [](ProjectInfo& i) { i.notes = QStringLiteral("a & b\n<c>\n"); })
        << kFullyReadSlots;

    // The destination is checked first, so without it no field is replaced.
    QTest::newRow("no destinationBIN") << without(&Elements::destinationBIN) << S::NoDestinationBIN << kBefore
                                       << noSlots;
    QTest::newRow("no lastCompiled") << without(&Elements::lastCompiled) << S::NoLastCompiled << destinationRead
                                     << noSlots;
    QTest::newRow("no projectTitle") << without(&Elements::projectTitle) << S::NoProjectTitle << dateRead << noSlots;
    QTest::newRow("no projectNotes") << without(&Elements::projectNotes) << S::NoProjectNotes << titleRead << noSlots;
    // The mode is checked after the four texts, so these are all replaced while modeId stays 99.
    // The slot list stays empty although the file has binFiles.
    QTest::newRow("no epromMode") << without(&Elements::epromMode) << S::BadEPROMMode << notesRead << noSlots;
    QTest::newRow("epromMode empty") << withModeText("") << S::BadEPROMMode << notesRead << noSlots;
    QTest::newRow("epromMode not a number") << withModeText("two") << S::BadEPROMMode << notesRead << noSlots;
    // This row and the next settle the rounding together: rounding half up would give 3 for 2.5,
    // and cutting off would give 3 for 3.5.
    QTest::newRow("epromMode a half, rounded to even")
        << withModeText("2.5") << S::Read << withMode(2) << kFullyReadSlots;
    QTest::newRow("epromMode 3.5, rounded to even") << withModeText("3.5") << S::Read << withMode(4) << kFullyReadSlots;
    QTest::newRow("epromMode with exponent and blanks")
        << withModeText(" 4E0 ") << S::Read << withMode(4) << kFullyReadSlots;
    QTest::newRow("epromMode hexadecimal") << withModeText("0x4") << S::BadEPROMMode << notesRead << noSlots;
    // One more than qint16 can hold. It must be refused and not wrap round to -32768.
    QTest::newRow("epromMode over 16 bits") << withModeText("32768") << S::BadEPROMMode << notesRead << noSlots;
    QTest::newRow("epromMode smallest, with blanks")
        << withModeText(" -32768 ") << S::Read << withMode(-32768) << kFullyReadSlots;
    // The document is well-formed, so it does load. It then fails as if its first required element
    // were missing, and has no status of its own.
    QTest::newRow("another root element")
        << project(e.inOrder(), QStringLiteral("Quorlix")) << S::NoDestinationBIN << kBefore << noSlots;

    QTest::newRow("not XML") << QByteArray("epromMode=4\ntitle=Bench set\n") << S::NotLoaded << kBefore << noSlots;
    // With that end tag gone, </QuorlixProject> meets a binFiles that is still open.
    QTest::newRow("not well-formed") << project(e.inOrder()).replace("</binFiles>", "") << S::NotLoaded << kBefore
                                     << noSlots;
    QTest::newRow("empty file") << QByteArray() << S::NotLoaded << kBefore << noSlots;

    const QString unicodeTitle = QStringLiteral("Prüfsatz 試験");
    // project() returns UTF-8 bytes, so they are decoded here to be encoded anew in the rows
    // below.
    const QString unicodeProject =
        QString::fromUtf8(project(Elements().inOrder().replace(QStringLiteral("Bench set"), unicodeTitle)));
    const ProjectInfo unicodeRead = with(kFullyRead, [&](ProjectInfo& i) { i.title = unicodeTitle; });
    QTest::newRow("UTF-16 LE with byte order mark") << encoded(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?>") + unicodeProject, QStringConverter::Utf16LE)
                                                    << S::Read << unicodeRead << kFullyReadSlots;
    // No declaration here, so the byte order mark alone has to tell the encoding.
    QTest::newRow("UTF-16 BE with byte order mark")
        << encoded(unicodeProject, QStringConverter::Utf16BE) << S::Read << unicodeRead << kFullyReadSlots;
    QTest::newRow("UTF-8 with byte order mark")
        << encoded(unicodeProject, QStringConverter::Utf8) << S::Read << unicodeRead << kFullyReadSlots;

    const QString latinTitle = QStringLiteral("Café – à la carte");
    const ProjectInfo latinRead = with(kFullyRead, [&](ProjectInfo& i) { i.title = latinTitle; });
    QByteArray windows1252 = "<?xml version='1.0' encoding='windows-1252'?>" + project(e.inOrder());
    // Byte 0x96 is a dash in windows-1252 but a control character in ISO 8859-1, so the row fails
    // if the two are confused. The rest of the document is ASCII and has the same bytes in both
    // encodings.
    windows1252.replace("Bench set", "Caf\xE9 \x96 \xE0 la carte");
    QTest::newRow("8-bit encoding its declaration names") << windows1252 << S::Read << latinRead << kFullyReadSlots;
    // The content is plain ASCII and could be read anyway, but an encoding name that is not known
    // stops the load.
    QTest::newRow("encoding unknown") << "<?xml version=\"1.0\" encoding=\"x-no-such\"?>" + project(e.inOrder())
                                      << S::NotLoaded << kBefore << noSlots;
}

void tst_ProjectFile::read_handWrittenFiles()
{
    QFETCH(QByteArray, document);
    QFETCH(ProjectReadStatus, status);
    QFETCH(ProjectInfo, fields);
    QFETCH(QStringList, binFiles);
    const QString file = writeFile(m_dir->path(), QStringLiteral("project.xml"), document);

    const ProjectReading reading = readProjectFile(file, kProgramFolder);

    QCOMPARE(reading.status, status);
    // Starting from the old values shows both sides: which fields takeOver replaces and which it
    // leaves alone.
    ProjectInfo info = kBefore;
    reading.takeOver(info);
    QCOMPARE(info.destination, fields.destination);
    QCOMPARE(info.lastCompiled, fields.lastCompiled);
    QCOMPARE(info.title, fields.title);
    QCOMPARE(info.notes, fields.notes);
    QCOMPARE(info.modeId, fields.modeId);
    QCOMPARE(reading.project.binFiles, binFiles);
}

void tst_ProjectFile::read_faultTellsWhere_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<int>("line");  // 0: the file is well-formed
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("badEPROMMode");  // null for none
    const QString mismatch = QStringLiteral("Start-end tags mismatch");
    // The date and the notes are empty but present, which is enough for the reader to go on to the
    // mode.
    const QString fields = QStringLiteral(
        "<projectTitle>t</projectTitle><destinationBIN>d</destinationBIN>"
        "<lastCompiled/><projectNotes/>");
    // Null, and not just empty, because the test tells "no text expected" by isNull().
    const QString null;
    // Lines and columns count from 1, and the column is that of the end tag's name: the blank is
    // 1, <projectTitle> takes 2 to 15, x is 16, </ is 17 and 18, so the name starts at 19.
    QTest::newRow("mismatched end tag") << QByteArray("<QuorlixProject>\n <projectTitle>x</projecttitle>") << 2 << 19
                                        << mismatch << null;
    // <a> takes columns 1 to 3, the two letters 4 and 5, </ 6 and 7, so b is at 8. Counted in
    // UTF-8 bytes it would be at 10.
    QTest::newRow("8-bit encoding, columns in characters")
        << QByteArray("<?xml version='1.0' encoding='windows-1252'?>\n<a>\xE9\xE9</b>") << 2 << 8 << mismatch << null;
    // The refused text is kept for the message. In the next row the element is missing, so there
    // is no text, though the status is the same.
    QTest::newRow("epromMode not a number")
        << project(fields + QStringLiteral("<epromMode>two</epromMode>")) << 0 << 0 << null << "two";
    QTest::newRow("no epromMode") << project(fields) << 0 << 0 << null << null;
}

void tst_ProjectFile::read_faultTellsWhere()
{
    QFETCH(QByteArray, document);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, reason);
    QFETCH(QString, badEPROMMode);
    const QString file = writeFile(m_dir->path(), QStringLiteral("project.xml"), document);

    const ProjectReading reading = readProjectFile(file, kProgramFolder);

    // The line number also chooses the kind of row: above 0 a syntax fault is expected, at 0 a
    // well-formed file with a bad mode.
    QCOMPARE(reading.status, line > 0 ? ProjectReadStatus::NotLoaded : ProjectReadStatus::BadEPROMMode);
    QCOMPARE(reading.syntax,
             line > 0 ? std::optional<XmlSyntaxFault>(XmlSyntaxFault{line, column, reason}) : std::nullopt);
    QCOMPARE(reading.badEPROMMode, badEPROMMode.isNull() ? std::nullopt : std::optional<QString>(badEPROMMode));
}

void tst_ProjectFile::read_indentedFileWithDeclaration()
{
    const ProjectReading reading =
        readProjectFile(fixturePath(QStringLiteral("projects/field-test.xml")), kProgramFolder);

    QCOMPARE(reading.status, ProjectReadStatus::Read);
    ProjectInfo info;
    reading.takeOver(info);
    QCOMPARE(info, (ProjectInfo{2, QStringLiteral("Field test set"), QStringLiteral("%APP\\Images\\fieldtest.bin"),
                                QStringLiteral("14.03.2024 13:05:09"),
                                QStringLiteral("Monitor and diagnostics\nfor the field units")}));
    // The expansion leaves separators alone, so the program folder's slashes are followed by the
    // backslashes from the file.
    QCOMPARE(reading.project.binFiles,
             (QStringList{QStringLiteral("C:\\Bins\\monitor.bin"), kProgramFolder + QStringLiteral("\\Bins\\diag.bin"),
                          QString(), QStringLiteral("C:\\Bins\\spare.bin")}));
}

void tst_ProjectFile::read_missingFile_readsNothing()
{
    const ProjectReading reading = readProjectFile(m_dir->filePath(QStringLiteral("absent.xml")), kProgramFolder);

    // A file that is not there gets the same status as one that is not well-formed.
    QCOMPARE(reading.status, ProjectReadStatus::NotLoaded);
    ProjectInfo info = kBefore;
    reading.takeOver(info);
    QCOMPARE(info, kBefore);
}

void tst_ProjectFile::nonUtf8Path_savedWithItsBytesAndReadBack()
{
    // The name caf\xE9.bin as the listing gives it: the byte that is not UTF-8 kept as U+DCE9.
    const QString odd = QStringLiteral("/bins/caf") + QChar(0xDCE9) + QStringLiteral(".bin");
    ProjectFile saved;
    saved.epromMode = 1;
    // The second name has a real é, U+00E9. The two look alike but name different files, so they
    // must stay apart both in the file and after reading.
    saved.binFiles = {odd, QStringLiteral("/bins/caf\u00E9.bin")};
    const QString file = m_dir->filePath(QStringLiteral("odd.xml"));
    QCOMPARE(writeProjectFile(file, saved), std::nullopt);

    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    // The bytes are checked because a round trip alone would also pass with some private escape.
    // The first name keeps its single byte E9, the second is written as UTF-8, C3 A9, so this file
    // as a whole is not valid UTF-8.
    QVERIFY2(bytes.contains("<binFile>/bins/caf\xE9.bin</binFile><binFile>/bins/caf\xC3\xA9.bin</binFile>"),
             bytes.constData());

    const ProjectReading reading = readProjectFile(file, kProgramFolder);
    QCOMPARE(reading.status, ProjectReadStatus::Read);
    QCOMPARE(reading.project.binFiles, saved.binFiles);
}

void tst_ProjectFile::failedSave_keepsOldFileAndNamesIt_data()
{
    QTest::addColumn<QString>("target");  // relative to the test folder
    QTest::addColumn<bool>("targetIsFolder");
    QTest::addColumn<QByteArray>("oldContent");
    QTest::addColumn<bool>("diskFull");

    // An empty oldContent in the other rows means that no file is created beforehand.
    QTest::newRow("disk full over an old file") << "project.xml" << false << QByteArray("<old>project</old>") << true;
    QTest::newRow("folder missing") << "no such folder/project.xml" << false << QByteArray() << false;
    QTest::newRow("name of a folder") << "project.xml" << true << QByteArray() << false;
}

void tst_ProjectFile::failedSave_keepsOldFileAndNamesIt()
{
    QFETCH(QString, target);
    QFETCH(bool, targetIsFolder);
    QFETCH(QByteArray, oldContent);
    QFETCH(bool, diskFull);
    const QString file = m_dir->filePath(target);
    if (!oldContent.isEmpty())
        writeFile(m_dir->path(), target, oldContent);
    if (targetIsFolder)
        QVERIFY(QDir(m_dir->path()).mkdir(target));
    // Taken after the set-up and before the save, with hidden entries, so that a temporary file
    // left behind by the failed save shows up in the last comparison.
    const QStringList entriesBefore =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    ProjectFile saved;
    // Long enough that the document cannot fit within the 8 bytes the limit allows.
    saved.projectNotes = QString(4096, u'n');

    std::optional<QString> message;
    if (diskFull) {
        // The block ends the limit right after the save. The checks below may write output to a
        // file, and that would be cut off as well.
        const FileSizeLimit limit(8);
        message = writeProjectFile(file, saved);
    } else {
        message = writeProjectFile(file, saved);
    }

    QVERIFY(message.has_value());
    QVERIFY2(message->startsWith(QStringLiteral("The project file \"%1\" could not be saved: ").arg(file)),
             qPrintable(*message));
    QVERIFY2(!message->endsWith(QStringLiteral(": ")), qPrintable(*message));  // a reason follows
    if (!oldContent.isEmpty())
        QCOMPARE(readAll(file), oldContent);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), entriesBefore);
}

// Runs the tests without a GUI application, so no display is needed. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_ProjectFile)
#include "tst_projectfile.moc"
