// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"
#include "WidgetTestSupport.h"

#include "explorer/ExplorerPanel.h"
#include "explorer/FileListModel.h"
#include "explorer/FileListView.h"
#include "explorer/FolderList.h"
#include "explorer/Tooltip.h"
#include "explorer/TooltipWindow.h"
#include "ui/MainWindow.h"
#include "ui/QuorlixApp.h"
#include "ui/StartOptions.h"
#include "widgets/Contrast.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>

using namespace quorlix;

namespace {

// Tests the main window by starting a real one on a temporary program folder and comparing what it
// then shows with fixed expectations. Each test picks the bytes of settings.xml, either the good
// fixture or a copy with one text replaced, and hands them to startWindow, which writes the file
// and starts the window. The window is a local of the test, so it is gone before cleanup takes
// away the message recorder and the folder. Tests that change process-wide state, such as the
// palette, the style or the working folder, put it back themselves. Data functions run before
// init, so their rows write (folder) or {file} where the temporary path belongs, and the test
// fills it in.
const QString kGoodStartupMode = QStringLiteral("<startupMode> 007 </startupMode>");

QByteArray goodSettings()
{
    return fixtureWith(QStringLiteral("settings/good.xml"), {});
}

QByteArray settingsWith(const QString& from, const QString& to)
{
    return fixtureWith(QStringLiteral("settings/good.xml"), {{from, to}});
}

// Renames the element instead of cutting it out. The text "customPaths>" ends an opening tag as
// well as a closing one, so the same replacement fits both and the tags still match.
QByteArray settingsWithoutCustomPaths()
{
    return settingsWith(QStringLiteral("customPaths>"), QStringLiteral("unused>"));
}

// The caption of a control, whatever kind it is.
QString captionOf(const QWidget* control)
{
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(control))
        return group->title();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    return QString();
}

}  // namespace

class tst_MainWindow final : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void start_sizesWindowAndLimitsIt();
    void start_fillsModeSelector();
    void start_selectsStartupMode_data();
    void start_selectsStartupMode();
    void pickingMode_makesItCurrent();
    void controls_standAtTheirPlaces_data();
    void controls_standAtTheirPlaces();
    void destinationTooltip_listsMappings_data();
    void destinationTooltip_listsMappings();
    void expandPathMappings_usesSettingsMappings();
    void projectTitleBox_usesWindowTextColour();
    void projectTitleBox_textStandsOutFromItsBox_data();
    void projectTitleBox_textStandsOutFromItsBox();
    void hiddenStatusStrip_leavesTheBottomEdgeToTheWindow();
    void start_listsWorkingFolderInBrowseMode();
    void unloadableSettings_endWithMessageAndNoWindow_data();
    void unloadableSettings_endWithMessageAndNoWindow();
    void settingsFault_isToldOnStandardError_data();
    void settingsFault_isToldOnStandardError();
    void closing_endsTheSameWayEveryWay_data();
    void closing_endsTheSameWayEveryWay();

private:
    // A window started on a program folder whose settings.xml holds the given bytes.
    std::unique_ptr<MainWindow> startWindow(const QByteArray& settings);

    // The program folder: settings.xml is written here, and %APP in the path mappings stands for
    // it.
    std::unique_ptr<TemporaryFolder> m_folder;
    // Collects the message boxes requested during a test. It must exist before the window starts,
    // because faults in the settings are reported during the start.
    std::unique_ptr<MessageRecorder> m_messages;
};

void tst_MainWindow::init()
{
    m_folder = std::make_unique<TemporaryFolder>();
    QVERIFY(m_folder->isValid());
    m_messages = std::make_unique<MessageRecorder>();
}

// Takes things down in the reverse order of init. Resetting a null pointer does nothing, so this
// also holds when init stopped before it made the recorder.
void tst_MainWindow::cleanup()
{
    m_messages.reset();
    m_folder.reset();
}

