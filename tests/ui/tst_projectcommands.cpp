// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "WidgetTestSupport.h"

#include "projects/CommonDialog.h"
#include "projects/ProjectClock.h"
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/MainWindow.h"
#include "ui/ProjectInfoDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

using namespace quorlix;

namespace {

// Builds the settings.xml that startWindow() writes. It defines mode 1 with two slots and mode 2
// with four. They stand at indexes 0 and 1 of the mode box, so startupMode "2" starts with index
// 1, while "99" matches neither and leaves the window without a mode.
QByteArray settings(const QString& startupMode)
{
    SettingsXml settings;
    settings.compilationPath = QStringLiteral("%APP/Images");
    settings.startupMode = startupMode;
    settings.modes = {{1, QStringLiteral("Two"), 2, 4, QStringLiteral("0,1")},
                      {2, QStringLiteral("Four"), 4, 4, QStringLiteral("00,01,10,11")}};
    return settings.toXml();
}

// Builds a project file whose title, destination, compile time and notes are fixed. The tests
// compare against these literals, and the failing-load rows cut elements out by their exact text,
// so a value changed here must be changed there too.
QByteArray project(int mode, const QStringList& binFiles)
{
    ProjectXml project;
    project.epromMode = mode;
    project.projectTitle = QStringLiteral("Field test set");
    project.destinationBIN = QStringLiteral("%APP\\Images\\fieldtest.bin");
    project.lastCompiled = QStringLiteral("14.03.2024 09:26:53");
    project.projectNotes = QStringLiteral("line one\nline two");
    project.binFiles = binFiles;
    return project.toXml();
}

// The file dialog's view of its current folder's files that shows: the list or the details.
QAbstractItemView* fileView(QFileDialog& dialog)
{
    // QFileDialog holds both views as children under these object names, so the view mode decides
    // which one a click can reach.
    if (dialog.viewMode() == QFileDialog::List)
        return dialog.findChild<QListView*>(QStringLiteral("listView"));
    return dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
}

// The names the view lists, sorted.
QStringList namesListed(const QAbstractItemView& view)
{
    // Rows are counted below the view's root index, which is the folder shown. Counting from the
    // model's own top would give the file system's roots instead.
    QStringList names;
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row)
        names.append(model->index(row, 0, view.rootIndex()).data().toString());
    names.sort();
    return names;
}

// Finds the first row below the view's root whose text equals the name. Without a match the index
// is invalid, which the caller has to check before asking for its rectangle.
QModelIndex rowShowing(const QAbstractItemView& view, const QString& name)
{
    const QAbstractItemModel* model = view.model();
    for (int row = 0; row < model->rowCount(view.rootIndex()); ++row) {
        const QModelIndex index = model->index(row, 0, view.rootIndex());
        if (index.data().toString() == name)
            return index;
    }
    return QModelIndex();
}

}  // namespace

// Drives the project commands through the real window and its dialogs. A test calls startWindow(),
// installs an answerer for the dialogs it expects, clicks a button and then compares the controls,
// the recorded messages and the files on disk. Answerers must be in place before the click,
// because the dialog is answered while click() is still running.
class tst_ProjectCommands final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadCommand_fillsWindowAndShowsInformation();
    void load_tooManyBinFiles_stopsWithError();
    void load_notAProject_changesNothing();
    void load_fault_isToldOnStandardError_data();
    void load_fault_isToldOnStandardError();
    void save_thenLoad_reproducesTheProject();
    void save_withoutMode_isRefusedBeforeTheDialog();
    void editAndBrowse_setTheDestination();
    void load_failingPartWay_showsWhatTheWindowHolds_data();
    void load_failingPartWay_showsWhatTheWindowHolds();
    void load_extraBinFiles_goIntoHiddenSlots();
    void save_emptiesHiddenSlotsBeyondBinCount();
    void loadDialog_loadsAListedProjectWhoseNameIsNotUtf8();
    void loadDialog_loadsATypedEscapedProjectName();
    void saveDialog_writesTheListedFileOfThatByteName();
    void browse_setsAListedImageWhoseNameIsNotUtf8();

