// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/ExplorerPanel.h"

#include "core/FileSystemService.h"
#include "explorer/DriveList.h"
#include "explorer/ExplorerArtwork.h"
#include "explorer/FileListModel.h"
#include "explorer/FileListText.h"
#include "explorer/FileListView.h"
#include "explorer/FolderList.h"
#include "explorer/FolderSearch.h"
#include "explorer/Tooltip.h"
#include "widgets/Controls.h"
#include "widgets/DesignFont.h"

#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>

#include <iterator>

namespace quorlix {

namespace {

// Builds the explorer's controls inside a frame and fills the file list by two routes. Browsing
// goes from the drive to the folder to refreshFileList, which lists one folder in a single step.
// Searching runs inside onSearchClicked, which stays on the stack while FolderSearch lets events
// run and hands its hits to the model in batches. A second click or the closing of the window
// therefore arrives in the middle of that call, and stops it through m_cancelSearch. The model has
// no columns until setUpColumns has run, so that call must come before rows can show.
const QString kStartSearch = QStringLiteral("&Start Recursive Search");
const QString kCancelSearch = QStringLiteral("Cancel Search...");

struct ColumnSetUp {
    const char* header;
    double width;  // twips
};
// The order must follow FileListModel::Column: headers are set by position, while the model picks
// a cell's text by its column number.
constexpr ColumnSetUp kColumns[] = {
    {"BIN File", 1440},   {"Size", 700.15}, {"Path", 10446},
    {"Actual Size", 700}, {"Created", 700}, {"Last Modified", 700},
};

// Where the controls stand in each mode, in twips inside the frame.
constexpr Place kSearchButton{105, 1605, 2910, 375};
constexpr Place kDrives{105, 225, 2910, 315};
constexpr Place kFoldersBrowsing{105, 570, 2910, 1215};
// Shorter than when browsing, to make room for the search button: the folders end at 570 + 990 =
// 1560, the button runs from 1605 to 1980, and the files start at 2025.
constexpr Place kFoldersSearching{105, 570, 2910, 990};
constexpr Place kFilesBrowsing{105, 1815, 2910, 2820};
constexpr Place kFilesSearching{105, 2025, 2910, 2595};
constexpr Place kSearchPicture{2715, 4665, 240, 240};
constexpr Place kBrowsePicture{2415, 4665, 240, 240};  // until the start puts it on the search picture's place
constexpr Place kFrame{15, 30, 3105, 4965};            // in the main window

QLabel* picture(QWidget* parent, int index, const QPixmap& artwork, const QString& tooltip)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QStringLiteral("imgBINSearch(%1)").arg(index));
    image->setPixmap(artwork);
    image->setAlignment(Qt::AlignCenter);
    image->setToolTip(tooltip);
    // The label has no text of its own, so a screen reader gets the tooltip's words.
    image->setAccessibleName(tooltip);
    return image;
}

}  // namespace