// Gives null when start() refuses the settings, so callers check the pointer before they use it.
// The window is started but not shown; tests that need it on the screen or active call show()
// themselves.
std::unique_ptr<MainWindow> tst_MainWindow::startWindow(const QByteArray& settings)
{
    writeFile(m_folder->path(), QStringLiteral("settings.xml"), settings);
    auto window = std::make_unique<MainWindow>(m_folder->path());
    if (!window->start())
        return nullptr;
    return window;
}

// Sizes are checked in two units: outer sizes in twips, and the limits and the widget's own size
// in pixels. At 15 twips per pixel, 7515 x 5400 twips are 501 x 360 pixels.
void tst_MainWindow::start_sizesWindowAndLimitsIt()
{
    auto window = startWindow(goodSettings());
    QVERIFY(window);
    // The pixel numbers below hold only at this scale, so it is checked first.
    QCOMPARE(window->twips().twipsPerPixelX(), 15.0);
    QVERIFY(window->isLoaded());
    QCOMPARE(window->outerWidth(), 7515.0);
    QCOMPARE(window->outerHeight(), 5400.0);
    QCOMPARE(window->size(), QSize(493, 333));  // 501 x 360 less the nominal frame

    // Least width and height, then greatest width and height, in pixels: 7515 / 15 = 501 and 18285
    // / 15 = 1219. The height is 360 in both pairs, which is what locks it.
    const TrackLimits expected{501, 360, 1219, 360};
    QCOMPARE(window->sizeLimiter().limits(), expected);
    QVERIFY(window->sizeLimiter().isInstalled());

    // The height cannot change; the width stays between 7515 and 18285 twips.
    window->resize(5000, 5000);
    // The request for 5000 pixels is cut to the greatest width, 1219 pixels or 18285 twips, and
    // the height stays at 360 pixels.
    QCOMPARE(window->outerWidth(), 18285.0);
    QCOMPARE(window->outerHeight(), 5400.0);
    window->resize(10, 10);
    // The other end: 10 pixels are raised to the least width of 501 pixels, or 7515 twips.
    QCOMPARE(window->outerWidth(), 7515.0);
    QCOMPARE(window->outerHeight(), 5400.0);
    QVERIFY(m_messages->shown().isEmpty());
}

void tst_MainWindow::start_fillsModeSelector()
{
    auto window = startWindow(goodSettings());
    QVERIFY(window);
    auto* selector = window->findChild<QComboBox*>(QStringLiteral("cboEPROMType"));
    QVERIFY(selector);
    QCOMPARE(selector->count(), 3);
    const QStringList texts{"Four banks", "Eight banks", "Two banks, same id"};
    // Ids need not be unique. Two modes share 7, and both stay in the list in the order of the
    // settings, so a position identifies a mode where an id does not.
    const QList<int> ids{7, 8, 7};
    for (int i = 0; i < selector->count(); ++i) {
        QCOMPARE(selector->itemText(i), texts[i]);
        QCOMPARE(selector->itemData(i), QVariant(ids[i]));
        QCOMPARE(window->modes()[i].description, texts[i]);
    }
    QCOMPARE(window->maxBinCount(), qint16(8));
    // The compilation path comes with the program folder filled in, while the project path below
    // still carries its %app prefix.
    QCOMPARE(window->compilationPath(), m_folder->path() + QStringLiteral("\\Images"));
    QCOMPARE(window->projectPath(), QStringLiteral("%app\\Projects"));
    // The fixture writes this value as " 007 "; the blanks and the leading zeros are gone here.
    QCOMPARE(window->startupMode(), QStringLiteral("7"));
}

// The selected column is a position in the selector, not an id, and -1 means that nothing is
// selected. The fixture's ids are 7, 8, 7 at positions 0, 1 and 2.
void tst_MainWindow::start_selectsStartupMode_data()
{
    QTest::addColumn<QString>("startupElement");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("id shared by two modes: the first") << kGoodStartupMode << 0 << QStringList();
    QTest::newRow("id of the second mode") << "<startupMode>8</startupMode>" << 1 << QStringList();
    // A well-formed number that matches no mode is not a fault: nothing is selected and no message
    // appears.
    QTest::newRow("id of no mode") << "<startupMode>99</startupMode>" << -1 << QStringList();
    // Without the element the window still starts, but with one "Error" message and no selected
    // mode.
    QTest::newRow("settings stopped before it") << "" << -1 << QStringList{"Error"};
    QTest::newRow("written as 8.0") << "<startupMode>8.0</startupMode>" << 1 << QStringList();
    // A half goes to the even neighbour, so 7.5 becomes 8 and selects position 1. A value of 6.5
    // would not tell this from plain cutting off, as both give 6.
    QTest::newRow("7.5 rounds to even 8") << "<startupMode>7.5</startupMode>" << 1 << QStringList();
    QTest::newRow("with exponent") << "<startupMode>0.8e1</startupMode>" << 1 << QStringList();
}

