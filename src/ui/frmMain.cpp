/*
 * Builds the main window and carries data between the settings, the controls, the project file and
 * the compile engine. The constructor only creates controls; Form_Load() must follow, reading the
 * settings before it sizes the window, creates the slots and picks the start-up mode. The member m
 * holds what the handlers share: the modes and the current one, the project, the paths and the
 * path mappings. Loading a project pushes its mode, files, destination and title into the
 * controls, saving collects them into a file and loads it again, and compiling takes a snapshot of
 * the controls first.
 */
#include "ui/frmMain.h"

#include "compile/CompileEngine.h"
#include "compile/PictureBox.h"
#include "compile/StatusStripAnimation.h"
#include "compile/StatusStripFeedback.h"
#include "core/DesignFont.h"
#include "core/IntegerText.h"
#include "core/MainWindowSize.h"
#include "core/MessageBox.h"
#include "core/SettingsReader.h"
#include "explorer/ExplorerPanel.h"
#include "explorer/FileListView.h"
#include "explorer/Tooltip.h"
#include "projects/ProjectClock.h"
#include "projects/ProjectCommands.h"
#include "projects/ProjectFile.h"
#include "slots/SlotLayout.h"
#include "slots/SlotPanel.h"
#include "slots/UserControl1.h"
#include "ui/Artwork.h"
#include "ui/frmProjectInfo.h"

#include <QCloseEvent>
#include <QMouseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kSettingsNotFound = QStringLiteral(
    "The 'settings.xml' file was not found in the applications folder.  "
    "Please make sure this file exists before running this program.");
const QString kReadError = QStringLiteral("Error");


QFrame* pictureBox(QWidget* parent, const char* name)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(name));
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this the box would not paint the Window colour that setColours() gives it.
    box->setAutoFillBackground(true);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption)
{
    auto* text = new QLabel(caption, parent);
    text->setObjectName(QLatin1String(name));
    // Keeps a project title or file name that looks like markup from being rendered as rich text.
    text->setTextFormat(Qt::PlainText);
    text->setFont(designFont());
    return text;
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& tooltip)
{
    auto* command = new QPushButton(caption, parent);
    command->setObjectName(QLatin1String(name));
    command->setToolTip(tooltip);
    command->setFont(designFont());
    return command;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    group->setFont(designFont());
    return group;
}

// A progress bar's box: the system highlight colour on the system window colour.
PictureBox* progressBox(QWidget* parent, const char* name)
{
    auto* box = new PictureBox(parent);
    box->setObjectName(QLatin1String(name));
    // The casts keep the bit pattern, so the values arrive as negative numbers: 0x80000005 becomes
    // -2147483643.
    box->setBackColor(qint32(0x80000005u));
    box->setForeColor(qint32(0x8000000Du));
    return box;
}

// Copies the colours of two palette roles into Window and WindowText. The background is written
// before the foreground is read, so passing Window as the foreground would pick up the new colour.
void setColours(QWidget* box, QPalette::ColorRole background, QPalette::ColorRole foreground)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, palette.color(background));
    palette.setColor(QPalette::WindowText, palette.color(foreground));
    box->setPalette(palette);
}

}  // namespace

frmMain::frmMain(const QString& programFolder, QWidget* parent)
    : QWidget(parent), m_programFolder(programFolder), m_twips(TwipsScale::ofScreen())
{
    createControls();
}

// Takes twips relative to the control's parent, not to the window: the mode list at 120, 285 lies
// inside fmEPROM.
void frmMain::place(QWidget* control, double left, double top, double width, double height) const
{
    control->setGeometry(m_twips.toPixels(left, top, width, height));
}

