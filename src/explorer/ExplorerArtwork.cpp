// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/ExplorerArtwork.h"

#include <QPainter>
#include <QPainterPath>

namespace quorlix {

namespace {

constexpr int kSide = 16;

QPixmap blankPicture()
{
    QPixmap picture(kSide, kSide);
    picture.fill(Qt::transparent);
    return picture;
}

}  // namespace

QPixmap searchPicture()
{
    QPixmap picture = blankPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // A chip with its pins, under the glass.
    painter.setPen(QColor(40, 40, 40));
    for (int pin = 0; pin < 3; ++pin)
        painter.drawLine(QPointF(2.5 + 2 * pin, 1), QPointF(2.5 + 2 * pin, 10));
    painter.fillRect(QRectF(1, 3, 7, 5), QColor(60, 60, 60));

    // The glass: a ring with a light lens, and its handle towards the bottom right.
    painter.setPen(QPen(QColor(30, 60, 120), 1.6));
    painter.setBrush(QColor(190, 220, 255, 170));
    painter.drawEllipse(QPointF(7.5, 7.5), 4.2, 4.2);
    painter.setPen(QPen(QColor(120, 80, 30), 2.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10.8, 10.8), QPointF(14.5, 14.5));
    return picture;
}

QPixmap browsePicture()
{
    QPixmap picture = blankPicture();
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor edge(150, 110, 20);

    // The folder's back with its tab.
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    painter.setPen(edge);
    painter.setBrush(QColor(230, 190, 80));
    painter.drawPath(back);

    // Its front flap, opened forward.
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    painter.setBrush(QColor(250, 220, 120));
    painter.drawPath(front);
    return picture;
}

}  // namespace quorlix