void tst_MainWindow::start_selectsStartupMode()
{
    QFETCH(QString, startupElement);
    QFETCH(int, selected);
    QFETCH(QStringList, messages);

    auto window = startWindow(settingsWith(kGoodStartupMode, startupElement));
    QVERIFY(window);
    QCOMPARE(window->findChild<QComboBox*>(QStringLiteral("cboEPROMType"))->currentIndex(), selected);
    // With nothing selected the current mode must equal a default-made one. The test for a
    // negative position also keeps -1 from being used as an index.
    const EPROMMode expected = selected < 0 ? EPROMMode{} : window->modes()[selected];
    QCOMPARE(window->currentMode(), expected);
    QCOMPARE(m_messages->texts(), messages);
    // The size and the loaded state must come out the same in every row, including the one whose
    // settings stop early.
    QCOMPARE(window->outerWidth(), 7515.0);
    QVERIFY(window->isLoaded());
}

// Startup mode 7 selects position 0, so one Down key leads to position 1. The current mode is
// compared by position because the id 7 occurs twice.
void tst_MainWindow::pickingMode_makesItCurrent()
{
    auto window = startWindow(goodSettings());
    QVERIFY(window);
    auto* selector = window->findChild<QComboBox*>(QStringLiteral("cboEPROMType"));
    QTest::keyClick(selector, Qt::Key_Down);
    QCOMPARE(selector->currentIndex(), 1);
    QCOMPARE(window->currentMode(), window->modes()[1]);
}

// Each row's name is also the object name by which the test finds the control. Places are relative
// to the container named in the row, so "fmEPROM" as container means that frame's own corner.
void tst_MainWindow::controls_standAtTheirPlaces_data()
{
    // Places in twips, as designed; at 15 twips per pixel every one is a whole pixel.
    QTest::addColumn<QString>("container");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    // False only means that the font is not checked; it does not say that the control has another
    // font.
    QTest::addColumn<bool>("captionFont");

    const QString window = QStringLiteral("frmMain");
    QTest::newRow("fmEPROM") << window << QRect(3210, 15, 4170, 750) << "EPROM Mode"
                             << "" << true;
    QTest::newRow("cboEPROMType") << "fmEPROM" << QRect(120, 285, 3870, 315) << ""
                                  << "" << false;
    QTest::newRow("fmBINS") << window << QRect(3210, 780, 4170, 3090) << "Selected BINs"
                            << "" << true;
    QTest::newRow("Picture1") << window << QRect(3210, 3885, 3735, 465) << ""
                              << "Project Information" << false;
    QTest::newRow("lblProjectTitle") << "Picture1" << QRect(60, 0, 3615, 495) << "<no project file loaded>"
                                     << "Project Information" << true;
    QTest::newRow("cmdEditProject") << window << QRect(6975, 3885, 390, 465) << ""
                                    << "Edit Project Information" << true;
    QTest::newRow("cmdCompileBIN") << window << QRect(3210, 4380, 1530, 285) << "&Compile BIN"
                                   << "Create a new compilation" << true;
    QTest::newRow("txtCompiledBIN") << window << QRect(4785, 4395, 2265, 270) << ""
                                    << "" << false;
    QTest::newRow("cmdBrowse") << window << QRect(7095, 4395, 270, 270) << "..."
                               << "Choose the filename for a new compilation" << false;
    QTest::newRow("cmdLoadProject") << window << QRect(3210, 4710, 1530, 285) << "&Load Project"
                                    << "Load a project" << true;
    QTest::newRow("cmdSaveProject") << window << QRect(4785, 4710, 1620, 285) << "Sa&ve Project"
                                    << "Save project" << true;
    // The & before the x makes Alt+X the access key, which closing_endsTheSameWayEveryWay relies
    // on.
    QTest::newRow("cmdExit") << window << QRect(6450, 4710, 915, 285) << "E&xit"
                             << "Exit the application" << true;
    // This strip starts at 5040 / 15 = 336 pixels, below the 333 pixels of height that the window
    // has inside its frame at this scale, so it is placed but not in view.
    QTest::newRow("picStatus") << window << QRect(15, 5040, 7350, 255) << ""
                               << "" << false;
    QTest::newRow("lblInfo") << "picStatus" << QRect(60, 15, 2235, 210) << "Compilation Progress:"
                             << "" << true;
    QTest::newRow("picTotalProgress") << "picStatus" << QRect(2325, 30, 810, 165) << ""
                                      << "" << false;
    QTest::newRow("lblAddingFileName") << "picStatus" << QRect(3270, 15, 2535, 210) << "Adding: "
                                       << "" << true;
    QTest::newRow("picFileProgress") << "picStatus" << QRect(5865, 30, 1395, 165) << ""
                                     << "" << false;
    QTest::newRow("fmExplorer") << window << QRect(15, 30, 3105, 4965) << "BIN Explorer"
                                << "" << true;
}

