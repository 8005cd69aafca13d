// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QWidget;

namespace quorlix {
class FileListView;

class SlotPanel;
class SlotWidget;

// The main window's keyboard paths: the Tab order, the shortcuts of the project commands and Exit,
// and Enter on an explorer row, which puts that row's file into a slot of the mode.
class KeyboardAccess final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeyboardAccess)

public:
    struct Controls {
        QWidget* window = nullptr;
        QList<QWidget*> tabOrder;  // from the window's left to its right, each part from top to bottom
        FileListView* fileList = nullptr;
        SlotPanel* slotPanel = nullptr;
        QAbstractButton* loadProject = nullptr;
        QAbstractButton* saveProject = nullptr;
        QAbstractButton* exit = nullptr;
    };
    explicit KeyboardAccess(const Controls& controls);

    // The slot that Enter on an explorer row fills: the slot of the mode that the user picked (with
    // Space or Enter on it), else the first empty slot of the mode; none when every slot is filled.
    // So a file replaces another only in the slot picked for it.
    SlotWidget* slotForEnter() const;
    // Puts the file of the list's current row into slotForEnter(), which ends a pick of that slot;
    // false when nothing was put.
    bool putCurrentRowIntoSlot();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<SlotWidget*> modeSlots() const;

    const Controls m_controls;
};

}  // namespace quorlix
