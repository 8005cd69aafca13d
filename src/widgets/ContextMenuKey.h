// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QObject>

class QWidget;

namespace quorlix {

// Shift+F10 on the widget opens its context menu, as the Menu key does (the window system turns
// that key into a context-menu event by itself). The menu opens at the widget's centre.
class ContextMenuKey final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ContextMenuKey)

public:
    explicit ContextMenuKey(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* const m_widget;
};

}  // namespace quorlix