void tst_MainWindow::controls_standAtTheirPlaces()
{
    QFETCH(QString, container);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    QFETCH(bool, captionFont);

    auto window = startWindow(settingsWithoutCustomPaths());
    QVERIFY(window);
    auto* control = window->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
    QVERIFY(control);
    // Checked before the geometry, because a widget's geometry is counted from its parent and the
    // same numbers under another parent would be another place.
    QCOMPARE(control->parentWidget()->objectName(), container);
    // Each part is divided on its own. For fmEPROM, 3210, 15, 4170 and 750 twips become x 214, y
    // 1, width 278 and height 50.
    const QRect pixels(twips.left() / 15, twips.top() / 15, twips.width() / 15, twips.height() / 15);
    QCOMPARE(control->geometry(), pixels);
    QCOMPARE(captionOf(control), caption);
    QCOMPARE(control->toolTip(), QString(tooltip).replace(QStringLiteral("(folder)"), m_folder->path()));
    if (captionFont) {
        QCOMPARE(control->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(control->font().pointSizeF(), 8.25);
        QVERIFY(control->font().bold());
    }
}

// Mappings appear as the settings write them: %BINS is listed with %APP inside it, not with the
// folder it leads to. Each line ends with \r\n, the last one too.
void tst_MainWindow::destinationTooltip_listsMappings_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("custom mappings") << goodSettings() << "%APP: (folder)\r\n%BINS: %APP\\Bins\r\n%ROMS: /srv/roms\r\n";
    // %APP is listed even when the settings bring no mappings of their own.
    QTest::newRow("no custom mappings") << settingsWithoutCustomPaths() << "%APP: (folder)\r\n";
    // Settings that stop at the missing startupMode leave no mapping at all, not even %APP, so the
    // text is empty although the window starts.
    QTest::newRow("no table") << settingsWith(kGoodStartupMode, "") << "";
}

void tst_MainWindow::destinationTooltip_listsMappings()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, tooltip);
    auto window = startWindow(settings);
    QVERIFY(window);
    auto* destination = window->findChild<QLineEdit*>(QStringLiteral("txtCompiledBIN"));
    const TooltipWindow::Tool* tool = Tooltip::window()->findTool(destination);
    // The tool must be registered even when its text is empty, as in the last row.
    QVERIFY(tool);
    QCOMPARE(tool->text, std::optional<QString>(tooltip.replace(QStringLiteral("(folder)"), m_folder->path())));
    // The records keep the order of registration seen here: number 0 is the file list's, which
    // start_listsWorkingFolderInBrowseMode checks, and number 1 is the destination box's.
    const ToolRecord& record = window->findChild<Tooltip*>()->tools().value(1);
    QCOMPARE(record.title.trimmed(), QStringLiteral("Available Path Mappings..."));
    QCOMPARE(record.icon, TipIcon::Information);
}

