// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "WidgetTestSupport.h"

#include "projects/CommonDialog.h"
#include "projects/ProjectFile.h"
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

using namespace quorlix;

namespace {

// Builds the settings.xml that init() writes for each test. compile_refusesDestination calls it
// again and compares the result with the file on disk, so it has to return the same bytes on each
// call.
QByteArray settings()
{
    SettingsXml settings;
    // %APP resolves to the folder handed to MainWindow. init() does not create Images there, so a
    // compile that gets as far as writing has to ask for that folder first.
    settings.compilationPath = QStringLiteral("%APP/Images");
    // The two numbers after the name are the slot count and the slot size in bytes. The ids must
    // run 1, 2, 3 and so on in list order, because chooseMode() turns an id into a list index by
    // subtracting one. Modes 1 to 4 differ in layout; 5 to 8 have a zero or negative count or size
    // and so can hold no image.
    settings.modes = {{1, QStringLiteral("Two"), 2, 4, QStringLiteral("00,01")},
                      {2, QStringLiteral("Two, byte-swapped"), 2, 4, QStringLiteral("00,01")},
                      {3, QStringLiteral("Two, on two chips"), 2, 4, QStringLiteral("00,01")},
                      {4, QStringLiteral("Two odd ones, byte-swapped"), 2, 3, QStringLiteral("00,01")},
                      {5, QStringLiteral("Empty banks"), 2, 0, QStringLiteral("00,01")},
                      {6, QStringLiteral("No banks"), 0, 4, QString()},
                      {7, QStringLiteral("Fewer than none"), -1, 4, QString()},
                      {8, QStringLiteral("Banks of less than nothing"), 2, -1, QStringLiteral("00,01")}};
    // %OUT is defined through %ROMS, which is defined through %APP, so resolving it takes three
    // steps: %OUT\game.bin, %ROMS\out\game.bin, %APP\roms\out\game.bin, and then the real folder.
    settings.customPaths = {{QStringLiteral("%ROMS"), QStringLiteral("%APP\\roms")},
                            {QStringLiteral("%OUT"), QStringLiteral("%ROMS\\out")}};
    // Layout elements are spliced into the generated text. QByteArray::replace changes nothing
    // when the pattern is absent, so a different spelling of the epromMode tag would silently
    // leave modes 2 to 4 with the plain layout.
    return settings.toXml()
        .replace("<epromMode id=\"2\">", "<epromMode id=\"2\"><byteSwap>1</byteSwap>")
        .replace("<epromMode id=\"3\">", "<epromMode id=\"3\"><interleave>2x8</interleave>")
        .replace("<epromMode id=\"4\">", "<epromMode id=\"4\"><byteSwap>1</byteSwap>");
}

}  // namespace

// Drives the compile command through a real MainWindow, by clicks and keys, and checks messages,
// files on disk and the status strip. Each test, and each data row, gets a new temporary folder
// and window from init(), so files, slots and the selected mode never carry over. A slot ending in
// _data supplies the rows for the test of the same name.
class tst_CompileCommand final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void compileEndingInMessage_returnsStripAndButton();
    void compile_writesImageIntoCompilationFolder();
    void compile_followsTheModesLayout_data();
    void compile_followsTheModesLayout();
    void doubleClickOnWindowSurface_restoresStartSize();
    void compile_refusesDestination_data();
    void compile_refusesDestination();
    void compile_expandsPathMappingTags_keepsThemInSlotsAndProject();
    void slotMessages_showTheSlotsTextAsWritten_data();
    void slotMessages_showTheSlotsTextAsWritten();
    void compile_givesFocusBackToButton();
    void modeWithoutImage_compileAndVerifyRefuseIt_data();
    void modeWithoutImage_compileAndVerifyRefuseIt();

private:
    // The checks inside return from this helper only. A failure is still recorded against the
    // running test, but the caller goes on with its next line.
    void waitUntilStripHidden();
    // Chooses the mode of that id with the keyboard, as a user does (the ids follow the list).
    void chooseMode(int id);
    QPushButton* compileButton() const { return m_window->findChild<QPushButton*>(QStringLiteral("cmdCompileBIN")); }

    std::unique_ptr<TemporaryFolder> m_folder;
    // Declared after the folder so that it is also destroyed before it, the same order that
    // cleanup() follows.
    std::unique_ptr<MainWindow> m_window;
};

void tst_CompileCommand::init()
{
    // The order matters: the folder must exist and contain settings.xml before the window is built
    // on its path. The last step waits until the window is really on screen, since the tests send
    // it mouse and key events.
    m_folder = std::make_unique<TemporaryFolder>();
    writeFile(m_folder->path(), QStringLiteral("settings.xml"), settings());
    m_window = std::make_unique<MainWindow>(m_folder->path());
    QVERIFY(m_window->start());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void tst_CompileCommand::cleanup()
{
    // The window goes first, while the folder it works in still exists.
    m_window.reset();
    m_folder.reset();
}

void tst_CompileCommand::waitUntilStripHidden()
{
    // The strip is still moving when a compile returns, and this timer runs until it has gone.
    // Polling the timer rather than sleeping ends the wait as soon as it stops, with five seconds
    // as the limit.
    auto* timer = m_window->findChild<QTimer*>(QStringLiteral("tmrToggleStatus"));
    QVERIFY(timer);
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 5000);
    // This is the height without the strip. With the strip fully shown it is 5700, so a strip that
    // stopped halfway would give a value in between and fail here.
    QCOMPARE(m_window->outerHeight(), 5400.0);
}

void tst_CompileCommand::chooseMode(int id)
{
    // Id 4 sits at index 3, so from index 0 it takes three Down presses. The loop only moves down:
    // an entry above the current one is not reached, which is why callers compare currentMode().id
    // afterwards. The id must exist in the list, or the index never gets there and the loop does
    // not end.
    auto* selector = m_window->findChild<QComboBox*>(QStringLiteral("cboEPROMType"));
    while (selector->currentIndex() < id - 1)
        QTest::keyClick(selector, Qt::Key_Down);
}

void tst_CompileCommand::compileEndingInMessage_returnsStripAndButton()
{
    // The starting values are the ones that fail the checks below, so a compile that shows no
    // message cannot pass by accident.
    bool buttonEnabledDuringCompile = true;
    double heightDuringCompile = 0;
    QStringList texts;
    // The message appears in the middle of the compile, which makes this callback the place to
    // sample the button and the window height. click() returns only after the compile has ended,
    // so the samples are complete by then.
    const MessageBox::ScopedAnswerer answer([&](const MessageRequest& request) {
        texts.append(request.text);
        buttonEnabledDuringCompile = compileButton()->isEnabled();
        heightDuringCompile = m_window->outerHeight();
        return MessageAnswer::Ok;
    });

    compileButton()->click();

    // No slot has a file yet, so the path after "Cannot Find:" is empty. The list holds one text,
    // so the compile stops at the first bad slot and does not go on to report 01.
    QCOMPARE(texts, QStringList{"BIN File Missing: 00\r\nCannot Find: \r\nPlease verify that this file exists."});
    QVERIFY(!buttonEnabledDuringCompile);
    QCOMPARE(heightDuringCompile, 5700.0);  // the strip was fully shown while the compile ran
    QVERIFY(compileButton()->isEnabled());
    waitUntilStripHidden();
}

void tst_CompileCommand::compile_writesImageIntoCompilationFolder()
{
    MessageRecorder messages;
    // The compile asks before it creates the Images folder; without a Yes there would be no image
    // to read back.
    messages.answerQuestionsWith(MessageAnswer::Yes);
    const QList<SlotWidget*>& controls = m_window->slotPanel().slotWidgets();
    controls[0]->setBinFile(writeFile(m_folder->path(), QStringLiteral("a.bin"), QByteArray::fromHex("00010203")));
    controls[1]->setBinFile(writeFile(m_folder->path(), QStringLiteral("b.bin"), QByteArray::fromHex("10111213")));
    m_window->findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->setText(QStringLiteral("image.bin"));

    compileButton()->click();

    QCOMPARE(messages.texts(), QStringList{"The path specified: '" + m_folder->path()
                                           + "/Images' does not exist.  Do you want to create it?"});
    // The plain layout joins the slots in order: four bytes of slot 00, then four of slot 01.
    QCOMPARE(readAll(m_folder->filePath(QStringLiteral("Images/image.bin"))), QByteArray::fromHex("0001020310111213"));
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("lblAddingFileName"))->text(),
             QStringLiteral("Adding: b.bin"));
    waitUntilStripHidden();
}

void tst_CompileCommand::compile_followsTheModesLayout_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QList<QByteArray>>("bytes");
    // Bytes change places in pairs within each slot: 00 01 02 03 becomes 01 00 03 02, and 10 11 12
    // 13 becomes 11 10 13 12.
    QTest::newRow("byteSwap") << 2 << QStringList{"image.bin"}
                              << QList<QByteArray>{QByteArray::fromHex("0100030211101312")};
    // An empty image list marks a row that must be refused; the test branches on it.
    QTest::newRow("byteSwap of an odd slot size: refused") << 4 << QStringList{} << QList<QByteArray>{};
    // The joined bytes 00 01 02 03 10 11 12 13 are dealt out in turn: those at even offsets go to
    // image-1, those at odd offsets to image-2. The destination image.bin itself is not created.
    QTest::newRow("interleave 2x8") << 3 << QStringList{"image-1.bin", "image-2.bin"}
                                    << QList<QByteArray>{QByteArray::fromHex("00021012"),
                                                         QByteArray::fromHex("01031113")};
}

void tst_CompileCommand::compile_followsTheModesLayout()
{
    QFETCH(int, mode);
    QFETCH(QStringList, images);
    QFETCH(QList<QByteArray>, bytes);
    MessageRecorder messages;
    messages.answerQuestionsWith(MessageAnswer::Yes);
    chooseMode(mode);
    QCOMPARE(m_window->currentMode().id, mode);
    const QList<SlotWidget*>& controls = m_window->slotPanel().slotWidgets();
    const qsizetype size = m_window->currentMode().binFileSize;
    // Files are cut to the mode's slot size, so mode 4 gets 00 01 02. A four-byte file would be
    // the wrong size there, and the row is meant to meet the refusal for the odd size.
    controls[0]->setBinFile(
        writeFile(m_folder->path(), QStringLiteral("a.bin"), QByteArray::fromHex("00010203").left(size)));
    controls[1]->setBinFile(
        writeFile(m_folder->path(), QStringLiteral("b.bin"), QByteArray::fromHex("10111213").left(size)));
    m_window->findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->setText(QStringLiteral("image.bin"));

    compileButton()->click();

    if (images.isEmpty()) {
        // This is the only text, so the refusal comes before the question about the folder, and
        // the folder is not created.
        QCOMPARE(messages.texts(), QStringList{"The slots of this EPROM mode are 3 bytes long, an odd size: the byte "
                                               "swap works on 16-bit words.  Nothing was written."});
        QVERIFY(!QDir(m_folder->filePath(QStringLiteral("Images"))).exists());
        waitUntilStripHidden();
        return;
    }
    QCOMPARE(messages.texts().size(), 1);  // only the question for the folder
    // Hidden files are listed too, so a leftover working file would show up as an extra name. QDir
    // sorts by name by default, which puts image-1 before image-2 as in the row.
    QCOMPARE(QDir(m_folder->filePath(QStringLiteral("Images"))).entryList(QDir::Files | QDir::Hidden), images);
    for (qsizetype i = 0; i < images.size(); ++i)
        QCOMPARE(readAll(m_folder->filePath(QStringLiteral("Images/") + images[i])), bytes[i]);
    // The strip counted over the whole image: the last slot was added, into every chip's image.
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("lblAddingFileName"))->text(),
             QStringLiteral("Adding: b.bin"));
    waitUntilStripHidden();
}