private:
    MainWindow& startWindow(const QString& startupMode);
    QStringList slotFiles(int count) const;
    void answerFileDialog(const QString& path);
    // Shows the file dialog in m_folder and, once it lists the names listed (in any order), double-
    // clicks the row that shows shownName.
    void answerByDoubleClicking(const QString& shownName, const QStringList& listed);
    // Shows the file dialog in m_folder, types the name into its name box and presses Enter.
    void answerByTyping(const QString& name);
    QFileDialog& showInFolder(QDialog& dialog);

    // These four are pointers so that init() and cleanup() can give each test a new set, although
    // Qt Test runs all tests on one object.
    std::unique_ptr<TemporaryFolder> m_folder;
    std::unique_ptr<MessageRecorder> m_messages;
    std::unique_ptr<MainWindow> m_window;
    // Stays installed until another answer helper replaces it or cleanup() drops it.
    std::unique_ptr<CommonDialog::ScopedAnswerer> m_fileAnswer;
    // Titles of the file dialogs answered in the current test, in order. An empty list shows that
    // a command stopped before its dialog.
    QStringList m_fileDialogs;
    // A dialog that a test does not answer itself fails the test instead of waiting for a user.
    ProjectInfoDialog::ScopedAnswerer m_unansweredInfo{
        [](ProjectInfoDialog&) { QTest::qFail("unanswered project information dialog", __FILE__, __LINE__); }};
};

// Qt Test calls this before each test function and also before each data row, so no row sees files
// or messages of the row before.
void tst_ProjectCommands::init()
{
    m_folder = std::make_unique<TemporaryFolder>();
    m_messages = std::make_unique<MessageRecorder>();
    // The list lives as long as the test object, so titles from the previous test would otherwise
    // be counted again.
    m_fileDialogs.clear();
}

// Runs after a failed test as well. The window goes first, while the answerer, the message
// recorder and the folder it was started on still exist.
void tst_ProjectCommands::cleanup()
{
    m_window.reset();
    m_fileAnswer.reset();
    m_messages.reset();
    m_folder.reset();
}

// Starts a window that has the temporary folder as its program folder, so %APP in a path becomes
// that folder. The settings file has to be written before the window is built and started. The
// returned reference holds until cleanup() or another call.
MainWindow& tst_ProjectCommands::startWindow(const QString& startupMode)
{
    writeFile(m_folder->path(), QStringLiteral("settings.xml"), settings(startupMode));
    m_window = std::make_unique<MainWindow>(m_folder->path());
    m_window->start();
    return *m_window;
}

// Reads the first count slot controls, hidden ones included, so that tests can see files in slots
// the current mode does not show. The count must not exceed the number of controls, which is four
// with these settings.
QStringList tst_ProjectCommands::slotFiles(int count) const
{
    QStringList files;
    for (int i = 0; i < count; ++i)
        files.append(m_window->slotPanel().slotWidgets()[i]->binFile());
    return files;
}

// Answers the next file dialog without showing it, by setting folder and name and accepting. The
// path is captured by value because the lambda runs later, when the caller's argument may be gone.
void tst_ProjectCommands::answerFileDialog(const QString& path)
{
    m_fileAnswer = std::make_unique<CommonDialog::ScopedAnswerer>([this, path](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        m_fileDialogs.append(files.windowTitle());
        files.setDirectory(QFileInfo(path).absolutePath());
        files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(QFileInfo(path).fileName());
        // QFileDialog makes accept() protected while QDialog has it public. Through the base
        // reference the call compiles, and being virtual it still runs QFileDialog's own version,
        // which checks the chosen name.
        static_cast<QDialog&>(files).accept();
    });
}

