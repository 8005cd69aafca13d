// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/Artwork.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

namespace quorlix {

namespace {

// Draws the chip on a square of the given side: a dark body with pins on both long sides and a
// round window over a violet die, as UV-erasable EPROMs look.
QPixmap chipPixmap(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // All coordinates below are on a 32 by 32 grid; for a side of 16 each unit is half a pixel.
    painter.scale(side / 32.0, side / 32.0);

    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(190, 190, 196));
    for (int pin = 0; pin < 6; ++pin) {
        // The six pins start at 4.5, 8.7 and so on to 25.5 and end by 27.5, within the body's 2 to
        // 30. The body is drawn later and covers their inner ends.
        const qreal y = 4.5 + pin * 4.2;
        painter.drawRect(QRectF(3, y, 4, 2));
        painter.drawRect(QRectF(25, y, 4, 2));
    }
    painter.setBrush(QColor(48, 48, 56));
    painter.drawRoundedRect(QRectF(6, 2, 20, 28), 1.5, 1.5);
    painter.setBrush(QColor(120, 120, 132));
    painter.drawEllipse(QRectF(15, 3, 2, 2));
    painter.setBrush(QColor(205, 210, 225));
    painter.drawEllipse(QPointF(16, 16), 7, 7);
    painter.setBrush(QColor(112, 64, 176));
    painter.drawRect(QRectF(12.5, 12.5, 7, 7));
    painter.setPen(QPen(QColor(232, 200, 96), 0.8));
    painter.drawLine(QPointF(12.5, 12.5), QPointF(10.5, 10.5));
    painter.drawLine(QPointF(19.5, 19.5), QPointF(21.5, 21.5));
    // Painting has to be finished before the image is read for the pixmap.
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap editPixmap()
{
    QImage image(13, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setPen(QColor(96, 96, 96));
    painter.setBrush(Qt::white);
    // Drawn before antialiasing is switched on, so the page keeps sharp edges. With its one-pixel
    // outline it covers columns 0 to 9 and rows 1 to 14.
    painter.drawRect(0, 1, 9, 13);
    painter.setPen(QColor(150, 150, 170));
    for (int y = 4; y <= 11; y += 2)
        painter.drawLine(2, y, 6, y);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(60, 60, 60), 0.8));
    painter.setBrush(QColor(236, 176, 40));
    const QPointF pencil[] = {{12.5, 2.5}, {10.0, 0.5}, {4.0, 11.0}, {3.5, 14.5}, {6.5, 13.0}};
    painter.drawPolygon(pencil, 5);
    painter.end();
    return QPixmap::fromImage(image);
}

}  // namespace

QIcon quorlixIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(chipPixmap(side));
    return icon;
}

QIcon editProjectPicture()
{
    return QIcon(editPixmap());
}

}  // namespace quorlix