// Creates the whole control tree once. A frame has to exist before the controls in it, and since
// Qt's default tab order follows creation, moving a block also changes how Tab walks through the
// window.
void frmMain::createControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kApplicationTitle);
    setWindowIcon(quorlixIcon());

    fmEPROM = frame(this, "fmEPROM", QStringLiteral("EPROM Mode"));
    place(fmEPROM, 3210, 15, 4170, 750);
    cboEPROMType = new QComboBox(fmEPROM);
    cboEPROMType->setObjectName(QStringLiteral("cboEPROMType"));
    cboEPROMType->setFont(designFont(false));  // not the bold font the frame would pass on
    place(cboEPROMType, 120, 285, 3870, 315);
    // activated comes from a choice by the user and not from setCurrentIndex(), which is why
    // SelectEPROMMode() calls the handler itself.
    connect(cboEPROMType, &QComboBox::activated, this, &frmMain::cboEPROMType_Click);

    fmBINS = frame(this, "fmBINS", QStringLiteral("Selected BINs"));
    place(fmBINS, 3210, 780, 4170, 3090);
    m_slots = new SlotPanel(fmBINS, m_twips, m.mudt_CurrentMode, m.mbln_Loaded);

    const QString projectInformation = QStringLiteral("Project Information");
    Picture1 = pictureBox(this, "Picture1");
    Picture1->setToolTip(projectInformation);
    setColours(Picture1, QPalette::ToolTipBase, QPalette::ToolTipText);
    place(Picture1, 3210, 3885, 3735, 465);
    lblProjectTitle = label(Picture1, "lblProjectTitle", kNoProjectCaption);
    lblProjectTitle->setToolTip(projectInformation);
    place(lblProjectTitle, 60, 0, 3615, 495);

    cmdEditProject = button(this, "cmdEditProject", QString(), QStringLiteral("Edit Project Information"));
    // The button shows just an icon, so without this name assistive tools would have no caption to
    // read.
    cmdEditProject->setAccessibleName(cmdEditProject->toolTip());
    cmdEditProject->setIcon(editProjectPicture());
    place(cmdEditProject, 6975, 3885, 390, 465);
    connect(cmdEditProject, &QPushButton::clicked, this, &frmMain::ShowProjectInfo);

    cmdCompileBIN = button(this, "cmdCompileBIN", QStringLiteral("&Compile BIN"),
                           QStringLiteral("Create a new compilation"));
    place(cmdCompileBIN, 3210, 4380, 1530, 285);
    connect(cmdCompileBIN, &QPushButton::clicked, this, &frmMain::cmdCompileBIN_Click);
    txtCompiledBIN = new QLineEdit(this);
    txtCompiledBIN->setObjectName(QStringLiteral("txtCompiledBIN"));
    place(txtCompiledBIN, 4785, 4395, 2265, 270);
    cmdBrowse = button(this, "cmdBrowse", QStringLiteral("..."),
                       QStringLiteral("Choose the filename for a new compilation"));
    QFont smallFont(QStringLiteral("Small Fonts"));
    smallFont.setPointSizeF(6.75);
    // Has to follow button(), which has already set the design font.
    cmdBrowse->setFont(smallFont);
    place(cmdBrowse, 7095, 4395, 270, 270);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmMain::cmdBrowse_Click);

    cmdLoadProject = button(this, "cmdLoadProject", QStringLiteral("&Load Project"), QStringLiteral("Load a project"));
    place(cmdLoadProject, 3210, 4710, 1530, 285);
    connect(cmdLoadProject, &QPushButton::clicked, this, &frmMain::cmdLoadProject_Click);
    cmdSaveProject = button(this, "cmdSaveProject", QStringLiteral("Sa&ve Project"), QStringLiteral("Save project"));
    place(cmdSaveProject, 4785, 4710, 1620, 285);
    connect(cmdSaveProject, &QPushButton::clicked, this, &frmMain::cmdSaveProject_Click);
    cmdExit = button(this, "cmdExit", QStringLiteral("E&xit"), QStringLiteral("Exit the application"));
    place(cmdExit, 6450, 4710, 915, 285);
    connect(cmdExit, &QPushButton::clicked, this, &frmMain::cmdExit_Click);

    picStatus = pictureBox(this, "picStatus");
    place(picStatus, 15, 5040, 7350, 255);
    lblInfo = label(picStatus, "lblInfo", QStringLiteral("Compilation Progress:"));
    place(lblInfo, 60, 15, 2235, 210);
    picTotalProgress = progressBox(picStatus, "picTotalProgress");
    place(picTotalProgress, 2325, 30, 810, 165);
    lblAddingFileName = label(picStatus, "lblAddingFileName", QStringLiteral("Adding: "));
    place(lblAddingFileName, 3270, 15, 2535, 210);
    picFileProgress = progressBox(picStatus, "picFileProgress");
    place(picFileProgress, 5865, 30, 1395, 165);

    fmExplorer = frame(this, "fmExplorer", QStringLiteral("BIN Explorer"));
    place(fmExplorer, 7560, 75, 5940, 4965);
    m_explorer = new ExplorerPanel(fmExplorer, m_twips, m_programFolder);

    m_strip = new StatusStripAnimation(this, m_sizeLimiter, m_twips);
}

// mbln_Loaded is false throughout the set-up and becomes true as the last step. The size limiter
// is attached after InitializeForm(), which has given it its limits by then. On false the window
// has been asked to close and must not be used further.
bool frmMain::Form_Load()
{
    m.mbln_Loaded = false;
    if (!LoadSettings()) {
        close();
        return false;
    }
    InitializeForm();
    m_sizeLimiter.SubclassWindow(this);
    m.mbln_Loaded = true;
    return true;
}