void tst_CompileCommand::doubleClickOnWindowSurface_restoresStartSize()
{
    // Only the width is changed, so the width is what later proves that the size was restored.
    m_window->resize(900, m_window->QWidget::height());
    // On a control nothing happens; on the window's own surface the start-up size comes back.
    QTest::mouseDClick(m_window->findChild<QWidget*>(QStringLiteral("fmBINS")), Qt::LeftButton, Qt::NoModifier,
                       QPoint(5, 5));
    QCOMPARE(m_window->QWidget::width(), 900);
    const QPoint gap(210, 100);  // between the explorer and the frames at its right
    // Confirms that no child widget covers the point. If the layout changes, the test stops here
    // instead of double-clicking a spot that is no longer bare surface.
    QVERIFY(!m_window->childAt(gap));
    QTest::mouseDClick(m_window.get(), Qt::LeftButton, Qt::NoModifier, gap);
    QCOMPARE(m_window->outerWidth(), 7515.0);
    QCOMPARE(m_window->outerHeight(), 5400.0);
}

void tst_CompileCommand::compile_refusesDestination_data()
{
    // The shared helper supplies the rows, including the "kind" column that the test fetches.
    addRefusedDestinationRows();
}

void tst_CompileCommand::compile_refusesDestination()
{
    QFETCH(QString, kind);
    const QString a = writeFile(m_folder->path(), QStringLiteral("a.bin"), QByteArray::fromHex("00010203"));
    const QString b = writeFile(m_folder->path(), QStringLiteral("b.bin"), QByteArray::fromHex("10111213"));
    ProjectFile project;
    project.epromMode = 1;
    project.binFiles = {a, b};
    const QString projectPath = m_folder->filePath(QStringLiteral("project.xml"));
    // The result converts to false on success, hence the negation.
    QVERIFY(!writeProjectFile(projectPath, project));
    m_window->loadProject(projectPath, false);
    const QString settingsPath = m_folder->filePath(QStringLiteral("settings.xml"));
    // The helper receives the slot file, the project and the settings file, the existing files a
    // destination could collide with. It returns the path to type in and the line expected in the
    // message; an empty path means this system cannot provide that kind.
    const RefusedDestination destination = makeRefusedDestination(kind, m_folder->path(), a, projectPath, settingsPath);
    if (destination.path.isEmpty())
        QSKIP("this destination cannot be made here (a device node needs root)");
    m_window->findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->setText(destination.path);
    const QByteArray projectBytes = readAll(projectPath);
    // Listed after the destination has been made, so whatever the helper created is in both lists
    // and only changes made by the compile show up.
    const QStringList before = QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System);

    MessageRecorder messages;
    compileButton()->click();

    QCOMPARE(messages.texts().size(), 1);
    QVERIFY2(messages.texts().first().contains(destination.line + QStringLiteral("\r\n")),
             qPrintable(messages.texts().first()));
    QVERIFY(messages.texts().first().endsWith(QStringLiteral("Compile cancelled.  Nothing was written.")));
    QCOMPARE(messages.shown().first().icon, MessageIcon::Critical);
    QCOMPARE(readAll(a), QByteArray::fromHex("00010203"));
    QCOMPARE(readAll(projectPath), projectBytes);
    QCOMPARE(readAll(settingsPath), settings());
    QCOMPARE(QDir(m_folder->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System), before);
    // A symlink must still be a symlink afterwards; one replaced by an ordinary file would fail
    // here even if its content were the same.
    QCOMPARE(QFileInfo(destination.path).isSymLink(), kind.startsWith(QLatin1String("symlink")));
}

