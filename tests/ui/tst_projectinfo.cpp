// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "projects/CommonDialog.h"
#include "ui/Artwork.h"
#include "ui/ProjectInfoDialog.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>

using namespace quorlix;

namespace {

// In order: mode id, title, destination, time of the last compilation, notes. The notes have two
// lines so that a line break has to survive the dialog. Tests work on a copy and compare it with
// this value to see whether anything changed.
const ProjectInfo kLoaded{3, QStringLiteral("Bench set"), QStringLiteral("%APP\\out.bin"),
                          QStringLiteral("3/14/24 1:05:09 PM"), QStringLiteral("line one\nline two")};

// Looks a control up by object name through all levels of the dialog. It never returns null, so
// callers use the result unchecked. The dialog may be const, but the control found is not, which
// lets tests type and click through it.
template <typename Control>
Control* control(const ProjectInfoDialog& dialog, const QString& name)
{
    // The class must match as well as the name, so a control of another class under the right name
    // ends the run too.
    auto* found = dialog.findChild<Control*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

QLineEdit* titleBox(const ProjectInfoDialog& dialog)
{
    return control<QLineEdit>(dialog, QStringLiteral("txtProjectName"));
}

QPlainTextEdit* notesBox(const ProjectInfoDialog& dialog)
{
    return control<QPlainTextEdit>(dialog, QStringLiteral("txtProjectNotes"));
}

QLineEdit* destinationBox(const ProjectInfoDialog& dialog)
{
    return control<QLineEdit>(dialog, QStringLiteral("txtDestBIN"));
}

// Gives one string per text block, not per line break character. A break made inside a block would
// stay within one string, while "one\n" gives two strings, "one" and an empty one. An empty box
// gives a single empty string.
QStringList linesOf(const QPlainTextEdit* box)
{
    QStringList lines;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    return lines;
}

// The ways in which a test leaves the dialog. With LeftOpen the answerer returns while the dialog
// is still showing.
enum class Leave { CancelButton, CloseButton, Escape, LeftOpen };

}  // namespace

// Lets a test data column hold a Leave. The macro specialises a template of Qt, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Leave)

class tst_ProjectInfo final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every data row, not just once per test function,
    // so each row starts with a new folder and a new main window.
    void init();
    void cleanup();

    void controls_standAtTheirPlaces_data();
    void controls_standAtTheirPlaces();
    void window_isFixedDialogWithMainIcon();
    void open_showsProjectCentredOnMainWindow();
    void ok_takesTextsOverAsTyped();
    void notes_comeBackWithTheirLines_data();
    void notes_comeBackWithTheirLines();
    void notes_shiftEnterStoresLineFeed();
    void cancelOrClose_leavesProject_data();
    void cancelOrClose_leavesProject();
    void browse_fillsDestinationBox();
    void titleCaption_showsTitleAndDate();

private:
    std::unique_ptr<TemporaryFolder> m_dir;
    std::unique_ptr<QWidget> m_main;
    // Any dialog that a test does not answer itself fails the test instead of waiting for a user.
    ProjectInfoDialog::ScopedAnswerer m_unansweredInfo{
        [](ProjectInfoDialog&) { QTest::qFail("unanswered project information dialog", __FILE__, __LINE__); }};
    // Both members stand from the construction of the test object. An answerer that a test creates
    // locally comes later and answers in their place until its scope ends.
    CommonDialog::ScopedAnswerer m_unansweredFile{
        [](QDialog&) { QTest::qFail("unanswered file dialog", __FILE__, __LINE__); }};
};

void tst_ProjectInfo::init()
{
    m_dir = std::make_unique<TemporaryFolder>();
    // A failure here makes Qt Test skip the test function, so tests can rely on the folder.
    QVERIFY(m_dir->isValid());
    // A main window of the design's size, 7515 x 5400 twips with its frame, at 1500, 750.
    m_main = std::make_unique<QWidget>();
    m_main->setWindowIcon(quorlixIcon());
    // At 15 twips to the pixel, 7515 x 5400 is 501 x 360 and 1500, 750 is 100, 50. setGeometry()
    // measures without the frame, so 8 and 27 pixels are taken off for it.
    m_main->setGeometry(100, 50, 501 - 8, 360 - 27);
}

void tst_ProjectInfo::cleanup()
{
    m_main.reset();
    m_dir.reset();
}