// Shows the dialog for the answers that use real mouse and key events. Those need an active
// window, so it waits for activation before returning.
QFileDialog& tst_ProjectCommands::showInFolder(QDialog& dialog)
{
    auto& files = static_cast<QFileDialog&>(dialog);
    m_fileDialogs.append(files.windowTitle());
    files.setDirectory(m_folder->path());
    files.show();
    files.activateWindow();
    // qFail() records the failure but does not leave the function, so the dialog is returned in
    // either case.
    if (!QTest::qWaitForWindowActive(&files))
        QTest::qFail("the file dialog is not active", __FILE__, __LINE__);
    return files;
}

// The listed names must be the complete content the dialog shows, settings.xml included where its
// filter lets it through. The QTRY and QVERIFY macros return from the lambda, not from the test,
// when they fail.
void tst_ProjectCommands::answerByDoubleClicking(const QString& shownName, const QStringList& listed)
{
    m_fileAnswer = std::make_unique<CommonDialog::ScopedAnswerer>([this, shownName, listed](QDialog& dialog) {
        QFileDialog& files = showInFolder(dialog);
        QAbstractItemView* view = fileView(files);
        // The dialog lists the folder in its own time, and an arriving row moves the rows after it:
        // the click goes where the row stands once every name is listed.
        QStringList expected = listed;
        // namesListed() returns sorted names, so the expected ones are sorted too and callers may
        // give them in any order.
        expected.sort();
        QTRY_COMPARE(namesListed(*view), expected);
        const QModelIndex row = rowShowing(*view, shownName);
        // An invalid row has an empty rectangle, and the click would land on some unrelated spot.
        QVERIFY(row.isValid());
        // visualRect() is in viewport coordinates, so the click goes to the viewport and not to
        // the view.
        doubleClick(view->viewport(), view->visualRect(row).center());
        // The double click alone must choose the file and close the dialog; nothing here calls
        // accept().
        QTRY_VERIFY(!files.isVisible());
    });
}

// Enters a name as a user would, by key events, so that the dialog's own handling of typed text is
// part of the test.
void tst_ProjectCommands::answerByTyping(const QString& name)
{
    m_fileAnswer = std::make_unique<CommonDialog::ScopedAnswerer>([this, name](QDialog& dialog) {
        QFileDialog& files = showInFolder(dialog);
        auto* edit = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        edit->setFocus();
        edit->clear();
        // The keys are sent to the dialog and reach whichever widget has the focus, so typing must
        // wait for the name box to have it.
        QTRY_VERIFY(edit->hasFocus());
        typeText(&files, name);
        // Enter must not be pressed before the whole name has arrived unchanged, or the dialog
        // would look for a different file.
        QTRY_COMPARE(edit->text(), name);
        pressEnter(&files);
        QTRY_VERIFY(!files.isVisible());
    });
}

// Loads a project by the button and checks every place that shows it: mode box, slots, destination
// box, title label and information dialog.
void tst_ProjectCommands::loadCommand_fillsWindowAndShowsInformation()
{
    // Starts in mode 1 so that the file's mode 2 shows as a change of the box from index 0 to 1.
    MainWindow& window = startWindow(QStringLiteral("1"));
    const QString file = writeFile(m_folder->path(), QStringLiteral("p.xml"),
                                   project(2, {"/bins/monitor.bin", "%APP\\Bins\\diag.bin", "", "/bins/spare.bin"}));
    // Slot 1 starts with another file, so the comparison below also proves that loading replaces
    // what a slot held.
    window.slotPanel().slotWidgets()[1]->setBinFile(QStringLiteral("/old.bin"));
    answerFileDialog(file);
    QStringList shown;
    const ProjectInfoDialog::ScopedAnswerer info([&](ProjectInfoDialog& dialog) {
        shown << dialog.findChild<QLineEdit*>(QStringLiteral("txtProjectName"))->text()
              << dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtProjectNotes"))->toPlainText()
              << dialog.findChild<QLineEdit*>(QStringLiteral("txtDestBIN"))->text();
        dialog.reject();
    });

    window.findChild<QPushButton*>(QStringLiteral("cmdLoadProject"))->click();

    QCOMPARE(m_fileDialogs.size(), 1);
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("cboEPROMType"))->currentIndex(), 1);
    // Loading puts the program folder in place of %APP and keeps the backslashes that follow. An
    // empty entry keeps its position, so the fourth file stays in the fourth slot.
    QCOMPARE(slotFiles(4),
             (QStringList{"/bins/monitor.bin", m_folder->path() + "\\Bins\\diag.bin", "", "/bins/spare.bin"}));
    // The destination, unlike the slot files, is shown with %APP as it stands in the project file.
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->text(),
             QStringLiteral("%APP\\Images\\fieldtest.bin"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblProjectTitle"))->text(),
             QStringLiteral("Project: Field test set\nCompiled: 14.03.2024 09:26:53"));
    QCOMPARE(shown, (QStringList{"Field test set", "line one\nline two", "%APP\\Images\\fieldtest.bin"}));
    QVERIFY(m_messages->shown().isEmpty());
}