void tst_CompileCommand::compile_expandsPathMappingTags_keepsThemInSlotsAndProject()
{
    MessageRecorder messages;
    messages.answerQuestionsWith(MessageAnswer::Yes);
    // Only roms is created. Its subfolder out is left missing so that the compile has to ask for
    // it.
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("roms")));
    writeFile(m_folder->filePath(QStringLiteral("roms")), QStringLiteral("a.bin"), QByteArray::fromHex("00010203"));
    writeFile(m_folder->filePath(QStringLiteral("roms")), QStringLiteral("b.bin"), QByteArray::fromHex("10111213"));
    const QList<SlotWidget*>& controls = m_window->slotPanel().slotWidgets();
    // One slot uses a backslash after the tag and the other a slash, since both forms have to
    // resolve.
    controls[0]->setBinFile(QStringLiteral("%ROMS\\a.bin"));
    controls[1]->setBinFile(QStringLiteral("%ROMS/b.bin"));
    auto* destination = m_window->findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"));
    destination->setText(QStringLiteral("%OUT\\game.bin"));

    compileButton()->click();

    // The folder the destination's tag stands for is asked for and created; the image goes there.
    QCOMPARE(messages.texts(), QStringList{"The path specified: '" + m_folder->path()
                                           + "\\roms\\out' does not exist.  Do you want to create it?"});
    QCOMPARE(readAll(m_folder->filePath(QStringLiteral("roms/out/game.bin"))), QByteArray::fromHex("0001020310111213"));
    // A tag that was not expanded would leave a folder literally named %OUT.
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("%OUT"))));
    // What the window holds and shows stays as written.
    QCOMPARE(destination->text(), QStringLiteral("%OUT\\game.bin"));
    QCOMPARE(controls[0]->binFile(), QStringLiteral("%ROMS\\a.bin"));
    QCOMPARE(m_window->findChild<QLabel*>(QStringLiteral("lblAddingFileName"))->text(),
             QStringLiteral("Adding: b.bin"));
    waitUntilStripHidden();

    // A saved project keeps the tags, so it stays portable.
    const QString project = m_folder->filePath(QStringLiteral("project.xml"));
    m_window->saveProject(project);
    const QByteArray saved = readAll(project);
    QVERIFY2(saved.contains("<binFile>%ROMS\\a.bin</binFile><binFile>%ROMS/b.bin</binFile>"), saved.constData());
}

// A slot's file is named in the messages as the slot holds it, path tags and all, not as expanded.
void tst_CompileCommand::slotMessages_showTheSlotsTextAsWritten_data()
{
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing")
        << "%ROMS/missing.bin"
        << "BIN File Missing: 01\r\nCannot Find: %ROMS/missing.bin\r\nPlease verify that this file exists.";
    // long.bin holds five bytes where mode 1 expects four.
    QTest::newRow("wrong size")
        << "%ROMS\\long.bin"
        << "BIN File : 01\r\n%ROMS\\long.bin\r\nThe file is not the correct size.  Please verify "
           "that this file is 4 bytes long.";
}

void tst_CompileCommand::slotMessages_showTheSlotsTextAsWritten()
{
    QFETCH(QString, second);
    QFETCH(QString, message);
    MessageRecorder messages;
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("roms")));
    writeFile(m_folder->filePath(QStringLiteral("roms")), QStringLiteral("a.bin"), QByteArray::fromHex("00010203"));
    writeFile(m_folder->filePath(QStringLiteral("roms")), QStringLiteral("long.bin"),
              QByteArray::fromHex("0001020304"));
    const QList<SlotWidget*>& controls = m_window->slotPanel().slotWidgets();
    // The first slot is valid, so the compile gets past it and the message names slot 01.
    controls[0]->setBinFile(QStringLiteral("%ROMS/a.bin"));
    controls[1]->setBinFile(second);
    m_window->findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->setText(QStringLiteral("image.bin"));

    compileButton()->click();

    // The exact match also shows that slots are checked before the destination folder: Images does
    // not exist, yet no question about it appears.
    QCOMPARE(messages.texts(), QStringList{message});
    waitUntilStripHidden();
}