// Rectangles are x, y, width and height in pixels. The caption is compared for labels and push
// buttons only; for a text box the empty string just fills the column.
void tst_ProjectInfo::controls_standAtTheirPlaces_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("pixels");

    QTest::newRow("lblInfo(0)") << "lblInfo(0)"
                                << "Project Name: " << QRect(3, 1, 282, 17);
    QTest::newRow("txtProjectName") << "txtProjectName"
                                    << "" << QRect(24, 16, 265, 16);
    QTest::newRow("lblInfo(1)") << "lblInfo(1)"
                                << "Project Notes: " << QRect(1, 33, 282, 15);
    QTest::newRow("txtProjectNotes") << "txtProjectNotes"
                                     << "" << QRect(24, 48, 265, 104);
    QTest::newRow("lblInfo(2)") << "lblInfo(2)"
                                << "Destination BIN File: " << QRect(3, 154, 282, 17);
    QTest::newRow("txtDestBIN") << "txtDestBIN"
                                << "" << QRect(24, 169, 248, 16);
    QTest::newRow("cmdBrowse") << "cmdBrowse"
                               << "..." << QRect(274, 169, 18, 16);
    // The two separators are one pixel high at 189 and 190, so they touch and look like a single
    // line of two pixels.
    QTest::newRow("lnSep(0)") << "lnSep(0)"
                              << "" << QRect(3, 189, 288, 1);
    QTest::newRow("lnSep(1)") << "lnSep(1)"
                              << "" << QRect(3, 190, 288, 1);
    QTest::newRow("cmdOK") << "cmdOK"
                           << "&OK" << QRect(145, 193, 70, 21);
    QTest::newRow("cmdCancel") << "cmdCancel"
                               << "&Cancel" << QRect(221, 193, 70, 21);
}

void tst_ProjectInfo::controls_standAtTheirPlaces()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, pixels);
    // The dialog is never shown in this test, so places, captions and fonts must be right once the
    // constructor is done.
    const ProjectInfoDialog dialog(m_main.get(), m_dir->path());

    const QWidget* found = control<QWidget>(dialog, name);

    QCOMPARE(found->geometry(), pixels);
    // The cast gives null for any other kind of control, which skips the comparison.
    if (auto* label = qobject_cast<const QLabel*>(found))
        QCOMPARE(label->text(), caption);
    if (auto* button = qobject_cast<const QPushButton*>(found))
        QCOMPARE(button->text(), caption);
    const bool smallFont = name == QLatin1String("cmdBrowse");
    // family() returns the family that was asked for, not the one the system found for it, so this
    // holds on a machine without these fonts.
    QCOMPARE(found->font().family(), smallFont ? QStringLiteral("Small Fonts") : QStringLiteral("Verdana"));
    QCOMPARE(found->font().pointSizeF(), smallFont ? 6.75 : 8.25);
}

void tst_ProjectInfo::window_isFixedDialogWithMainIcon()
{
    const ProjectInfoDialog dialog(m_main.get(), m_dir->path());

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Project Information"));
    // 4410 / 15 = 294 and 3240 / 15 = 216. The same minimum and maximum are what keeps the user
    // from resizing the window.
    QCOMPARE(dialog.minimumSize(), QSize(294, 216));  // 4410 x 3240 twips
    QCOMPARE(dialog.maximumSize(), QSize(294, 216));
    // The mask is nonzero if either button is present, so the negation demands that both are
    // absent.
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(dialog.parentWidget(), m_main.get());  // owned: no task bar entry of its own
    // QIcon has no equality operator; equal cache keys show that both windows share one icon.
    QCOMPARE(dialog.windowIcon().cacheKey(), m_main->windowIcon().cacheKey());
    QCOMPARE(dialog.isCancelled(), false);
    QCOMPARE(control<QPushButton>(dialog, QStringLiteral("cmdBrowse"))->toolTip(),
             QStringLiteral("Choose the filename for a new compilation"));
}

void tst_ProjectInfo::open_showsProjectCentredOnMainWindow()
{
    ProjectInfo project = kLoaded;
    QPoint position;
    QString title;
    QStringList notes;
    QString destination;
    // editProject() does not return before the dialog is answered, so this runs inside the call
    // below. It copies what the dialog shows into locals first and clicks OK last; the comparisons
    // follow after the call, where a failure ends the test and not just the lambda.
    const ProjectInfoDialog::ScopedAnswerer answer([&](ProjectInfoDialog& dialog) {
        position = dialog.pos();
        title = titleBox(dialog)->text();
        notes = linesOf(notesBox(dialog));
        destination = destinationBox(dialog)->text();
        control<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    });

    QVERIFY(ProjectInfoDialog::editProject(m_main.get(), project, m_dir->path()));

    // 1500 + 7515 / 2 - 4530 / 2 = 2992.5 and 750 + 5400 / 2 - 3645 / 2 = 1627.5 twips, halves to even.
    QCOMPARE(position, QPoint(200, 108));
    QCOMPARE(title, kLoaded.title);
    QCOMPARE(notes, (QStringList{QStringLiteral("line one"), QStringLiteral("line two")}));
    QCOMPARE(destination, kLoaded.destination);
    QCOMPARE(project, kLoaded);  // OK without edits changes nothing
}