// Takes the settings over into m and the mode list. Without a settings file it reports that and
// returns false, with the slot count at 0 and the other values untouched. A read error is milder:
// what was read is taken over, a message is shown, and start-up goes on with true.
bool frmMain::LoadSettings()
{
    m.mint_MaxBinCount = 0;
    const Settings settings = readSettings(settingsFilePath(m_programFolder), m_programFolder);
    if (settings.outcome == Settings::Outcome::FileNotLoaded) {
        MessageBox::show(this, kSettingsNotFound);
        return false;
    }

    m.mstr_CompilationPath = settings.compilationPath;
    m.mstr_ProjectPath = settings.projectPath;
    m.mstr_StartupMode = settings.startupMode;
    m.mudt_EPROMModes = settings.modes;
    cboEPROMType->clear();
    // Lists the first listedModes modes, which may be fewer than settings.modes holds. Entry i
    // must stay mode i, because cboEPROMType_Click() uses the list position as the index into
    // m.mudt_EPROMModes; the id travels along as item data for SelectEPROMMode().
    for (qsizetype i = 0; i < settings.listedModes; ++i)
        cboEPROMType->addItem(settings.modes[i].description, qint32(settings.modes[i].id));
    cboEPROMType->setCurrentIndex(-1);  // a combo box selects its first entry by itself; start-up chooses
    m.mint_MaxBinCount = settings.maxBinCount;
    m.mudt_PathMappings = settings.pathMappings;

    if (settings.outcome == Settings::Outcome::ReadError)
        MessageBox::show(this, kReadError);
    return true;
}

// Sets up what depends on the settings, so it runs after LoadSettings(). The mapping text is made
// first because both the field's accessible description and its tooltip use it.
void frmMain::InitializeForm()
{
    m.mstr_PathMappingText = pathMappingText(m.mudt_PathMappings);
    txtCompiledBIN->setAccessibleDescription(m.mstr_PathMappingText);

    setOuterSizeTwips(kMainWindowStartWidth, kMainWindowStartHeight);
    m_slots->setSlotColumns(1);

    TT = new Tooltip(this);
    m_explorer->setTooltip(TT);
    connect(TT, &Tooltip::NeedText, m_explorer, &ExplorerPanel::TT_NeedText);
    // The file list is registered with an empty text, and the NeedText connection above lets the
    // explorer answer for it. The destination field has a fixed text instead.
    TT->AddTool(m_explorer->lstFiles(), {.TooltipText = QString(), .Title = QStringLiteral("File Information"), .Icon = 1});
    TT->AddTool(txtCompiledBIN, {.TooltipText = m.mstr_PathMappingText,
                                 .Title = QStringLiteral("Available Path Mappings..."),
                                 .Icon = 1});

    TrackLimits limits;
    limits.glng_MinTrackWidth = m_twips.toPixelsX(kMainWindowStartWidth);
    limits.glng_MinTrackHeight = m_twips.toPixelsY(kMainWindowStartHeight);
    limits.glng_MaxTrackWidth = m_twips.toPixelsX(kMainWindowMaxWidth);
    // With equal minimum and maximum heights the user can change only the window's width.
    limits.glng_MaxTrackHeight = limits.glng_MinTrackHeight;
    m_sizeLimiter.setLimits(limits);

    m_explorer->setUpColumns();
    m_explorer->placeAtStart();
    m_slots->placePanelAtOrigin();
    m_explorer->SetExplorerMode(0);
    m_explorer->dirBIN_Change();
    m_slots->removeBorders();
    // The slots are created before the start-up mode is chosen, because choosing one ends in
    // m_slots->ApplyEPROMMode().
    m_slots->CreateSlots(m.mint_MaxBinCount);

    if (!m.mstr_StartupMode.isEmpty())
        SelectEPROMMode(toInt16(m.mstr_StartupMode).value_or(0));
}

// Detaches the size limiter and then accepts, so closing is never refused and no question is
// asked.
void frmMain::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void frmMain::resizeEvent(QResizeEvent*)
{
    Form_Resize();
}

// Fits the left-hand frames and the slot area to the window's outer width; heights are kept.
// fmBINS is resized first because fmEPROM takes its width from it.
void frmMain::Form_Resize()
{
    const SlotAreaWidths widths = slotAreaWidths(Width(), m_twips.toTwipsX(fmBINS->x()), m_twips.twipsPerPixelX());
    fmBINS->resize(m_twips.toPixelsX(widths.frame), fmBINS->height());
    fmEPROM->resize(fmBINS->width(), fmEPROM->height());
    m_slots->fitToFrameWidth(widths.scrollBarLeft, widths.container, widths.panel);
}

