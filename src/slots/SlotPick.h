// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QObject>
#include <QPointer>

namespace quorlix {
class SlotWidget;

// The slot the user picked from the keyboard as the one the next file goes into: at most one slot
// at a time. The picked slot shows a tint of the palette's highlight colour under its parts, its
// look otherwise unchanged, and tells assistive tools that it is selected, until the next pick or
// until a file goes into it, however it comes (see SlotWidget::fileReceived).
class SlotPick final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotPick)

public:
    explicit SlotPick(QObject* parent = nullptr);

    // The picked slot; none before a pick and once a file has gone into it.
    SlotWidget* slot() const { return m_slot; }
    void pick(SlotWidget* slot);
    // A file went into slot: the pick goes when slot is the picked one.
    void onFileReceived(SlotWidget* slot);

    // Whether the slot carries the mark of a pick.
    static bool isMarked(const SlotWidget* slot);

private:
    void drop();
    void mark(SlotWidget* slot, bool marked);

    QPointer<SlotWidget> m_slot;
};

}  // namespace quorlix
