// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QMenu>
#include <QStringList>

namespace quorlix {

// The context menu of "Load Project": the recent projects, most recent first, each path shown as
// the file dialogs show names (bytes that are not UTF-8 as "\xHH"); a project whose file is gone is
// greyed. With no recent project it holds one disabled entry.
class RecentProjectsMenu final : public QMenu {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecentProjectsMenu)

public:
    static const QString kNoRecentProjects;

    RecentProjectsMenu(const QStringList& recent, QWidget* parent);

    // Opens the menu of the user's recent projects at the global position at; it goes when it closes.
    static RecentProjectsMenu* open(QWidget* parent, const QPoint& at);

signals:
    void projectChosen(const QString& projectFile);
};

}  // namespace quorlix
