// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "WidgetTestSupport.h"

#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "core/PathEncoding.h"
#include "explorer/DriveList.h"
#include "explorer/ExplorerPanel.h"
#include "explorer/FileListModel.h"
#include "explorer/FileListText.h"
#include "explorer/FileListView.h"
#include "explorer/FolderList.h"
#include "explorer/FolderSearch.h"
#include "explorer/Tooltip.h"
#include "explorer/TooltipWindow.h"
#include "slots/SlotWidget.h"

#include <QDir>
#include <QDrag>
#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

using namespace quorlix;

using namespace std::chrono_literals;

namespace {

// Creates missing parent levels as well and leaves an existing folder as it is. The joined path is
// returned whatever mkpath reports, so callers can use it at once as the parent of the next folder
// or file.
QString makeFolder(const QString& parent, const QString& name)
{
    QDir(parent).mkpath(name);
    return QDir(parent).filePath(name);
}

// The search example: R holds r.bin and the sub-folders S (s.bin and T with t.bin) and U (u.bin),
// S being the one the file-system service yields first.
struct SearchTree {
    QString R, S, T, U;
};

// Builds the tree on disk in two steps, because the names S and U in the result follow the walk
// order and not the folder names.
SearchTree searchTree(const QString& root)
{
    SearchTree tree;
    tree.R = makeFolder(root, QStringLiteral("R"));
    makeFolder(tree.R, QStringLiteral("S"));
    makeFolder(tree.R, QStringLiteral("U"));
    // The order in which a file system yields folders is not assumed but asked for. If the folder
    // named U comes first, tree.S is that folder and s.bin goes into it, so the expected rows t,
    // s, u, r hold either way.
    const QStringList order = FileSystemService::subFolders(tree.R).value_or(QStringList());
    // A failed read has become an empty list above, so this check catches it too and keeps
    // order[0] and order[1] within range.
    if (order.size() != 2)
        qFatal("cannot read the search tree");
    tree.S = order[0];
    tree.U = order[1];
    tree.T = makeFolder(tree.S, QStringLiteral("T"));
    writeFile(tree.R, QStringLiteral("r.bin"), "r");
    writeFile(tree.S, QStringLiteral("s.bin"), "s");
    writeFile(tree.T, QStringLiteral("t.bin"), "t");
    writeFile(tree.U, QStringLiteral("u.bin"), "u");
    return tree;
}

// Delivers one move with the given buttons held. A move is caused by no button, hence Qt::NoButton
// as its trigger and the held ones in the separate state argument. sendEvent is synchronous, so a
// drag started by the move has been through the drag runner when this returns.
void sendMouseMove(QWidget* target, Qt::MouseButtons held)
{
    const QPointF at(20, 10);
    QMouseEvent move(QEvent::MouseMove, at, target->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
}

}  // namespace

// QTest runs the private slots in order, with init() before and cleanup() after each run, and once
// per row where a slot has a _data partner. Each run therefore gets its own temporary folder,
// window, panel and tooltip, and no test depends on the rows or files of another.
class tst_Explorer final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sizeText_data();
    void sizeText();
    void dateTimeText_data();
    void dateTimeText();
    void columns_haveHeadersAndWidths();
    void listing_takesAnyCaseOfBin();
    void listing_rowTexts_data();
    void listing_rowTexts();
    void listing_emptyFolderKeepsColumns();
    void start_placesBrowseMode();
    void modes_layOutPanelAndKeepRows_data();
    void modes_layOutPanelAndKeepRows();
    void searchMode_folderChangeListsNothing();
    void folderKeys_openHighlightedFolder_data();
    void folderKeys_openHighlightedFolder();
    void folderDoubleClick_opensFolder();
    void folderInsideANonUtf8Folder_showsEveryAncestor();
    void driveNotReady_changesNothing();
    void unreadableFolder_changesNothing();
    void search_walksDepthFirstFilesLast();
    void search_takesOnlyLowerCaseBin();
    void search_cancelBeforeU_keepsPathHits();
    void search_secondClickAfterEnd_startsAgain();
    void search_skipsFolderRemovedDuringWalk();
    void search_doesNotFollowSymlinkLoop();
    void search_windowCloseEndsIt();
    void search_shippedSlice_cancelBetweenFolders();
    void search_shippedSlice_folderChangeEmptiesTheList();
    void search_insertsEachFoldersHitsTogether();
    void search_cancelKeepsEveryHitOfThePathFolders();
    void search_shippedSlice_addsRowsInBatches();
    void batchedRows_firstAtOnceThenAfterTheInterval_data();
    void batchedRows_firstAtOnceThenAfterTheInterval();
    void batchedRows_clearDropsTheWaitingRows();
    void batchedRows_arriveWhenEventsRun();
    void fileInformation_textAfterClick();
    void fileInformation_askedAgainAfterListing();
    void fileInformation_keptWhenSearchStarts();
    void drag_payload_data();
    void drag_payload();
    void drag_payloadFillsSlot();
    void drag_nonUtf8NameFillsSlotWithAPathThatNamesIt();

private:
    QStringList rowNames() const;
    void listFolder(const QString& folder);
    void clickSearchWhenRowAppears(const QString& name, std::function<void()> action);

    // The smart pointers own the fixture. m_frame is a child of m_window and dies with it, and
    // m_files is borrowed from the panel's file list, so the raw pointers are good only between
    // init() and cleanup().
    std::unique_ptr<TemporaryFolder> m_dir;
    std::unique_ptr<QWidget> m_window;
    QGroupBox* m_frame = nullptr;
    ExplorerPanel* m_panel = nullptr;
    std::unique_ptr<Tooltip> m_tt;
    FileListModel* m_files = nullptr;
};

