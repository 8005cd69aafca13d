// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/MainWindow.h"

#include "chip/ChipImages.h"
#include "chip/DatFile.h"
#include "chip/VerifyDump.h"
#include "compile/ChecksumTarget.h"
#include "compile/CompileEngine.h"
#include "compile/CompileSetup.h"
#include "compile/StatusStripAnimation.h"
#include "core/BankOrder.h"
#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "core/IntegerText.h"
#include "core/PathEncoding.h"
#include "core/SafeFileWriter.h"
#include "core/SettingsReader.h"
#include "core/WindowPlacement.h"
#include "explorer/DriveList.h"
#include "explorer/ExplorerPanel.h"
#include "explorer/FileListView.h"
#include "explorer/FolderList.h"
#include "explorer/Tooltip.h"
#include "identify/DumpIdentify.h"
#include "identify/IdentifiedProject.h"
#include "projects/ProjectClock.h"
#include "projects/ProjectCommands.h"
#include "projects/ProjectFile.h"
#include "projects/RecentProjects.h"
#include "projects/RecentProjectsMenu.h"
#include "report/CheckFailureText.h"
#include "report/IdentifyText.h"
#include "report/SettingsTexts.h"
#include "report/WriteNotices.h"
#include "slots/SlotLayout.h"
#include "slots/SlotMenu.h"
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"
#include "ui/Artwork.h"
#include "ui/BurnTexts.h"
#include "ui/ChipProgrammerActions.h"
#include "ui/FileDetailsDialog.h"
#include "ui/IdentifyDialog.h"
#include "ui/ImageDetailsDialog.h"
#include "ui/KeyboardAccess.h"
#include "ui/ProjectInfoDialog.h"
#include "ui/ReadFaultText.h"
#include "ui/StatusStripFeedback.h"
#include "ui/VerifyDialog.h"
#include "widgets/ContextMenuKey.h"
#include "widgets/Contrast.h"
#include "widgets/Controls.h"
#include "widgets/DesignFont.h"
#include "widgets/MainWindowSize.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureBox.h"
#include "widgets/SystemColors.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <cstdio>

namespace quorlix {

namespace {

// Builds the main window and carries the user's commands between its controls, m_state and the
// compile, verify, identify and project code. The constructor makes the controls; start() then
// reads the settings, sets the window up by them and marks it loaded, in that order. The mode,
// project, path mappings and hash list live in m_state, while slot files and the destination live
// in their controls until slotsCompileRequest() gathers them. Identification runs on a worker; a
// compile runs events while it works, so its button is disabled meanwhile.
const QString kSettingsNotFound = QStringLiteral(
    "The 'settings.xml' file was not found in the applications folder.  "
    "Please make sure this file exists before running this program.");
const QString kReadError = QStringLiteral("Error");
const QString kCompileTip = QStringLiteral("Create a new compilation");

// "The EPROM mode 'Two' cannot hold an image: it has 2 slots of 0 bytes.  ..."
QString modeWithoutImageMessage(const EPROMMode& mode)
{
    return QStringLiteral(
               "The EPROM mode '%1' cannot hold an image: it has %2 slots of %3 bytes.  Please check its "
               "binCount and binFileSize in the settings.")
        .arg(mode.description)
        .arg(mode.binCount)
        .arg(mode.binFileSize);
}

// Where the controls stand, in twips in the window unless said otherwise.
constexpr Place kModeFrame{3210, 15, 4170, 750};
constexpr Place kModeSelector{120, 285, 3870, 315};  // in the mode frame
// The width is a starting value: layOutSlotArea() sets it, and the mode frame's, from the window's
// width. The position and height stay as given here.
constexpr Place kSlotFrame{3210, 780, 4170, 3090};
constexpr Place kProjectBox{3210, 3885, 3735, 465};
constexpr Place kProjectTitle{60, 0, 3615, 495};  // in the project box
constexpr Place kEditProject{6975, 3885, 390, 465};
constexpr Place kCompile{3210, 4380, 1530, 285};
constexpr Place kDestination{4785, 4395, 2265, 270};
constexpr Place kBrowse{7095, 4395, 270, 270};
constexpr Place kLoadProject{3210, 4710, 1530, 285};
constexpr Place kSaveProject{4785, 4710, 1620, 285};
constexpr Place kExit{6450, 4710, 915, 285};
constexpr Place kStatusStrip{15, 5040, 7350, 255};
// The four places in the strip follow each other without overlap: 60 + 2235 = 2295 is before 2325,
// 2325 + 810 = 3135 before 3270, 3270 + 2535 = 5805 before 5865, and 5865 + 1395 = 7260 is within
// the strip's 7350. Widening one means moving those after it.
constexpr Place kInfo{60, 15, 2235, 210};            // in the status strip
constexpr Place kTotalProgress{2325, 30, 810, 165};  // in the status strip
constexpr Place kAddingFile{3270, 15, 2535, 210};    // in the status strip
constexpr Place kFileProgress{5865, 30, 1395, 165};  // in the status strip
constexpr Place kExplorerFrame{7560, 75, 5940, 4965};

// A panel with the window's background of its own.
QFrame* filledBox(QWidget* parent, const char* name)
{
    QFrame* box = pictureBox(parent, name);
    // A child widget shows its parent's background unless it fills its own; without this the
    // colours set by setProjectBoxColours() would not show behind the title.
    box->setAutoFillBackground(true);
    return box;
}

QLabel* label(QWidget* parent, const char* name, const QString& caption)
{
    auto* text = new QLabel(caption, parent);
    text->setObjectName(QLatin1String(name));
    // Project titles and file names are shown in these labels, and characters such as < in them
    // must not be read as markup.
    text->setTextFormat(Qt::PlainText);
    text->setFont(designFont());
    return text;
}

QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption, const QString& tooltip)
{
    QPushButton* command = button(parent, name, caption, tooltip);
    command->setFont(designFont());
    return command;
}

QGroupBox* frame(QWidget* parent, const char* name, const QString& caption)
{
    auto* group = new QGroupBox(caption, parent);
    group->setObjectName(QLatin1String(name));
    // Children inherit this font, so a control in the frame that is to look different has to set
    // its own, as the mode selector does.
    group->setFont(designFont());
    return group;
}

// A progress bar's box: the system highlight colour on the system window colour.
PictureBox* progressBox(QWidget* parent, const char* name)
{
    auto* box = new PictureBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setBackColor(systemColorCode(SystemColor::Window));
    box->setForeColor(systemColorCode(SystemColor::Highlight));
    return box;
}

// The project title box: the application palette's tooltip background, and its window text where
// that stands out from it (a dark theme pairs light text with a light tooltip colour), else black or white.
void setProjectBoxColours(QWidget* box)
{
    // Both colours come from the application's palette and not from the box's, because the box
    // keeps the pair set here before and would hand back the old theme's text colour.
    const QPalette application = QApplication::palette();
    const QColor background = application.color(QPalette::ToolTipBase);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, readableTextColor(application.color(QPalette::WindowText), {background}));
    box->setPalette(palette);
}

}  // namespace

