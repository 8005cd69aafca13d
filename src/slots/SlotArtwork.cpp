// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/SlotArtwork.h"

#include <QImage>
#include <QPainter>

namespace quorlix {

// Draws the slot pictures in code, on transparent images at fixed pixel positions. Each function
// ends its painter before converting the image, and as both return a QPixmap, the GUI application
// object must exist first.
QPixmap chipPicture()
{
    QImage image(16, 13, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(176, 176, 184));
    // Four pins on each side, at x = 3, 6, 9 and 12.
    for (int x = 3; x <= 12; x += 3) {
        painter.drawLine(x, 0, x, 1);
        painter.drawLine(x, 11, x, 12);
    }
    // Without a pen a rectangle covers exactly its size: the body fills rows 2 to 10, just between
    // the pins.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(52, 52, 60));
    painter.drawRect(1, 2, 14, 9);
    painter.setBrush(QColor(196, 200, 216));
    painter.drawRect(5, 4, 6, 5);
    painter.setBrush(QColor(120, 72, 180));
    painter.drawRect(7, 5, 2, 3);
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap clearPicture()
{
    QImage image(11, 14, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(112, 112, 112));
    painter.setBrush(Qt::white);
    painter.drawRect(0, 0, 8, 12);
    painter.setPen(QColor(170, 170, 190));
    for (int y = 3; y <= 9; y += 2)
        painter.drawLine(2, y, 6, y);
    // Switched on only now, so the page and its lines stay sharp and just the slanted cross is
    // smoothed.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(210, 24, 24), 2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4.5, 6.5), QPointF(9.5, 12.5));
    painter.drawLine(QPointF(9.5, 6.5), QPointF(4.5, 12.5));
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace quorlix
