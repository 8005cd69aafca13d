// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "core/ComponentError.h"
#include "core/PathEncoding.h"
#include "projects/CommonDialog.h"
#include "projects/ProjectCommands.h"
#include "widgets/SystemColors.h"
#include "widgets/Twips.h"

#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

using namespace quorlix;

namespace {

// Types a name into a file dialog, as the user would.
void type(QDialog& dialog, const QString& name)
{
    // The reference cast throws std::bad_cast when the shown dialog is not a QFileDialog, so a
    // wrong dialog cannot pass unnoticed. The line edit is looked up by the object name Qt gives
    // it in its own widget dialog; a native platform dialog has no such child.
    auto* edit = dynamic_cast<QFileDialog&>(dialog).findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // QVERIFY returns from this helper only: the failure is recorded, but the caller carries on
    // with its next statement.
    QVERIFY(edit);
    edit->setText(name);
}

// Types a name into a file dialog and presses OK.
void choose(QDialog& dialog, const QString& name)
{
    type(dialog, name);
    dialog.accept();  // the file dialog's own OK, with its checks
}

// The file dialog's view of the files in its current folder that shows: the list or the details.
QAbstractItemView* fileView(QFileDialog& dialog)
{
    // Qt's dialog holds both views at once and shows one of them, so the view mode decides which
    // child the tests must read and click.
    if (dialog.viewMode() == QFileDialog::List)
        return dialog.findChild<QListView*>(QStringLiteral("listView"));
    return dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
}

// The row of the file dialog's list that shows name in its current folder, once the list holds it.
QModelIndex listedRow(QFileDialog& dialog, const QString& name)
{
    QAbstractItemView* list = fileView(dialog);
    // The root index is read again on each call, because the model fills in the background and the
    // rows under the folder can change between two tries. Rows are taken from the view's own
    // model, so they are what the view shows after filtering and sorting.
    const auto find = [list, &name] {
        const QAbstractItemModel* model = list->model();
        for (int row = 0; row < model->rowCount(list->rootIndex()); ++row) {
            const QModelIndex index = model->index(row, 0, list->rootIndex());
            if (index.data().toString() == name)
                return index;
        }
        return QModelIndex();
    };
    // Waiting runs the event loop, which lets the file system model deliver its entries. If the
    // name has not turned up when the wait times out, the caller gets an invalid index and must
    // check for it.
    if (!QTest::qWaitFor([&] { return find().isValid(); }))
        return QModelIndex();
    // The wait yields only a bool, so the index is looked up afresh from the rows as they stand
    // now.
    return find();
}

// The names the file dialog's list shows in its current folder, once it has read the folder.
QStringList listedNames(QFileDialog& dialog, const QString& last)
{
    QStringList names;
    // The name passed as last serves as the sign that the folder has been read, and it also ends
    // the list: rows sorted after it are not reported. With w\xFEimage.bin in row 0 and
    // w\xFEproj.xml in row 1, passing the second name gives both. If it does not appear, the
    // result is an empty list.
    const QModelIndex lastRow = listedRow(dialog, last);
    for (int row = 0; lastRow.isValid() && row <= lastRow.row(); ++row)
        names.append(lastRow.siblingAtRow(row).data().toString());
    return names;
}

// Lets a data row say which of the four dialogs to open, so that one test body can serve them all
// through show().
enum class Show { Open, Save, Font, Color };

// The call returns only when the dialog has been dealt with, so the answerer must be in place
// beforehand and the properties can be checked straight afterwards. Exceptions pass through to the
// caller.
void show(CommonDialog& dialog, Show which)
{
    switch (which) {
    case Show::Open:
        dialog.showOpen();
        break;
    case Show::Save:
        dialog.showSave();
        break;
    case Show::Font:
        dialog.showFont();
        break;
    case Show::Color:
        dialog.showColor();
        break;
    }
}

}  // namespace

// QTest::addColumn and QFETCH move values through the meta-type system, which has to know Show.
// The macro specializes a Qt template, so it stands at global scope and ahead of the first use.
Q_DECLARE_METATYPE(Show)

class tst_Dialog final : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around every data row, not just once per test function,
    // so each row starts with an empty folder of its own.
    void init();
    void cleanup();

    void newObject_hasItsDefaults();
    void flags_areOneValueUnderFourNames();
    void filter_isReadBackInBarForm_data();
    void filter_isReadBackInBarForm();
    void showOpen_setsUpDialogAndCopiesBack();
    void showOpen_extensionOffset_data();
    void showOpen_extensionOffset();
    void cancel_leavesPropertiesOrRaises_data();
    void cancel_leavesPropertiesOrRaises();
    void mustExistFlags_refuseWithMessage_data();
    void mustExistFlags_refuseWithMessage();
    void hookedOpen_raisesTheDialogsEvents();
    void save_isNeverHooked();
    void hookTarget_isForgottenWhenItGoesAway();
    void showFont_adjustsFlagsAndCopiesBack();
    void showFont_refusesSizeOutsideLimits();
    void showColor_copiesColourAndCustomColours();
    void commands_configureTheirDialogs_data();
    void commands_configureTheirDialogs();
    void fileList_showsNamesThatAreNotUtf8_escaped();
    void fileList_filtersNamesThatAreNotUtf8_likeTheOthers();
    void rawName_listedOrTyped_isChosenWithItsBytes_data();
    void rawName_listedOrTyped_isChosenWithItsBytes();
    void escapedName_typed_keepsAFileOfThatVeryName();

