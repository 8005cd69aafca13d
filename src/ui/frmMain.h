#pragma once

#include "core/EPROMMode.h"
#include "core/PathMappings.h"
#include "core/SizeLimiter.h"
#include "core/Twips.h"
#include "projects/ProjectInfo.h"

#include <QList>
#include <QString>
#include <QWidget>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class ExplorerPanel;
class PictureBox;
class SlotPanel;
class StatusStripAnimation;
class Tooltip;

// The state of the main window that more than one of its subsystems reads.
struct frmMainState {
    QList<EPROMMode> mudt_EPROMModes;  // in settings order, which is also the selector's order
    qint16 mint_MaxBinCount = 0;
    QString mstr_CompilationPath;
    QString mstr_ProjectPath;
    QString mstr_StartupMode;
    PathMappingTable mudt_PathMappings;
    QString mstr_PathMappingText;
    EPROMMode mudt_CurrentMode;  // the selected mode; empty until one is selected
    ProjectInfo project;
    bool mbln_Loaded = false;
};

// The main window: it holds the controls and the shared state and routes events to the subsystems.
class frmMain final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmMain)

public:
    // programFolder holds settings.xml and is what "%APP" stands for.
    explicit frmMain(const QString& programFolder, QWidget* parent = nullptr);

    // The start-up. False when the settings file could not be loaded: the window is then closed and
    // the program ends.
    bool Form_Load();

    const frmMainState& state() const { return m; }
    const SizeLimiter& sizeLimiter() const { return m_sizeLimiter; }
    const TwipsScale& twips() const { return m_twips; }
    const SlotPanel& slotPanel() const { return *m_slots; }
    const ExplorerPanel& explorer() const { return *m_explorer; }

    // Expands every path-mapping tag in strPath, in place, and returns the result.
    QString getRealPath(QString& strPath) const;
    QString getRealPath(const QString& strPath) const;

    // Writes the window's project to a file and loads it back.
    void SaveProject(const QString& pstr_ProjectFile);
    // Reads a project file into the window; with pbln_ShowInfo the information dialog follows.
    void LoadProject(const QString& pstr_ProjectFile, bool pbln_ShowInfo);

    // The window's outer size in twips: the client area plus the nominal frame.
    double Width() const;
    double Height() const;
    void setOuterSizeTwips(double width, double height);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void createControls();
    void place(QWidget* control, double left, double top, double width, double height) const;

    bool LoadSettings();
    void InitializeForm();
    void Form_Unload();
    void Form_Resize();
    void cmdExit_Click();

    void cboEPROMType_Click();
    void SelectEPROMMode(qint16 id);

    bool modeSelected();
    void ShowProjectInfo();
    void cmdLoadProject_Click();
    void cmdSaveProject_Click();
    void cmdBrowse_Click();
    void cmdCompileBIN_Click();

    const QString m_programFolder;
    const TwipsScale m_twips;
    frmMainState m;
    SizeLimiter m_sizeLimiter;

    QGroupBox* fmEPROM = nullptr;
    QComboBox* cboEPROMType = nullptr;
    QGroupBox* fmBINS = nullptr;
    SlotPanel* m_slots = nullptr;
    QFrame* Picture1 = nullptr;
    QLabel* lblProjectTitle = nullptr;
    QPushButton* cmdEditProject = nullptr;
    QPushButton* cmdCompileBIN = nullptr;
    QLineEdit* txtCompiledBIN = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdLoadProject = nullptr;
    QPushButton* cmdSaveProject = nullptr;
    QPushButton* cmdExit = nullptr;
    QFrame* picStatus = nullptr;
    QLabel* lblInfo = nullptr;
    PictureBox* picTotalProgress = nullptr;
    QLabel* lblAddingFileName = nullptr;
    PictureBox* picFileProgress = nullptr;
    QGroupBox* fmExplorer = nullptr;
    ExplorerPanel* m_explorer = nullptr;
    Tooltip* TT = nullptr;
    StatusStripAnimation* m_strip = nullptr;  // with its timer tmrToggleStatus
};