// The frame must already be inside its window, because the close filter is installed on whatever
// frame->window() returns here. The controls are children of the frame, which deletes them.
ExplorerPanel::ExplorerPanel(QGroupBox* frame, const TwipsScale& twips, const QString& programFolder)
    : QObject(frame), m_frame(frame), m_twips(twips)
{
    m_folderList = new FolderList(frame);
    m_folderList->setObjectName(QStringLiteral("dirBIN"));
    m_folderList->setFont(designFont(false));
    // Tries the current folder, then programFolder, then the root; the && stops at the first path
    // that setPath accepts. The drive list is created afterwards because it selects the volume of
    // the folder settled on here.
    if (!m_folderList->setPath(QDir::currentPath()) && !m_folderList->setPath(programFolder))
        m_folderList->setPath(QDir::rootPath());

    m_driveList = new DriveList(m_folderList->path(), frame);
    m_driveList->setObjectName(QStringLiteral("drvBIN"));
    m_driveList->setFont(designFont(false));
    place(m_driveList, m_twips, kDrives);
    place(m_folderList, m_twips, kFoldersBrowsing);

    m_searchButton = new QPushButton(kStartSearch, frame);
    m_searchButton->setObjectName(QStringLiteral("cmdSearch"));
    m_searchButton->setFont(designFont());
    place(m_searchButton, m_twips, kSearchButton);

    m_fileList = new FileListView(frame);
    m_fileList->setObjectName(QStringLiteral("lstFiles"));
    m_fileList->setAccessibleName(QStringLiteral("BIN Files"));  // a screen reader's name for the list
    m_fileList->setFont(designFont(false));
    place(m_fileList, m_twips, kFilesBrowsing);
    // Needs m_fileList, since it also sets the batch interval of the list's model.
    setSearchEventSlice(FolderSearch::kDefaultEventSlice);

    m_modePictures[0] = picture(frame, 0, searchPicture(), QStringLiteral("Search for BIN Files"));
    place(m_modePictures[0], m_twips, kSearchPicture);
    m_modePictures[1] = picture(frame, 1, browsePicture(), QStringLiteral("Browse for BIN Files"));
    place(m_modePictures[1], m_twips, kBrowsePicture);
    for (QLabel* image : m_modePictures)
        image->installEventFilter(this);
    // Closing the window ends a running search, so that the program can end.
    frame->window()->installEventFilter(this);

    // Connected last, so the folder chosen above does not start a listing during construction.
    connect(m_driveList, &DriveList::changed, this, &ExplorerPanel::onDriveChanged);
    connect(m_folderList, &FolderList::changed, this, &ExplorerPanel::onFolderChanged);
    connect(m_folderList, &FolderList::keyPressed, this, &ExplorerPanel::onFolderKeyPressed);
    connect(m_searchButton, &QPushButton::clicked, this, &ExplorerPanel::onSearchClicked);
    connect(m_fileList, &FileListView::itemClicked, this, &ExplorerPanel::onFileClicked);
}

void ExplorerPanel::setUpColumns()
{
    QStringList headers;
    for (const ColumnSetUp& column : kColumns)
        headers.append(QLatin1String(column.header));
    // Must precede the resizing: the header has sections to resize only once the model reports
    // columns.
    m_fileList->files()->setHeaders(headers);
    for (int section = 0; section < int(std::size(kColumns)); ++section)
        m_fileList->header()->resizeSection(section, m_twips.toPixelsX(kColumns[section].width));
}

void ExplorerPanel::placeAtStart()
{
    // The two pictures share one place from here on. Only the search picture stays visible, which
    // matches the initial Browse mode.
    m_modePictures[1]->move(m_modePictures[0]->pos());
    m_modePictures[1]->hide();
    place(m_frame, m_twips, kFrame);
}

// Only moves, shows and hides controls. The pictures are swapped by onModePictureClicked, and the
// rows stay until the next listing or search.
void ExplorerPanel::setExplorerMode(ExplorerMode mode)
{
    m_mode = mode;
    if (mode == ExplorerMode::Browse) {
        m_searchButton->hide();
        // Keeps the combo box's present height instead of the one in kDrives.
        m_driveList->setGeometry(m_twips.toPixelsX(kDrives.left), m_twips.toPixelsY(kDrives.top),
                                 m_twips.toPixelsX(kDrives.width), m_driveList->height());
        place(m_folderList, m_twips, kFoldersBrowsing);
        place(m_fileList, m_twips, kFilesBrowsing);
    } else {
        m_searchButton->show();
        place(m_folderList, m_twips, kFoldersSearching);
        place(m_fileList, m_twips, kFilesSearching);
    }
}

void ExplorerPanel::onModePictureClicked(int index)
{
    // The picture shown is the mode a click switches to: the search picture leads to searching.
    modePicture(index)->hide();
    const ExplorerMode mode = index == 0 ? ExplorerMode::Search : ExplorerMode::Browse;
    // A click on picture 0 hides it, selects Search and shows picture 1; a click on picture 1 does
    // the reverse, so one picture stays visible.
    modePicture(mode == ExplorerMode::Search ? 1 : 0)->show();
    setExplorerMode(mode);
}

void ExplorerPanel::onDriveChanged()
{
    // A drive that is not ready leaves the folder list where it is, without a message.
    m_folderList->setPath(m_driveList->drive());
}

void ExplorerPanel::onFolderChanged()
{
    refreshFileList(m_folderList->path());
}