private:
    std::unique_ptr<TemporaryFolder> m_dir;
    // Any dialog that a test does not answer itself fails the test instead of waiting for a user.
    CommonDialog::ScopedAnswerer m_unanswered{[](QDialog& dialog) {
        // The window title goes into the failure text because it is the quickest way to tell which
        // dialog came up unexpectedly. A test that expects a dialog declares its own
        // ScopedAnswerer, which takes over for as long as it lives.
        QTest::qFail(qPrintable(QStringLiteral("unanswered dialog: ") + dialog.windowTitle()), __FILE__, __LINE__);
    }};
};

void tst_Dialog::init()
{
    m_dir = std::make_unique<TemporaryFolder>();
    // When a check fails in init(), Qt Test skips the test function, so the tests can use m_dir
    // without looking at it again.
    QVERIFY(m_dir->isValid());
}

void tst_Dialog::cleanup()
{
    m_dir.reset();
}

void tst_Dialog::newObject_hasItsDefaults()
{
    const CommonDialog dialog;

    QCOMPARE(dialog.filter(), QStringLiteral("All Files|*.*"));
    // The filter index counts from 1, so the default selects the first type.
    QCOMPARE(dialog.filterIndex(), qint16(1));
    QCOMPARE(dialog.initDir(), QCoreApplication::applicationDirPath());
    QCOMPARE(dialog.flags(), 0);
    QCOMPARE(dialog.fileName(), QString());
    QCOMPARE(dialog.fileTitle(), QString());
    QCOMPARE(dialog.dialogTitle(), QString());
    QCOMPARE(dialog.defaultExt(), QString());
    QCOMPARE(dialog.fileExt(), qint16(0));
    QCOMPARE(dialog.color(), 0);
    QCOMPARE(dialog.fontColor(), 0);
    QCOMPARE(dialog.cancelError(), false);
    QCOMPARE(dialog.hook(), false);
    QCOMPARE(dialog.hwnd(), nullptr);
    // The sixteen custom colours, 0 to 15, start out as the system colours with the same numbers.
    // The two checks after the loop cover the nearest index beyond each end, which reads as -1
    // instead of failing.
    for (qint16 i = 0; i < 16; ++i)
        QCOMPARE(dialog.customColor(i), toColorRef(systemColor(SystemColor(i))));
    QCOMPARE(dialog.customColor(16), -1);
    QCOMPARE(dialog.customColor(-1), -1);
}

void tst_Dialog::flags_areOneValueUnderFourNames()
{
    CommonDialog dialog;

    // Each setter replaces the whole value and does not add to it: 0x1800 is followed by 0x2, not
    // 0x1802, and then by 0x4. The reads go through other names than the writes, so a separate
    // store behind one of them would show up.
    dialog.setFontFlags(DialogFlags::fromInt(0x1800));
    QCOMPARE(dialog.flags(), 0x1800);
    QCOMPARE(dialog.fileFlags(), 0x1800);
    QCOMPARE(dialog.colorFlags(), 0x1800);
    dialog.setColorFlags(DialogFlags::fromInt(0x2));
    QCOMPARE(dialog.fontFlags(), 0x2);
    dialog.setFileFlags(DialogFlags::fromInt(0x4));
    QCOMPARE(dialog.flags(), 0x4);
}

void tst_Dialog::filter_isReadBackInBarForm_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QStringList>("shownTypes");  // the file types the dialog then offers

    QTest::newRow("default form") << "All Files|*.*"
                                  << "All Files|*.*" << QStringList{"All Files (*.*)"};
    QTest::newRow("one trailing bar") << "A|*.a|"
                                      << "A|*.a" << QStringList{"A (*.a)"};
    QTest::newRow("two trailing bars") << "A|*.a||"
                                       << "A|*.a" << QStringList{"A (*.a)"};
    // At most two bars come off the end: three leave one behind. That leftover bar starts no
    // further type, so the dialog still offers a single entry.
    QTest::newRow("three trailing bars") << "A|*.a|||"
                                         << "A|*.a|" << QStringList{"A (*.a)"};
    // Patterns are parted by semicolons in the property but by blanks in Qt's name filters, so
    // *.txt;*.asc is offered as (*.txt *.asc).
    QTest::newRow("two types, several patterns")
        << "Text|*.txt;*.asc|All|*.*"
        << "Text|*.txt;*.asc|All|*.*" << QStringList{"Text (*.txt *.asc)", "All (*.*)"};
    // A description without a pattern makes no file type, yet the property still reads back as
    // written.
    QTest::newRow("description only") << "Text"
                                      << "Text" << QStringList();
    QTest::newRow("empty") << ""
                           << "" << QStringList();
}