void tst_CompileCommand::compile_givesFocusBackToButton()
{
    MessageRecorder messages;
    // A widget has keyboard focus only in the active window, and activation may take a moment, so
    // the focus is polled below.
    m_window->activateWindow();
    auto* destination = m_window->findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"));
    destination->setText(QStringLiteral("image.bin"));
    compileButton()->setFocus();
    QTRY_VERIFY(compileButton()->hasFocus());

    // The compile disables the button, and Qt moves the focus away from a widget that is disabled.
    // Enabling it again does not bring the focus back, so the compile has to do that itself.
    QTest::keyClick(compileButton(), Qt::Key_Space);  // the compile ends in the missing-file message

    QCOMPARE(messages.texts().size(), 1);
    QVERIFY(compileButton()->isEnabled());
    QVERIFY(compileButton()->hasFocus());
    // The next keystroke goes to the button, not into the destination.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QCOMPARE(destination->text(), QStringLiteral("image.bin"));
    waitUntilStripHidden();
}

// The settings' modes are read as written, but one that cannot hold an image is never compiled,
// burned, read or a dump verified against it: a message says why, and nothing is written.
void tst_CompileCommand::modeWithoutImage_compileAndVerifyRefuseIt_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message");
    // All four messages share this ending; the part before it quotes the mode's name, count and
    // size as the settings give them, negative numbers included.
    const QString check = QStringLiteral("  Please check its binCount and binFileSize in the settings.");
    QTest::newRow("0-byte banks") << 5
                                  << "The EPROM mode 'Empty banks' cannot hold an image: it has 2 slots of 0 bytes."
                                         + check;
    QTest::newRow("no banks") << 6
                              << "The EPROM mode 'No banks' cannot hold an image: it has 0 slots of 4 bytes." + check;
    QTest::newRow("negative binCount")
        << 7 << "The EPROM mode 'Fewer than none' cannot hold an image: it has -1 slots of 4 bytes." + check;
    QTest::newRow("negative binFileSize")
        << 8 << "The EPROM mode 'Banks of less than nothing' cannot hold an image: it has 2 slots of -1 bytes." + check;
}

void tst_CompileCommand::modeWithoutImage_compileAndVerifyRefuseIt()
{
    QFETCH(int, mode);
    QFETCH(QString, message);
    MessageRecorder messages;
    // With Yes as the answer, a question about the folder would lead to Images being created, and
    // the check for it below would fail.
    messages.answerQuestionsWith(MessageAnswer::Yes);
    chooseMode(mode);
    QCOMPARE(m_window->currentMode().id, mode);
    // Every slot gets an existing file of 0 bytes, so a missing file cannot be the cause of the
    // refusal. In mode 5 the file even matches the slot size.
    for (SlotWidget* slot : m_window->slotPanel().slotWidgets())
        slot->setBinFile(writeFile(m_folder->path(), QStringLiteral("empty.bin"), QByteArray()));
    m_window->findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"))->setText(QStringLiteral("image.bin"));

    compileButton()->click();

    QCOMPARE(messages.texts(), QStringList{message});
    QVERIFY(!QFileInfo::exists(m_folder->filePath(QStringLiteral("Images"))));
    QVERIFY(compileButton()->isEnabled());
    waitUntilStripHidden();

    // Before any dump is asked for, and before the programmer is run.
    const CommonDialog::ScopedAnswerer noDialog(
        [](QDialog&) { QTest::qFail("no dump is asked for", __FILE__, __LINE__); });
    m_window->verifyChipDump();
    for (const char* action : {"actBurnChip", "actReadChip"})
        m_window->findChild<QAction*>(QString::fromLatin1(action))->trigger();
    // One message from the compile, then one each from verify, burn and read, all with the same
    // text.
    QCOMPARE(messages.texts(), (QStringList{message, message, message, message}));
}

// The moc output is included below because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QUORLIX_TEST_MAIN(tst_CompileCommand)
#include "tst_compilecommand.moc"