// Five files meet four slot controls. The first four are filled in before the fifth raises the
// error, and the destination box is set as well, so this failure leaves a partly loaded window.
void tst_ProjectCommands::load_tooManyBinFiles_stopsWithError()
{
    MainWindow& window = startWindow(QStringLiteral("1"));
    const QString file = writeFile(m_folder->path(), QStringLiteral("p.xml"),
                                   project(1, {"/a.bin", "/b.bin", "/c.bin", "/d.bin", "/e.bin"}));
    // If the information dialog did follow, m_unansweredInfo would fail the test.
    window.loadProject(file, true);  // the information dialog must not follow
    QCOMPARE(m_messages->texts(), QStringList{"Error"});
    QCOMPARE(slotFiles(4), (QStringList{"/a.bin", "/b.bin", "/c.bin", "/d.bin"}));
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->text(),
             QStringLiteral("%APP\\Images\\fieldtest.bin"));
}

// A file that is not XML gives one message and leaves slots and title label alone, in contrast to
// a file that fails at one of its fields.
void tst_ProjectCommands::load_notAProject_changesNothing()
{
    MainWindow& window = startWindow(QStringLiteral("2"));
    window.slotPanel().slotWidgets()[0]->setBinFile(QStringLiteral("/kept.bin"));
    const QString file = writeFile(m_folder->path(), QStringLiteral("p.xml"), "this is no XML");
    window.loadProject(file, true);
    QCOMPARE(
        m_messages->texts(),
        QStringList{
            "The project file could not be loaded properly.  Please verify that the file is in the correct format."});
    QCOMPARE(slotFiles(1), QStringList{"/kept.bin"});
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblProjectTitle"))->text(),
             QStringLiteral("<no project file loaded>"));
}

void tst_ProjectCommands::load_fault_isToldOnStandardError_data()
{
    QTest::addColumn<QByteArray>("document");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");  // {file} stands for the project file
    // Complete apart from epromMode, so that the row using it can fail at that field alone. The
    // empty lastCompiled and projectNotes elements count as present.
    const QString fields = QStringLiteral(
        "<destinationBIN>d</destinationBIN><lastCompiled/><projectTitle>t"
        "</projectTitle><projectNotes/>");
    QTest::newRow("mismatched end tag")
        << QByteArray("<QuorlixProject>\n <projectTitle>x</projecttitle>")
        << "The project file could not be loaded properly.  Please verify that the file is in the correct format."
        << "quorlix: {file}:2:19: not well-formed XML (Start-end tags mismatch); nothing was read\n";
    QTest::newRow("epromMode not a number")
        << ("<QuorlixProject>" + fields + "<epromMode>two</epromMode></QuorlixProject>").toUtf8() << "Error"
        << "quorlix: {file}: <epromMode> is 'two', not a 16-bit number\n";
    // projectNotes and epromMode are absent here too, but reading stops at the first missing
    // field, so projectTitle alone is reported.
    QTest::newRow("no projectTitle") << QByteArray(
        "<QuorlixProject><destinationBIN>d</destinationBIN><lastCompiled/></QuorlixProject>")
                                     << "Error"
                                     << "quorlix: {file}: <projectTitle> is missing\n";
}