void tst_Dialog::filter_isReadBackInBarForm()
{
    QFETCH(QString, written);
    QFETCH(QString, read);
    QFETCH(QStringList, shownTypes);
    CommonDialog dialog;

    dialog.setFilter(written);

    QCOMPARE(dialog.filter(), read);
    QStringList offered;
    // The answerer only looks at the dialog and neither accepts nor rejects it. A dialog left open
    // like that counts as cancelled, and because CancelError is off by default, showOpen() simply
    // returns.
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        offered = files.nameFilters();
        if (offered == QStringList{QFileDialog::tr("All Files (*)")})
            offered.clear();  // the Qt dialog's own list when it was given none
    });
    dialog.showOpen();
    QCOMPARE(offered, shownTypes);
}

void tst_Dialog::showOpen_setsUpDialogAndCopiesBack()
{
    const QString chosen = writeFile(m_dir->path(), QStringLiteral("notes.asc"), "n");
    QWidget owner;
    CommonDialog dialog;
    dialog.setHwnd(&owner);
    dialog.setDialogTitle(QStringLiteral("Pick one"));
    dialog.setInitDir(m_dir->path());
    // The first description contains parentheses of its own, and its patterns are in upper case
    // while the file is notes.asc, so neither may confuse the set-up or the choice.
    dialog.setFilter(QStringLiteral("Text (*.txt)|*.TXT;*.ASC|Any|*"));
    dialog.setFilterIndex(2);
    dialog.setFlags(DialogFlag::FileMustExist);
    QString shownFilter;
    QString title;
    QString folder;
    QWidget* parent = nullptr;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        title = files.windowTitle();
        folder = files.directory().path();
        parent = files.parentWidget();
        // Read before the next line changes the selection, so this is the type the filter index of
        // 2 picked.
        shownFilter = files.selectedNameFilter();
        // Switching to the first type before OK lets the test see the index copied back: it goes
        // in as 2 and comes out as 1.
        files.selectNameFilter(files.nameFilters().first());
        choose(files, chosen);
    });

    dialog.showOpen();

    QCOMPARE(title, QStringLiteral("Pick one"));
    QCOMPARE(folder, m_dir->path());
    QCOMPARE(parent, &owner);
    QCOMPARE(shownFilter, QStringLiteral("Any"));  // the description, as shown
    QCOMPARE(dialog.fileName(), chosen);
    QCOMPARE(dialog.fileTitle(), QStringLiteral("notes.asc"));
    // The offset is the zero-based position of the first character after the full stop. In
    // /t/notes.asc, which has 12 characters, that is 12 - 3 = 9, the place of the a.
    QCOMPARE(dialog.fileExt(), qint16(chosen.size() - 3));
    QCOMPARE(dialog.filterIndex(), qint16(1));
    QCOMPARE(dialog.filter(), QStringLiteral("Text (*.txt)"));  // only the first description is left
    QCOMPARE(dialog.initDir(), m_dir->path());
    // Without the hook, showOpen() adds nothing to the flags; hookedOpen_raisesTheDialogsEvents
    // shows the two it adds otherwise.
    QCOMPARE(dialog.flags(), DialogFlag::FileMustExist);
}

void tst_Dialog::showOpen_extensionOffset_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("fromEnd");  // the offset counted back from the end of the path, -1 for 0

    QTest::newRow("extension") << "rom.bin" << 3;
    // With no extension the offset equals the length of the path, one past its last character. It
    // is not 0; that value is kept for a name ending in a full stop, as in the next row.
    QTest::newRow("no extension") << "rom" << 0;
    QTest::newRow("ends in a full stop") << "rom." << -1;
    QTest::newRow("full stop in the folder only") << "sub.d/rom" << 0;
    // The blank belongs to the extension, so four characters, "bin" and the blank, follow the full
    // stop.
    QTest::newRow("ends in a blank") << "rom.bin " << 4;
}

void tst_Dialog::showOpen_extensionOffset()
{
    QFETCH(QString, name);
    QFETCH(int, fromEnd);
    QDir(m_dir->path()).mkpath(QStringLiteral("sub.d"));
    const QString path = m_dir->filePath(name);
    CommonDialog dialog;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) { choose(shown, path); });

    dialog.showOpen();

    QCOMPARE(dialog.fileName(), path);  // whole, a trailing blank included
    // For a path of 20 characters, a fromEnd of 3 expects 17, 0 expects 20 and -1 expects 0.
    QCOMPARE(dialog.fileExt(), qint16(fromEnd < 0 ? 0 : path.size() - fromEnd));
}

void tst_Dialog::cancel_leavesPropertiesOrRaises_data()
{
    QTest::addColumn<Show>("which");
    QTest::addColumn<bool>("cancelError");
    QTest::addColumn<int>("number");  // 0: nothing raised
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("description");

    const QString runtime = QStringLiteral("Run-time error");
    const QString cancel = QStringLiteral("Cancel was selected");
    QTest::newRow("open") << Show::Open << false << 0 << ""
                          << "";
    // The numbers differ by dialog: open raises 1002, save and font 1001, color 1004. Color also
    // has an empty source and a text of its own, so the rows spell out the values instead of
    // sharing one expectation.
    QTest::newRow("open, CancelError") << Show::Open << true << 1002 << runtime << cancel;
    QTest::newRow("save") << Show::Save << false << 0 << ""
                          << "";
    QTest::newRow("save, CancelError") << Show::Save << true << 1001 << runtime << cancel;
    QTest::newRow("font") << Show::Font << false << 0 << ""
                          << "";
    QTest::newRow("font, CancelError") << Show::Font << true << 1001 << runtime << cancel;
    QTest::newRow("color") << Show::Color << false << 0 << ""
                           << "";
    QTest::newRow("color, CancelError") << Show::Color << true << 1004 << ""
                                        << "Choose Color Dialog was canceled";
}