// Makes the controls and nothing more: no settings are read before start(). The twips scale is set
// up first, as the placing of the controls in createControls() depends on it.
MainWindow::MainWindow(const QString& programFolder, QWidget* parent)
    : QWidget(parent), m_programFolder(programFolder), m_twips(TwipsScale::ofScreen())
{
    createControls();
}

void MainWindow::createControls()
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(kApplicationTitle);
    setWindowIcon(quorlixIcon());

    m_modeFrame = frame(this, "fmEPROM", QStringLiteral("EPROM Mode"));
    place(m_modeFrame, m_twips, kModeFrame);
    m_modeSelector = new QComboBox(m_modeFrame);
    m_modeSelector->setObjectName(QStringLiteral("cboEPROMType"));
    m_modeSelector->setFont(designFont(false));  // not the bold font the frame would pass on
    place(m_modeSelector, m_twips, kModeSelector);
    // activated is emitted for the user's choice and not for setCurrentIndex(). So loadSettings()
    // can fill the list without applying a mode, and selectMode() has to call onModeActivated()
    // itself.
    connect(m_modeSelector, &QComboBox::activated, this, &MainWindow::onModeActivated);

    m_slotFrame = frame(this, "fmBINS", QStringLiteral("Selected BINs"));
    place(m_slotFrame, m_twips, kSlotFrame);
    m_slots = new SlotPanel(m_slotFrame, m_twips);
    connect(m_slots, &SlotPanel::slotMenuRequested, this, &MainWindow::onSlotMenuRequested);

    const QString projectInformation = QStringLiteral("Project Information");
    m_projectBox = filledBox(this, "Picture1");
    m_projectBox->setToolTip(projectInformation);
    setProjectBoxColours(m_projectBox);
    place(m_projectBox, m_twips, kProjectBox);
    m_projectTitleLabel = label(m_projectBox, "lblProjectTitle", kNoProjectCaption);
    m_projectTitleLabel->setToolTip(projectInformation);
    place(m_projectTitleLabel, m_twips, kProjectTitle);

    m_editProjectButton = commandButton(this, "cmdEditProject", QString(), QStringLiteral("Edit Project Information"));
    // The button has a picture and no caption, so a screen reader gets the tooltip's text as its
    // name.
    m_editProjectButton->setAccessibleName(m_editProjectButton->toolTip());
    m_editProjectButton->setIcon(editProjectPicture());
    place(m_editProjectButton, m_twips, kEditProject);
    connect(m_editProjectButton, &QPushButton::clicked, this, &MainWindow::showProjectInfo);

    m_compileButton = commandButton(this, "cmdCompileBIN", QStringLiteral("&Compile BIN"), kCompileTip);
    place(m_compileButton, m_twips, kCompile);
    connect(m_compileButton, &QPushButton::clicked, this, &MainWindow::onCompileClicked);
    // The Compile button's context menu: Image Details, once a compile has written an image, and
    // Verify Chip Dump, also a shortcut of the window. The button's tooltip stays "Create a new compilation".
    m_imageDetailsAction = new QAction(QStringLiteral("Image &Details..."), this);
    m_imageDetailsAction->setObjectName(QStringLiteral("actImageDetails"));
    m_imageDetailsAction->setEnabled(false);
    connect(m_imageDetailsAction, &QAction::triggered, this, &MainWindow::showImageDetails);
    m_verifyAction = new QAction(QStringLiteral("&Verify Chip Dump..."), this);
    m_verifyAction->setObjectName(QStringLiteral("actVerifyDump"));
    m_verifyAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    connect(m_verifyAction, &QAction::triggered, this, &MainWindow::verifyChipDump);
    // A shortcut works through the widgets its action is added to. The window gets the action
    // itself, so that Ctrl+Shift+V does not depend on the context menu.
    addAction(m_verifyAction);
    m_identifyAction = new QAction(QStringLiteral("&Identify Chip Dump..."), this);
    m_identifyAction->setObjectName(QStringLiteral("actIdentifyDump"));
    connect(m_identifyAction, &QAction::triggered, this, &MainWindow::identifyChipDump);
    // Burn to Chip and Read Chip and Verify run the settings' programmer on the current slots.
    m_programmerActions = new ChipProgrammerActions(this, [this]() -> std::optional<BurnInputs> {
        // Runs anew for each burn or read. On an empty result one of the two checks has already
        // shown its message, so the caller returns without another. modeSelected() is asked first
        // because modeHoldsImage() lets a missing mode pass.
        if (!modeSelected() || !modeHoldsImage())
            return std::nullopt;
        BurnInputs inputs;
        inputs.compile = slotsCompileRequest();
        inputs.verify.mode = m_state.currentMode;
        inputs.verify.bankFiles = inputs.compile.slotFiles;
        inputs.verify.padByte = inputs.compile.padByte;
        inputs.verify.repeatShortFiles = inputs.compile.repeatShortFiles;
        // The settings may hold more modes than they list; the selector has the listed ones, which
        // come first, so its count cuts off the others.
        inputs.verify.otherModes = m_state.modes.first(m_modeSelector->count());
        // The SHA-1 is asked for only when there is a hash list.
        inputs.verify.withSha1 = m_state.dat != nullptr;
        inputs.verify.layout = inputs.compile.layout;
        inputs.programmers = m_state.programmers;
        inputs.dat = m_state.dat;
        return inputs;
    });
    // Added to the window for Ctrl+Shift+B, as the verify action is for its keys; the read action
    // has no shortcut and goes into the menu alone.
    addAction(m_programmerActions->burnAction());
    auto* compileMenu = new QMenu(m_compileButton);
    compileMenu->setObjectName(QStringLiteral("mnuCompile"));
    compileMenu->addAction(m_imageDetailsAction);
    compileMenu->addAction(m_verifyAction);
    compileMenu->addAction(m_identifyAction);
    compileMenu->addSeparator();
    compileMenu->addAction(m_programmerActions->burnAction());
    compileMenu->addAction(m_programmerActions->readAction());
    m_compileButton->setContextMenuPolicy(Qt::CustomContextMenu);
    new ContextMenuKey(m_compileButton);
    // The signal gives a point in the button's own coordinates, while popup() wants one on the
    // screen.
    connect(m_compileButton, &QWidget::customContextMenuRequested, compileMenu,
            [this, compileMenu](const QPoint& at) { compileMenu->popup(m_compileButton->mapToGlobal(at)); });
    m_destinationEdit = new QLineEdit(this);
    m_destinationEdit->setObjectName(QStringLiteral("txtCompiledBIN"));
    place(m_destinationEdit, m_twips, kDestination);
    m_browseButton = commandButton(this, "cmdBrowse", QStringLiteral("..."),
                                   QStringLiteral("Choose the filename for a new compilation"));
    m_browseButton->setFont(smallFont());
    place(m_browseButton, m_twips, kBrowse);
    connect(m_browseButton, &QPushButton::clicked, this, &MainWindow::onBrowseClicked);

    m_loadProjectButton =
        commandButton(this, "cmdLoadProject", QStringLiteral("&Load Project"), QStringLiteral("Load a project"));
    place(m_loadProjectButton, m_twips, kLoadProject);
    connect(m_loadProjectButton, &QPushButton::clicked, this, &MainWindow::onLoadProjectClicked);
    m_loadProjectButton->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_loadProjectButton, &QWidget::customContextMenuRequested, this, &MainWindow::onLoadProjectMenuRequested);
    new ContextMenuKey(m_loadProjectButton);
    m_saveProjectButton =
        commandButton(this, "cmdSaveProject", QStringLiteral("Sa&ve Project"), QStringLiteral("Save project"));
    place(m_saveProjectButton, m_twips, kSaveProject);
    connect(m_saveProjectButton, &QPushButton::clicked, this, &MainWindow::onSaveProjectClicked);
    m_exitButton = commandButton(this, "cmdExit", QStringLiteral("E&xit"), QStringLiteral("Exit the application"));
    place(m_exitButton, m_twips, kExit);
    connect(m_exitButton, &QPushButton::clicked, this, &MainWindow::onExitClicked);

    m_statusStrip = filledBox(this, "picStatus");
    place(m_statusStrip, m_twips, kStatusStrip);
    m_infoLabel = label(m_statusStrip, "lblInfo", QStringLiteral("Compilation Progress:"));
    place(m_infoLabel, m_twips, kInfo);
    m_totalProgressBox = progressBox(m_statusStrip, "picTotalProgress");
    place(m_totalProgressBox, m_twips, kTotalProgress);
    m_addingFileLabel = label(m_statusStrip, "lblAddingFileName", QStringLiteral("Adding: "));
    place(m_addingFileLabel, m_twips, kAddingFile);
    m_fileProgressBox = progressBox(m_statusStrip, "picFileProgress");
    place(m_fileProgressBox, m_twips, kFileProgress);

    m_explorerFrame = frame(this, "fmExplorer", QStringLiteral("BIN Explorer"));
    place(m_explorerFrame, m_twips, kExplorerFrame);
    m_explorer = new ExplorerPanel(m_explorerFrame, m_twips, m_programFolder);

    m_strip = new StatusStripAnimation(this, m_sizeLimiter, m_twips);
}