// Brings the panel to the state most tests start from: a visible window in browse mode, with the
// temporary folder as the panel's folder. A QVERIFY that fails here makes QTest skip the test
// function itself.
void tst_Explorer::init()
{
    m_dir = std::make_unique<TemporaryFolder>();
    QVERIFY(m_dir->isValid());
    m_window = std::make_unique<QWidget>();
    m_window->resize(500, 400);
    m_frame = new QGroupBox(QStringLiteral("BIN Explorer"), m_window.get());
    m_panel = new ExplorerPanel(m_frame, TwipsScale(), m_dir->path());
    m_tt = std::make_unique<Tooltip>();
    m_panel->setTooltip(m_tt.get());
    // The tooltip asks the panel for its text through this signal, so without the connection the
    // panel would not be asked when a tip is due.
    connect(m_tt.get(), &Tooltip::textNeeded, m_panel, &ExplorerPanel::onTipTextNeeded);
    m_tt->addTool(m_panel->fileList(),
                  {.text = QString(), .title = QStringLiteral("File Information"), .icon = TipIcon::Information});
    m_panel->setUpColumns();
    m_panel->placeAtStart();
    m_panel->setExplorerMode(ExplorerMode::Browse);
    // With a slice of 0 ms the search reaches an event point at each folder, so clicks and timers
    // come in at known places and hits arrive folder by folder. Tests of the shipped timing set
    // kDefaultEventSlice themselves.
    m_panel->setSearchEventSlice(0ms);
    m_files = m_panel->fileList()->files();
    // Children of a hidden window report isVisible() as false, so the visibility checks need the
    // window shown. Waiting for exposure also makes sure it is on the screen before mouse events
    // are sent.
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// Runs after failed tests too. The tooltip goes first, while the list it serves still exists, and
// the folder goes last, after the window showing it. The default locale is process-wide, so a test
// that set it to C would otherwise change the texts in later ones.
void tst_Explorer::cleanup()
{
    m_tt.reset();
    m_window.reset();
    m_dir.reset();
    QLocale::setDefault(QLocale::system());
}

// Gives the names in row order, unsorted. Search tests compare this order directly, while tests
// for which only the set of names matters sort the result first.
QStringList tst_Explorer::rowNames() const
{
    QStringList names;
    for (int row = 0; row < m_files->rowCount(); ++row)
        names.append(m_files->text(row, FileListModel::Name));
    return names;
}

// Changes the folder as a user would, by way of the folder list, which makes the panel list it in
// browse mode. A failed QVERIFY returns from this helper only: the test is marked as failed, but
// its next lines still run.
void tst_Explorer::listFolder(const QString& folder)
{
    QVERIFY(m_panel->folderList()->setPath(folder));
}

// Runs action from the event processing that follows the row's arrival, that is, at the search's
// next event point.
void tst_Explorer::clickSearchWhenRowAppears(const QString& name, std::function<void()> action)
{
    // Only the first row of an insertion is compared, so the awaited file has to head its batch.
    // The zero timer moves the action out of the model's signal, so the action may clear the rows
    // without upsetting an insertion under way. The connection lasts as long as the model, and the
    // action may fire again if the name is inserted again.
    connect(m_files, &QAbstractItemModel::rowsInserted, this, [this, name, action](const QModelIndex&, int first) {
        if (m_files->text(first, FileListModel::Name) == name)
            QTimer::singleShot(0, this, action);
    });
}

// Sizes are counted in units of 1024 bytes with at most two decimals, and trailing zeros are
// dropped: 1536 / 1024 gives 1.5k, not 1.50k. Exact halves go to the even digit, so 0.125 becomes
// 0.12 but 0.375 becomes 0.38.
void tst_Explorer::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0") << qint64(0) << "C"
                       << "0k";
    QTest::newRow("128: 0.125 to even") << qint64(128) << "C"
                                        << "0.12k";
    QTest::newRow("384: 0.375 to even") << qint64(384) << "C"
                                        << "0.38k";
    // 1000 / 1024 is 0.9766, which rounds up to 0.98.
    QTest::newRow("1000") << qint64(1000) << "C"
                          << "0.98k";
    QTest::newRow("1536") << qint64(1536) << "C"
                          << "1.5k";
    QTest::newRow("32768") << qint64(32768) << "C"
                           << "32k";
    QTest::newRow("10: 0.0098 up") << qint64(10) << "C"
                                   << "0.01k";
    QTest::newRow("5: 0.0049 down") << qint64(5) << "C"
                                    << "0k";
    // 4 MiB is 4096 units. The en_US locale would group this as 4,096, so the row shows that
    // grouping is switched off while the locale's decimal sign, tested by the next row, is kept.
    QTest::newRow("no thousands separator") << qint64(4 * 1024 * 1024) << "en_US"
                                            << "4096k";
    QTest::newRow("German decimal comma") << qint64(1536) << "de_DE"
                                          << "1,5k";
}

void tst_Explorer::sizeText()
{
    QFETCH(qint64, bytes);
    QFETCH(QString, locale);
    // The leading :: is needed because this member function has the same name and would hide the
    // free function. QTEST compares the result with the "expected" column of the current row.
    QTEST(::sizeText(bytes, QLocale(locale)), "expected");
}

void tst_Explorer::dateTimeText_data()
{
    QTest::addColumn<QDateTime>("time");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    const QDate date(2024, 3, 5);
    QTest::newRow("C") << QDateTime(date, QTime(13, 4, 5)) << "C"
                       << "5 Mar 2024 13:04:05";
    QTest::newRow("German") << QDateTime(date, QTime(13, 4, 5)) << "de_DE"
                            << "05.03.24 13:04:05";
    QTest::newRow("US") << QDateTime(date, QTime(13, 4, 5)) << "en_US"
                        << "3/5/24 1:04:05 PM";
    // A time of exactly midnight leaves out the time part; the next row shows that a single second
    // is enough to bring it back.
    QTest::newRow("midnight: date only") << QDateTime(date, QTime(0, 0)) << "de_DE"
                                         << "05.03.24";
    QTest::newRow("one second past midnight") << QDateTime(date, QTime(0, 0, 1)) << "de_DE"
                                              << "05.03.24 00:00:01";
    // Milliseconds do not count: 00:00:00.400 is still treated as midnight.
    QTest::newRow("fractions of midnight") << QDateTime(date, QTime(0, 0, 0, 400)) << "de_DE"
                                           << "05.03.24";
}

void tst_Explorer::dateTimeText()
{
    QFETCH(QDateTime, time);
    QFETCH(QString, locale);
    QTEST(::dateTimeText(time, QLocale(locale)), "expected");
}

void tst_Explorer::columns_haveHeadersAndWidths()
{
    const QStringList headers{QStringLiteral("BIN File"), QStringLiteral("Size"),
                              QStringLiteral("Path"),     QStringLiteral("Actual Size"),
                              QStringLiteral("Created"),  QStringLiteral("Last Modified")};
    // The twips turn into pixels at 15 to one, rounded to the nearest: 1440 / 15 = 96, 700.15 / 15
    // = 46.7 gives 47, and 10446 / 15 = 696.4 gives 696.
    const QList<int> widths{96, 47, 696, 47, 47, 47};  // 1440, 700.15, 10446 and 700 twips
    QCOMPARE(m_files->columnCount(), 6);
    for (int column = 0; column < 6; ++column) {
        QCOMPARE(m_files->headerData(column, Qt::Horizontal).toString(), headers[column]);
        QCOMPARE(m_panel->fileList()->header()->sectionSize(column), widths[column]);
    }
}

void tst_Explorer::listing_takesAnyCaseOfBin()
{
    // The dot is part of what is matched: ".bin" is taken although nothing stands before it, "bin"
    // is not, and "d.bin.bak" fails because the ending has to come last.
    for (const char* name : {"A.BIN", "b.bin", "c.Bin", "d.bin.bak", "e.bi", ".bin", "bin"})
        writeFile(m_dir->path(), QLatin1String(name), "x");
    // A folder whose name ends in .bin must not turn up among the files.
    makeFolder(m_dir->path(), QStringLiteral("folder.bin"));

    listFolder(m_dir->path());

    QStringList names = rowNames();
    // The test makes no claim about listing order, so the names are sorted. This sort is by
    // character code, which puts the dot before capitals and capitals before small letters, as in
    // the expected list.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral(".bin"), QStringLiteral("A.BIN"), QStringLiteral("b.bin"),
                                 QStringLiteral("c.Bin")}));
}