void tst_Dialog::cancel_leavesPropertiesOrRaises()
{
    QFETCH(Show, which);
    QFETCH(bool, cancelError);
    QFETCH(int, number);
    QFETCH(QString, source);
    QFETCH(QString, description);
    CommonDialog dialog;
    dialog.setCancelError(cancelError);
    // Each property gets a value that is not its default, so anything that a cancelled dialog
    // copied back or reset would be noticed below.
    dialog.setFileName(QStringLiteral("offered.bin"));
    dialog.setFileTitle(QStringLiteral("title"));
    dialog.setFilter(QStringLiteral("A|*.a|B|*.b"));
    dialog.setFilterIndex(2);
    dialog.setColor(0x123456);
    dialog.setFont(QFont(QStringLiteral("Serif"), 11));
    // Read back from the object, so the later comparison is with the font as the object holds it,
    // whatever it made of the one it was given.
    const QFont font = dialog.font();
    // The user picks something, then cancels.
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        // The pointer cast gives null for the font and color dialogs, which have no file name to
        // type and are only rejected.
        if (auto* files = qobject_cast<QFileDialog*>(&shown))
            type(*files, m_dir->filePath(QStringLiteral("picked.a")));
        shown.reject();
    });

    // Holds a copy of the exception, since the caught object is gone once the handler ends. The
    // checks can then run outside the try block for both outcomes.
    std::optional<ComponentError> raised;
    try {
        show(dialog, which);
    } catch (const ComponentError& error) {
        raised = error;
    }

    QCOMPARE(raised.has_value(), number != 0);
    if (raised) {
        QCOMPARE(raised->number(), number);
        QCOMPARE(raised->source(), source);
        QCOMPARE(raised->description(), description);
    }
    QCOMPARE(dialog.fileName(), QStringLiteral("offered.bin"));
    QCOMPARE(dialog.fileTitle(), QStringLiteral("title"));
    QCOMPARE(dialog.filter(), QStringLiteral("A|*.a|B|*.b"));
    QCOMPARE(dialog.filterIndex(), qint16(2));
    QCOMPARE(dialog.font(), font);
    // Color is the one dialog whose cancelling changes a property: without CancelError the colour
    // becomes -1. When the error is raised instead, 0x123456 stays.
    QCOMPARE(dialog.color(), which == Show::Color && !cancelError ? -1 : 0x123456);
}

void tst_Dialog::mustExistFlags_refuseWithMessage_data()
{
    QTest::addColumn<Show>("which");
    QTest::addColumn<DialogFlags>("flags");
    QTest::addColumn<QString>("name");     // in the test folder
    QTest::addColumn<QString>("refusal");  // "" when the name is taken

    // The message names only the file, not its folder, so the rows for gone/new.bin expect new.bin
    // in the text as well.
    const QString noFile = QStringLiteral("new.bin\nFile not found.\nCheck the file name and try again.");
    const QString noPath = QStringLiteral("new.bin\nPath does not exist.\nCheck the path and try again.");
    // The variables have the type DialogFlags, not that of the single flag, because Qt Test
    // requires the streamed value to match the type of its column.
    const DialogFlags path = DialogFlag::PathMustExist;
    const DialogFlags file = DialogFlag::FileMustExist;
    QTest::newRow("open, file must exist") << Show::Open << file << "new.bin" << noFile;
    // FileMustExist on its own also checks the folder, and the folder comes first: the message is
    // about the path, not about the file.
    QTest::newRow("open, file must exist, folder missing") << Show::Open << file << "gone/new.bin" << noPath;
    QTest::newRow("open, path must exist") << Show::Open << path << "new.bin"
                                           << "";
    QTest::newRow("open, path must exist, folder missing") << Show::Open << path << "gone/new.bin" << noPath;
    QTest::newRow("open, no flag, folder missing") << Show::Open << DialogFlags() << "gone/new.bin"
                                                   << "";
    QTest::newRow("save, path must exist") << Show::Save << path << "new.bin"
                                           << "";
    QTest::newRow("save, path must exist, folder missing") << Show::Save << path << "gone/new.bin" << noPath;
    // Saving over an existing file goes through without a question; the empty refusal makes the
    // test insist that no message was shown.
    QTest::newRow("save over an existing file") << Show::Save << path << "old.bin"
                                                << "";
}