void ExplorerPanel::onFolderKeyPressed(int key)
{
    if (key == 32 || key == 13)
        m_folderList->setPath(m_folderList->list(m_folderList->listIndex()));
}

// In search mode this only empties the list and its tip. In browse mode a folder that yields no
// result also leaves the list empty.
void ExplorerPanel::refreshFileList(const QString& folder)
{
    m_fileList->files()->clear();
    // The tip describes the row clicked last, which has just been removed. m_tooltip is null
    // before setTooltip and again once the tooltip object is destroyed.
    if (m_tooltip)
        m_tooltip->updateTool(m_fileList, {.text = QString()});
    if (m_mode != ExplorerMode::Browse)
        return;
    // Only the BIN files are looked at closely; a file whose details cannot be read gets no row. The
    // rows go into the list together, in the order the folder yields them.
    if (const std::optional<QList<FileEntry>> files = FileSystemService::files(folder, isListedBINFile))
        m_fileList->files()->append(*files);
}

void ExplorerPanel::addFileItem(const FileEntry& file)
{
    m_fileList->files()->append(file);
}

// Goes around the batch, so hits still waiting there are inserted after these rows.
void ExplorerPanel::addFileItems(const QList<FileEntry>& files)
{
    m_fileList->files()->append(files);
}

void ExplorerPanel::onSearchClicked()
{
    // Done for both uses of the button: a cancelling click also drops the hits listed so far and
    // those still waiting in the batch.
    m_fileList->files()->clear();
    if (m_searching) {
        m_cancelSearch = true;  // this click came while the running search let events run
        return;
    }
    // Set before the search can let events run, so that a click handled during it takes the branch
    // above instead of starting a nested search.
    m_searching = true;
    // Taken once, so choosing another folder during the search does not change where it started.
    const QString folder = m_folderList->path();
    m_searchButton->setText(kCancelSearch);
    // Runs on every way out, after the last flush. A cancel flag left set would stop the next
    // search as it begins.
    const auto idle = qScopeGuard([this] {
        m_cancelSearch = false;
        m_searching = false;
        m_searchButton->setText(kStartSearch);
    });
    FileListModel* list = m_fileList->files();
    FolderSearch([this] { return m_cancelSearch; },
                 [list](const QList<FileEntry>& files) { list->appendBatched(files); }, m_eventSlice)
        .searchFolder(folder);
    // The last hits may still be waiting for the batch timer; this shows them before the button
    // returns to its start text.
    list->flushBatch();
}

// A slice of 50 ms, for example, gives a batch interval of 500 ms; a slice of 0 gives 0, so hits
// are inserted as they come.
void ExplorerPanel::setSearchEventSlice(std::chrono::milliseconds slice)
{
    m_eventSlice = slice;
    // Laying out and painting the list after every slice would take a good part of the search's time.
    m_fileList->files()->setBatchInterval(slice * 10);
}

void ExplorerPanel::onFileClicked(int row)
{
    const FileListModel& files = *m_fileList->files();
    // text() indexes the rows without a check, so the row must be tested here.
    if (!m_tooltip || row < 0 || row >= files.rowCount())
        return;
    const QString information =
        fileInformationText(files.text(row, FileListModel::Name), files.text(row, FileListModel::ActualSize),
                            files.text(row, FileListModel::Created), files.text(row, FileListModel::LastModified));
    m_tooltip->updateTool(m_fileList, {.text = information});
}

void ExplorerPanel::onTipTextNeeded(QWidget* tool, QString& text)
{
    // The list asks only while no row has been clicked since its last listing: it has nothing to tell.
    if (tool == m_fileList)
        text.clear();
}

bool ExplorerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == m_frame->window()) {
        // Set only while a search runs: nothing else would reset the flag, and the next search
        // would start out cancelled.
        if (m_searching)
            m_cancelSearch = true;
        // The event is passed on, so the window still handles its own closing.
        return false;
    }
    // The type is tested first because the cast is valid only for a mouse event.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int index = 0; index < 2; ++index) {
            const QLabel* image = m_modePictures[index];
            // The label that took the press also gets the release, even outside its area, so
            // dragging off the picture before letting go does not switch the mode.
            if (watched == image && image->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                onModePictureClicked(index);
                return true;
            }
        }
    }
    return false;
}

}  // namespace quorlix
