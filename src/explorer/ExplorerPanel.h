// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "widgets/Twips.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <chrono>

class QGroupBox;
class QLabel;
class QPushButton;
class QWidget;

namespace quorlix {
class DriveList;
class FileListView;
class FolderList;

class Tooltip;
struct FileEntry;

// The BIN explorer inside the main window's "BIN Explorer" frame: the drive and folder lists, the
// list of BIN files, the recursive search and the two pictures that switch between browse mode (0)
// and search mode (1).
// Browsing lists the BIN files of the current folder; searching lists those of its whole tree.
enum class ExplorerMode { Browse, Search };

class ExplorerPanel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ExplorerPanel)

public:
    // Creates the controls in m_explorerFrame. The folder list starts at the process's current folder,
    // or at programFolder when that cannot be read.
    ExplorerPanel(QGroupBox* frame, const TwipsScale& twips, const QString& programFolder);

    // The main window's tooltip object, which holds the list's file information tool.
    void setTooltip(Tooltip* tooltip) { m_tooltip = tooltip; }

    // Start-up: the list's six columns; the two pictures on one place and the frame at the window's
    // left edge.
    void setUpColumns();
    void placeAtStart();

    void setExplorerMode(ExplorerMode mode);
    ExplorerMode explorerMode() const { return m_mode; }
    void onModePictureClicked(int index);

    // The folder listing.
    void onDriveChanged();
    void onFolderChanged();
    void onFolderKeyPressed(int key);
    void refreshFileList(const QString& folder);
    void addFileItem(const FileEntry& file);
    // Rows for several files at once, in their order, inserted together.
    void addFileItems(const QList<FileEntry>& files);

    // The recursive search: starts one, or asks the running one to stop.
    void onSearchClicked();
    bool isSearching() const { return m_searching; }
    bool cancelSearch() const { return m_cancelSearch; }
    // The longest a search goes on without letting pending events run (0: at every folder). The
    // list takes the hits at most every ten slices, the first ones at once (with 0: at every folder).
    void setSearchEventSlice(std::chrono::milliseconds slice);

    // The file information tip.
    void onFileClicked(int row);
    void onTipTextNeeded(QWidget* tool, QString& text);

    DriveList* driveList() const { return m_driveList; }
    FolderList* folderList() const { return m_folderList; }
    FileListView* fileList() const { return m_fileList; }
    QPushButton* searchButton() const { return m_searchButton; }
    QLabel* modePicture(int index) const { return m_modePictures[index == 0 ? 0 : 1]; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGroupBox* const m_frame;
    const TwipsScale m_twips;
    QPointer<Tooltip> m_tooltip;
    ExplorerMode m_mode = ExplorerMode::Browse;
    bool m_cancelSearch = false;
    bool m_searching = false;
    std::chrono::milliseconds m_eventSlice{};

    DriveList* m_driveList = nullptr;
    FolderList* m_folderList = nullptr;
    QPushButton* m_searchButton = nullptr;
    FileListView* m_fileList = nullptr;
    QLabel* m_modePictures[2] = {nullptr, nullptr};
};

}  // namespace quorlix
