// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/EPROMMode.h"
#include "core/PathMappings.h"
#include "core/ProgrammerSettings.h"
#include "core/SettingsLocation.h"
#include "projects/ProjectInfo.h"
#include "ui/WindowJob.h"
#include "widgets/SizeLimiter.h"
#include "widgets/Twips.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorlix {
struct CompileRequest;
class DatFile;
struct DumpReading;
class ChipProgrammerActions;
class ExplorerPanel;
struct ImageChecksums;
class PictureBox;
class SlotPanel;
class SlotWidget;
class StatusStripAnimation;
class Tooltip;

// The state of the main window that more than one of its subsystems reads.
struct MainWindowState {
    QList<EPROMMode> modes;  // in settings order, which is also the selector's order
    qint16 maxBinCount = 0;
    QString compilationPath;
    QString projectPath;
    QString startupMode;
    PathMappingTable pathMappings;
    QString pathMappingText;
    EPROMMode currentMode;  // the selected mode; empty until one is selected
    ProjectInfo project;
    QString projectFile;  // the project last loaded or saved, "" before any
    bool loaded = false;
    std::shared_ptr<const DatFile> dat;  // the settings' hash list, when they name one that could be read
    ProgrammerSettings programmers;      // the user's programmers and what each mode tells them
};

// The main window: it holds the controls and the shared state and routes events to the subsystems.
class MainWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    // programFolder holds settings.xml and is what "%APP" stands for.
    explicit MainWindow(const QString& programFolder, QWidget* parent = nullptr);

    // The start-up. False when the settings file could not be loaded: the window is then closed and
    // the program ends.
    bool start();
    // Reads the settings from where the search found them, not from beside the program.
    void useSettingsLocation(const SettingsLocation& location);

    // What the settings and the selections have set.
    const QList<EPROMMode>& modes() const { return m_state.modes; }
    qint16 maxBinCount() const { return m_state.maxBinCount; }
    const QString& compilationPath() const { return m_state.compilationPath; }
    const QString& projectPath() const { return m_state.projectPath; }
    const QString& startupMode() const { return m_state.startupMode; }
    const EPROMMode& currentMode() const { return m_state.currentMode; }
    const ProjectInfo& project() const { return m_state.project; }
    bool isLoaded() const { return m_state.loaded; }
    const SizeLimiter& sizeLimiter() const { return m_sizeLimiter; }
    const TwipsScale& twips() const { return m_twips; }
    const SlotPanel& slotPanel() const { return *m_slots; }
    const ExplorerPanel& explorer() const { return *m_explorer; }

    // The hash list of the settings; nullptr without one.
    const DatFile* hashList() const { return m_state.dat.get(); }

    // Verify Chip Dump: asks for a dump and verifies it against the slots of the current mode in a
    // dialog of its own.
    void verifyChipDump();
    // Identify Chip Dump: the readings of a dump chosen, named from the hash list and the files in its
    // folder; the dialog's Fill Slots puts the files of a reading into the slots of its mode.
    void identifyChipDump();
    void fillSlotsFrom(const DumpReading& reading);
    // Burn to Chip and Read Chip and Verify, in the Compile button's menu.
    const ChipProgrammerActions& programmerActions() const { return *m_programmerActions; }
    // File Details of the slot at index: a dialog with its file's size, checksums and bank.
    void showFileDetails(qsizetype index);
    // Image Details: a dialog with the path, size and checksums of the image the last compile wrote
    // (of each chip's image for a mode over chips); nothing when there are none.
    void showImageDetails();

    // path with every path-mapping tag of the settings expanded.
    QString expandPathMappings(const QString& path) const;

    // Writes the window's project to a file and loads it back.
    void saveProject(const QString& projectFile);
    // Reads a project file into the window; with showInfo the information dialog follows.
    void loadProject(const QString& projectFile, bool showInfo);

    // The window's outer size in twips: the client area plus the nominal frame.
    double outerWidth() const;
    double outerHeight() const;
    void setOuterSizeTwips(double width, double height);

    // Moves the window so that its top-left lies on its screen's available area where the window
    // (with the nominal frame) is larger than that area; else leaves its place to the window manager.
    void placeOnScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createControls();

    void setLoaded(bool loaded);
    // The settings file the window reads (and its compile must never replace).
    QString settingsFile() const;
    bool loadSettings();
    void initialize();
    void shutDown();
    // Lays the window out for its size: the slot area, and the status strip only while it is slid in.
    void followSize();
    void layOutSlotArea();
    void onExitClicked();

    void onModeActivated();
    void selectMode(qint16 id);

    bool modeSelected();
    // False, after a message, for a selected mode that cannot hold an image; true otherwise (without
    // a mode, the compile says so itself).
    bool modeHoldsImage();
    void showProjectInfo();
    void onLoadProjectClicked();
    // A project chosen to load, by the dialog of "Load Project" or from its menu: loaded as that
    // command does; "" (a cancelled dialog) does nothing.
    void openChosenProject(const QString& projectFile);
    void onLoadProjectMenuRequested(const QPoint& at);
    void onSlotMenuRequested(SlotWidget* slot, const QPoint& at);
    // What the system opens for a slot's file as it is written: the path mappings expanded, from
    // the working folder when it is relative.
    QByteArray slotFileLocation(const QString& binFile) const;
    void onSaveProjectClicked();
    void onBrowseClicked();
    void onCompileClicked();
    // Keeps the images a compile wrote for Image Details; none (nullptr) disables the entry.
    void setLastImages(std::shared_ptr<const QList<ImageChecksums>> images);
    // The compile's request from the current mode, its slots and the destination.
    CompileRequest slotsCompileRequest() const;
    void loadHashList(const QString& path);

    const QString m_programFolder;
    SettingsLocation m_settingsLocation;  // empty: settings.xml beside the program
    const TwipsScale m_twips;
    MainWindowState m_state;
    SizeLimiter m_sizeLimiter;

    QGroupBox* m_modeFrame = nullptr;
    QComboBox* m_modeSelector = nullptr;
    QGroupBox* m_slotFrame = nullptr;
    SlotPanel* m_slots = nullptr;
    QFrame* m_projectBox = nullptr;
    QLabel* m_projectTitleLabel = nullptr;
    QPushButton* m_editProjectButton = nullptr;
    QPushButton* m_compileButton = nullptr;
    QAction* m_verifyAction = nullptr;                     // Ctrl+Shift+V, and in the Compile button's menu
    QAction* m_identifyAction = nullptr;                   // in the Compile button's menu
    std::unique_ptr<WindowJob> m_identifyJob;              // the last identification of a dump
    QAction* m_imageDetailsAction = nullptr;               // in the Compile button's menu
    ChipProgrammerActions* m_programmerActions = nullptr;  // in the Compile button's menu
    // What the last compile wrote, until the next compile or a change of mode; none before.
    std::shared_ptr<const QList<ImageChecksums>> m_lastImages;
    QLineEdit* m_destinationEdit = nullptr;
    QPushButton* m_browseButton = nullptr;
    QPushButton* m_loadProjectButton = nullptr;
    QPushButton* m_saveProjectButton = nullptr;
    QPushButton* m_exitButton = nullptr;
    QFrame* m_statusStrip = nullptr;
    QLabel* m_infoLabel = nullptr;
    PictureBox* m_totalProgressBox = nullptr;
    QLabel* m_addingFileLabel = nullptr;
    PictureBox* m_fileProgressBox = nullptr;
    QGroupBox* m_explorerFrame = nullptr;
    ExplorerPanel* m_explorer = nullptr;
    Tooltip* m_tooltip = nullptr;
    StatusStripAnimation* m_strip = nullptr;  // with its timer
};

}  // namespace quorlix
