// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "widgets/ContextMenuKey.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace quorlix {

// Watches one widget's key presses and answers Shift+F10 by sending it a keyboard context-menu
// event, so the widget's own menu handling does the rest. The widget is also the parent, which
// ties the filter's lifetime to it.
ContextMenuKey::ContextMenuKey(QWidget* widget) : QObject(widget), m_widget(widget)
{
    widget->installEventFilter(this);
}

bool ContextMenuKey::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_widget || event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers must be exactly Shift: Ctrl+Shift+F10 passes through.
    if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
        return false;
    const QPoint at = m_widget->rect().center();
    QContextMenuEvent menu(QContextMenuEvent::Keyboard, at, m_widget->mapToGlobal(at), key->modifiers());
    QApplication::sendEvent(m_widget, &menu);
    return true;
}

}  // namespace quorlix
