// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/KeyboardAccess.h"

#include "core/EPROMMode.h"
#include "explorer/FileListModel.h"
#include "explorer/FileListView.h"
#include "slots/SlotPanel.h"
#include "slots/SlotWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

namespace quorlix {

// Sets the Tab order, ties three shortcuts to their buttons and watches the file list for Enter. A
// key press goes from eventFilter() to putCurrentRowIntoSlot(), which asks slotForEnter() for a
// target among the mode's slots. The window owns this object, and the controls must stay valid
// while it handles events.
KeyboardAccess::KeyboardAccess(const Controls& controls) : QObject(controls.window), m_controls(controls)
{
    // Orders neighbours in pairs, so a list of one control or none does nothing.
    for (qsizetype i = 1; i < controls.tabOrder.size(); ++i)
        QWidget::setTabOrder(controls.tabOrder[i - 1], controls.tabOrder[i]);

    // A shortcut presses its button, so a disabled button stays disabled for it too.
    const auto shortcut = [this](const char* keys, QAbstractButton* button) {
        auto* key = new QShortcut(QKeySequence(QLatin1String(keys)), m_controls.window);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    };
    shortcut("Ctrl+O", controls.loadProject);
    shortcut("Ctrl+S", controls.saveProject);
    shortcut("Ctrl+Q", controls.exit);

    controls.fileList->installEventFilter(this);
}

QList<SlotWidget*> KeyboardAccess::modeSlots() const
{
    const QList<SlotWidget*>& all = m_controls.slotPanel->slotWidgets();
    // first() needs a count between 0 and the list's size: a mode of 8 slots with 4 widgets gives
    // 4, and a negative count gives 0.
    return all.first(std::clamp<qsizetype>(m_controls.slotPanel->mode().binCount, 0, all.size()));
}

SlotWidget* KeyboardAccess::slotForEnter() const
{
    const QList<SlotWidget*> candidates = modeSlots();
    // A pick outside the mode's slots is passed over, so the file does not land in a slot the mode
    // leaves out.
    if (SlotWidget* picked = m_controls.slotPanel->pickedSlot(); picked && candidates.contains(picked))
        return picked;
    for (SlotWidget* slot : candidates) {
        if (slot->binFile().isEmpty())
            return slot;
    }
    return nullptr;
}

bool KeyboardAccess::putCurrentRowIntoSlot()
{
    const QModelIndex current = m_controls.fileList->currentIndex();
    SlotWidget* slot = slotForEnter();
    if (!current.isValid() || !slot)
        return false;
    // A picked slot loses its pick as the file goes in: the next Enter goes to the next empty slot.
    slot->setBinFile(m_controls.fileList->files()->text(current.row(), FileListModel::Path));
    return true;
}

bool KeyboardAccess::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_controls.fileList && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && key->modifiers() == Qt::NoModifier) {
            if (!putCurrentRowIntoSlot())
                QApplication::beep();
            // The key is consumed even when nothing was put, so the list does not act on it as
            // well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorlix
