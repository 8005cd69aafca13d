// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/ProjectInfoDialog.h"

#include "projects/ProjectCommands.h"
#include "widgets/Controls.h"
#include "widgets/DesignFont.h"
#include "widgets/SystemColors.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

#include <limits>

namespace quorlix {

namespace {

// Client area of the dialog, in twips.
constexpr double kClientWidth = 4410;
constexpr double kClientHeight = 3240;

// Line colours of the etched separator.
constexpr qint32 kSeparatorLight = systemColorCode(SystemColor::HighlightedText);
constexpr qint32 kSeparatorDark = systemColorCode(SystemColor::ButtonShadow);

// Where the controls stand, in twips.
constexpr Place kLabel0{45, 15, 4230, 255};
constexpr Place kLabel1{15, 495, 4230, 225};
constexpr Place kLabel2{45, 2310, 4230, 255};
constexpr Place kName{360, 240, 3975, 240};
constexpr Place kNotes{360, 720, 3975, 1560};
constexpr Place kDestination{360, 2535, 3720, 240};
// The button starts 30 twips right of the destination box, which ends at 360 + 3720 = 4080, and
// ends at 4380, still inside the client width of 4410.
constexpr Place kBrowse{4110, 2535, 270, 240};
constexpr Place kOk{2175, 2895, 1050, 315};
constexpr Place kCancel{3315, 2895, 1050, 315};
constexpr double kSeparatorLeft = 45;
// The rule runs from 45 to 4365, which leaves the same 45 twips free at the right edge of the 4410
// wide client area as at the left.
constexpr double kSeparatorWidth = 4365 - 45;

// A text box that takes any length of text, as the project file may hold it.
QLineEdit* textBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    // QLineEdit cuts text at 32767 characters unless told otherwise. A longer title or path would
    // then be shortened by fill() and written back shortened by takeOver().
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

QPushButton* dialogButton(QWidget* parent, const char* name, const QString& caption)
{
    QPushButton* command = button(parent, name, caption);
    command->setAutoDefault(false);  // Enter in a text box presses no button
    return command;
}

}  // namespace

// A null mainWindow is allowed: the dialog then gets no icon from it, and centreOn() leaves the
// position alone.
ProjectInfoDialog::ProjectInfoDialog(QWidget* mainWindow, const QString& compilationPath)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                              | Qt::MSWindowsFixedSizeDialogHint),
      m_twips(TwipsScale::ofScreen()),
      m_compilationPath(compilationPath)
{
    setObjectName(QStringLiteral("frmProjectInfo"));
    setWindowTitle(QStringLiteral("Project Information"));
    if (mainWindow)
        setWindowIcon(mainWindow->windowIcon());
    setFont(designFont());
    // The design size is converted once, here. At 15 twips per pixel, 4410 by 3240 twips become
    // 294 by 216 pixels. centreOn() relies on this size being set before the dialog is shown.
    setFixedSize(m_twips.toPixelsX(kClientWidth), m_twips.toPixelsY(kClientHeight));
    createControls();
}

// Runs once, from the constructor, because fill() and takeOver() use the edit pointers without a
// check. The controls are children of the dialog and are deleted with it. Qt's default tab order
// follows the order of creation, so moving a block here also changes where Tab goes.
void ProjectInfoDialog::createControls()
{
    const auto label = [this](int index, const QString& caption, const Place& where) {
        auto* text = new QLabel(caption, this);
        text->setObjectName(QStringLiteral("lblInfo(%1)").arg(index));
        text->setTextFormat(Qt::PlainText);
        place(text, m_twips, where);
    };
    const auto line = [this](int index, qint32 colour, double top) {
        auto* rule = new QFrame(this);
        rule->setObjectName(QStringLiteral("lnSep(%1)").arg(index));
        // A QFrame without a frame shape draws no line, and a child widget does not paint its own
        // background by default. The colour set as the Window role below shows only because of
        // this flag.
        rule->setAutoFillBackground(true);
        QPalette palette = rule->palette();
        palette.setColor(QPalette::Window, fromColorRef(resolveColorRef(colour)));
        rule->setPalette(palette);
        place(rule, m_twips, {kSeparatorLeft, top, kSeparatorWidth, 15});  // one pixel high
    };

    label(0, QStringLiteral("Project Name: "), kLabel0);
    m_nameEdit = textBox(this, "txtProjectName");
    place(m_nameEdit, m_twips, kName);

    label(1, QStringLiteral("Project Notes: "), kLabel1);
    m_notesEdit = new QPlainTextEdit(this);
    m_notesEdit->setObjectName(QStringLiteral("txtProjectNotes"));
    // Without wrapping, a line on screen is a real line of the notes, so a long one scrolls
    // sideways.
    m_notesEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_notesEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_notesEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves on to the destination box instead of entering a tab character in the notes.
    m_notesEdit->setTabChangesFocus(true);
    place(m_notesEdit, m_twips, kNotes);

    label(2, QStringLiteral("Destination BIN File: "), kLabel2);
    m_destinationEdit = textBox(this, "txtDestBIN");
    place(m_destinationEdit, m_twips, kDestination);
    m_browseButton = dialogButton(this, "cmdBrowse", QStringLiteral("..."));
    m_browseButton->setToolTip(QStringLiteral("Choose the filename for a new compilation"));
    m_browseButton->setFont(smallFont());
    place(m_browseButton, m_twips, kBrowse);
    connect(m_browseButton, &QPushButton::clicked, this, &ProjectInfoDialog::onBrowseClicked);

    // Both lines are 15 twips high and start 15 twips apart, so the dark one lies directly under
    // the light one without a gap.
    line(0, kSeparatorLight, 2835);
    line(1, kSeparatorDark, 2850);

    m_okButton = dialogButton(this, "cmdOK", QStringLiteral("&OK"));
    place(m_okButton, m_twips, kOk);
    // Accepting leaves m_cancelled false, which is what editProject() takes as OK.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    m_cancelButton = dialogButton(this, "cmdCancel", QStringLiteral("&Cancel"));
    place(m_cancelButton, m_twips, kCancel);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProjectInfoDialog::reject);
}