void tst_Explorer::listing_rowTexts_data()
{
    QTest::addColumn<int>("bytes");
    QTest::addColumn<QString>("size");
    QTest::newRow("0") << 0 << "0k";
    QTest::newRow("128") << 128 << "0.12k";
    QTest::newRow("384") << 384 << "0.38k";
    QTest::newRow("1000") << 1000 << "0.98k";
    QTest::newRow("1536") << 1536 << "1.5k";
    QTest::newRow("32768") << 32768 << "32k";
}

// Writes a real file of the given size and follows it through the folder change into the six
// columns, so the formatting is checked together with the reading of the file's data.
void tst_Explorer::listing_rowTexts()
{
    QFETCH(int, bytes);
    QFETCH(QString, size);
    // The expected texts are those of the C locale, whatever the machine is set to; cleanup() puts
    // the system locale back.
    QLocale::setDefault(QLocale::c());
    const QString path = writeFile(m_dir->path(), QStringLiteral("rom.bin"), QByteArray(bytes, 'x'));
    // A known modification time, so the expected text needs nothing of what the listing read.
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // This comes after the content is written, since writing renews the modification time.
        // ReadWrite without truncation keeps the bytes, and the enclosing block closes the file
        // before it is listed.
        QVERIFY(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5)), QFileDevice::FileModificationTime));
    }
    // The creation time as the system tells it apart from the listing: the birth time where the
    // file system keeps one, otherwise the last status change.
    const QFileInfo info(path);
    // Setting the modification time is itself a status change, so the file has to be examined
    // after that step; an earlier reading could differ from what the listing finds.
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    QVERIFY(created.isValid());

    listFolder(m_dir->path());

    QCOMPARE(m_files->rowCount(), 1);
    QCOMPARE(m_files->index(0, 0).data().toString(), QStringLiteral("rom.bin"));
    QCOMPARE(m_files->index(0, 1).data().toString(), size);
    QCOMPARE(m_files->index(0, 2).data().toString(), path);
    QCOMPARE(m_files->index(0, 3).data().toString(), QString::number(bytes));
    QCOMPARE(m_files->index(0, 5).data().toString(), QStringLiteral("5 Mar 2024 13:04:05"));
    QCOMPARE(m_files->index(0, 4).data().toString(), ::dateTimeText(created, QLocale::c()));
    // The column text goes down to seconds only, so the stored time is compared in whole seconds
    // as well.
    QCOMPARE(m_files->file(0).created.toSecsSinceEpoch(), created.toSecsSinceEpoch());
}

void tst_Explorer::listing_emptyFolderKeepsColumns()
{
    writeFile(m_dir->path(), QStringLiteral("x.bin"), "x");
    listFolder(m_dir->path());
    // Makes sure there is a row to lose; otherwise the zero rows below would prove nothing.
    QCOMPARE(m_files->rowCount(), 1);

    listFolder(makeFolder(m_dir->path(), QStringLiteral("empty")));

    QCOMPARE(m_files->rowCount(), 0);
    // Emptying the list removes rows only: the headers set up in init() have to stay.
    QCOMPARE(m_files->columnCount(), 6);
}

void tst_Explorer::start_placesBrowseMode()
{
    QCOMPARE(m_frame->geometry(), QRect(1, 2, 207, 331));
    QVERIFY(m_panel->modePicture(0)->isVisible());
    QVERIFY(!m_panel->modePicture(1)->isVisible());
    // Both pictures have the same rectangle. One is visible at a time, so they look like a single
    // button that changes its face.
    QCOMPARE(m_panel->modePicture(1)->geometry(), QRect(181, 311, 16, 16));
    QCOMPARE(m_panel->modePicture(0)->geometry(), QRect(181, 311, 16, 16));
    // A picture's tip names the mode it leads to, not the current one: picture 0 is shown while
    // browsing and switches to searching.
    QCOMPARE(m_panel->modePicture(0)->toolTip(), QStringLiteral("Search for BIN Files"));
    QCOMPARE(m_panel->modePicture(1)->toolTip(), QStringLiteral("Browse for BIN Files"));
    QCOMPARE(m_panel->modePicture(0)->pixmap().size(), QSize(16, 16));
    QVERIFY(!m_panel->searchButton()->isVisible());
    QCOMPARE(m_panel->fileList()->y(), 121);  // 1815 twips
    QCOMPARE(m_panel->driveList()->geometry().topLeft(), QPoint(7, 15));
    QCOMPARE(m_panel->searchButton()->text(), QStringLiteral("&Start Recursive Search"));
}

// In search mode the button, from y 107 to 132, needs room between the lists. The folder list
// shrinks from 81 to 66 pixels and so ends at 104, and the file list starts at 135 instead of 121,
// which leaves 3 pixels on either side of the button.
void tst_Explorer::modes_layOutPanelAndKeepRows_data()
{
    QTest::addColumn<int>("clicked");
    QTest::addColumn<ExplorerMode>("mode");
    QTest::addColumn<QRect>("folders");
    QTest::addColumn<QRect>("files");
    QTest::newRow("search picture: search mode")
        << 0 << ExplorerMode::Search << QRect(7, 38, 194, 66) << QRect(7, 135, 194, 173);
    QTest::newRow("browse picture: browse mode")
        << 1 << ExplorerMode::Browse << QRect(7, 38, 194, 81) << QRect(7, 121, 194, 188);
}

void tst_Explorer::modes_layOutPanelAndKeepRows()
{
    QFETCH(int, clicked);
    QFETCH(ExplorerMode, mode);
    QFETCH(QRect, folders);
    QFETCH(QRect, files);
    writeFile(m_dir->path(), QStringLiteral("kept.bin"), "x");
    listFolder(m_dir->path());
    // The browse picture is hidden at the start, so the panel has to enter search mode first
    // before that picture can be clicked.
    if (clicked == 1)
        QTest::mouseClick(m_panel->modePicture(0), Qt::LeftButton);

    QTest::mouseClick(m_panel->modePicture(clicked), Qt::LeftButton);

    QCOMPARE(m_panel->explorerMode(), mode);
    QCOMPARE(m_panel->modePicture(clicked)->isVisible(), false);
    // 1 - clicked is the other picture, which takes the place of the one that was clicked.
    QCOMPARE(m_panel->modePicture(1 - clicked)->isVisible(), true);
    QCOMPARE(m_panel->searchButton()->isVisible(), mode == ExplorerMode::Search);
    QCOMPARE(m_panel->searchButton()->geometry(), QRect(7, 107, 194, 25));
    QCOMPARE(m_panel->folderList()->geometry(), folders);
    QCOMPARE(m_panel->fileList()->geometry(), files);
    QCOMPARE(m_panel->driveList()->geometry().topLeft(), QPoint(7, 15));
    QCOMPARE(rowNames(), QStringList{QStringLiteral("kept.bin")});
}