void tst_Dialog::mustExistFlags_refuseWithMessage()
{
    QFETCH(Show, which);
    QFETCH(DialogFlags, flags);
    QFETCH(QString, name);
    QFETCH(QString, refusal);
    writeFile(m_dir->path(), QStringLiteral("old.bin"), "old");
    const QString path = m_dir->filePath(name);
    CommonDialog dialog;
    dialog.setFlags(flags);
    dialog.setDialogTitle(QStringLiteral("Choose"));
    // Has to exist before the dialog is shown, so that the refusal raised during accept() is
    // recorded.
    const MessageRecorder messages;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) { choose(shown, path); });

    show(dialog, which);

    // A refused name leaves the dialog open when the answerer returns, which counts as cancelled,
    // so fileName() keeps its initial empty value.
    QCOMPARE(dialog.fileName(), refusal.isEmpty() ? path : QString());
    if (refusal.isEmpty()) {
        QCOMPARE(messages.texts(), QStringList());
    } else {
        QCOMPARE(messages.texts(), QStringList{refusal});
        QCOMPARE(messages.shown().first().title, QStringLiteral("Choose"));
        QCOMPARE(messages.shown().first().icon, MessageIcon::Exclamation);
    }
}

void tst_Dialog::hookedOpen_raisesTheDialogsEvents()
{
    const QString chosen = writeFile(m_dir->path(), QStringLiteral("a.bin"), "a");
    CommonDialog dialog;
    dialog.setHook(true);
    dialog.setFlags(DialogFlag::PathMustExist);
    // The spies are connected before showOpen() because initDialog is raised before the answerer
    // gets to run; initBeforeAnswer checks exactly that order.
    QSignalSpy init(&dialog, &CommonDialog::initDialog);
    QSignalSpy file(&dialog, &CommonDialog::fileChange);
    QSignalSpy folder(&dialog, &CommonDialog::folderChange);
    QSignalSpy type(&dialog, &CommonDialog::typeChange);
    QSignalSpy ok(&dialog, &CommonDialog::dialogOK);
    QSignalSpy close(&dialog, &CommonDialog::dialogClose);
    QWidget* dialogWindow = nullptr;
    const DialogHookTarget* targetDuring = nullptr;
    int initBeforeAnswer = 0;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        dialogWindow = &files;
        targetDuring = DialogHook::getHookTarget();
        initBeforeAnswer = int(init.count());
        // The file dialog's own signals are emitted by hand in place of a user's clicks. The same
        // file is announced twice on purpose: fileChange must follow both times, so repeats are
        // not merged.
        emit files.currentChanged(chosen);
        emit files.directoryEntered(m_dir->path());
        emit files.filterSelected(files.nameFilters().first());
        emit files.currentChanged(chosen);
        choose(files, chosen);
    });

    dialog.showOpen();

    // The dialog is the hook target only while it is open; the next check wants the target cleared
    // by the time showOpen() returns.
    QCOMPARE(targetDuring, &dialog);
    QCOMPARE(DialogHook::getHookTarget(), nullptr);
    QCOMPARE(initBeforeAnswer, 1);
    // The first argument of the first emission is the window of the file dialog, which lets a
    // receiver reach the dialog that is open.
    QCOMPARE(init.first().first().value<QWidget*>(), dialogWindow);
    QCOMPARE(file.count(), 2);
    QCOMPARE(file.first().first().value<QWidget*>(), dialogWindow);
    QCOMPARE(folder.count(), 1);
    QCOMPARE(type.count(), 1);
    QCOMPARE(ok.count(), 1);
    QCOMPARE(close.count(), 1);
    // Hooking adds Explorer and EnableHook to the flags, and they remain set after the dialog has
    // closed.
    QCOMPARE(dialog.flags(), DialogFlag::PathMustExist | DialogFlag::Explorer | DialogFlag::EnableHook);

    // A hook without a target answers 0 and raises nothing.
    const DialogNotifyHeader header{dialogWindow, 0, DialogNotification::SelectionChange};
    QCOMPARE(DialogHook::hookProcedure(dialogWindow, DialogMessage::Notify, &header), 0);
    QCOMPARE(file.count(), 2);
}

void tst_Dialog::save_isNeverHooked()
{
    CommonDialog other;
    // Another object is made the target first, so the test can tell a save that leaves the target
    // alone from one that sets or clears it.
    DialogHook::setHookTarget(&other);
    CommonDialog dialog;
    dialog.setHook(true);
    QSignalSpy file(&dialog, &CommonDialog::fileChange);
    QSignalSpy close(&dialog, &CommonDialog::dialogClose);
    const DialogHookTarget* targetDuring = nullptr;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        targetDuring = DialogHook::getHookTarget();
        // The same signal that gives a hooked open dialog its fileChange must raise nothing here,
        // although hook is switched on.
        emit files.currentChanged(m_dir->filePath(QStringLiteral("x.bin")));
        choose(files, m_dir->filePath(QStringLiteral("x.bin")));
    });

    dialog.showSave();

    QCOMPARE(targetDuring, &other);
    QCOMPARE(DialogHook::getHookTarget(), &other);  // left alone
    QCOMPARE(file.count(), 0);
    QCOMPARE(close.count(), 0);
    QCOMPARE(dialog.flags(), 0);
    // The hook target is shared by all dialogs, so it must not carry over into the next test. If a
    // check above fails and returns early, the destruction of other drops the target instead.
    DialogHook::clearHookTarget();
}

