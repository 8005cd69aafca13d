#pragma once

#include "core/Twips.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <chrono>

class DriveList;
class FileListView;
class FolderList;
class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;
class Tooltip;
struct FileEntry;

// The BIN explorer inside the main window's "BIN Explorer" frame: the drive and folder lists, the
// list of BIN files, the recursive search and the two pictures that switch between browse mode (0)
// and search mode (1).
class ExplorerPanel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExplorerPanel)

public:
    // Creates the controls in fmExplorer. The folder list starts at the process's current folder,
    // or at programFolder when that cannot be read.
    ExplorerPanel(QGroupBox* fmExplorer, const TwipsScale& twips, const QString& programFolder);

    // The main window's tooltip object, which holds the list's file information tool.
    void setTooltip(Tooltip* TT) { m_TT = TT; }

    // Start-up: the list's six columns; the two pictures on one place and the frame at the window's
    // left edge.
    void setUpColumns();
    void placeAtStart();

    void SetExplorerMode(qint32 mode);
    qint32 explorerMode() const { return mlng_ExplorerMode; }
    void imgBINSearch_Click(int Index);

    // The folder listing.
    void drvBIN_Change();
    void dirBIN_Change();
    void dirBIN_KeyPress(int KeyAscii);
    void RefreshFileList(const QString& folder);
    void AddFileItem(const FileEntry& file);

    // The recursive search: starts one, or asks the running one to stop.
    void cmdSearch_Click();
    const QString& searchTag() const { return mstr_SearchTag; }
    bool cancelSearch() const { return mbln_CancelSearch; }
    // The longest a search goes on without letting pending events run (0: at every folder).
    void setSearchEventSlice(std::chrono::milliseconds slice) { m_eventSlice = slice; }

    // The file information tip.
    void lstFiles_ItemClick(int row);
    void TT_NeedText(QWidget* Tool, QString& TooltipText);

    DriveList* drvBIN() const { return m_drvBIN; }
    FolderList* dirBIN() const { return m_dirBIN; }
    FileListView* lstFiles() const { return m_lstFiles; }
    QPushButton* cmdSearch() const { return m_cmdSearch; }
    QLabel* imgBINSearch(int Index) const { return m_imgBINSearch[Index == 0 ? 0 : 1]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* const m_frame;
    const TwipsScale m_twips;
    QPointer<Tooltip> m_TT;
    qint32 mlng_ExplorerMode = 0;
    bool mbln_CancelSearch = false;
    QString mstr_SearchTag;
    std::chrono::milliseconds m_eventSlice;

    DriveList* m_drvBIN = nullptr;
    FolderList* m_dirBIN = nullptr;
    QPushButton* m_cmdSearch = nullptr;
    FileListView* m_lstFiles = nullptr;
    QLabel* m_imgBINSearch[2] = {nullptr, nullptr};
};
