// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/RecentProjectsMenu.h"

#include "core/FileSystem.h"
#include "projects/RawFileNames.h"
#include "projects/RecentProjects.h"

namespace quorlix {

const QString RecentProjectsMenu::kNoRecentProjects = QStringLiteral("No Recent Projects");

RecentProjectsMenu::RecentProjectsMenu(const QStringList& recent, QWidget* parent) : QMenu(parent)
{
    setObjectName(QStringLiteral("mnuRecentProjects"));
    for (const QString& projectFile : recent) {
        // A menu text takes "&" as the mark of a mnemonic; a path shows it as it is.
        QAction* entry = addAction(escapedFileName(projectFile).replace(u'&', QStringLiteral("&&")), this,
                                   [this, projectFile] { emit projectChosen(projectFile); });
        entry->setEnabled(isRegularFile(projectFile));
    }
    if (recent.isEmpty())
        addAction(kNoRecentProjects)->setEnabled(false);
}

RecentProjectsMenu* RecentProjectsMenu::open(QWidget* parent, const QPoint& at)
{
    auto* menu = new RecentProjectsMenu(RecentProjects::paths(), parent);
    // popup() returns at once, so closing has to delete the menu; the returned pointer is not
    // valid after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
    return menu;
}

}  // namespace quorlix