void tst_Dialog::hookTarget_isForgottenWhenItGoesAway()
{
    // Held by pointer so that the object can be destroyed in the middle of the test while the hook
    // target still refers to it.
    auto dialog = std::make_unique<CommonDialog>();
    DialogHook::setHookTarget(dialog.get());

    dialog.reset();

    QCOMPARE(DialogHook::getHookTarget(), nullptr);
    const DialogNotifyHeader header{nullptr, 0, DialogNotification::SelectionChange};
    QCOMPARE(DialogHook::hookProcedure(nullptr, DialogMessage::Notify, &header), 0);
}

void tst_Dialog::showFont_adjustsFlagsAndCopiesBack()
{
    CommonDialog dialog;
    // The first three flags are removed by showFont(), while 0x4000 passes through untouched.
    // ScreenFonts, InitToLogFont and Effects, none of them set here, are expected afterwards.
    dialog.setFlags(DialogFlag::FontEnableHook | DialogFlag::FontEnableTemplate | DialogFlag::Apply
                    | DialogFlags::fromInt(0x4000));
    dialog.setFontColor(0x00FF00);
    // color() and fontColor() are given different values to show which one the font dialog starts
    // from. It is color(): after OK, 0x0000FF has replaced the 0x00FF00 set as the font colour.
    dialog.setColor(0x0000FF);
    dialog.setFontName(QStringLiteral("Serif"));
    dialog.setFontSize(10);
    QFont shownFont;
    QFont accepted;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        auto& fonts = dynamic_cast<QFontDialog&>(shown);
        shownFont = fonts.currentFont();
        QFont picked = fonts.currentFont();
        picked.setPointSize(14);
        picked.setUnderline(true);
        fonts.setCurrentFont(picked);
        accepted = fonts.currentFont();  // what the dialog made of it with the fonts it has
        fonts.accept();
    });

    dialog.showFont();

    QCOMPARE(shownFont.pointSize(), 10);
    QCOMPARE(dialog.flags(),
             DialogFlags::fromInt(0x4000) | DialogFlag::ScreenFonts | DialogFlag::InitToLogFont | DialogFlag::Effects);
    QCOMPARE(dialog.fontName(), accepted.family());
    QCOMPARE(dialog.fontBold(), accepted.bold());
    QCOMPARE(dialog.fontItalic(), accepted.italic());
    QCOMPARE(dialog.font().weight(), accepted.weight());
    QVERIFY(dialog.font().underline());
    QVERIFY(!dialog.font().strikeOut());
    QCOMPARE(dialog.font().pointSizeF(), accepted.pointSizeF());
    // fontSize() is a whole number, while font() keeps the fraction that the chosen font may have,
    // so the two are checked separately.
    QCOMPARE(dialog.fontSize(), qint32(roundHalfEven(accepted.pointSizeF())));
    QCOMPARE(dialog.fontColor(), 0x0000FF);  // the colour it started with
}

void tst_Dialog::showFont_refusesSizeOutsideLimits()
{
    CommonDialog dialog;
    dialog.setFlags(DialogFlag::PrinterFonts);
    dialog.setFontMinSize(8);
    dialog.setFontMaxSize(20);
    dialog.setFontSize(10);
    const MessageRecorder messages;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        auto& fonts = dynamic_cast<QFontDialog&>(shown);
        QFont picked = fonts.currentFont();
        // 24 points lies above the limit of 20, so the accept() below is refused with a message
        // and the size stays at 10.
        picked.setPointSize(24);
        fonts.setCurrentFont(picked);
        fonts.accept();
    });

    dialog.showFont();

    QCOMPARE(messages.texts(), QStringList{QStringLiteral("Size must be between 8 and 20 points.")});
    QCOMPARE(dialog.fontSize(), 10);  // left open, so cancelled
    // The flags are adjusted before the dialog is answered, so the change stays even though the
    // dialog was cancelled. LimitSize is there although the test set only the two sizes.
    QCOMPARE(dialog.flags(), DialogFlag::PrinterFonts | DialogFlag::LimitSize | DialogFlag::InitToLogFont);
}

void tst_Dialog::showColor_copiesColourAndCustomColours()
{
    CommonDialog dialog;
    // Colours are held with red in the lowest byte: 0x336699 is red 0x99, green 0x66 and blue
    // 0x33. On the way back, red 0x10, green 0x20 and blue 0x30 become 0x302010.
    dialog.setColor(0x336699);
    QColor shown;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& colours) {
        auto& dialogShown = dynamic_cast<QColorDialog&>(colours);
        shown = dialogShown.currentColor();
        // Qt keeps the custom colours for the whole application and not per dialog, hence the
        // static call. Slot 3 must then be copied into the CommonDialog, with 1, 2, 3 read back as
        // 0x030201.
        QColorDialog::setCustomColor(3, QColor(1, 2, 3));
        dialogShown.setCurrentColor(QColor(0x10, 0x20, 0x30));
        dialogShown.accept();
    });

    dialog.showColor();

    QCOMPARE(shown, QColor(0x99, 0x66, 0x33));
    QCOMPARE(dialog.color(), 0x302010);
    QCOMPARE(dialog.customColor(3), 0x030201);
}

