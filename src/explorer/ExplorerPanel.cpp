#include "explorer/ExplorerPanel.h"

#include "core/DesignFont.h"
#include "core/FileSystemService.h"
#include "explorer/DriveList.h"
#include "explorer/ExplorerArtwork.h"
#include "explorer/FileListModel.h"
#include "explorer/FileListText.h"
#include "explorer/FileListView.h"
#include "explorer/FolderList.h"
#include "explorer/FolderSearch.h"
#include "explorer/Tooltip.h"

#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>

#include <iterator>

namespace {

const QString kStartSearch = QStringLiteral("&Start Recursive Search");
const QString kCancelSearch = QStringLiteral("Cancel Search...");

struct ColumnSetUp {
    const char* header;
    double width;  // twips
};
constexpr ColumnSetUp kColumns[] = {
    {"BIN File", 1440},   {"Size", 700.15},   {"Path", 10446},
    {"Actual Size", 700}, {"Created", 700},   {"Last Modified", 700},
};

// Where the controls stand in each mode, in twips inside the frame.
struct Place {
    double left, top, width, height;
};
constexpr Place kSearchButton{105, 1605, 2910, 375};
constexpr Place kDrives{105, 225, 2910, 315};
constexpr Place kFoldersBrowsing{105, 570, 2910, 1215};
constexpr Place kFoldersSearching{105, 570, 2910, 990};
constexpr Place kFilesBrowsing{105, 1815, 2910, 2820};
constexpr Place kFilesSearching{105, 2025, 2910, 2595};
constexpr Place kSearchPicture{2715, 4665, 240, 240};
constexpr Place kBrowsePicture{2415, 4665, 240, 240};  // until the start puts it on the search picture's place
constexpr Place kFrame{15, 30, 3105, 4965};            // in the main window

void place(QWidget* control, const TwipsScale& twips, const Place& where)
{
    control->setGeometry(twips.toPixels(where.left, where.top, where.width, where.height));
}

QLabel* picture(QWidget* parent, int index, const QPixmap& artwork, const QString& tooltip)
{
    auto* image = new QLabel(parent);
    image->setObjectName(QStringLiteral("imgBINSearch(%1)").arg(index));
    image->setPixmap(artwork);
    image->setAlignment(Qt::AlignCenter);
    image->setToolTip(tooltip);
    image->setAccessibleName(tooltip);
    return image;
}

}  // namespace

ExplorerPanel::ExplorerPanel(QGroupBox* fmExplorer, const TwipsScale& twips, const QString& programFolder)
    : QObject(fmExplorer), m_frame(fmExplorer), m_twips(twips), m_eventSlice(FolderSearch::kDefaultEventSlice)
{
    m_dirBIN = new FolderList(fmExplorer);
    m_dirBIN->setObjectName(QStringLiteral("dirBIN"));
    m_dirBIN->setFont(designFont(false));
    if (!m_dirBIN->setPath(QDir::currentPath()) && !m_dirBIN->setPath(programFolder))
        m_dirBIN->setPath(QDir::rootPath());

    m_drvBIN = new DriveList(m_dirBIN->Path(), fmExplorer);
    m_drvBIN->setObjectName(QStringLiteral("drvBIN"));
    m_drvBIN->setFont(designFont(false));
    place(m_drvBIN, m_twips, kDrives);
    place(m_dirBIN, m_twips, kFoldersBrowsing);

    m_cmdSearch = new QPushButton(kStartSearch, fmExplorer);
    m_cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    m_cmdSearch->setFont(designFont());
    place(m_cmdSearch, m_twips, kSearchButton);

    m_lstFiles = new FileListView(fmExplorer);
    m_lstFiles->setObjectName(QStringLiteral("lstFiles"));
    m_lstFiles->setFont(designFont(false));
    place(m_lstFiles, m_twips, kFilesBrowsing);

    m_imgBINSearch[0] = picture(fmExplorer, 0, searchPicture(), QStringLiteral("Search for BIN Files"));
    place(m_imgBINSearch[0], m_twips, kSearchPicture);
    m_imgBINSearch[1] = picture(fmExplorer, 1, browsePicture(), QStringLiteral("Browse for BIN Files"));
    place(m_imgBINSearch[1], m_twips, kBrowsePicture);
    for (QLabel* image : m_imgBINSearch)
        image->installEventFilter(this);
    // Closing the window ends a running search, so that the program can end.
    fmExplorer->window()->installEventFilter(this);

    connect(m_drvBIN, &DriveList::Change, this, &ExplorerPanel::drvBIN_Change);
    connect(m_dirBIN, &FolderList::Change, this, &ExplorerPanel::dirBIN_Change);
    connect(m_dirBIN, &FolderList::KeyPress, this, &ExplorerPanel::dirBIN_KeyPress);
    connect(m_cmdSearch, &QPushButton::clicked, this, &ExplorerPanel::cmdSearch_Click);
    connect(m_lstFiles, &FileListView::ItemClick, this, &ExplorerPanel::lstFiles_ItemClick);
}

void ExplorerPanel::setUpColumns()
{
    QStringList headers;
    for (const ColumnSetUp& column : kColumns)
        headers.append(QLatin1String(column.header));
    m_lstFiles->files()->setHeaders(headers);
    for (int section = 0; section < int(std::size(kColumns)); ++section)
        m_lstFiles->header()->resizeSection(section, m_twips.toPixelsX(kColumns[section].width));
}

void ExplorerPanel::placeAtStart()
{
    m_imgBINSearch[1]->move(m_imgBINSearch[0]->pos());
    m_imgBINSearch[1]->hide();
    place(m_frame, m_twips, kFrame);
}

void ExplorerPanel::SetExplorerMode(qint32 mode)
{
    mlng_ExplorerMode = mode;
    if (mode == 0) {
        m_cmdSearch->hide();
        m_drvBIN->setGeometry(m_twips.toPixelsX(kDrives.left), m_twips.toPixelsY(kDrives.top),
                              m_twips.toPixelsX(kDrives.width), m_drvBIN->height());
        place(m_dirBIN, m_twips, kFoldersBrowsing);
        place(m_lstFiles, m_twips, kFilesBrowsing);
    } else if (mode == 1) {
        m_cmdSearch->show();
        place(m_dirBIN, m_twips, kFoldersSearching);
        place(m_lstFiles, m_twips, kFilesSearching);
    }
}

void ExplorerPanel::imgBINSearch_Click(int Index)
{
    imgBINSearch(Index)->hide();
    const qint32 mode = Index == 0 ? 1 : 0;
    imgBINSearch(mode == 1 ? 1 : 0)->show();
    SetExplorerMode(mode);
}

void ExplorerPanel::drvBIN_Change()
{
    // A drive that is not ready leaves the folder list where it is, without a message.
    m_dirBIN->setPath(m_drvBIN->Drive());
}

void ExplorerPanel::dirBIN_Change()
{
    RefreshFileList(m_dirBIN->Path());
}

void ExplorerPanel::dirBIN_KeyPress(int KeyAscii)
{
    if (KeyAscii == 32 || KeyAscii == 13)
        m_dirBIN->setPath(m_dirBIN->List(m_dirBIN->ListIndex()));
}

void ExplorerPanel::RefreshFileList(const QString& folder)
{
    m_lstFiles->files()->clear();
    if (m_TT)
        m_TT->UpdateTool(m_lstFiles, {.TooltipText = QString()});
    if (mlng_ExplorerMode != 0)
        return;
    // Only the BIN files are looked at closely; a file whose details cannot be read gets no row. The
    // rows go into the list together, in the order the folder yields them.
    if (const std::optional<QList<FileEntry>> files = FileSystemService::files(folder, isListedBINFile))
        m_lstFiles->files()->append(*files);
}

void ExplorerPanel::AddFileItem(const FileEntry& file)
{
    m_lstFiles->files()->append(file);
}

void ExplorerPanel::cmdSearch_Click()
{
    m_lstFiles->files()->clear();
    if (!mstr_SearchTag.isEmpty()) {
        mbln_CancelSearch = true;  // this click came while the running search let events run
        return;
    }
    mstr_SearchTag = QStringLiteral("1");
    const QString folder = m_dirBIN->Path();
    m_cmdSearch->setText(kCancelSearch);
    const auto idle = qScopeGuard([this] {
        mbln_CancelSearch = false;
        mstr_SearchTag.clear();
        m_cmdSearch->setText(kStartSearch);
    });
    FolderSearch(mbln_CancelSearch, [this](const FileEntry& file) { AddFileItem(file); }, m_eventSlice)
        .SearchFolder(folder);
}

void ExplorerPanel::lstFiles_ItemClick(int row)
{
    const FileListModel& files = *m_lstFiles->files();
    if (!m_TT || row < 0 || row >= files.rowCount())
        return;
    const QString information =
        fileInformationText(files.text(row, FileListModel::Name), files.text(row, FileListModel::ActualSize),
                            files.text(row, FileListModel::Created), files.text(row, FileListModel::LastModified));
    m_TT->UpdateTool(m_lstFiles, {.TooltipText = information});
}

void ExplorerPanel::TT_NeedText(QWidget* Tool, QString& TooltipText)
{
    // The list asks only while no row has been clicked since its last listing: it has nothing to tell.
    if (Tool == m_lstFiles)
        TooltipText.clear();
}

bool ExplorerPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Close && watched == m_frame->window()) {
        if (!mstr_SearchTag.isEmpty())
            mbln_CancelSearch = true;
        return false;
    }
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int index = 0; index < 2; ++index) {
            const QLabel* image = m_imgBINSearch[index];
            if (watched == image && image->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint())) {
                imgBINSearch_Click(index);
                return true;
            }
        }
    }
    return false;
}
