#pragma once

#include <QObject>

class QWidget;

namespace quorlix {
class SlotWidget;

// Makes a slot usable from the keyboard: it takes focus by Tab and by click, shows a focus frame
// while it has focus, and Delete or Backspace empties it.
class SlotKeyboard final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotKeyboard)

public:
    explicit SlotKeyboard(SlotWidget* slot);

    bool focusFrameShown() const;

signals:
    // The slot has just taken the keyboard focus.
    void focused(SlotWidget* slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SlotWidget* const m_slot;
    QWidget* m_focusFrame = nullptr;
};

}  // namespace quorlix