void frmMain::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the window's own surface: a double-click that a control ignores is not the window's.
    if (!childAt(event->position().toPoint()))
        m_strip->resetSize();
}

void frmMain::cmdCompileBIN_Click()
{
    // The compile reads the mode, the slots and the destination once, before any event can run.
    CompileRequest request;
    request.binCount = m.mudt_CurrentMode.binCount;
    request.binFileSize = m.mudt_CurrentMode.binFileSize;
    const QList<UserControl1*>& slotControls = m_slots->ctlBINFile();
    // Bounded by both the mode and the controls that exist: a mode of 8 banks with 4 slot controls
    // passes 4 files.
    for (qsizetype i = 0; i < std::min<qsizetype>(request.binCount, slotControls.size()); ++i)
        request.slotFiles.append({slotControls[i]->SwitchPosition(), slotControls[i]->BINFile()});
    // The text in the field decides, including a name typed there that the project does not hold.
    request.destination = txtCompiledBIN->text();
    request.mstr_CompilationPath = m.mstr_CompilationPath;
    request.programFolder = m_programFolder;

    // Events run while the strip slides and the files are copied: a second click must not start a
    // second compile.
    cmdCompileBIN->setEnabled(false);
    m_strip->ToggleStatusBar();
    // Copying starts once the strip has reached its shown height, so the progress boxes are in
    // view from the first file on.
    m_strip->WaitForHeight(StatusStripAnimation::kShownHeight);
    {
        // The block ends the feedback object's life before the strip slides back. CompileBIN()
        // returns when the compile is over, so the request can stay a local variable.
        StatusStripFeedback feedback(this, lblAddingFileName, picFileProgress, picTotalProgress);
        CompileEngine(feedback).CompileBIN(request);
    }
    // Undoes the first toggle. A return added between the two would leave the strip out and the
    // compile button disabled.
    m_strip->ToggleStatusBar();
    cmdCompileBIN->setEnabled(true);
}

// Counterpart of SubclassWindow() in Form_Load().
void frmMain::Form_Unload()
{
    m_sizeLimiter.UnsubclassWindow(this);
}

// Goes through close() so that closeEvent() does the same clean-up as for the window's own close
// button.
void frmMain::cmdExit_Click()
{
    close();
}

// Makes the listed mode the current one and has the slots follow. An index of -1 means nothing is
// selected, and the current mode then stays as it is.
void frmMain::cboEPROMType_Click()
{
    const int index = cboEPROMType->currentIndex();
    if (index < 0)
        return;
    m.mudt_CurrentMode = m.mudt_EPROMModes[index];
    m_slots->ApplyEPROMMode();
}

// Selects by id, not by position: with ids 1, 3 and 5 listed, 3 selects entry 1. The first match
// wins, and an id that is not listed leaves both the selection and the current mode unchanged.
void frmMain::SelectEPROMMode(qint16 id)
{
    for (int i = 0; i < cboEPROMType->count(); ++i) {
        if (cboEPROMType->itemData(i).toInt() == id) {
            cboEPROMType->setCurrentIndex(i);
            cboEPROMType_Click();
            return;
        }
    }
}

// Shows the message itself, so a caller just returns on false.
bool frmMain::modeSelected()
{
    if (cboEPROMType->currentIndex() >= 0)
        return true;
    MessageBox::show(this, kSelectEPROMModeMessage);
    return false;
}