// Switching to search mode keeps the rows, but a folder change made in that mode clears them and
// lists nothing: kept.bin goes and other.bin does not come.
void tst_Explorer::searchMode_folderChangeListsNothing()
{
    writeFile(m_dir->path(), QStringLiteral("kept.bin"), "x");
    const QString other = makeFolder(m_dir->path(), QStringLiteral("other"));
    writeFile(other, QStringLiteral("other.bin"), "x");
    listFolder(m_dir->path());
    m_panel->onModePictureClicked(0);

    listFolder(other);

    QCOMPARE(m_files->rowCount(), 0);
}

void tst_Explorer::folderKeys_openHighlightedFolder_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Space") << int(Qt::Key_Space) << true;
    QTest::newRow("Enter") << int(Qt::Key_Return) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
    QTest::newRow("a letter") << int(Qt::Key_X) << false;
}

void tst_Explorer::folderKeys_openHighlightedFolder()
{
    QFETCH(int, key);
    QFETCH(bool, opens);
    const QString sub = makeFolder(m_dir->path(), QStringLiteral("sub"));
    writeFile(sub, QStringLiteral("inside.bin"), "x");
    listFolder(m_dir->path());
    FolderList* folders = m_panel->folderList();
    // Sub-folders follow the ancestors in the list, so the only sub-folder is the last entry.
    const int entry = folders->listCount() - 1;
    QCOMPARE(folders->list(entry), sub);
    // This highlights the entry without opening it; the path stays at the parent until an opening
    // key arrives.
    folders->setListIndex(entry);

    QTest::keyClick(folders, Qt::Key(key));

    QCOMPARE(folders->path(), opens ? sub : m_dir->path());
    // The temporary folder holds no .bin file of its own, so the list stays empty when the key
    // opens nothing.
    QCOMPARE(rowNames(), opens ? QStringList{QStringLiteral("inside.bin")} : QStringList());
}

void tst_Explorer::folderDoubleClick_opensFolder()
{
    const QString sub = makeFolder(m_dir->path(), QStringLiteral("sub"));
    writeFile(sub, QStringLiteral("inside.bin"), "x");
    listFolder(m_dir->path());
    FolderList* folders = m_panel->folderList();
    const int entry = folders->listCount() - 1;
    // The list is only 81 pixels high and begins with every ancestor, so the last entry may be out
    // of view. Without scrolling, the click position could fall outside the viewport.
    folders->scrollToItem(folders->item(entry));

    const QPoint at = folders->visualItemRect(folders->item(entry)).center();
    QTest::mouseClick(folders->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(folders->path(), m_dir->path());  // a single click only highlights
    QTest::mouseDClick(folders->viewport(), Qt::LeftButton, {}, at);

    QCOMPARE(folders->path(), sub);
    QCOMPARE(rowNames(), QStringList{QStringLiteral("inside.bin")});
    // The ancestors come first, each a full path, the opened folder highlighted.
    QCOMPARE(folders->list(0), QStringLiteral("/"));
    QCOMPARE(folders->list(folders->listIndex()), sub);
}

void tst_Explorer::folderInsideANonUtf8Folder_showsEveryAncestor()
{
    // roms/w\xFEdir/inner: a parent whose name is not valid UTF-8, made with the system's own calls.
    const QByteArray roms = encodePath(m_dir->path()) + "/roms";
    // The literal is split because a hex escape takes in every hex digit that follows: written as
    // one piece, the d of "dir" would become part of the escape.
    const QByteArray parent = roms + "/w\xFE" "dir";
    const QByteArray inner = parent + "/inner";
    for (const QByteArray& folder : {roms, parent, inner})
        QVERIFY(::mkdir(folder.constData(), 0777) == 0);
    // The temporary folder cannot remove a name it cannot encode.
    const auto removeFolders = qScopeGuard([&] {
        // rmdir removes only empty folders, so the innermost goes first, the reverse of the order
        // of creation. The guard also runs when a failed check below returns early.
        for (const QByteArray& folder : {inner, parent, roms})
            ::rmdir(folder.constData());
    });
    listFolder(decodePathBytes(inner));

    FolderList* folders = m_panel->folderList();
    QStringList expected{QStringLiteral("/")};
    QString ancestor;
    // ancestor grows by one part in each round, so for a folder /a/b the entries are "/", "/a" and
    // "/a/b". Skipping empty parts drops the one before the leading slash.
    for (const QString& part : m_dir->path().split(u'/', Qt::SkipEmptyParts))
        expected.append(ancestor += u'/' + part);
    expected.append({decodePathBytes(roms), decodePathBytes(parent), decodePathBytes(inner)});
    QStringList shown;
    // Stops at the highlighted entry, which is the opened folder itself, so that any sub-folders
    // listed after it stay out of the comparison.
    for (int entry = 0; entry <= folders->listIndex(); ++entry)
        shown.append(folders->list(entry));
    QCOMPARE(shown, expected);

    // The parent's entry opens the parent, which lists inner as its sub-folder.
    folders->setListIndex(int(expected.size()) - 2);
    QTest::keyClick(folders, Qt::Key_Space);
    QCOMPARE(folders->path(), decodePathBytes(parent));
    QCOMPARE(folders->list(folders->listCount() - 1), decodePathBytes(inner));
}

void tst_Explorer::driveNotReady_changesNothing()
{
    writeFile(m_dir->path(), QStringLiteral("kept.bin"), "x");
    listFolder(m_dir->path());
    DriveList* drives = m_panel->driveList();
    // The added entry names a path that does not exist, standing in for a drive without a medium.
    // Making it current below is what the panel reacts to.
    drives->addItem(QStringLiteral("/no-such-volume"), QStringLiteral("/no-such-volume"));

    drives->setCurrentIndex(drives->count() - 1);

    // The drive box keeps the new choice although the folder list and the rows stay with the old
    // folder.
    QCOMPARE(drives->drive(), QStringLiteral("/no-such-volume"));
    QCOMPARE(m_panel->folderList()->path(), m_dir->path());
    QCOMPARE(rowNames(), QStringList{QStringLiteral("kept.bin")});
}

void tst_Explorer::unreadableFolder_changesNothing()
{
    writeFile(m_dir->path(), QStringLiteral("kept.bin"), "x");
    const QString gone = makeFolder(m_dir->path(), QStringLiteral("gone"));
    listFolder(m_dir->path());
    // Removed only after the listing, so the folder list still offers an entry that no longer has
    // a folder behind it.
    QVERIFY(QDir(gone).removeRecursively());
    FolderList* folders = m_panel->folderList();
    folders->setListIndex(folders->listCount() - 1);
    QCOMPARE(folders->list(folders->listIndex()), gone);

    QTest::keyClick(folders, Qt::Key_Space);

    QCOMPARE(folders->path(), m_dir->path());
    QCOMPARE(rowNames(), QStringList{QStringLiteral("kept.bin")});
}

void tst_Explorer::search_walksDepthFirstFilesLast()
{
    const SearchTree tree = searchTree(m_dir->path());
    listFolder(tree.R);
    m_panel->onModePictureClicked(0);
    QStringList captions;
    // Notes the button text and the search state at every insertion. Each of the four folders has
    // one hit, so four notes are expected. The lambda may refer to the local list because the
    // search runs entirely within the click below.
    connect(m_files, &QAbstractItemModel::rowsInserted, this, [&] {
        captions.append(m_panel->searchButton()->text()
                        + (m_panel->isSearching() ? QStringLiteral("|searching") : QStringLiteral("|")));
    });

    // The search runs inside the click's handler and handles events itself on the way, so this
    // call returns only when the walk has ended and the final state can be checked at once.
    QTest::mouseClick(m_panel->searchButton(), Qt::LeftButton);

    // A folder's own files come after everything below it: T, then S around it, then U, and R at
    // the very end.
    QCOMPARE(rowNames(), (QStringList{QStringLiteral("t.bin"), QStringLiteral("s.bin"), QStringLiteral("u.bin"),
                                      QStringLiteral("r.bin")}));
    QCOMPARE(captions, QStringList(4, QStringLiteral("Cancel Search...|searching")));
    QCOMPARE(m_panel->searchButton()->text(), QStringLiteral("&Start Recursive Search"));
    QVERIFY(!m_panel->isSearching());
    QCOMPARE(m_panel->cancelSearch(), false);
}

// The search matches the lower-case ending only, whereas the browse listing also takes A.BIN and
// c.Bin.
void tst_Explorer::search_takesOnlyLowerCaseBin()
{
    for (const char* name : {"a.bin", "B.BIN", "c.Bin", "d.bin.bak", ".bin"})
        writeFile(m_dir->path(), QLatin1String(name), "x");
    listFolder(m_dir->path());
    m_panel->onModePictureClicked(0);

    m_panel->onSearchClicked();

    QStringList names = rowNames();
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral(".bin"), QStringLiteral("a.bin")}));
}