void tst_ProjectCommands::load_fault_isToldOnStandardError()
{
    QFETCH(QByteArray, document);
    QFETCH(QString, message);
    QFETCH(QString, line);
    MainWindow& window = startWindow(QStringLiteral("2"));
    const QString file = writeFile(m_folder->path(), QStringLiteral("p.xml"), document);
    // The capture begins after the window has started, so the exact comparison covers what loading
    // writes and nothing from startup.
    const StandardErrorCapture standardError;
    window.loadProject(file, true);
    // replace() changes the fetched string in place, filling in the path that was unknown when the
    // data rows were built.
    QCOMPARE(standardError.text(), line.replace(QStringLiteral("{file}"), file));
    QCOMPARE(m_messages->texts(), QStringList{message});
    // The comparison above has returned already unless there is exactly one message, so first()
    // has an element to give.
    QCOMPARE(m_messages->shown().first().title, QStringLiteral("Quorlix"));
}

// Saves a project set up through the dialogs, empties the slots and loads it again. An empty slot,
// a Windows path and notes of two lines must come back unchanged.
void tst_ProjectCommands::save_thenLoad_reproducesTheProject()
{
    MainWindow& window = startWindow(QStringLiteral("2"));
    const QList<SlotWidget*>& controls = window.slotPanel().slotWidgets();
    const QStringList files{"/bins/0.bin", "", "C:\\BINS\\2.BIN", "/bins/3.bin"};
    for (int i = 0; i < 4; ++i)
        controls[i]->setBinFile(files[i]);
    const ProjectInfoDialog::ScopedAnswerer info([](ProjectInfoDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtProjectName"))->setText(QStringLiteral("Bench set"));
        dialog.findChild<QPlainTextEdit*>(QStringLiteral("txtProjectNotes"))->setPlainText(QStringLiteral("a\nb"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtDestBIN"))->setText(QStringLiteral("bench.bin"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    window.findChild<QPushButton*>(QStringLiteral("cmdEditProject"))->click();
    // The box now differs from the project, whose destination became bench.bin through the
    // information dialog.
    window.findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->setText(QStringLiteral("typed.bin"));

    const QDateTime moment(QDate(2026, 12, 22), QTime(11, 42, 7));
    // Saving stamps the project with the clock's time. Holding the clock at one moment makes that
    // text predictable; it stays held until the function ends.
    const ProjectClock::ScopedTime clock(moment);
    const QString file = m_folder->filePath(QStringLiteral("saved.xml"));
    answerFileDialog(file);
    window.findChild<QPushButton*>(QStringLiteral("cmdSaveProject"))->click();

    QVERIFY(m_messages->shown().isEmpty());
    QVERIFY(QFile::exists(file));
    QCOMPARE(window.project().lastCompiled, generalDateText(moment));
    // The reload puts the project's destination back over the typed one.
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->text(), QStringLiteral("bench.bin"));

    // Without emptying the slots first, the comparison after loading would pass on the values
    // still standing there.
    for (SlotWidget* control : controls)
        control->clear();
    window.loadProject(file, false);
    QCOMPARE(slotFiles(4), files);
    QCOMPARE(window.project().title, QStringLiteral("Bench set"));
    QCOMPARE(window.project().notes, QStringLiteral("a\nb"));
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblProjectTitle"))->text(),
             "Project: Bench set\nCompiled: " + generalDateText(moment));
}

// Startup mode 99 is not in the settings, so no mode is selected and saving has to be refused.
void tst_ProjectCommands::save_withoutMode_isRefusedBeforeTheDialog()
{
    MainWindow& window = startWindow(QStringLiteral("99"));
    // An answerer is installed although no dialog may come: if one did, its title would land in
    // m_fileDialogs and fail the check below.
    answerFileDialog(m_folder->filePath(QStringLiteral("never.xml")));
    window.findChild<QPushButton*>(QStringLiteral("cmdSaveProject"))->click();
    QCOMPARE(m_messages->texts(), QStringList{"Please select an EPROM mode"});
    QVERIFY(m_fileDialogs.isEmpty());

    // The direct call makes the same check for itself, so a second message appears and still no
    // file is written.
    window.saveProject(m_folder->filePath(QStringLiteral("never.xml")));
    QCOMPARE(m_messages->shown().size(), 2);
    QVERIFY(!QFile::exists(m_folder->filePath(QStringLiteral("never.xml"))));
}

// Browsing fills the destination box but not the project, whose destination is still empty at the
// end.
void tst_ProjectCommands::editAndBrowse_setTheDestination()
{
    MainWindow& window = startWindow(QStringLiteral("1"));
    const QString chosen = m_folder->filePath(QStringLiteral("chosen.bin"));
    answerFileDialog(chosen);
    window.findChild<QPushButton*>(QStringLiteral("cmdBrowse"))->click();
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->text(), chosen);

    // Cancel on the information dialog leaves the destination box as it is.
    const ProjectInfoDialog::ScopedAnswerer info([](ProjectInfoDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("txtDestBIN"))->setText(QStringLiteral("other.bin"));
        // Closing the dialog counts as Cancel, so the text typed into it just before is dropped.
        dialog.close();
    });
    window.findChild<QPushButton*>(QStringLiteral("cmdEditProject"))->click();
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->text(), chosen);
    QCOMPARE(window.project().destination, QString());
}