void ProjectInfoDialog::reject()
{
    // Set before the base class hides the dialog and ends exec(), so the flag already holds when
    // run() returns. It is not cleared again: a dialog object serves for one run.
    m_cancelled = true;
    QDialog::reject();
}

void ProjectInfoDialog::onBrowseClicked()
{
    // The choice goes into the text box only; the project receives it in takeOver(), after OK. An
    // empty answer keeps the text that is there.
    const QString chosen = chooseDestinationBIN(this, m_compilationPath);
    if (!chosen.isEmpty())
        m_destinationEdit->setText(chosen);
}

void ProjectInfoDialog::centreOn(const QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    // Outer sizes, each with the nominal window frame; halves in single precision as designed.
    const auto twipsX = [this](int pixels) { return float(m_twips.toTwipsX(pixels)); };
    const auto twipsY = [this](int pixels) { return float(m_twips.toTwipsY(pixels)); };
    // x() and y() of a window include its frame while width() and height() do not, so the nominal
    // frame is added to the sizes. For a main window at x 100 and 800 wide, a 294 wide dialog and
    // 15 twips per pixel, left comes to 1500 + 6000 - 2205 = 5295 twips, or pixel 353; the frame
    // shares cancel out.
    const float mainWidth = twipsX(mainWindow->width() + kNominalFramePixels.width());
    const float mainHeight = twipsY(mainWindow->height() + kNominalFramePixels.height());
    const float width = twipsX(this->width() + kNominalFramePixels.width());
    const float height = twipsY(this->height() + kNominalFramePixels.height());
    const float left = twipsX(mainWindow->x()) + mainWidth / 2 - width / 2;
    const float top = twipsY(mainWindow->y()) + mainHeight / 2 - height / 2;
    move(m_twips.toPixelsX(left), m_twips.toPixelsY(top));
}

void ProjectInfoDialog::fill(const ProjectInfo& project)
{
    m_nameEdit->setText(project.title);
    // The text box breaks lines at a line feed, a carriage return or the pair of them alike, so notes
    // from a file or from an earlier edit show their lines without an empty line or a stray character.
    m_notesEdit->setPlainText(project.notes);
    m_destinationEdit->setText(project.destination);
}

// Writes the title, the notes and the destination and leaves the rest of the project as it is.
// Call it only for a dialog that was not cancelled, as editProject() does.
void ProjectInfoDialog::takeOver(ProjectInfo& project) const
{
    project.title = m_nameEdit->text();
    // The raw text keeps every character as typed (a no-break space too); its lines come back
    // separated by single line feeds, also a line broken with Shift+Enter.
    project.notes = m_notesEdit->document()
                        ->toRawText()
                        .replace(QChar::ParagraphSeparator, u'\n')
                        .replace(QChar::LineSeparator, u'\n');
    project.destination = m_destinationEdit->text();
}

void ProjectInfoDialog::run()
{
    // Without an answerer exec() blocks until the user closes the dialog. With one, the dialog is
    // shown without a nested event loop and the answerer runs to its end before this method goes
    // on.
    const Answerer* answerer = ScopedAnswerer::current();
    if (!answerer) {
        exec();
        return;
    }
    show();
    (*answerer)(*this);
    // accept() and reject() both hide the dialog, so one that is still visible was left
    // unanswered. Rejecting it sets m_cancelled, and editProject() returns false.
    if (isVisible())
        reject();
}

bool ProjectInfoDialog::editProject(QWidget* mainWindow, ProjectInfo& project, const QString& compilationPath)
{
    ProjectInfoDialog dialog(mainWindow, compilationPath);
    dialog.centreOn(mainWindow);
    dialog.fill(project);
    dialog.run();
    // The project is not touched before this check, so a cancelled dialog needs nothing undone.
    if (dialog.isCancelled())
        return false;
    dialog.takeOver(project);
    return true;
}

}  // namespace quorlix