// Keeps the window's flag and the slot panel's in step, so change them through here and not one by
// one.
void MainWindow::setLoaded(bool loaded)
{
    m_state.loaded = loaded;
    m_slots->setLoaded(loaded);
}

QString MainWindow::settingsFile() const
{
    return settingsFileOf(m_settingsLocation, m_programFolder);
}

// Returns false when no settings could be loaded; the message has been shown and the window closed
// by then. The size limiter is installed after initialize(), which gives it its limits and the
// window its first size, and the loaded flag is raised last, when the slots exist.
bool MainWindow::start()
{
    setLoaded(false);
    if (!loadSettings()) {
        close();
        return false;
    }
    initialize();
    m_sizeLimiter.install(this);
    setLoaded(true);
    return true;
}

// Has to be called before start(), which reads the settings from the file given here.
void MainWindow::useSettingsLocation(const SettingsLocation& location)
{
    m_settingsLocation = location;
    // Standard error then names the places up to the one that was found, not those after it.
    const qsizetype found = location.tried.indexOf(location.file);
    // With places A, B and C tried and the file found at B, indexOf() gives 1 and first(2) keeps A
    // and B. A file that is not in the list gives -1, and the list stays whole.
    if (found >= 0)
        m_settingsLocation.tried = location.tried.first(found + 1);
}