void tst_ProjectCommands::load_failingPartWay_showsWhatTheWindowHolds_data()
{
    // The project's fields in reading order: destinationBIN, lastCompiled, projectTitle,
    // projectNotes, epromMode. A reading that stops takes over those before the bad one.
    QTest::addColumn<QString>("removed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("destination");
    QTest::addColumn<QString>("compiled");
    const QString destination = QStringLiteral("%APP\\Images\\fieldtest.bin");
    const QString compiled = QStringLiteral("14.03.2024 09:26:53");
    // The destination and the compile time come before the title in reading order, so they are
    // taken over and the title stays empty.
    QTest::newRow("no projectTitle") << "<projectTitle>Field test set</projectTitle>"
                                     << "" << destination << compiled;
    QTest::newRow("no epromMode") << "<epromMode>2</epromMode>"
                                  << "Field test set" << destination << compiled;
    // This is the first field read, so nothing at all is taken over.
    QTest::newRow("no destinationBIN") << "<destinationBIN>" + destination + "</destinationBIN>"
                                       << ""
                                       << ""
                                       << "";
}

// After a failing load the controls and the held project differ. The test first checks that the
// controls are untouched, then reads the project directly and through the title label.
void tst_ProjectCommands::load_failingPartWay_showsWhatTheWindowHolds()
{
    QFETCH(QString, removed);
    QFETCH(QString, title);
    QFETCH(QString, destination);
    QFETCH(QString, compiled);
    MainWindow& window = startWindow(QStringLiteral("1"));
    window.slotPanel().slotWidgets()[0]->setBinFile(QStringLiteral("/kept.bin"));
    auto* destinationBox = window.findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"));
    destinationBox->setText(QStringLiteral("typed.bin"));
    auto* titleLabel = window.findChild<QLabel*>(QStringLiteral("lblProjectTitle"));
    // The file has mode 2 and other slot files than the window, so taking over either would show
    // in the comparisons below.
    QByteArray bytes = project(2, {"/a.bin", "/b.bin"});
    // Cuts the whole element out. The text must match the builder's output exactly; otherwise
    // nothing is removed and the load succeeds, which fails the test.
    bytes.replace(removed.toUtf8(), QByteArray());
    const QString file = writeFile(m_folder->path(), QStringLiteral("p.xml"), bytes);

    window.loadProject(file, true);  // no information dialog after the error

    // The controls show nothing of the file: mode, slots, destination box and title label stay.
    QCOMPARE(m_messages->texts(), QStringList{"Error"});
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("cboEPROMType"))->currentIndex(), 0);
    QCOMPARE(slotFiles(2), (QStringList{"/kept.bin", ""}));
    QCOMPARE(destinationBox->text(), QStringLiteral("typed.bin"));
    QCOMPARE(titleLabel->text(), QStringLiteral("<no project file loaded>"));
    // The fields read before the stop are the window's project now.
    QCOMPARE(window.project().title, title);
    QCOMPARE(window.project().destination, destination);

    // Cancel in the information dialog still rewrites the title label from the project held, and
    // leaves the destination box.
    const ProjectInfoDialog::ScopedAnswerer info([](ProjectInfoDialog& dialog) { dialog.reject(); });
    window.findChild<QPushButton*>(QStringLiteral("cmdEditProject"))->click();
    // This is where the compile time is checked. For the row without destinationBIN the label must
    // read "Project: " and "Compiled: " with nothing after either.
    QCOMPARE(titleLabel->text(), "Project: " + title + "\nCompiled: " + compiled);
    QCOMPARE(destinationBox->text(), QStringLiteral("typed.bin"));
}