void tst_ProjectInfo::ok_takesTextsOverAsTyped()
{
    ProjectInfo project;
    // A QLineEdit holds 32767 characters unless told otherwise and cuts longer text. 40000
    // characters come back whole only if the dialog raises that limit.
    const QString longTitle = QString(40000, u't');
    const ProjectInfoDialog::ScopedAnswerer answer([&](ProjectInfoDialog& dialog) {
        titleBox(dialog)->setText(longTitle);
        // The spaces at both ends of the first line would be lost if the notes were trimmed on the
        // way.
        notesBox(dialog)->setPlainText(QStringLiteral("  first  \nsecond"));
        destinationBox(dialog)->setText(QString());
        control<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
        // A failed check in here is recorded but leaves only the lambda. The click works at once,
        // so the dialog must already be hidden and not count as cancelled.
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.isCancelled());
    });

    QVERIFY(ProjectInfoDialog::editProject(m_main.get(), project, m_dir->path()));

    QCOMPARE(project.title, longTitle);  // nothing cut, nothing trimmed
    QCOMPARE(project.notes, QStringLiteral("  first  \nsecond"));
    QCOMPARE(project.destination, QString());
    // The dialog has no control for the mode or the date, so both keep their defaults. The cast is
    // there because QCOMPARE wants the same type on both sides.
    QCOMPARE(project.modeId, qint16(0));
    QCOMPARE(project.lastCompiled, QString());
}

// Whatever line ends go in, line feeds come out: "one\r\ntwo" shows two lines and is confirmed as
// "one\ntwo".
void tst_ProjectInfo::notes_comeBackWithTheirLines_data()
{
    QTest::addColumn<QString>("notes");  // as the project holds them
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("confirmed");

    QTest::newRow("line feeds, as read from a file") << "one\ntwo" << QStringList{"one", "two"} << "one\ntwo";
    QTest::newRow("carriage return and line feed") << "one\r\ntwo" << QStringList{"one", "two"} << "one\ntwo";
    QTest::newRow("lone carriage return") << "one\rtwo" << QStringList{"one", "two"} << "one\ntwo";
    // Four lines, the last one empty because the text ends in a line feed. Joined again they must
    // give both the empty line in the middle and the final line feed.
    QTest::newRow("empty line kept") << "one\r\n\r\ntwo\n" << QStringList{"one", "", "two", ""} << "one\n\ntwo\n";
    // QTextDocument::toPlainText() turns a no-break space into an ordinary one, so this row fails
    // if the notes are read back that way.
    QTest::newRow("no-break space kept") << QStringLiteral("a\u00A0b") << QStringList{QStringLiteral("a\u00A0b")}
                                         << QStringLiteral("a\u00A0b");
}

void tst_ProjectInfo::notes_comeBackWithTheirLines()
{
    QFETCH(QString, notes);
    QFETCH(QStringList, lines);
    QFETCH(QString, confirmed);
    ProjectInfo project = kLoaded;
    project.notes = notes;
    // Gets one entry per opening. The second opening starts from the notes the first one stored,
    // so equal entries show that confirming again and again does not change the text any further.
    QList<QStringList> shown;
    const ProjectInfoDialog::ScopedAnswerer answer([&](ProjectInfoDialog& dialog) {
        shown.append(linesOf(notesBox(dialog)));
        control<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    });

    QVERIFY(ProjectInfoDialog::editProject(m_main.get(), project, m_dir->path()));
    QCOMPARE(project.notes, confirmed);
    QVERIFY(ProjectInfoDialog::editProject(m_main.get(), project, m_dir->path()));  // opened again

    QCOMPARE(shown, (QList<QStringList>{lines, lines}));
    QCOMPARE(project.notes, confirmed);
}

