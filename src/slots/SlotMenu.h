// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QByteArray>
#include <QMenu>
#include <QPointer>

#include <functional>

namespace quorlix {
class SlotWidget;

// The context menu of a slot, with what can be done with the slot's file: "File Details" shows its
// size, checksums and bank (the window's dialog, through details), "Show in Folder" shows
// it in the desktop's file manager, "Clear" empties the slot as its clear picture does. For a slot
// without a file the entries are there but disabled. Every entry of the slot menu is added here.
class SlotMenu final : public QMenu {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotMenu)

public:
    // The path the system opens for a slot's file as the slot holds it.
    using FileLocation = std::function<QByteArray(const QString& binFile)>;
    // Shows the details of the slot's file.
    using ShowDetails = std::function<void(SlotWidget* slot)>;

    SlotMenu(SlotWidget* slot, FileLocation location, ShowDetails details);

    // Opens the menu of slot at the global position at; it goes when it closes.
    static void open(SlotWidget* slot, const QPoint& at, const FileLocation& location, const ShowDetails& details);

private:
    void addEntry(const QString& text, void (SlotMenu::*action)());
    void onFileDetails();
    void onShowInFolder();
    void onClear();

    const QPointer<SlotWidget> m_slot;
    const FileLocation m_location;
    const ShowDetails m_details;
};

}  // namespace quorlix