void tst_ProjectCommands::load_extraBinFiles_goIntoHiddenSlots()
{
    // Mode 1 has two slots; the settings' largest mode has four, so four slot controls exist.
    MainWindow& window = startWindow(QStringLiteral("1"));
    // Four files for a mode with two slots are accepted, because the limit is the number of slot
    // controls and not the mode's count.
    const QString file =
        writeFile(m_folder->path(), QStringLiteral("p.xml"), project(1, {"/a.bin", "/b.bin", "/c.bin", "/d.bin"}));
    window.loadProject(file, false);

    QVERIFY(m_messages->shown().isEmpty());
    const QList<SlotWidget*>& controls = window.slotPanel().slotWidgets();
    QCOMPARE(controls.size(), 4);
    QCOMPARE(slotFiles(4), (QStringList{"/a.bin", "/b.bin", "/c.bin", "/d.bin"}));
    // isHidden() tells whether the control itself was hidden, whereas isVisible() would also
    // depend on the windows around it.
    QVERIFY(!controls[0]->isHidden());
    QVERIFY(!controls[1]->isHidden());
    QVERIFY(controls[2]->isHidden());
    QVERIFY(controls[3]->isHidden());
}

void tst_ProjectCommands::save_emptiesHiddenSlotsBeyondBinCount()
{
    MainWindow& window = startWindow(QStringLiteral("1"));
    const QList<SlotWidget*>& controls = window.slotPanel().slotWidgets();
    const QStringList files{"/a.bin", "/b.bin", "/hidden-c.bin", "/hidden-d.bin"};
    for (int i = 0; i < 4; ++i)
        controls[i]->setBinFile(files[i]);
    // Makes sure that the last file really sits in a hidden slot; otherwise the test would prove
    // nothing.
    QVERIFY(controls[3]->isHidden());

    const QString file = m_folder->filePath(QStringLiteral("saved.xml"));
    window.saveProject(file);

    // Only the mode's slots are saved, and the reload that follows empties the hidden ones.
    QVERIFY(m_messages->shown().isEmpty());
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The closing tag right after the second file shows that no third entry was written. On
    // failure the whole file is printed.
    QVERIFY2(bytes.contains("<binFiles><binFile>/a.bin</binFile><binFile>/b.bin</binFile></binFiles>"),
             bytes.constData());
    QCOMPARE(slotFiles(4), (QStringList{"/a.bin", "/b.bin", "", ""}));
}

// The byte FE never occurs in valid UTF-8, so the file name cannot be decoded as usual. The dialog
// has to list it with the byte written out as \xFE and still open the right file.
void tst_ProjectCommands::loadDialog_loadsAListedProjectWhoseNameIsNotUtf8()
{
    MainWindow& window = startWindow(QStringLiteral("2"));
    writeFile(m_folder->path(), QStringLiteral("plain.xml"), project(1, {}));
    // Here \xFE is one byte; the letter after it is no hex digit, so the escape ends there. With
    // the doubled backslash below, the same name is the four visible characters of the escape.
    writeRawFile(m_folder->path(), "w\xFEproj.xml", project(1, {"/bins/a.bin"}));
    answerByDoubleClicking(QStringLiteral("w\\xFEproj.xml"), {"plain.xml", "settings.xml", "w\\xFEproj.xml"});
    const ProjectInfoDialog::ScopedAnswerer info([](ProjectInfoDialog& dialog) { dialog.reject(); });

    window.findChild<QPushButton*>(QStringLiteral("cmdLoadProject"))->click();

    QCOMPARE(m_fileDialogs, QStringList{"Choose A Project File"});
    QVERIFY(m_messages->shown().isEmpty());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblProjectTitle"))->text(),
             QStringLiteral("Project: Field test set\nCompiled: 14.03.2024 09:26:53"));
    QCOMPARE(slotFiles(1), QStringList{"/bins/a.bin"});
}

// The same file is reached by typing the escaped form, so the name box must turn backslash, x, F,
// E back into the single byte.
void tst_ProjectCommands::loadDialog_loadsATypedEscapedProjectName()
{
    MainWindow& window = startWindow(QStringLiteral("2"));
    writeRawFile(m_folder->path(), "w\xFEproj.xml", project(1, {"/bins/a.bin"}));
    answerByTyping(QStringLiteral("w\\xFEproj.xml"));
    const ProjectInfoDialog::ScopedAnswerer info([](ProjectInfoDialog& dialog) { dialog.reject(); });

    window.findChild<QPushButton*>(QStringLiteral("cmdLoadProject"))->click();

    QVERIFY(m_messages->shown().isEmpty());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral("lblProjectTitle"))->text(),
             QStringLiteral("Project: Field test set\nCompiled: 14.03.2024 09:26:53"));
}

// Saving over the listed file must write to the byte name it stands for, and not create a second
// file whose name contains a real backslash.
void tst_ProjectCommands::saveDialog_writesTheListedFileOfThatByteName()
{
    MainWindow& window = startWindow(QStringLiteral("1"));
    window.slotPanel().slotWidgets()[0]->setBinFile(QStringLiteral("/bins/saved.bin"));
    writeRawFile(m_folder->path(), "w\xFEproj.xml", "old");
    answerByDoubleClicking(QStringLiteral("w\\xFEproj.xml"), {"settings.xml", "w\\xFEproj.xml"});

    window.findChild<QPushButton*>(QStringLiteral("cmdSaveProject"))->click();

    QCOMPARE(m_fileDialogs, QStringList{"Choose A Project File"});
    QVERIFY(m_messages->shown().isEmpty());
    // Reads by bytes, since the path of this file has no ordinary QString form to open it with.
    const QByteArray saved = readRawFile(QFile::encodeName(m_folder->path()) + "/w\xFEproj.xml");
    QVERIFY2(saved.contains("<binFile>/bins/saved.bin</binFile>"), saved.constData());
    // QDir does not list the undecodable name here, so settings.xml stands alone. A file saved
    // under the literal escaped text would appear as a second entry.
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::Files), QStringList{"settings.xml"});  // nothing else
}

void tst_ProjectCommands::browse_setsAListedImageWhoseNameIsNotUtf8()
{
    MainWindow& window = startWindow(QStringLiteral("1"));
    // The helper returns the path in the program's escaped text form, which is what the
    // destination box must show.
    const QString image = writeRawFile(m_folder->path(), "w\xFEimage.bin", "old image");
    // settings.xml is in the folder too but is not expected, because this dialog lists BIN files.
    answerByDoubleClicking(QStringLiteral("w\\xFEimage.bin"), {"w\\xFEimage.bin"});

    window.findChild<QPushButton*>(QStringLiteral("cmdBrowse"))->click();

    QCOMPARE(m_fileDialogs, QStringList{"Choose A BIN File"});
    QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->text(), image);
}

// The test class is declared in a source file with Q_OBJECT, so the moc output has to be included
// after it for the slots to be found and linked.
QUORLIX_TEST_MAIN(tst_ProjectCommands)
#include "tst_projectcommands.moc"