void tst_Explorer::search_cancelBeforeU_keepsPathHits()
{
    const SearchTree tree = searchTree(m_dir->path());
    // This file and the one a level deeper must not appear: they would show that U, or a folder
    // below it, was entered after the cancel.
    writeFile(tree.U, QStringLiteral("never.bin"), "x");
    makeFolder(tree.U, QStringLiteral("below"));
    writeFile(QDir(tree.U).filePath(QStringLiteral("below")), QStringLiteral("never.bin"), "x");
    listFolder(tree.R);
    m_panel->onModePictureClicked(0);
    // s.bin is S's last hit, so the next events run just before U is entered.
    clickSearchWhenRowAppears(QStringLiteral("s.bin"), [this] {
        QVERIFY(m_panel->isSearching());
        // While a search runs, the same button cancels it. The list is emptied at once, which
        // removes t.bin and s.bin.
        m_panel->searchButton()->click();
        QCOMPARE(m_panel->cancelSearch(), true);
        QCOMPARE(m_files->rowCount(), 0);
    });

    m_panel->searchButton()->click();

    // R's visit had begun before the cancel, so its own files are still listed, after the
    // emptying. U, not yet entered, gives nothing.
    QCOMPARE(rowNames(), QStringList{QStringLiteral("r.bin")});
    QCOMPARE(m_panel->searchButton()->text(), QStringLiteral("&Start Recursive Search"));
    QVERIFY(!m_panel->isSearching());
    QCOMPARE(m_panel->cancelSearch(), false);
}

void tst_Explorer::search_secondClickAfterEnd_startsAgain()
{
    const SearchTree tree = searchTree(m_dir->path());
    listFolder(tree.R);
    m_panel->onModePictureClicked(0);
    m_panel->searchButton()->click();
    QCOMPARE(m_files->rowCount(), 4);
    // With one file gone, a fresh walk must find three hits. Four rows would mean the old result
    // had stayed, and none that the click had been taken as a cancel.
    QFile::remove(QDir(tree.U).filePath(QStringLiteral("u.bin")));

    m_panel->searchButton()->click();

    QCOMPARE(rowNames(), (QStringList{QStringLiteral("t.bin"), QStringLiteral("s.bin"), QStringLiteral("r.bin")}));
}

void tst_Explorer::search_skipsFolderRemovedDuringWalk()
{
    const SearchTree tree = searchTree(m_dir->path());
    listFolder(tree.R);
    m_panel->onModePictureClicked(0);
    // U was found along with S and still lies ahead of the walk when it is removed. Failing to
    // read it must skip that folder only, so R's r.bin still follows.
    clickSearchWhenRowAppears(QStringLiteral("s.bin"), [&tree] { QVERIFY(QDir(tree.U).removeRecursively()); });

    m_panel->searchButton()->click();

    QCOMPARE(rowNames(), (QStringList{QStringLiteral("t.bin"), QStringLiteral("s.bin"), QStringLiteral("r.bin")}));
    QCOMPARE(m_panel->searchButton()->text(), QStringLiteral("&Start Recursive Search"));
    QVERIFY(!m_panel->isSearching());
}

void tst_Explorer::search_doesNotFollowSymlinkLoop()
{
    const SearchTree tree = searchTree(m_dir->path());
    // The link in T points back to R, its own ancestor. Following it would lead round through R, S
    // and T again and repeat the hits; the expected rows hold each file once.
    QVERIFY(QFile::link(tree.R, QDir(tree.T).filePath(QStringLiteral("loop"))));
    listFolder(tree.R);
    m_panel->onModePictureClicked(0);

    m_panel->searchButton()->click();

    QCOMPARE(rowNames(), (QStringList{QStringLiteral("t.bin"), QStringLiteral("s.bin"), QStringLiteral("u.bin"),
                                      QStringLiteral("r.bin")}));
}

void tst_Explorer::search_windowCloseEndsIt()
{
    const SearchTree tree = searchTree(m_dir->path());
    listFolder(tree.R);
    m_panel->onModePictureClicked(0);
    // close() hides the window but does not delete it, so the panel is still there for the checks
    // after the search.
    clickSearchWhenRowAppears(QStringLiteral("t.bin"), [this] { m_window->close(); });

    m_panel->searchButton()->click();

    // Closing stops the walk from entering U but, unlike a cancel, keeps the hits already listed.
    // S and R, both entered before, still add their own files.
    QCOMPARE(rowNames(), (QStringList{QStringLiteral("t.bin"), QStringLiteral("s.bin"), QStringLiteral("r.bin")}));
    QVERIFY(!m_panel->isSearching());
}