// In a QPlainTextEdit, Shift+Enter puts a line separator, U+2028, inside the paragraph, while
// Enter starts a new one. The project must hold a plain line feed for both.
void tst_ProjectInfo::notes_shiftEnterStoresLineFeed()
{
    ProjectInfo project;
    const ProjectInfoDialog::ScopedAnswerer answer([&](ProjectInfoDialog& dialog) {
        QPlainTextEdit* notes = notesBox(dialog);
        notes->setFocus();
        QTest::keyClicks(notes, QStringLiteral("one"));
        QTest::keyClick(notes, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(notes, QStringLiteral("two"));
        QTest::keyClick(notes, Qt::Key_Return);
        QTest::keyClicks(notes, QStringLiteral("three"));
        control<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    });

    QVERIFY(ProjectInfoDialog::editProject(m_main.get(), project, m_dir->path()));
    QCOMPARE(project.notes, QStringLiteral("one\ntwo\nthree"));
}

void tst_ProjectInfo::cancelOrClose_leavesProject_data()
{
    QTest::addColumn<Leave>("leave");

    QTest::newRow("Cancel button") << Leave::CancelButton;
    QTest::newRow("close button") << Leave::CloseButton;
    QTest::newRow("Escape") << Leave::Escape;
    QTest::newRow("left open") << Leave::LeftOpen;
}

// All three boxes are changed before the dialog is left, so a text that is taken over by mistake
// shows up in the comparison with kLoaded.
void tst_ProjectInfo::cancelOrClose_leavesProject()
{
    QFETCH(Leave, leave);
    ProjectInfo project = kLoaded;
    bool cancelled = false;
    const ProjectInfoDialog::ScopedAnswerer answer([&](ProjectInfoDialog& dialog) {
        titleBox(dialog)->setText(QStringLiteral("edited"));
        notesBox(dialog)->clear();
        destinationBox(dialog)->setText(QStringLiteral("edited.bin"));
        switch (leave) {
        case Leave::CancelButton:
            control<QPushButton>(dialog, QStringLiteral("cmdCancel"))->click();
            break;
        case Leave::CloseButton:
            dialog.close();
            break;
        case Leave::Escape:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        case Leave::LeftOpen:
            // Skips the checks below, since the dialog is still visible and nobody has cancelled
            // it. editProject() must report false all the same.
            return;
        }
        QVERIFY(!dialog.isVisible());
        cancelled = dialog.isCancelled();
    });

    QVERIFY(!ProjectInfoDialog::editProject(m_main.get(), project, m_dir->path()));

    QCOMPARE(project, kLoaded);
    if (leave != Leave::LeftOpen)
        QVERIFY(cancelled);
}

// Two dialogs are nested here: the answerer of the project dialog clicks Browse, and the file
// dialog this opens is answered by the other lambda before click() returns.
void tst_ProjectInfo::browse_fillsDestinationBox()
{
    const QString compilationPath = m_dir->filePath(QStringLiteral("images"));
    QVERIFY(QDir().mkpath(compilationPath));
    const QString chosen = compilationPath + QStringLiteral("/new image.bin");  // need not exist yet
    ProjectInfo project = kLoaded;
    QString browseTitle;
    QString browseFolder;
    QStringList afterBrowsing;
    const CommonDialog::ScopedAnswerer file([&](QDialog& shown) {
        // A cast of a reference throws if the dialog is of another class, so a wrong dialog cannot
        // pass unnoticed.
        auto& files = dynamic_cast<QFileDialog&>(shown);
        browseTitle = files.windowTitle();
        browseFolder = files.directory().path();
        // The list tells the two rounds apart. It is empty during the first browse and gets its
        // first entry right after it, so the second browse ends up here.
        if (!afterBrowsing.isEmpty()) {
            files.reject();  // the second browse is cancelled
            return;
        }
        // This is the name of the input box in Qt's own file dialog; a native dialog of the
        // platform has no such child.
        files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(chosen);
        shown.accept();
    });
    const ProjectInfoDialog::ScopedAnswerer answer([&](ProjectInfoDialog& dialog) {
        auto* browse = control<QPushButton>(dialog, QStringLiteral("cmdBrowse"));
        browse->click();
        afterBrowsing.append(destinationBox(dialog)->text());
        browse->click();
        afterBrowsing.append(destinationBox(dialog)->text());
        control<QPushButton>(dialog, QStringLiteral("cmdOK"))->click();
    });

    QVERIFY(ProjectInfoDialog::editProject(m_main.get(), project, compilationPath));

    QCOMPARE(browseTitle, QStringLiteral("Choose A BIN File"));
    QCOMPARE(browseFolder, compilationPath);
    // The first entry is the accepted file, the second shows that a cancelled browse leaves the
    // box as it was.
    QCOMPARE(afterBrowsing, (QStringList{chosen, chosen}));
    QCOMPARE(project.destination, chosen);
}

void tst_ProjectInfo::titleCaption_showsTitleAndDate()
{
    QCOMPARE(projectTitleCaption(kLoaded), QStringLiteral("Project: Bench set\nCompiled: 3/14/24 1:05:09 PM"));
    ProjectInfo edited;
    edited.title = QStringLiteral("New");
    // A project that was never compiled keeps the second line, with the space after the colon and
    // no date.
    QCOMPARE(projectTitleCaption(edited), QStringLiteral("Project: New\nCompiled: "));
    QCOMPARE(kNoProjectCaption, QStringLiteral("<no project file loaded>"));
}

QUORLIX_TEST_MAIN(tst_ProjectInfo)
#include "tst_projectinfo.moc"