// Gathers the mode id from the list, the texts from m.project and the files from the slot
// controls, at most binCount of them. If writing fails, the message is shown and nothing is
// reloaded. After a successful write the file is loaded again without the information dialog, so
// the window shows what the file holds.
void frmMain::SaveProject(const QString& pstr_ProjectFile)
{
    if (!modeSelected())
        return;
    ProjectFile file;
    file.epromMode = cboEPROMType->currentData().toInt();
    file.projectTitle = m.project.mstr_ProjectTitle;
    file.destinationBIN = m.project.mstr_DestinationBIN;
    file.lastCompiled = lastCompiledNow();
    file.projectNotes = m.project.mstr_ProjectNotes;
    const QList<UserControl1*>& slotControls = m_slots->ctlBINFile();
    for (qint32 i = 0; i < m.mudt_CurrentMode.binCount && i < slotControls.size(); ++i)
        file.binFiles.append(slotControls[i]->BINFile());
    if (const std::optional<QString> failure = writeProjectFile(pstr_ProjectFile, file)) {
        MessageBox::show(this, *failure, MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    LoadProject(pstr_ProjectFile, false);
}

// Works in stages. A file that cannot be loaded changes nothing. After a read error m.project has
// already taken over what the reading offers, but the controls keep their former contents. Only a
// complete reading goes on to the mode, the slots, the destination and the title.
void frmMain::LoadProject(const QString& pstr_ProjectFile, bool pbln_ShowInfo)
{
    const ProjectReading reading = readProjectFile(pstr_ProjectFile, m_programFolder);
    if (reading.status == ProjectReadStatus::NotLoaded) {
        MessageBox::show(this, kProjectNotLoadedMessage);
        return;
    }
    reading.takeOver(m.project);
    if (reading.status != ProjectReadStatus::Read) {
        MessageBox::show(this, kProjectReadErrorMessage);
        return;
    }
    SelectEPROMMode(m.project.mint_ProjectEPROMMode);
    // Comes before the loop below, which writes just as many slots as the project lists and would
    // leave the rest as they were.
    m_slots->ResetSlots();
    txtCompiledBIN->setText(m.project.mstr_DestinationBIN);
    lblProjectTitle->setText(projectTitleCaption(m.project));
    const QList<UserControl1*>& slotControls = m_slots->ctlBINFile();
    for (qsizetype i = 0; i < reading.project.binFiles.size(); ++i) {
        // A project with 10 files and 8 slot controls fills slots 0 to 7, then stops here at i = 8
        // with the message and without the information dialog.
        if (i >= slotControls.size()) {
            MessageBox::show(this, kProjectReadErrorMessage);
            return;
        }
        slotControls[i]->setBINFile(reading.project.binFiles[i]);
    }
    if (pbln_ShowInfo)
        ShowProjectInfo();
}

// The destination field is replaced only after OK, so a name the user put there survives a
// cancelled dialog. The title is refreshed either way.
void frmMain::ShowProjectInfo()
{
    if (frmProjectInfo::editProject(this, m.project, m.mstr_CompilationPath))
        txtCompiledBIN->setText(m.project.mstr_DestinationBIN);
    lblProjectTitle->setText(projectTitleCaption(m.project));
}

// An empty name means that no file was chosen, and the current project stays.
void frmMain::cmdLoadProject_Click()
{
    const QString file = chooseProjectToLoad(this, m.mstr_ProjectPath);
    if (!file.isEmpty())
        LoadProject(file, true);
}

void frmMain::cmdSaveProject_Click()
{
    // Refused before the file dialog, so that the user does not choose a file in vain.
    if (!modeSelected())
        return;
    // SaveProject() checks the mode again by itself, since it does not rely on its caller having
    // done so.
    const QString file = chooseProjectToSave(this, m.mstr_ProjectPath);
    if (!file.isEmpty())
        SaveProject(file);
}

// Starts browsing in the compilation path and puts the choice in the field, where the next compile
// reads it.
void frmMain::cmdBrowse_Click()
{
    const QString file = chooseDestinationBIN(this, m.mstr_CompilationPath);
    if (!file.isEmpty())
        txtCompiledBIN->setText(file);
}

// Hands the caller's own string to the global function, which may change it. The leading :: is
// needed because the member's name hides that function.
QString frmMain::getRealPath(QString& strPath) const
{
    return ::getRealPath(strPath, m.mudt_PathMappings);
}

// Chosen for a const string: the global function works on a copy, and the caller's text stays as
// it was.
QString frmMain::getRealPath(const QString& strPath) const
{
    QString path = strPath;
    return ::getRealPath(path, m.mudt_PathMappings);
}

// The outer width in twips: the client width plus a nominal frame, not the frame the window system
// really draws. At 15 twips per pixel, a client width of 492 and a frame of 8 would give 7500.
double frmMain::Width() const
{
    return m_twips.toTwipsX(width() + kNominalFramePixels.width());
}

double frmMain::Height() const
{
    return m_twips.toTwipsY(height() + kNominalFramePixels.height());
}

// The inverse of Width() and Height(), up to rounding to whole pixels: the nominal frame is
// subtracted, since resize() sets the client area.
void frmMain::setOuterSizeTwips(double width, double height)
{
    resize(m_twips.toPixelsX(width) - kNominalFramePixels.width(),
           m_twips.toPixelsY(height) - kNominalFramePixels.height());
    // A window not shown yet gets its resize event only when it is shown; lay it out now.
    if (!isVisible())
        Form_Resize();
}