void tst_Dialog::commands_configureTheirDialogs_data()
{
    QTest::addColumn<int>("command");  // 0 load, 1 save, 2 destination
    QTest::addColumn<QString>("title");
    QTest::addColumn<QFileDialog::AcceptMode>("mode");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");

    // The descriptions already end in a pattern in parentheses and the dialog appends the real
    // one, which is why each entry shows two. The real patterns are in upper case, while the rows
    // use lower-case names.
    const QStringList project{"Quorlix Project Files (*.xml) (*.XML)", "All Files (*.*) (*.*)"};
    const QStringList bin{"Binary Files (*.BIN) (*.BIN)", "All Files (*.*) (*.*)"};
    const QString projectTitle = QStringLiteral("Choose A Project File");
    QTest::newRow("load, existing file") << 0 << projectTitle << QFileDialog::AcceptOpen << project << "p.xml" << true;
    QTest::newRow("load, new file") << 0 << projectTitle << QFileDialog::AcceptOpen << project << "new.xml" << false;
    QTest::newRow("save, existing file") << 1 << projectTitle << QFileDialog::AcceptSave << project << "p.xml" << true;
    QTest::newRow("save, folder missing")
        << 1 << projectTitle << QFileDialog::AcceptSave << project << "gone/p.xml" << false;
    // The destination is asked for with an open dialog, yet a file that does not exist is
    // accepted. Its folder has to exist, as the row after this shows.
    QTest::newRow("destination, new file")
        << 2 << "Choose A BIN File" << QFileDialog::AcceptOpen << bin << "new.bin" << true;
    QTest::newRow("destination, folder missing")
        << 2 << "Choose A BIN File" << QFileDialog::AcceptOpen << bin << "gone/new.bin" << false;
}

void tst_Dialog::commands_configureTheirDialogs()
{
    QFETCH(int, command);
    QFETCH(QString, title);
    QFETCH(QFileDialog::AcceptMode, mode);
    QFETCH(QStringList, types);
    QFETCH(QString, name);
    QFETCH(bool, taken);
    writeFile(m_dir->path(), QStringLiteral("p.xml"), "<QuorlixProject/>");
    // The start folder differs from the one the files are chosen in, so the check on the dialog's
    // folder proves that the argument was passed on. The typed name is a full path and does not
    // depend on it.
    const QString folder = m_dir->filePath(QStringLiteral("start"));
    QDir().mkpath(folder);
    QWidget mainWindow;
    QFileDialog* seen = nullptr;
    const MessageRecorder messages;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        // Set first, because a failing QCOMPARE below leaves only the lambda. Afterwards the
        // pointer is tested only for null, to prove that a dialog was shown at all.
        seen = &files;
        QCOMPARE(files.windowTitle(), title);
        QCOMPARE(files.parentWidget(), &mainWindow);
        QCOMPARE(files.directory().path(), folder);
        QCOMPARE(files.acceptMode(), mode);
        QCOMPARE(files.nameFilters(), types);
        // Cuts at the last " (", so the description keeps its own parentheses: "Binary Files
        // (*.BIN) (*.BIN)" becomes "Binary Files (*.BIN)".
        QCOMPARE(files.selectedNameFilter(), types.first().left(types.first().lastIndexOf(QStringLiteral(" ("))));
        choose(files, m_dir->filePath(name));
    });

    const QString chosen = command == 0   ? chooseProjectToLoad(&mainWindow, folder)
                           : command == 1 ? chooseProjectToSave(&mainWindow, folder)
                                          : chooseDestinationBIN(&mainWindow, folder);

    QVERIFY(seen);
    QCOMPARE(chosen, taken ? m_dir->filePath(name) : QString());
    QCOMPARE(messages.shown().size(), taken ? 0 : 1);  // a refusal, never a question
}

void tst_Dialog::fileList_showsNamesThatAreNotUtf8_escaped()
{
    writeFile(m_dir->path(), QStringLiteral("plain.xml"), "p");
    // The byte 0xFE cannot occur in valid UTF-8. The hex escape ends before the p, which is no hex
    // digit. In the strings with a doubled backslash, the same name is spelt out as the visible
    // text the list should show.
    writeRawFile(m_dir->path(), "w\xFEproj.xml", "w");
    CommonDialog dialog;
    dialog.setInitDir(m_dir->path());
    bool listed = false;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        // Retries until the folder has been read. A failure returns from the lambda only, so
        // listed stays false and the check after showOpen() fails too. The parentheses keep the
        // commas of the list from splitting the macro's arguments.
        QTRY_COMPARE(listedNames(files, "w\\xFEproj.xml"), (QStringList{"plain.xml", "w\\xFEproj.xml"}));
        listed = true;
    });

    dialog.showOpen();

    QVERIFY(listed);
}

void tst_Dialog::fileList_filtersNamesThatAreNotUtf8_likeTheOthers()
{
    writeRawFile(m_dir->path(), "w\xFEproj.xml", "w");
    writeRawFile(m_dir->path(), "w\xFEimage.bin", "w");
    // Matches *.BIN but is hidden by its leading full stop. It would sort ahead of w\xFEimage.bin,
    // so listedNames() would report it if the dialog showed it.
    writeRawFile(m_dir->path(), ".w\xFEhidden.bin", "w");
    CommonDialog dialog;
    dialog.setInitDir(m_dir->path());
    dialog.setFilter(QStringLiteral("Binary Files (*.BIN)|*.BIN|All Files (*.*)|*.*"));
    QStringList binaries;
    QStringList all;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        binaries = listedNames(files, "w\\xFEimage.bin");
        // Changing the type filters the list again, and the next call waits until the .xml name
        // has come into view.
        files.selectNameFilter(files.nameFilters().last());
        all = listedNames(files, "w\\xFEproj.xml");
    });

    dialog.showOpen();

    QCOMPARE(binaries, QStringList{"w\\xFEimage.bin"});
    QCOMPARE(all, (QStringList{"w\\xFEimage.bin", "w\\xFEproj.xml"}));
}