// False means that no settings could be loaded. A read error is told but still returns true: the
// values that came with it are taken over, and the window starts with them.
bool MainWindow::loadSettings()
{
    m_state.maxBinCount = 0;
    const QString file = settingsFile();
    const Settings settings = readSettings(file, m_programFolder);
    if (settings.outcome == Settings::Outcome::FileNotLoaded) {
        // A file that is there but not well-formed is named with its fault; else the places looked at.
        const QStringList tried = m_settingsLocation.tried.isEmpty() ? QStringList{file} : m_settingsLocation.tried;
        const QString text = settings.fault.syntax ? settingsFaultLine(settings.fault) : settingsTriedText(tried);
        std::fputs(text.toLocal8Bit().constData(), stderr);
        MessageBox::show(this, kSettingsNotFound);
        return false;
    }

    m_state.compilationPath = settings.compilationPath;
    m_state.projectPath = settings.projectPath;
    m_state.startupMode = settings.startupMode;
    m_state.modes = settings.modes;
    m_modeSelector->clear();
    // Row i of the selector is m_state.modes[i], which onModeActivated() relies on; sorting or
    // filtering the rows would pick wrong modes. The item's data holds the mode's id, which
    // saveProject() writes into the project.
    for (qsizetype i = 0; i < settings.listedModes; ++i)
        m_modeSelector->addItem(settings.modes[i].description, qint32(settings.modes[i].id));
    m_modeSelector->setCurrentIndex(-1);  // a combo box selects its first entry by itself; start-up chooses
    m_state.maxBinCount = settings.maxBinCount;
    m_state.pathMappings = settings.pathMappings;
    m_state.programmers = settings.programmers;
    // A programmer that cannot be used is told at start; Burn to Chip refuses it by name.
    for (const Programmer& programmer : std::as_const(settings.programmers.programmers)) {
        if (programmer.fault)
            std::fputs(
                (file + QStringLiteral(": ") + unusableProgrammerText(programmer) + u'\n').toLocal8Bit().constData(),
                stderr);
    }

    // Told after the state and the selector have been filled, since the window goes on with what
    // was read.
    if (settings.outcome == Settings::Outcome::ReadError) {
        std::fputs(settingsFaultLine(settings.fault).toLocal8Bit().constData(), stderr);
        MessageBox::show(this, kReadError);
    }
    loadHashList(settings.datFile);
    return true;
}

void MainWindow::loadHashList(const QString& path)
{
    // Dropped first, so that an empty path or a failed load leaves null, which the rest of the
    // window takes to mean that there is no hash list.
    m_state.dat.reset();
    if (path.isEmpty())
        return;
    // A list that cannot be read is told once; the window works on without it.
    Result<DatFile, CheckFailure> dat = DatFile::load(path);
    if (!dat) {
        MessageBox::show(this, checkFailureText(dat.error()), MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    // Shared, because dialogs and the identification's worker keep their own reference: a list
    // replaced here lives on until the last of them lets go.
    m_state.dat = std::make_shared<const DatFile>(std::move(*dat));
}

// The order counts: the size is set before the controls are laid out in it, and createSlots()
// comes before selectMode() and the Tab order, which both work on the slot widgets it makes.
void MainWindow::initialize()
{
    m_state.pathMappingText = pathMappingText(m_state.pathMappings);
    m_destinationEdit->setAccessibleDescription(m_state.pathMappingText);

    setOuterSizeTwips(kMainWindowStartWidth, kMainWindowStartHeight);
    m_slots->setSlotColumns(1);

    m_tooltip = new Tooltip(this);
    m_explorer->setTooltip(m_tooltip);
    connect(m_tooltip, &Tooltip::textNeeded, m_explorer, &ExplorerPanel::onTipTextNeeded);
    // The text is empty here because the explorer supplies it through the textNeeded connection
    // above; the destination's text below is fixed.
    m_tooltip->addTool(m_explorer->fileList(),
                       {.text = QString(), .title = QStringLiteral("File Information"), .icon = TipIcon::Information});
    m_tooltip->addTool(m_destinationEdit, {.text = m_state.pathMappingText,
                                           .title = QStringLiteral("Available Path Mappings..."),
                                           .icon = TipIcon::Information});

    TrackLimits limits;
    limits.minWidth = m_twips.toPixelsX(kMainWindowStartWidth);
    limits.minHeight = m_twips.toPixelsY(kMainWindowStartHeight);
    limits.maxWidth = m_twips.toPixelsX(kMainWindowMaxWidth);
    // With the same smallest and largest height, these limits let the user change the width alone.
    limits.maxHeight = limits.minHeight;
    m_sizeLimiter.setLimits(limits);

    m_explorer->setUpColumns();
    m_explorer->placeAtStart();
    m_slots->placePanelAtOrigin();
    m_explorer->setExplorerMode(ExplorerMode::Browse);
    m_explorer->onFolderChanged();
    m_slots->removeBorders();
    m_slots->createSlots(m_state.maxBinCount);

    // A start-up mode that is not a 16-bit number counts as id 0. If no listed mode has the id,
    // selectMode() does nothing and the selector stays empty.
    if (!m_state.startupMode.isEmpty())
        selectMode(toInt16(m_state.startupMode).value_or(0));

    // Tab goes through the explorer at the left, then down the right side, each row from left to right.
    QList<QWidget*> tabOrder{m_explorer->driveList(), m_explorer->folderList(), m_explorer->searchButton(),
                             m_explorer->fileList(), m_modeSelector};
    for (SlotWidget* slot : m_slots->slotWidgets())
        tabOrder.append(slot);
    tabOrder.append({m_editProjectButton, m_compileButton, m_destinationEdit, m_browseButton, m_loadProjectButton,
                     m_saveProjectButton, m_exitButton});
    // No pointer is kept: the object makes itself a child of this window and is deleted with it.
    new KeyboardAccess({.window = this,
                        .tabOrder = tabOrder,
                        .fileList = m_explorer->fileList(),
                        .slotPanel = m_slots,
                        .loadProject = m_loadProjectButton,
                        .saveProject = m_saveProjectButton,
                        .exit = m_exitButton});
}

// Accepts the close without a question, after the size limiter has been taken off the window.
void MainWindow::closeEvent(QCloseEvent* event)
{
    shutDown();
    event->accept();
}

void MainWindow::resizeEvent(QResizeEvent*)
{
    followSize();
}

// Brings the parts that depend on the window's size up to date. It runs for resize events and also
// from setOuterSizeTwips(), when a hidden window has no resize event yet.
void MainWindow::followSize()
{
    layOutSlotArea();
    // At its start-up height the window shows no status strip. The nominal frame is a fixed number of
    // pixels, so above 108 DPI the client area reaches into the strip's place; the window's own
    // background shows there, until the window grows to slide the strip in.
    m_statusStrip->setVisible(height() + kNominalFramePixels.height() > m_twips.toPixelsY(kMainWindowStartHeight));
}

// Works the widths out together in twips from the outer width and the slot frame's left edge, so
// that frame, scroll bar and panel fit each other, and turns them into pixels when they are set.
void MainWindow::layOutSlotArea()
{
    const SlotAreaWidths widths =
        slotAreaWidths(outerWidth(), m_twips.toTwipsX(m_slotFrame->x()), m_twips.twipsPerPixelX());
    m_slotFrame->resize(m_twips.toPixelsX(widths.frame), m_slotFrame->height());
    // Takes the slot frame's width after its rounding to pixels; as both frames start at the same
    // left edge, their right edges line up exactly.
    m_modeFrame->resize(m_slotFrame->width(), m_modeFrame->height());
    m_slots->fitToFrameWidth(widths.scrollBarLeft, widths.container, widths.panel);
}

void MainWindow::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Only the window's own surface: a double-click that a control ignores is not the window's.
    if (!childAt(event->position().toPoint()))
        m_strip->resetSize();
}

// The new palette is set on the project box and not on the window, so it does not bring another
// palette change here.
void MainWindow::changeEvent(QEvent* event)
{
    // The project box holds colours of its own, taken from the palette: a new palette (a theme
    // switched while the program runs) gives it the new pair.
    if (event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange)
        setProjectBoxColours(m_projectBox);
    QWidget::changeEvent(event);
}

// Takes a copy of the mode, the slots' switches and files, and the destination as they stand now.
// Compile, burn, verify and file details share it, so they see the same slots in the same way.
CompileRequest MainWindow::slotsCompileRequest() const
{
    QList<CompileSlot> slotFiles;
    const QList<SlotWidget*>& slotControls = m_slots->slotWidgets();
    // Held to both the mode and the widgets: a mode of 4 slots in a panel of 16 gives the first 4,
    // and a mode with more slots than there are widgets gives those that exist.
    for (qsizetype i = 0; i < std::min<qsizetype>(m_state.currentMode.binCount, slotControls.size()); ++i)
        slotFiles.append(CompileSlot(slotControls[i]->switchPosition(), slotControls[i]->binFile()));
    // The image must not replace the settings or the project it was built from.
    return compileRequest(m_state.currentMode, slotFiles, m_destinationEdit->text(), m_state.projectFile,
                          {m_programFolder, settingsFile(), m_state.compilationPath, m_state.pathMappings});
}

void MainWindow::onCompileClicked()
{
    // The compile reads the mode, the slots and the destination once, before any event can run.
    const CompileRequest request = slotsCompileRequest();
    // Forgotten before the compile and not after it, so that a failed compile cannot leave Image
    // Details showing the sums of an earlier image.
    setLastImages(nullptr);

    // Events run while the strip slides and the files are copied: a second click must not start a
    // second compile. Disabling the focused button moves the focus on; it comes back afterwards, so
    // that the next keystroke does not replace the destination.
    const bool buttonHadFocus = m_compileButton->hasFocus();
    m_compileButton->setEnabled(false);
    // The same call shows the strip here and hides it at the end. Both have to run on every way
    // through, so there must be no return between them.
    m_strip->toggleStatusBar();
    m_strip->waitForHeight(StatusStripAnimation::kShownHeight);
    // True also when no mode is selected: the request then goes to the compile, which has a
    // failure of its own for that. A mode without room for an image is told here, and the compile
    // is skipped.
    if (modeHoldsImage()) {
        StatusStripFeedback feedback(this, m_addingFileLabel, m_fileProgressBox, m_totalProgressBox);
        // The images' checksums are computed on worker threads while they are written.
        ImageChecksums sums;
        QList<ImageChecksums> chipSums;
        // The targets fill sums, or chipSums for a layout over chips, by reference while the image
        // is written. Both must therefore be declared before the targets and live until the
        // compile has returned.
        const ChecksummedTargets targets =
            checksummedTargets([](const QString& path, qint64) { return makeSaveFileTarget(path); },
                               m_state.currentMode, request.layout, sums, chipSums);
        // There are three ends: a failure is shown; a compile with complete sums becomes the last
        // images; and one whose sums met a read error keeps its image but leaves Image Details
        // disabled.
        if (const Result<CompileReport, CompileFailure> compiled =
                CompileEngine(feedback, targets.factory, targets.tap).compile(request);
            !compiled)
            feedback.showFailure(compiled.error());
        else if (sums.readError == 0)
            setLastImages(std::make_shared<const QList<ImageChecksums>>(
                request.layout.isPlain() ? QList<ImageChecksums>{sums} : chipSums));
    }
    // The new image stands: an earlier copy that could not be removed beside it is told.
    for (const LeftEarlierCopy& copy : SafeFileWriter::takeLeftEarlierCopies())
        std::fputs((QStringLiteral("quorlix: ") + leftEarlierCopyText(copy) + u'\n').toLocal8Bit().constData(), stderr);
    m_strip->toggleStatusBar();
    m_compileButton->setEnabled(true);
    // The focus goes back only if the button had it before, so a compile started in another way
    // does not take it from the control in use.
    if (buttonHadFocus)
        m_compileButton->setFocus(Qt::OtherFocusReason);
}

// Sets the images and the action's state together; null means that there is nothing to show and
// disables Image Details.
void MainWindow::setLastImages(std::shared_ptr<const QList<ImageChecksums>> images)
{
    m_lastImages = std::move(images);
    m_imageDetailsAction->setEnabled(m_lastImages != nullptr);
}

void MainWindow::showImageDetails()
{
    // The dialog reads the list in its constructor and keeps no reference to it, so a later
    // compile may replace the images while the dialog is open.
    if (m_lastImages)
        (new ImageDetailsDialog(this, *m_lastImages))->show();
}

// Checks the mode, asks for the dumps, builds the request and has it checked before the dialog
// opens. It writes nothing to m_state, so a return at any step leaves the window as it was.
void MainWindow::verifyChipDump()
{
    if (!modeSelected() || !modeHoldsImage())
        return;
    const CompileRequest compile = slotsCompileRequest();
    // One dump per chip, lowest lane first; the chips' dumps are joined into the image they hold together.
    const qsizetype chips = compile.layout.chips();
    QStringList dumps;
    for (qsizetype chip = 0; chip < chips; ++chip) {
        const QString dump = chooseDumpToVerify(this, m_state.compilationPath, chip, chips);
        // An empty name means that no dump was chosen. That ends the whole verification, since the
        // image cannot be joined with a lane left out.
        if (dump.isEmpty())
            return;
        dumps.append(dump);
    }
    VerifyRequest request;
    // The request names the joined image by its path alone, so this pointer has to keep the file
    // alive and goes along to the dialog. It stays null for a single chip, whose dump is read
    // where it is.
    std::shared_ptr<AnonymousFile> joined;
    if (chips == 1) {
        request.dumpName = dumps.first();
        // dumpName keeps the name as it was chosen, while dumpPath is the form in which the file
        // system is asked for it.
        request.dumpPath = FileSystemService::platformPath(dumps.first());
    } else {
        QStringList paths;
        for (const QString& dump : std::as_const(dumps))
            paths.append(FileSystemService::platformPath(dump));
        // The paths must be in lane order, lowest first, as the loop above asked for them: the
        // join has no other sign of which chip is which.
        Result<AnonymousFile, CheckFailure> read = joinChipImages(paths, compile.layout.interleave);
        if (!read) {
            MessageBox::show(this, checkFailureText(read.error()), MessageButtons::Ok, MessageIcon::Exclamation);
            return;
        }
        joined = std::make_shared<AnonymousFile>(std::move(*read));
        request.dumpName = joinedDumpName(dumps);
        request.dumpPath = joined->path();
    }
    request.mode = m_state.currentMode;
    request.bankFiles = compile.slotFiles;
    request.padByte = compile.padByte;
    request.repeatShortFiles = compile.repeatShortFiles;
    request.otherModes = m_state.modes.first(m_modeSelector->count());
    request.withSha1 = m_state.dat != nullptr;
    request.layout = compile.layout;
    // Empty slots, missing files and a dump of the wrong size are refused at once, as verify does.
    if (const Result<void, CheckFailure> checked = checkVerifyRequest(request); !checked) {
        MessageBox::show(this, checkFailureText(checked.error()), MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    (new VerifyDialog(this, request, m_state.dat, std::move(joined)))->show();
}

// Needs no selected mode: the dump is compared with the modes that the selector lists, and the
// outcome is a choice of readings.
void MainWindow::identifyChipDump()
{
    const QString dump = chooseDumpToVerify(this, m_state.compilationPath);
    if (dump.isEmpty())
        return;
    const QList<EPROMMode> modes = m_state.modes.first(m_modeSelector->count());
    // The files beside the dump are hashed, and the dump read, on a worker thread: the window runs on
    // meanwhile. The worker holds copies of all it reads; one identification runs at a time.
    m_identifyAction->setEnabled(false);
    // Shared by the two functions below: work fills it on the worker and finished reads it
    // afterwards. The optional is empty until then, so finished may look into it without a check
    // only because it runs second.
    auto identification = std::make_shared<std::optional<Result<DumpIdentification, IdentifyFailure>>>();
    const auto finished = [this, identification, dump, modes] {
        // Comes before any return, as a failed identification would otherwise leave the action
        // disabled for good.
        m_identifyAction->setEnabled(true);
        Result<DumpIdentification, IdentifyFailure>& identified = **identification;
        // Covers both ways of having nothing to show: the identification failed, or it succeeded
        // but no mode fits the dump. An empty text means at least one reading, which the dialog
        // needs for its Fill Slots button.
        const QString failure = !identified                      ? identifyFailureText(identified.error())
                                : identified->readings.isEmpty() ? noModeFitsText(dump, identified->dumpSize, modes)
                                                                 : QString();
        if (!failure.isEmpty()) {
            MessageBox::show(this, failure, MessageButtons::Ok, MessageIcon::Exclamation);
            return;
        }
        auto* dialog = new IdentifyDialog(this, dump, std::move(*identified));
        connect(dialog, &IdentifyDialog::fillSlotsRequested, this, &MainWindow::fillSlotsFrom);
        dialog->show();
    };
    // The path is converted here, before the worker starts, and the copied pointer keeps the hash
    // list alive even if m_state lets go of it meanwhile.
    const auto work = [identification, dumpPath = FileSystemService::platformPath(dump), modes, dat = m_state.dat] {
        *identification = identifyWithFilesBeside(dumpPath, modes, dat.get());
    };
    // The job of the identification before, long done, goes as this one starts.
    m_identifyJob = std::make_unique<WindowJob>(this, work, finished);
}

void MainWindow::fillSlotsFrom(const DumpReading& reading)
{
    // The mode comes first, so that its slots are set up before the files go in.
    selectMode(reading.mode.id);
    // Each bank's file goes into the slot the mode's bank order gives it; a bank that no file gives
    // back leaves its slot empty.
    const QStringList files = rebuildingFiles(reading);
    const QList<SlotWidget*>& slotControls = m_slots->slotWidgets();
    for (qsizetype bank = 0; bank < files.size(); ++bank) {
        const qsizetype slot = slotOfBank(reading.mode, bank);
        // A bank whose slot has no widget is passed over. An empty name is set like any other, so
        // a file that was in the slot before does not stay beside the new ones.
        if (slot < slotControls.size())
            slotControls[slot]->setBinFile(files[bank]);
    }
}

// Does nothing for an index outside the mode's slots, which includes the -1 that a search gives
// for an unknown widget, or for a slot without a file.
void MainWindow::showFileDetails(qsizetype index)
{
    const QList<SlotWidget*>& slotControls = m_slots->slotWidgets();
    if (index < 0 || index >= std::min<qsizetype>(m_state.currentMode.binCount, slotControls.size())
        || slotControls[index]->binFile().isEmpty())
        return;
    // The check above uses the same bound as slotsCompileRequest(), so the index has an entry
    // there. Taking the path from the request shows the very file that a compile would read.
    const QString path = slotsCompileRequest().slotFiles[index].path;
    (new FileDetailsDialog(this, path, m_state.currentMode, bankOfSlot(m_state.currentMode, index), m_state.dat))
        ->show();
}

void MainWindow::shutDown()
{
    m_sizeLimiter.uninstall(this);
}

void MainWindow::onExitClicked()
{
    close();
}

// Reached by the user's choice and from selectMode(). The selector's index is also the index into
// m_state.modes.
void MainWindow::onModeActivated()
{
    const int index = m_modeSelector->currentIndex();
    if (index < 0)
        return;
    m_state.currentMode = m_state.modes[index];
    m_slots->applyMode(m_state.currentMode);
    // Images belong to the mode they were compiled for. This runs when the same mode is chosen
    // again, too, so Image Details then waits for the next compile.
    setLastImages(nullptr);
}

// An id that no listed mode has changes nothing: the mode selected before stays. A project that
// names such a mode is therefore loaded into the present one.
void MainWindow::selectMode(qint16 id)
{
    // The selector lists the modes in settings order.
    if (const std::optional<qsizetype> index = findModeById(m_state.modes.first(m_modeSelector->count()), id)) {
        m_modeSelector->setCurrentIndex(int(*index));
        onModeActivated();
    }
}

// Shows the message itself when it returns false, so a caller has only to return.
bool MainWindow::modeSelected()
{
    if (m_modeSelector->currentIndex() >= 0)
        return true;
    MessageBox::show(this, kSelectEPROMModeMessage);
    return false;
}

// Lets a missing mode pass without a message, so callers that need a mode ask modeSelected()
// first; with the two joined by ||, the user sees one message at most.
bool MainWindow::modeHoldsImage()
{
    if (m_modeSelector->currentIndex() < 0 || m_state.currentMode.holdsImage())
        return true;
    MessageBox::show(this, modeWithoutImageMessage(m_state.currentMode), MessageButtons::Ok, MessageIcon::Exclamation);
    return false;
}

void MainWindow::saveProject(const QString& projectFile)
{
    if (!modeSelected())
        return;
    ProjectFile file;
    file.epromMode = m_modeSelector->currentData().toInt();
    file.projectTitle = m_state.project.title;
    file.destinationBIN = m_state.project.destination;
    file.lastCompiled = lastCompiledNow();
    file.projectNotes = m_state.project.notes;
    const QList<SlotWidget*>& slotControls = m_slots->slotWidgets();
    // A file's position in the list is its slot, so empty slots are written too; leaving one out
    // would move those after it when the project is loaded.
    for (qint32 i = 0; i < m_state.currentMode.binCount && i < slotControls.size(); ++i)
        file.binFiles.append(slotControls[i]->binFile());
    if (const std::optional<QString> failure = writeProjectFile(projectFile, file)) {
        MessageBox::show(this, *failure, MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    // Reads back what was just written, so the title, the recent projects and the file that a
    // compile must not replace all follow the saved project. The false keeps Project Information
    // from opening.
    loadProject(projectFile, false);
}

// A file that cannot be loaded leaves the window and m_state as they were. A read error further on
// is different: what was read is taken over before the error is told.
void MainWindow::loadProject(const QString& projectFile, bool showInfo)
{
    const ProjectReading reading = readProjectFile(projectFile, m_programFolder);
    if (reading.status == ProjectReadStatus::NotLoaded) {
        if (reading.syntax)
            std::fputs(projectFaultLine(projectFile, reading).toLocal8Bit().constData(), stderr);
        MessageBox::show(this, kProjectNotLoadedMessage);
        return;
    }
    // From here the file counts as the open project, even if reading it broke off. After a read
    // error the controls still show what they did before, because they are filled further down.
    m_state.projectFile = projectFile;
    RecentProjects::add(absolutePathOf(projectFile));
    reading.takeOver(m_state.project);
    if (reading.status != ProjectReadStatus::Read) {
        std::fputs(projectFaultLine(projectFile, reading).toLocal8Bit().constData(), stderr);
        MessageBox::show(this, kProjectReadErrorMessage);
        return;
    }
    selectMode(m_state.project.modeId);
    // Cleared after the mode is applied and before the files go in, so slots beyond the project's
    // list do not keep files of the project before.
    m_slots->clearSlots();
    m_destinationEdit->setText(m_state.project.destination);
    m_projectTitleLabel->setText(projectTitleCaption(m_state.project));
    const QList<SlotWidget*>& slotControls = m_slots->slotWidgets();
    for (qsizetype i = 0; i < reading.project.binFiles.size(); ++i) {
        // With 5 files and 4 slot widgets, the first 4 files go in and the fifth ends the load
        // with the message. The slots filled so far stay, and Project Information does not open.
        if (i >= slotControls.size()) {
            MessageBox::show(this, kProjectReadErrorMessage);
            return;
        }
        slotControls[i]->setBinFile(reading.project.binFiles[i]);
    }
    if (showInfo)
        showProjectInfo();
}

// The dialog works on m_state.project itself. The destination line is renewed only when it returns
// true, so text typed there survives otherwise; the title is renewed either way.
void MainWindow::showProjectInfo()
{
    if (ProjectInfoDialog::editProject(this, m_state.project, m_state.compilationPath))
        m_destinationEdit->setText(m_state.project.destination);
    m_projectTitleLabel->setText(projectTitleCaption(m_state.project));
}

void MainWindow::onLoadProjectClicked()
{
    openChosenProject(chooseProjectToLoad(this, m_state.projectPath));
}

// The way in for both the file dialog and the recent projects menu; an empty name means that
// nothing was chosen.
void MainWindow::openChosenProject(const QString& projectFile)
{
    if (!projectFile.isEmpty())
        loadProject(projectFile, true);
}

void MainWindow::onLoadProjectMenuRequested(const QPoint& at)
{
    RecentProjectsMenu* menu = RecentProjectsMenu::open(m_loadProjectButton, m_loadProjectButton->mapToGlobal(at));
    connect(menu, &RecentProjectsMenu::projectChosen, this, &MainWindow::openChosenProject);
}

void MainWindow::onSlotMenuRequested(SlotWidget* slot, const QPoint& at)
{
    // The menu gets its knowledge of the window through two functions: one turns a slot's file
    // into its place on disk, the other finds the widget's index and opens its details.
    SlotMenu::open(
        slot, at, [this](const QString& binFile) { return slotFileLocation(binFile); },
        [this](SlotWidget* shown) { showFileDetails(m_slots->slotWidgets().indexOf(shown)); });
}

QByteArray MainWindow::slotFileLocation(const QString& binFile) const
{
    // Read from the inside out: mappings are expanded first, as a mapped name is not yet a path,
    // then the platform's form is made, then the absolute path, and last its bytes.
    return encodePath(absolutePathOf(FileSystemService::platformPath(expandPathMappings(binFile))));
}

void MainWindow::onSaveProjectClicked()
{
    // Refused before the file dialog, so that the user does not choose a file in vain.
    if (!modeSelected())
        return;
    const QString file = chooseProjectToSave(this, m_state.projectPath);
    if (!file.isEmpty())
        saveProject(file);
}

void MainWindow::onBrowseClicked()
{
    const QString file = chooseDestinationBIN(this, m_state.compilationPath);
    // Replaces the destination only when a file was chosen.
    if (!file.isEmpty())
        m_destinationEdit->setText(file);
}

QString MainWindow::expandPathMappings(const QString& path) const
{
    // The namespace is needed: without it the name would find this one-parameter member and not
    // the function that takes the mappings.
    return quorlix::expandPathMappings(path, m_state.pathMappings);
}

// width() is the client area alone, so the nominal frame is added in pixels before the turn into
// twips. It undoes the subtraction in setOuterSizeTwips(); the two must use the same frame.
double MainWindow::outerWidth() const
{
    return m_twips.toTwipsX(width() + kNominalFramePixels.width());
}

double MainWindow::outerHeight() const
{
    return m_twips.toTwipsY(height() + kNominalFramePixels.height());
}

// Turns the outer size into pixels and takes the nominal frame off for the client area. With a
// frame of, say, 8 pixels, an outer width of 500 pixels gives a client width of 492, and
// outerWidth() adds the 8 back.
void MainWindow::setOuterSizeTwips(double width, double height)
{
    resize(m_twips.toPixelsX(width) - kNominalFramePixels.width(),
           m_twips.toPixelsY(height) - kNominalFramePixels.height());
    // A window not shown yet gets its resize event only when it is shown; lay it out now.
    if (!isVisible())
        followSize();
}

// Places the window, with its nominal frame, within the part of the screen that panels and task
// bars leave free. Without a screen or a placement it is not moved.
void MainWindow::placeOnScreen()
{
    const QScreen* display = screen();
    if (!display)
        return;
    if (const std::optional<QPoint> at = windowPlacement(display->availableGeometry(), size() + kNominalFramePixels))
        move(*at);
}

}  // namespace quorlix