namespace {

// A start folder with r.bin and many sub-folders of one hit each: long enough a walk that the shipped
// event slice comes round several times after the first hit.
QString wideTree(const QString& root, int folders)
{
    const QString start = makeFolder(root, QStringLiteral("wide"));
    writeFile(start, QStringLiteral("r.bin"), "r");
    for (int i = 0; i < folders; ++i) {
        // The number is padded to four digits, so the first folder is f0000 and its file
        // f0000.bin, the row the tests wait for.
        const QString name = QStringLiteral("f%1").arg(i, 4, 10, QLatin1Char('0'));
        writeFile(makeFolder(start, name), name + QStringLiteral(".bin"), "x");
    }
    return start;
}

}  // namespace

void tst_Explorer::search_shippedSlice_cancelBetweenFolders()
{
    m_panel->setSearchEventSlice(FolderSearch::kDefaultEventSlice);
    const QString start = wideTree(m_dir->path(), 2000);
    listFolder(start);
    m_panel->onModePictureClicked(0);
    // -1 would show that the action never ran, which a start value of 0 would hide, since 0 is the
    // count expected after the cancel.
    int rowsAtCancel = -1;
    // f0000.bin has to begin an insertion to be noticed, as the helper compares the first row
    // only. Its action runs at the next event point, which with the shipped slice may lie many
    // folders later.
    clickSearchWhenRowAppears(QStringLiteral("f0000.bin"), [&] {
        QVERIFY(m_panel->isSearching());  // still running: the click cancels
        m_panel->searchButton()->click();
        rowsAtCancel = m_files->rowCount();
    });

    m_panel->searchButton()->click();

    // The cancel came at a later folder; no folder was entered after it, and the start folder, whose
    // visit had begun, listed its own hit last.
    QCOMPARE(rowsAtCancel, 0);
    QCOMPARE(rowNames(), QStringList{QStringLiteral("r.bin")});
    QCOMPARE(m_panel->searchButton()->text(), QStringLiteral("&Start Recursive Search"));
    QVERIFY(!m_panel->isSearching());
    QCOMPARE(m_panel->cancelSearch(), false);
}

void tst_Explorer::search_shippedSlice_folderChangeEmptiesTheList()
{
    m_panel->setSearchEventSlice(FolderSearch::kDefaultEventSlice);
    const QString start = wideTree(m_dir->path(), 2000);
    const QString other = makeFolder(m_dir->path(), QStringLiteral("other"));
    writeFile(other, QStringLiteral("other.bin"), "x");
    listFolder(start);
    m_panel->onModePictureClicked(0);
    int rowsAfterChange = -1;
    bool wasRunning = false;
    clickSearchWhenRowAppears(QStringLiteral("f0000.bin"), [&] {
        wasRunning = m_panel->isSearching();
        // The folder changes in the middle of the walk, from an event that the search itself let
        // in. In search mode this empties the list without a new listing.
        listFolder(other);
        rowsAfterChange = m_files->rowCount();
    });

    m_panel->searchButton()->click();

    // The change emptied the list and listed nothing of the new folder; the walk of the old one went
    // on, so its later hits follow, the early ones are gone.
    QVERIFY(wasRunning);
    QCOMPARE(rowsAfterChange, 0);
    QCOMPARE(m_panel->folderList()->path(), other);
    // How many hits follow the change depends on the speed of the machine, so the test checks only
    // which names are absent and which one is last. r.bin must be last, as the start folder lists
    // its own files after all its sub-folders.
    const QStringList names = rowNames();
    QVERIFY(!names.contains(QStringLiteral("f0000.bin")));
    QVERIFY(!names.contains(QStringLiteral("other.bin")));
    QCOMPARE(names.last(), QStringLiteral("r.bin"));
    QCOMPARE(m_panel->searchButton()->text(), QStringLiteral("&Start Recursive Search"));
}

// A folder with several hits gives them to the list in one insertion, in the order the service
// yields them; the rows come out as a row-by-row search would give them.
void tst_Explorer::search_insertsEachFoldersHitsTogether()
{
    const SearchTree tree = searchTree(m_dir->path());
    for (const char* name : {"r2.bin", "r3.bin", "r4.BIN"})
        writeFile(tree.R, QLatin1String(name), "r");
    writeFile(tree.S, QStringLiteral("s2.bin"), "s");
    QStringList expected;
    // The folders stand in the order in which the walk lists their files, and within each the
    // service's own order is kept. The case-sensitive ending leaves out r4.BIN, as the search
    // does.
    for (const QString& folder : {tree.T, tree.S, tree.U, tree.R}) {
        const QList<FileEntry> files = FileSystemService::files(folder).value_or(QList<FileEntry>());
        for (const FileEntry& file : files)
            if (file.name.endsWith(QLatin1String(".bin")))
                expected.append(file.name);
    }
    listFolder(tree.R);
    m_panel->onModePictureClicked(0);
    QList<int> insertions;
    // first and last are both inclusive, so a single row has first equal to last and counts as 1.
    connect(m_files, &QAbstractItemModel::rowsInserted, this,
            [&](const QModelIndex&, int first, int last) { insertions.append(last - first + 1); });

    m_panel->searchButton()->click();

    QCOMPARE(rowNames(), expected);
    // R has four files but only three hits, since r4.BIN does not match.
    QCOMPARE(insertions, (QList<int>{1, 2, 1, 3}));  // T, S, U, R
}

// A cancel while U is about to be entered keeps all of R's hits, in the service's order.
void tst_Explorer::search_cancelKeepsEveryHitOfThePathFolders()
{
    const SearchTree tree = searchTree(m_dir->path());
    for (const char* name : {"r2.bin", "r3.bin"})
        writeFile(tree.R, QLatin1String(name), "r");
    writeFile(tree.U, QStringLiteral("never.bin"), "x");
    QStringList expected;
    const QList<FileEntry> files = FileSystemService::files(tree.R).value_or(QList<FileEntry>());
    // All files in R end in .bin here, so the service's list is the expected result without a
    // filter.
    for (const FileEntry& file : files)
        expected.append(file.name);
    listFolder(tree.R);
    m_panel->onModePictureClicked(0);
    // The timer set off by s.bin fires at the event point just before U, so never.bin is not
    // reached, while all three files of R are still to come.
    clickSearchWhenRowAppears(QStringLiteral("s.bin"), [this] { m_panel->searchButton()->click(); });

    m_panel->searchButton()->click();

    QCOMPARE(rowNames(), expected);
    QCOMPARE(m_panel->searchButton()->text(), QStringLiteral("&Start Recursive Search"));
    QVERIFY(!m_panel->isSearching());
    QCOMPARE(m_panel->cancelSearch(), false);
}