// A mapping may refer to another one. %BINS stands for %APP\Bins, so %BINS\a.bin turns into
// %APP\Bins\a.bin and then into the folder's path followed by \Bins\a.bin.
void tst_MainWindow::expandPathMappings_usesSettingsMappings()
{
    auto window = startWindow(goodSettings());
    QVERIFY(window);
    QCOMPARE(window->expandPathMappings(QStringLiteral("%BINS\\a.bin")),
             m_folder->path() + QStringLiteral("\\Bins\\a.bin"));
    // The separator after the mapping stays as it was typed, here a forward slash.
    QCOMPARE(window->expandPathMappings(QStringLiteral("%ROMS/b.bin")), QStringLiteral("/srv/roms/b.bin"));
}

void tst_MainWindow::projectTitleBox_usesWindowTextColour()
{
    // A palette in which the tooltip text and the window text differ tells which one the box takes.
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    palette.setColor(QPalette::WindowText, QColor(10, 20, 30));
    palette.setColor(QPalette::ToolTipText, QColor(200, 0, 0));
    palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    // Set before the window starts, so the box takes its colours from this palette from the
    // beginning.
    QApplication::setPalette(palette);
    // The palette belongs to the whole application, and a failed check returns from the test at
    // once. The guard restores it on that way out too, and after the window is destroyed, because
    // it is declared before the window.
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    auto window = startWindow(goodSettings());
    QVERIFY(window);

    auto* box = window->findChild<QWidget*>(QStringLiteral("Picture1"));
    auto* title = window->findChild<QLabel*>(QStringLiteral("lblProjectTitle"));
    QCOMPARE(box->palette().color(QPalette::WindowText), QColor(10, 20, 30));
    // Only the text colour comes from the window text; the background is still the tooltip's.
    QCOMPARE(box->palette().color(QPalette::Window), QColor(255, 255, 225));
    QCOMPARE(title->palette().color(QPalette::WindowText), QColor(10, 20, 30));
}

void tst_MainWindow::projectTitleBox_textStandsOutFromItsBox_data()
{
    QTest::addColumn<bool>("changedWhileRunning");
    QTest::newRow("dark palette at the start") << false;
    QTest::newRow("dark palette while running") << true;
}

// The background must be exactly the tooltip yellow, but the text colour is judged by contrast
// alone. Any colour that reads well on the yellow passes, whichever way the window finds it.
void tst_MainWindow::projectTitleBox_textStandsOutFromItsBox()
{
    QFETCH(bool, changedWhileRunning);
    // A dark theme's light text with the light tooltip yellow of a GTK theme.
    QPalette dark = darkPalette();
    const QColor tooltipYellow(255, 255, 225);
    dark.setColor(QPalette::ToolTipBase, tooltipYellow);
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
    // The two rows differ only in when the dark palette arrives: here the window meets it while
    // starting, further down it has to react to a change.
    if (!changedWhileRunning)
        QApplication::setPalette(dark);
    auto window = startWindow(goodSettings());
    QVERIFY(window);
    if (changedWhileRunning) {
        QApplication::setPalette(dark);
        // Qt tells the widgets of a new palette only once its event loop has run; a test runs
        // without one, so the window gets the event Qt would send it.
        QEvent change(QEvent::ApplicationPaletteChange);
        QCoreApplication::sendEvent(window.get(), &change);
    }

    auto* box = window->findChild<QWidget*>(QStringLiteral("Picture1"));
    auto* title = window->findChild<QLabel*>(QStringLiteral("lblProjectTitle"));
    QCOMPARE(box->palette().color(QPalette::Window), tooltipYellow);
    QVERIFY2(contrastRatio(title->palette().color(QPalette::WindowText), tooltipYellow) >= kReadableContrast,
             qPrintable(title->palette().color(QPalette::WindowText).name()));
}