void tst_Dialog::rawName_listedOrTyped_isChosenWithItsBytes_data()
{
    QTest::addColumn<Show>("which");
    QTest::addColumn<QString>("how");
    QTest::newRow("open, OK") << Show::Open << "OK";
    QTest::newRow("open, double click") << Show::Open << "double click";
    QTest::newRow("open, Enter on the list") << Show::Open << "Enter";
    QTest::newRow("save, OK") << Show::Save << "OK";
    QTest::newRow("save, double click") << Show::Save << "double click";
    // These rows type the visible text with its backslash; the result must be the same file as
    // when it is picked from the list.
    QTest::newRow("open, escaped name typed") << Show::Open << "typed";
    QTest::newRow("save, escaped name typed") << Show::Save << "typed";
}

void tst_Dialog::rawName_listedOrTyped_isChosenWithItsBytes()
{
    QFETCH(Show, which);
    QFETCH(QString, how);
    const QString file = writeRawFile(m_dir->path(), "w\xFEproj.xml", "w");
    CommonDialog dialog;
    dialog.setInitDir(m_dir->path());
    // For an open, FileMustExist means the escaped text has to be turned back into the real name,
    // or the file would not be found. A save asks only for the folder.
    dialog.setFlags(which == Show::Open ? DialogFlag::FileMustExist : DialogFlag::PathMustExist);
    const MessageRecorder messages;
    QString typed;
    QString folderAfter;
    const CommonDialog::ScopedAnswerer answer([&](QDialog& shown) {
        auto& files = dynamic_cast<QFileDialog&>(shown);
        files.show();
        // The clicks go to a position in the view, so the window must be on screen and laid out
        // before visualRect() can give a usable place.
        QVERIFY(QTest::qWaitForWindowExposed(&files));
        QAbstractItemView* list = fileView(files);
        const QModelIndex row = listedRow(files, "w\\xFEproj.xml");
        QVERIFY(row.isValid());
        const QPoint at = list->visualRect(row).center();
        if (how == "typed") {
            type(files, "w\\xFEproj.xml");
        } else {
            list->setFocus();  // as a click of the user's gives it
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        // Read before the choice is confirmed, so this is the text the selection itself put there:
        // the escaped form, not the raw name.
        typed = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        if (how == "double click")
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        else if (how == "Enter")
            QTest::keyClick(list, Qt::Key_Return);
        else
            shown.accept();
        // The escaped name contains a backslash, which can also part folders; the dialog must not
        // have moved to another folder because of it.
        folderAfter = files.directory().path();
    });

    show(dialog, which);

    QCOMPARE(typed, QStringLiteral("w\\xFEproj.xml"));
    QCOMPARE(folderAfter, m_dir->path());
    QCOMPARE(dialog.fileName(), file);
    // Checks the bytes on disk apart from the string comparison above: encoding the chosen name
    // must give back the single byte 0xFE after the w, not the four characters of its escape.
    QCOMPARE(encodePath(dialog.fileName()), QFile::encodeName(m_dir->path()) + "/w\xFEproj.xml");
    // Skips the folder and the slash after it, leaving the file's name in the same form as in
    // fileName().
    QCOMPARE(dialog.fileTitle(), file.mid(m_dir->path().size() + 1));
    QCOMPARE(messages.texts(), QStringList());
}

void tst_Dialog::escapedName_typed_keepsAFileOfThatVeryName()
{
    // A backslash separates folders in the program's paths, so the typed name also names w/xFEproj.xml.
    writeRawFile(m_dir->path(), "w\xFEproj.xml", "w");
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("w")));
    // Now the typed text has two readings, this ordinary file in folder w and the raw name written
    // above, and both exist.
    writeFile(m_dir->filePath(QStringLiteral("w")), QStringLiteral("xFEproj.xml"), "plain");
    CommonDialog dialog;
    dialog.setInitDir(m_dir->path());
    dialog.setFlags(DialogFlag::FileMustExist);
    const CommonDialog::ScopedAnswerer answer([](QDialog& shown) { choose(shown, "w\\xFEproj.xml"); });

    dialog.showOpen();

    // The ordinary file wins: the path comes back as typed, with its backslash. Only when no such
    // file exists is the text taken as an escaped name, as in
    // rawName_listedOrTyped_isChosenWithItsBytes.
    QCOMPARE(dialog.fileName(), m_dir->filePath(QStringLiteral("w\\xFEproj.xml")));
}

// The moc output is included after this because the class with Q_OBJECT is defined in a source
// file and has no header for moc to handle.
QUORLIX_TEST_MAIN(tst_Dialog)
#include "tst_dialog.moc"
