// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/ScopedOverride.h"
#include "projects/ProjectInfo.h"
#include "widgets/Twips.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorlix {

// The project information dialog: the project's title, notes and destination image, edited together
// and taken over with OK. Cancel, Escape and the close button all leave the project as it was.
class ProjectInfoDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProjectInfoDialog)

public:
    // Loads the dialog over mainWindow with the main window's icon; its "..." button browses for the
    // destination starting in compilationPath.
    ProjectInfoDialog(QWidget* mainWindow, const QString& compilationPath);

    // True once the dialog was cancelled.
    bool isCancelled() const { return m_cancelled; }

    // Runs the dialog on the project, centred on mainWindow: true when OK took the edited texts over
    // into project, false when it was cancelled and the project is unchanged.
    static bool editProject(QWidget* mainWindow, ProjectInfo& project, const QString& compilationPath);

    // While an instance lives, its answerer takes the dialog instead of the user: it gets the filled
    // dialog, shown but not modal, and may edit it and press its buttons or close it; a dialog it
    // leaves open counts as cancelled. The youngest instance answers.
    using Answerer = std::function<void(ProjectInfoDialog&)>;
    using ScopedAnswerer = ScopedOverride<ProjectInfoDialog, Answerer>;

public slots:
    // Cancel, Escape and the close button.
    void reject() override;

private:
    void createControls();
    void centreOn(const QWidget* mainWindow);
    void fill(const ProjectInfo& project);
    void takeOver(ProjectInfo& project) const;
    void run();
    void onBrowseClicked();

    const TwipsScale m_twips;
    const QString m_compilationPath;
    bool m_cancelled = false;

    QLineEdit* m_nameEdit = nullptr;
    QPlainTextEdit* m_notesEdit = nullptr;
    QLineEdit* m_destinationEdit = nullptr;
    QPushButton* m_browseButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

}  // namespace quorlix