// With the shipped event slice the hits of many folders reach the list in a few insertions, in the
// order a folder-by-folder search gives them.
void tst_Explorer::search_shippedSlice_addsRowsInBatches()
{
    const QString start = wideTree(m_dir->path(), 300);
    listFolder(start);
    m_panel->onModePictureClicked(0);
    m_panel->searchButton()->click();
    // The first search uses the 0 ms slice from init() and gives the reference order: 300 folder
    // hits and r.bin, 301 rows in all.
    const QStringList everyFolder = rowNames();
    QCOMPARE(everyFolder.size(), 301);

    m_panel->setSearchEventSlice(FolderSearch::kDefaultEventSlice);
    int insertions = 0;
    // Connected after the reference search, so only the insertions of the second one are counted.
    connect(m_files, &QAbstractItemModel::rowsInserted, this, [&] { ++insertions; });
    m_panel->searchButton()->click();

    QCOMPARE(rowNames(), everyFolder);
    // Folder by folder there would be 301 insertions; fewer than 150 are demanded. The exact
    // number depends on timing, so it is printed if the check fails.
    QVERIFY2(insertions < 301 / 2, qPrintable(QString::number(insertions)));
}

namespace {

// Fills in the name alone, which is all the batching tests read back; no file on disk is needed.
QList<FileEntry> entries(const QStringList& names)
{
    QList<FileEntry> files;
    for (const QString& name : names) {
        FileEntry file;
        file.name = name;
        files.append(file);
    }
    return files;
}

// Does for a model standing alone what rowNames() does for the panel's model.
QStringList names(const FileListModel& model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.text(row, FileListModel::Name));
    return texts;
}

}  // namespace

void tst_Explorer::batchedRows_firstAtOnceThenAfterTheInterval_data()
{
    QTest::addColumn<int>("intervalMs");
    QTest::addColumn<QStringList>("shown");  // after a.bin, then b.bin and c.bin
    QTest::newRow("no interval: each at once") << 0 << QStringList{"a.bin", "b.bin", "c.bin"};
    // 3600000 ms is an hour, so the interval cannot run out during the test and the waiting rows
    // can come only from flushBatch().
    QTest::newRow("an hour: only the first") << 3600000 << QStringList{"a.bin"};
}

void tst_Explorer::batchedRows_firstAtOnceThenAfterTheInterval()
{
    QFETCH(int, intervalMs);
    QFETCH(QStringList, shown);
    FileListModel model;
    model.setHeaders({QStringLiteral("Name")});
    model.setBatchInterval(std::chrono::milliseconds(intervalMs));
    // No events run between these calls. With an interval of 0, b.bin and c.bin must therefore go
    // in directly and not through a timer; with an hour they wait behind a.bin.
    model.appendBatched(entries({"a.bin"}));
    model.appendBatched(entries({"b.bin"}));
    model.appendBatched(entries({"c.bin"}));
    QCOMPARE(names(model), shown);

    // The end of the burst puts in what waits, in its order.
    model.flushBatch();
    // In the row without an interval nothing is waiting, so the flush must add no row a second
    // time.
    QCOMPARE(names(model), (QStringList{"a.bin", "b.bin", "c.bin"}));
}

void tst_Explorer::batchedRows_clearDropsTheWaitingRows()
{
    FileListModel model;
    model.setHeaders({QStringLiteral("Name")});
    model.setBatchInterval(std::chrono::hours(1));
    model.appendBatched(entries({"a.bin"}));
    model.appendBatched(entries({"b.bin"}));

    // At this point a.bin is shown and b.bin is waiting. Clearing must drop both, otherwise the
    // flush that follows would bring b.bin into the emptied list.
    model.clear();
    model.flushBatch();
    QCOMPARE(model.rowCount(), 0);
    // After a clear the first rows go in at once again.
    model.appendBatched(entries({"c.bin"}));
    QCOMPARE(names(model), QStringList{"c.bin"});
}

void tst_Explorer::batchedRows_arriveWhenEventsRun()
{
    FileListModel model;
    model.setHeaders({QStringLiteral("Name")});
    model.setBatchInterval(std::chrono::milliseconds(20));
    model.appendBatched(entries({"a.bin"}));
    model.appendBatched(entries({"b.bin", "c.bin"}));
    // Nothing calls flushBatch() here, so the two waiting rows can arrive only by way of the event
    // loop. QTRY_COMPARE keeps it running until the names match or its time limit passes.
    QTRY_COMPARE(names(model), (QStringList{"a.bin", "b.bin", "c.bin"}));
}

void tst_Explorer::fileInformation_textAfterClick()
{
    QLocale::setDefault(QLocale::c());
    const QString path = writeFile(m_dir->path(), QStringLiteral("demo.bin"), QByteArray(32768, 'x'));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5)), QFileDevice::FileModificationTime));
    }
    const QFileInfo info(path);
    const QDateTime created = info.birthTime().isValid() ? info.birthTime() : info.metadataChangeTime();
    listFolder(m_dir->path());
    FileListView* list = m_panel->fileList();

    // Clicks the middle of the first row in the viewport, which is the widget that receives the
    // mouse events of an item view.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(m_files->index(0, 0)).center());

    // The dates as the file system has them, not as the list shows them.
    const QString expected = QStringLiteral("Name: demo.bin\r\nSize: 32768 bytes\r\nCreated: ")
                             + ::dateTimeText(created, QLocale::c())
                             + QStringLiteral("\r\nModified: 5 Mar 2024 13:04:05");
    // The click alone must store the text with the list's tool, before any tip is requested.
    QCOMPARE(Tooltip::window()->findTool(list)->text, std::optional<QString>(expected));
    // Stands for the pointer resting on the list: a help event sent straight to the viewport makes
    // the tip appear without waiting for the hover delay.
    QHelpEvent request(QEvent::ToolTip, QPoint(30, 30), list->viewport()->mapToGlobal(QPoint(30, 30)));
    QApplication::sendEvent(list->viewport(), &request);
    QCOMPARE(Tooltip::window()->tipText(), expected);
    QCOMPARE(Tooltip::window()->look().title, QStringLiteral("File Information"));
    QCOMPARE(Tooltip::window()->look().icon, TipIcon::Information);
}

void tst_Explorer::fileInformation_askedAgainAfterListing()
{
    writeFile(m_dir->path(), QStringLiteral("demo.bin"), "x");
    listFolder(m_dir->path());
    FileListView* list = m_panel->fileList();
    m_panel->onFileClicked(0);
    // The stored text is an optional: a value means that a file has been clicked, which makes the
    // empty one after the new listing meaningful.
    QVERIFY(Tooltip::window()->findTool(list)->text);

    listFolder(makeFolder(m_dir->path(), QStringLiteral("other")));

    // A new listing takes the text back, because the clicked file may no longer be in the list.
    // With no file clicked since, the request below must show no tip.
    QCOMPARE(Tooltip::window()->findTool(list)->text, std::nullopt);
    QHelpEvent request(QEvent::ToolTip, QPoint(30, 30), list->viewport()->mapToGlobal(QPoint(30, 30)));
    QApplication::sendEvent(list->viewport(), &request);
    QVERIFY(!Tooltip::window()->isVisible());
}

