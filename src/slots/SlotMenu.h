#pragma once

#include <QByteArray>
#include <QMenu>
#include <QPointer>

#include <functional>

namespace quorlix {
class SlotWidget;

// The context menu of a slot, with what can be done with the slot's file: "Show in Folder" shows
// it in the desktop's file manager, "Clear" empties the slot as its clear picture does. For a slot
// without a file the entries are there but disabled. Every entry of the slot menu is added here.
class SlotMenu final : public QMenu {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotMenu)

public:
    // The path the system opens for a slot's file as the slot holds it.
    using FileLocation = std::function<QByteArray(const QString& binFile)>;

    SlotMenu(SlotWidget* slot, FileLocation location);

    // Opens the menu of slot at the global position at; it goes when it closes.
    static void open(SlotWidget* slot, const QPoint& at, const FileLocation& location);

private:
    void addEntry(const QString& text, void (SlotMenu::*action)());
    void onShowInFolder();
    void onClear();

    const QPointer<SlotWidget> m_slot;
    const FileLocation m_location;
};

}  // namespace quorlix
