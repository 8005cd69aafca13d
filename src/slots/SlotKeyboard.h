// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QObject>

class QWidget;

namespace quorlix {
class SlotWidget;

// Makes a slot usable from the keyboard: it takes focus by Tab and by click, shows a focus frame
// while it has the focus from the keyboard (not after a click, as Qt's styles show focus
// rectangles), Delete or Backspace empties it, and Space or Enter picks it.
class SlotKeyboard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotKeyboard)

public:
    explicit SlotKeyboard(SlotWidget* slot);

    bool focusFrameShown() const;

signals:
    // The slot has just been reached from the keyboard (Tab, Shift+Tab, a shortcut); a click that
    // gives it the focus is no such reach.
    void reachedByKey(SlotWidget* slot);
    // The user picked the slot with Space or Enter.
    void picked(SlotWidget* slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusIn(Qt::FocusReason reason);
    void makeFocusFrame();

    SlotWidget* const m_slot;
    QWidget* m_focusFrame = nullptr;   // none until the slot is first shown or focused
    bool m_focusFromKeyboard = false;  // the focus last came from the keyboard
};

}  // namespace quorlix