void tst_Explorer::fileInformation_keptWhenSearchStarts()
{
    // A search empties the list but leaves the tip of the last clicked file, unlike a new listing.
    writeFile(m_dir->path(), QStringLiteral("demo.bin"), "x");
    listFolder(m_dir->path());
    FileListView* list = m_panel->fileList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(m_files->index(0, 0)).center());
    // Kept for comparison after the search; the prefix check makes sure it really is the text of
    // demo.bin and not an empty optional that would match another.
    const std::optional<QString> clicked = Tooltip::window()->findTool(list)->text;
    QVERIFY(clicked && clicked->startsWith(QStringLiteral("Name: demo.bin\r\n")));

    m_panel->onModePictureClicked(0);  // search mode
    m_panel->searchButton()->click();
    // The search finds the same file again, so a row is present as before, but it is a new one
    // that nobody has clicked.
    QCOMPARE(rowNames(), QStringList{"demo.bin"});

    QCOMPARE(Tooltip::window()->findTool(list)->text, clicked);
    QHelpEvent request(QEvent::ToolTip, QPoint(30, 30), list->viewport()->mapToGlobal(QPoint(30, 30)));
    QApplication::sendEvent(list->viewport(), &request);
    QVERIFY(Tooltip::window()->isVisible());
    QCOMPARE(Tooltip::window()->tipText(), *clicked);
}

void tst_Explorer::drag_payload_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("drags");
    QTest::addColumn<QString>("text");  // "" for an empty payload
    // "path" only marks a non-empty payload. The real path lies in a temporary folder made anew
    // for each row, so the test puts it in itself.
    QTest::newRow("left button, row selected") << int(Qt::LeftButton) << true << 1 << "path";
    // Without a selection the drag still starts, but it carries no format at all.
    QTest::newRow("left button, nothing selected") << int(Qt::LeftButton) << false << 1 << "";
    // The left button has to be the only one held; with the right one added no drag begins.
    QTest::newRow("left and right buttons") << int(Qt::LeftButton | Qt::RightButton) << true << 0 << "";
    QTest::newRow("right button") << int(Qt::RightButton) << true << 0 << "";
    QTest::newRow("no button") << int(Qt::NoButton) << true << 0 << "";
}

void tst_Explorer::drag_payload()
{
    QFETCH(int, buttons);
    QFETCH(bool, selected);
    QFETCH(int, drags);
    QFETCH(QString, text);
    const QString path = writeFile(m_dir->path(), QStringLiteral("demo.bin"), "x");
    writeFile(m_dir->path(), QStringLiteral("other.bin"), "x");
    listFolder(m_dir->path());
    FileListView* list = m_panel->fileList();
    // The row is looked up by name because the two files may be listed in either order.
    const int row = rowNames().indexOf(QStringLiteral("demo.bin"));
    if (selected)
        list->selectionModel()->select(m_files->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QList<QStringList> payloads;
    QString dragged;
    // The runner receives the prepared drag in place of a real one, which would wait for a drop by
    // the user. The payload belongs to the drag, so formats and text are copied out here for the
    // checks below.
    list->setDragRunner([&](QDrag& drag) {
        payloads.append(drag.mimeData()->formats());
        dragged = drag.mimeData()->text();
    });

    sendMouseMove(list->viewport(), Qt::MouseButtons(buttons));

    QCOMPARE(payloads.size(), drags);
    // Where no drag is expected the runner was not called and payloads is empty, so first() must
    // not be reached.
    if (drags > 0) {
        QCOMPARE(payloads.first(), text.isEmpty() ? QStringList() : QStringList{QStringLiteral("text/plain")});
        QCOMPARE(dragged, text.isEmpty() ? QString() : path);
    }
}

void tst_Explorer::drag_payloadFillsSlot()
{
    const QString path = writeFile(m_dir->path(), QStringLiteral("demo.bin"), "x");
    listFolder(m_dir->path());
    FileListView* list = m_panel->fileList();
    list->selectionModel()->select(m_files->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The window owns the slot, so it goes in cleanup(). A child added to a window already shown
    // stays hidden until its own show().
    auto* slot = new SlotWidget(TwipsScale(), m_window.get());
    slot->setGeometry(250, 10, 200, 30);
    slot->show();
    auto* target = slot->findChild<QWidget*>(QStringLiteral("lblBINFileName"));
    QVERIFY(target);
    // Plays the receiving side: the enter event comes before the drop, as in a real drag, and both
    // go straight to the label with the payload made by the file list.
    list->setDragRunner([target](QDrag& drag) {
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    });

    sendMouseMove(list->viewport(), Qt::LeftButton);

    QCOMPARE(slot->binFile(), path);
    QCOMPARE(m_files->rowCount(), 1);  // a drag removes no row
}

void tst_Explorer::drag_nonUtf8NameFillsSlotWithAPathThatNamesIt()
{
    // caf\xE9.bin: a name that is not valid UTF-8, made with the system's own calls.
    const QByteArray name = QFile::encodeName(m_dir->path()) + "/caf\xE9.bin";
    // The C call takes the bytes of the name as they are, with no conversion from a QString on the
    // way.
    FILE* raw = std::fopen(name.constData(), "wb");
    QVERIFY(raw);
    std::fputs("data", raw);
    std::fclose(raw);
    listFolder(m_dir->path());
    QCOMPARE(m_files->rowCount(), 1);
    // A replacement character would mean that the odd byte had been lost, and the path could no
    // longer be turned back into the file's name.
    QVERIFY(!m_files->text(0, FileListModel::Path).contains(QChar(QChar::ReplacementCharacter)));
    FileListView* list = m_panel->fileList();
    list->selectionModel()->select(m_files->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    auto* slot = new SlotWidget(TwipsScale(), m_window.get());
    slot->setGeometry(250, 10, 200, 30);
    slot->show();
    auto* target = slot->findChild<QWidget*>(QStringLiteral("lblBINFileName"));
    QString dragged;
    list->setDragRunner([target, &dragged](QDrag& drag) {
        dragged = drag.mimeData()->text();
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    });

    sendMouseMove(list->viewport(), Qt::LeftButton);

    // The slot's path opens the very file.
    QCOMPARE(dragged, m_files->text(0, FileListModel::Path));
    // List, payload and slot must hold the same string. Any change on the way would break the link
    // to the file, which the next checks prove by opening it and reading back the bytes written
    // above.
    QCOMPARE(slot->binFile(), m_files->text(0, FileListModel::Path));
    QVERIFY(isRegularFile(slot->binFile()));
    QFile file;
    QVERIFY(openForReading(file, slot->binFile()));
    QCOMPARE(file.readAll(), QByteArray("data"));
}

QUORLIX_TEST_MAIN(tst_Explorer)
#include "tst_explorer.moc"
