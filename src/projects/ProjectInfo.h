// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QtGlobal>

namespace quorlix {

// The project fields of the main window: empty until a project is loaded or edited.
struct ProjectInfo {
    qint16 modeId = 0;  // the mode id as read from the file
    QString title;
    QString destination;   // as stored: "%APP" stays unexpanded
    QString lastCompiled;  // the file's text, only shown
    QString notes;

    friend bool operator==(const ProjectInfo&, const ProjectInfo&) = default;
};

// The caption of the title label before any project was loaded or edited.
inline const QString kNoProjectCaption = QStringLiteral("<no project file loaded>");

// The caption of the title label: the title on the first line, the time of the last save on the second.
QString projectTitleCaption(const ProjectInfo& project);

}  // namespace quorlix
