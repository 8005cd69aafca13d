#pragma once

#include "core/ScopedOverride.h"
#include "core/Twips.h"
#include "projects/ProjectInfo.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The project information dialog: the project's title, notes and destination image, edited together
// and taken over with OK. Cancel, Escape and the close button all leave the project as it was.
class frmProjectInfo final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmProjectInfo)

public:
    // Loads the dialog over mainWindow with the main window's icon; its "..." button browses for the
    // destination starting in mstr_CompilationPath.
    frmProjectInfo(QWidget* mainWindow, const QString& mstr_CompilationPath);

    // True once the dialog was cancelled.
    bool Cancelled() const { return m_cancelled; }

    // Runs the dialog on the project, centred on mainWindow: true when OK took the edited texts over
    // into project, false when it was cancelled and the project is unchanged.
    static bool editProject(QWidget* mainWindow, ProjectInfo& project, const QString& mstr_CompilationPath);

    // While an instance lives, its answerer takes the dialog instead of the user: it gets the filled
    // dialog, shown but not modal, and may edit it and press its buttons or close it; a dialog it
    // leaves open counts as cancelled. The youngest instance answers.
    using Answerer = std::function<void(frmProjectInfo&)>;
    using ScopedAnswerer = ScopedOverride<frmProjectInfo, Answerer>;

public slots:
    // Cancel, Escape and the close button.
    void reject() override;

private:
    void createControls();
    void centreOn(const QWidget* mainWindow);
    void fill(const ProjectInfo& project);
    void takeOver(ProjectInfo& project) const;
    void run();
    void cmdBrowse_Click();

    const TwipsScale m_twips;
    const QString m_compilationPath;
    bool m_cancelled = false;

    QLineEdit* txtProjectName = nullptr;
    QPlainTextEdit* txtProjectNotes = nullptr;
    QLineEdit* txtDestBIN = nullptr;
    QPushButton* cmdBrowse = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

};
