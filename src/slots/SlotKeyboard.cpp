// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/SlotKeyboard.h"

#include "slots/SlotWidget.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace quorlix {

namespace {

// A frame in the palette's highlight colour, drawn over the slot's parts; it takes no mouse
// event or drop, so the parts below work as before.
class FocusFrame final : public QWidget {
public:
    explicit FocusFrame(QWidget* slot) : QWidget(slot)
    {
        setObjectName(QStringLiteral("focusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
};

// Whether the focus came from a key that moves it: Tab, Shift+Tab or a shortcut.
bool movedByKey(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
}

// Whether a focus that came for this reason came from the keyboard. The window or a popup giving
// the focus back keeps what the focus had before.
bool focusFromKeyboard(Qt::FocusReason reason, bool before)
{
    if (movedByKey(reason))
        return true;
    switch (reason) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        return before;
    default:
        return false;
    }
}

bool isPickKey(const QKeyEvent& key)
{
    const bool unmodified = (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    return unmodified && (key.key() == Qt::Key_Space || key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter);
}

}  // namespace

SlotKeyboard::SlotKeyboard(SlotWidget* slot) : QObject(slot), m_slot(slot)
{
    m_slot->setFocusPolicy(Qt::StrongFocus);
    m_slot->installEventFilter(this);
}

void SlotKeyboard::makeFocusFrame()
{
    if (m_focusFrame)
        return;
    m_focusFrame = new FocusFrame(m_slot);
    m_focusFrame->setGeometry(m_slot->rect());
}

bool SlotKeyboard::focusFrameShown() const
{
    return m_focusFrame && m_focusFrame->isVisible();
}

void SlotKeyboard::onFocusIn(Qt::FocusReason reason)
{
    m_focusFromKeyboard = focusFromKeyboard(reason, m_focusFromKeyboard);
    makeFocusFrame();
    m_focusFrame->raise();
    m_focusFrame->setVisible(m_focusFromKeyboard);
    if (movedByKey(reason))
        emit reachedByKey(m_slot);
}

bool SlotKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_slot)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        onFocusIn(static_cast<QFocusEvent*>(event)->reason());
        break;
    case QEvent::Show:
        // A slot that is never shown needs no frame; one that is shown has it after its parts.
        makeFocusFrame();
        break;
    case QEvent::FocusOut:
        if (m_focusFrame)
            m_focusFrame->hide();
        break;
    case QEvent::Resize:
        if (m_focusFrame)
            m_focusFrame->setGeometry(m_slot->rect());
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            m_slot->clear();
            return true;
        }
        if (isPickKey(*key)) {
            emit picked(m_slot);
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorlix
