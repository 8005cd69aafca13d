// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "widgets/MessageBox.h"

#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>

namespace quorlix {

namespace {

QMessageBox::Icon toQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Critical:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

int MessageBox::widthForTitle(const QFontMetrics& metrics, const QString& title)
{
    return metrics.horizontalAdvance(title) + kTitleBarRoom * metrics.height();
}

MessageAnswer MessageBox::show(QWidget* parent, const QString& text, MessageButtons buttons, MessageIcon icon,
                               const QString& title)
{
    const MessageRequest request{title, text, buttons, icon};
    if (const Answerer* answerer = ScopedAnswerer::current())
        return (*answerer)(request);

    QMessageBox box(toQtIcon(icon), title, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    // The window manager draws the caption in the title bar beside the frame's icon and buttons; a box
    // only as wide as a short text ("Error") leaves it no room there, so the box is widened for it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTitle(box.fontMetrics(), title), 0, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
    if (buttons == MessageButtons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes ? MessageAnswer::Yes : MessageAnswer::No;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return MessageAnswer::Ok;
}

}  // namespace quorlix