void tst_MainWindow::hiddenStatusStrip_leavesTheBottomEdgeToTheWindow()
{
    const QPalette before = QApplication::palette();
    // The name is kept, not the pointer, because setStyle deletes the style that was set before.
    // The guard makes a new style from this name.
    const QString styleBefore = QApplication::style()->name();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(darkPalette());
    const auto restore = qScopeGuard([&] {
        QApplication::setStyle(QStyleFactory::create(styleBefore));
        QApplication::setPalette(before);
    });
    auto window = startWindow(goodSettings());
    QVERIFY(window);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    // The strip lies below the visible area at this height. The nominal frame is a fixed number of
    // pixels, so above 108 DPI the window reaches below the lowest control, into the strip's place:
    // there the window's own background shows, in the palette's colour.
    const QWidget* strip = window->findChild<QWidget*>(QStringLiteral("picStatus"));
    QVERIFY(strip);
    // The first pixel row below all visible controls other than the strip. QRect::bottom() is the
    // last row inside a rectangle, hence the + 1 below: a control at y 314 with height 19 has
    // bottom 332 and gives 333.
    int lowestControl = 0;
    for (const QWidget* control : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (control != strip && control->isVisible())
            lowestControl = std::max(lowestControl, control->geometry().bottom() + 1);
    }
    // RGB32 has no transparency, so the colours read below are opaque like the palette's.
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // At 15 twips per pixel the lowest controls end at 4995 / 15 = 333, exactly the window's inner
    // height, so no row is left to look at and the test is skipped.
    if (lowestControl >= picture.height())
        QSKIP("At this DPI the controls reach the window's bottom edge.");
    const QColor background = darkPalette().color(QPalette::Window);
    // Every pixel from there to the edge has to be the plain background; one pixel of another
    // colour fails the test and is reported with its place.
    for (int y = lowestControl; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            QVERIFY2(picture.pixelColor(x, y) == background, qPrintable(QStringLiteral("%1 at %2, %3 of %4 x %5")
                                                                            .arg(picture.pixelColor(x, y).name())
                                                                            .arg(x)
                                                                            .arg(y)
                                                                            .arg(picture.width())
                                                                            .arg(picture.height())));
        }
    }
}

void tst_MainWindow::start_listsWorkingFolderInBrowseMode()
{
    TemporaryFolder working;
    writeFile(working.path(), QStringLiteral("a.bin"), QByteArray(128, 'a'));
    writeFile(working.path(), QStringLiteral("B.BIN"), QByteArray(16, 'b'));
    // Neither of the two BIN files but a third kind, which must be missing from the list. B.BIN
    // above shows that the case of the extension does not matter.
    writeFile(working.path(), QStringLiteral("notes.txt"), QByteArray("x"));
    const QString before = QDir::currentPath();
    // The explorer reads the working folder while the window starts, so it has to be changed
    // before startWindow.
    QVERIFY(QDir::setCurrent(working.path()));
    auto window = startWindow(goodSettings());
    // Put back before the check that follows, so that a window that fails to start does not leave
    // later tests in a folder that is about to be deleted.
    QDir::setCurrent(before);
    QVERIFY(window);

    const ExplorerPanel& explorer = window->explorer();
    QCOMPARE(explorer.explorerMode(), ExplorerMode::Browse);
    QCOMPARE(explorer.folderList()->path(), working.path());
    const FileListModel* rows = explorer.fileList()->files();
    QStringList names;
    for (int row = 0; row < rows->rowCount(); ++row)
        names.append(rows->text(row, FileListModel::Name));
    // The order of the rows is not under test. Sorting compares character codes, so the capital B
    // comes before the small a.
    names.sort();
    QCOMPARE(names, (QStringList{"B.BIN", "a.bin"}));
    // The list's tool waits for a click on a row before it shows anything.
    const ToolRecord& tool = window->findChild<Tooltip*>()->tools().value(0);
    QCOMPARE(tool.tool.data(), static_cast<QWidget*>(explorer.fileList()));
    QCOMPARE(tool.title.trimmed(), QStringLiteral("File Information"));
    FileListView* list = explorer.fileList();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Sends the event with which Qt asks a widget for its tooltip, so the test need not hold the
    // mouse still and wait for the delay. The viewport receives it, since that is the part of the
    // list under the mouse.
    const auto requestTip = [list] {
        QHelpEvent request(QEvent::ToolTip, QPoint(30, 30), list->viewport()->mapToGlobal(QPoint(30, 30)));
        QApplication::sendEvent(list->viewport(), &request);
    };
    requestTip();
    QVERIFY(!Tooltip::window()->isVisible());

    const QModelIndex first = rows->index(0, 0);
    // The name is read from the model, because either file may stand in row 0.
    const QString name = rows->text(0, FileListModel::Name);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    // The same request as before the click, at the same point. Only the click made the difference,
    // and the text is expected to name the clicked row.
    requestTip();
    QVERIFY(Tooltip::window()->isVisible());
    QVERIFY2(Tooltip::window()->tipText().startsWith("Name: " + name + "\r\nSize: "),
             qPrintable(Tooltip::window()->tipText()));
    QCOMPARE(Tooltip::window()->look().title, QStringLiteral("File Information"));
}

// A missing file and a broken one must end alike, with the same text about a file that was not
// found.
void tst_MainWindow::unloadableSettings_endWithMessageAndNoWindow_data()
{
    QTest::addColumn<bool>("writeSettings");
    QTest::addColumn<QByteArray>("settings");
    QTest::newRow("missing") << false << QByteArray();
    QTest::newRow("not well-formed") << true << QByteArray("<Quorlix><settings>");
}

void tst_MainWindow::unloadableSettings_endWithMessageAndNoWindow()
{
    QFETCH(bool, writeSettings);
    QFETCH(QByteArray, settings);
    if (writeSettings)
        writeFile(m_folder->path(), QStringLiteral("settings.xml"), settings);

    StartRequest request;
    request.settingsFile = m_folder->filePath(QStringLiteral("settings.xml"));
    // Goes through the program's own entry function instead of startWindow, because the exit code
    // 1 and the single message are part of what is checked.
    QCOMPARE(runQuorlix(m_folder->path(), request), 1);

    QCOMPARE(m_messages->shown().size(), 1);
    const MessageRequest& message = m_messages->shown().first();
    QCOMPARE(message.title, QStringLiteral("Quorlix"));
    QCOMPARE(message.text, QStringLiteral("The 'settings.xml' file was not found in the applications folder.  "
                                          "Please make sure this file exists before running this program."));
    QCOMPARE(message.buttons, MessageButtons::Ok);
    QCOMPARE(message.icon, MessageIcon::None);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Closed or hidden top-level widgets may still exist at this point, so the check is for
    // visible ones.
    QVERIFY(std::none_of(windows.begin(), windows.end(), [](QWidget* w) { return w->isVisible(); }));
}

// The started column separates two kinds of fault. Text that is not well-formed XML stops the
// start with the "not found" message; a wrong or missing value gives "Error" and a window with
// whatever was read before the fault.
void tst_MainWindow::settingsFault_isToldOnStandardError_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<bool>("started");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");  // {file} stands for the settings file
    const QString notFound = QStringLiteral(
        "The 'settings.xml' file was not found in the applications folder.  "
        "Please make sure this file exists before running this program.");
    QTest::newRow("mismatched end tag")
        << QByteArray("<Quorlix>\n  <settings>\n    <a></b>\n") << false << notFound
        << "quorlix: {file}:3:10: not well-formed XML (Start-end tags mismatch); no mode was read\n";
    // Each é is two bytes in UTF-8. Counted in characters the b of </b> is in column 8; counted in
    // bytes it would be in column 10.
    QTest::newRow("columns count characters") << QByteArray("<Quorlix>\n<\xc3\xa9t\xc3\xa9></b>") << false << notFound
                                              << "quorlix: {file}:2:8: not well-formed XML (Start-end tags "
                                                 "mismatch); no mode was read\n";
    // Reading stops at the fault. Mode 7 comes before the broken mode 8 and is kept, while the
    // third mode, after it, is lost.
    QTest::newRow("binCount not a number")
        << settingsWith("<binCount>8</binCount>", "<binCount>8x</binCount>") << true << "Error"
        << "quorlix: {file}: mode 8: <binCount> is '8x', not a 16-bit number; mode 7 was kept\n";
    // The broken id cannot name its own mode, so the message gives the element's position, counted
    // from 1.
    QTest::newRow("id not a number") << settingsWith("id=\"8\"", "id=\"x8\"") << true << "Error"
                                     << "quorlix: {file}: epromMode 2: attribute id is 'x8', not a 16-bit "
                                        "number; mode 7 was kept\n";
    // Here all three modes are kept, because the path mappings are read after them.
    QTest::newRow("no Tag") << settingsWith("Tag=\"%ROMS\"", "") << true << "Error"
                            << "quorlix: {file}: customPath 2: attribute Tag is missing; modes 7, 8, 7 were "
                               "kept\n";
    QTest::newRow("no startupMode") << settingsWith(kGoodStartupMode, "") << true << "Error"
                                    << "quorlix: {file}: <startupMode> is missing; no mode was read\n";
}

