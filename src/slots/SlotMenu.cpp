// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/SlotMenu.h"

#include "slots/SlotWidget.h"
#include "widgets/FolderReveal.h"

namespace quorlix {

// Builds the popup of actions for one slot and runs the chosen one. The entries are enabled once,
// from the file the slot holds at construction. The file and file details handlers check the slot
// again when triggered, because the guarded pointer turns null once the slot is destroyed and the
// file can change while the menu is open.
SlotMenu::SlotMenu(SlotWidget* slot, FileLocation location, ShowDetails details)
    : QMenu(slot), m_slot(slot), m_location(std::move(location)), m_details(std::move(details))
{
    setObjectName(QStringLiteral("mnuSlot"));
    addEntry(QStringLiteral("File &Details..."), &SlotMenu::onFileDetails);
    addEntry(QStringLiteral("Show in &Folder"), &SlotMenu::onShowInFolder);
    addEntry(QStringLiteral("&Clear"), &SlotMenu::onClear);
}

void SlotMenu::open(SlotWidget* slot, const QPoint& at, const FileLocation& location, const ShowDetails& details)
{
    auto* menu = new SlotMenu(slot, location, details);
    // popup returns at once, so the menu must outlive this call on the heap and delete itself when
    // closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

void SlotMenu::addEntry(const QString& text, void (SlotMenu::*action)())
{
    QAction* entry = addAction(text, this, action);
    entry->setEnabled(!m_slot->binFile().isEmpty());
}

void SlotMenu::onFileDetails()
{
    if (m_slot && !m_slot->binFile().isEmpty())
        m_details(m_slot);
}

void SlotMenu::onShowInFolder()
{
    if (m_slot && !m_slot->binFile().isEmpty())
        FolderReveal::showInFolder(m_location(m_slot->binFile()), m_slot->window());
}

void SlotMenu::onClear()
{
    if (m_slot)
        m_slot->clear();
}

}  // namespace quorlix
