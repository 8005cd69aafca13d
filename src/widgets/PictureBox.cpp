// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "widgets/PictureBox.h"

#include "widgets/SystemColors.h"
#include "widgets/Twips.h"

#include <QPainter>
#include <qdrawutil.h>

namespace quorlix {

namespace {

// Keeps a drawing in an image of its own and copies that image to the widget on each paint.
// Drawing and reading start with fitSurface, which replaces the image when the area inside the
// border has another size. fillBox then turns user coordinates into pixels through the scale,
// paints, and ends in surfaceChanged, which counts the change and asks for a repaint.
constexpr qint32 kButtonFace = systemColorCode(SystemColor::ButtonFace);
constexpr qint32 kButtonText = systemColorCode(SystemColor::ButtonText);
constexpr qint32 kWindowFrame = systemColorCode(SystemColor::WindowFrame);

QColor drawingColor(qint32 color)
{
    // A system colour code is looked up at the moment of drawing, so pixels already on the surface
    // keep their old colour when the palette changes.
    return fromColorRef(resolveColorRef(color));
}

// A surface coordinate, kept far inside the integer range so that a box far off the surface still
// clips cleanly.
int toPixel(double position)
{
    // The bound must come before the conversion, as a double outside the range of int has no
    // defined result there.
    constexpr double limit = 1 << 24;
    return int(roundHalfEven(qBound(-limit, position, limit)));
}

}  // namespace

PictureBox::PictureBox(QWidget* parent) : QWidget(parent), m_foreColor(kButtonText), m_backColor(kButtonFace)
{
    // Qt then erases nothing before paintEvent, so border and image together have to cover the
    // widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    fitSurface();
}

void PictureBox::setForeColor(qint32 color)
{
    m_foreColor = color;
}

void PictureBox::setBackColor(qint32 color)
{
    m_backColor = color;
    clear();
}

void PictureBox::setBorderStyle(qint16 style)
{
    if ((style != 0 && style != 1) || style == m_borderStyle)
        return;
    m_borderStyle = style;
    fitSurface();
    update();
}

void PictureBox::setAppearance(qint16 appearance)
{
    if ((appearance != 0 && appearance != 1) || appearance == m_appearance)
        return;
    m_appearance = appearance;
    fitSurface();
    update();
}

void PictureBox::scale(double left, double top, double right, double bottom)
{
    // The extent keeps its sign: scale(0, 100, 50, 0) has height -100, and on a surface 200 pixels
    // high y = 25 falls on row (25 - 100) * 200 / -100 = 150.
    const QRectF scale(left, top, right - left, bottom - top);
    // A scale without extent maps nothing; the box keeps the one it has.
    if (scale.width() == 0 || scale.height() == 0 || m_scale == scale)
        return;
    m_scale = scale;
    // No pixel changes here, but the same user coordinates now land elsewhere, so an earlier
    // drawing counts as outdated.
    ++m_generation;
}

const QImage& PictureBox::surface() const
{
    fitSurface();
    return m_surface;
}

quint64 PictureBox::surfaceGeneration() const
{
    fitSurface();
    return m_generation;
}

void PictureBox::fillBox(double x1, double y1, double x2, double y2, qint32 color)
{
    fitSurface();
    const int left = toSurfaceX(x1), right = toSurfaceX(x2);
    const int top = toSurfaceY(y1), bottom = toSurfaceY(y2);
    // A QRect made of two points includes both, so without a scale x from 2 to 4 fills three
    // columns.
    const QRect box = QRect(QPoint(qMin(left, right), qMin(top, bottom)), QPoint(qMax(left, right), qMax(top, bottom)))
                          .intersected(m_surface.rect());
    if (box.isEmpty())
        return;
    QPainter painter(&m_surface);
    painter.fillRect(box, drawingColor(color));
    surfaceChanged(box);
}

void PictureBox::clear()
{
    fitSurface();
    m_surface.fill(drawingColor(m_backColor));
    surfaceChanged(m_surface.rect());
}

QRect PictureBox::innerRect() const
{
    const int border = borderWidth();
    return rect().adjusted(border, border, -border, -border);
}

int PictureBox::borderWidth() const
{
    if (m_borderStyle == 0)
        return 0;
    return m_appearance == 1 ? 2 : 1;
}

void PictureBox::paintEvent(QPaintEvent*)
{
    fitSurface();
    QPainter painter(this);
    if (m_borderStyle == 1) {
        if (m_appearance == 1) {
            qDrawWinPanel(&painter, rect(), palette(), true);
        } else {
            painter.setPen(drawingColor(kWindowFrame));
            // A one-pixel pen draws one pixel beyond the rectangle's width and height, hence the
            // -1.
            painter.drawRect(rect().adjusted(0, 0, -1, -1));
        }
    }
    painter.drawImage(innerRect().topLeft(), m_surface);
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    fitSurface();
}

void PictureBox::fitSurface() const
{
    // A widget smaller than its two borders gives a negative size, which is raised to 0.
    const QSize size = innerRect().size().expandedTo(QSize(0, 0));
    if (size == m_surface.size())
        return;
    // What was drawn stays where it was; new area shows the background colour.
    QImage surface(size, QImage::Format_RGB32);
    surface.fill(drawingColor(m_backColor));
    if (!m_surface.isNull()) {
        QPainter painter(&surface);
        painter.drawImage(0, 0, m_surface);
    }
    m_surface = surface;
    ++m_generation;
}

int PictureBox::toSurfaceX(double x) const
{
    if (!m_scale)
        return toPixel(x);
    return toPixel((x - m_scale->left()) * m_surface.width() / m_scale->width());
}

int PictureBox::toSurfaceY(double y) const
{
    if (!m_scale)
        return toPixel(y);
    return toPixel((y - m_scale->top()) * m_surface.height() / m_scale->height());
}

void PictureBox::surfaceChanged(const QRect& area)
{
    ++m_generation;
    // The area is in surface pixels and moves by the border to become widget pixels.
    update(area.translated(innerRect().topLeft()));
}

}  // namespace quorlix