void tst_MainWindow::settingsFault_isToldOnStandardError()
{
    QFETCH(QByteArray, settings);
    QFETCH(bool, started);
    QFETCH(QString, message);
    QFETCH(QString, line);
    // Has to be made before the window, since the line is written while the window starts.
    const StandardErrorCapture standardError;
    const auto window = startWindow(settings);
    QCOMPARE(bool(window), started);
    // The whole output is compared, so a second line or any other text on standard error would
    // fail the test too.
    QCOMPARE(standardError.text(),
             line.replace(QStringLiteral("{file}"), m_folder->filePath(QStringLiteral("settings.xml"))));
    // The boxes keep their texts and all show the application title as caption.
    QCOMPARE(m_messages->texts(), QStringList{message});
    QCOMPARE(m_messages->shown().first().title, QStringLiteral("Quorlix"));
}

void tst_MainWindow::closing_endsTheSameWayEveryWay_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("close box") << "close";
    QTest::newRow("Exit button") << "click";
    QTest::newRow("Exit access key") << "Alt+X";
}

// Runs a real event loop, because closing is meant to end it. The action is queued first and the
// loop is entered afterwards.
void tst_MainWindow::closing_endsTheSameWayEveryWay()
{
    QFETCH(QString, how);
    auto window = startWindow(goodSettings());
    QVERIFY(window);
    window->show();
    QApplication::setActiveWindow(window.get());
    // An access key works only in the active window, so the Alt+X row depends on this wait.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    // The program's event loop must end because the window closed, well before the guard fires.
    bool guardFired = false;
    QTimer guard;
    guard.setSingleShot(true);
    // Without the guard, a window that closed but left the loop running would hang the test. After
    // ten seconds it ends the loop and leaves a note in guardFired.
    connect(&guard, &QTimer::timeout, qApp, [&guardFired] {
        guardFired = true;
        QCoreApplication::quit();
    });
    guard.start(10000);
    // A delay of 0 puts the action into the event queue, so it runs once exec() has begun. Closing
    // the window earlier would leave no loop to end.
    QTimer::singleShot(0, window.get(), [&how, &window] {
        if (how == "close")
            window->close();
        else if (how == "click")
            window->findChild<QPushButton*>(QStringLiteral("cmdExit"))->click();
        else
            QTest::keyClick(window.get(), Qt::Key_X, Qt::AltModifier);
    });
    // The guard's quit() gives 0 as well, so this result alone proves little; the check of
    // guardFired tells the two endings apart.
    QCOMPARE(QApplication::exec(), 0);

    QVERIFY(!guardFired);
    QVERIFY(!window->isVisible());
    // Closing also takes off the size limits: the limiter is no longer installed, and the minimum
    // size is back at 0 x 0, which in Qt means none is set.
    QVERIFY(!window->sizeLimiter().isInstalled());
    QCOMPARE(window->minimumSize(), QSize(0, 0));
    QVERIFY(m_messages->shown().isEmpty());
}

QUORLIX_TEST_MAIN(tst_MainWindow)
#include "tst_mainwindow.moc"
