// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace quorlix {

// A picture box: a drawing surface with a foreground and a background colour, an optional border
// and a coordinate scale of its own. Filled boxes are drawn onto a surface the box keeps, so what a
// later drawing does not cover stays as it was.
class PictureBox final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureBox)

public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Colours are colour values (red in the lowest byte) or system colour codes, resolved whenever
    // they are drawn with. Setting the background colour clears the surface to it.
    qint32 foreColor() const { return m_foreColor; }
    void setForeColor(qint32 color);
    qint32 backColor() const { return m_backColor; }
    void setBackColor(qint32 color);

    // 0 none, 1 fixed single; other values leave the border as it is.
    qint16 borderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 style);
    // 0 flat, 1 3D; other values leave the look as it is.
    qint16 appearance() const { return m_appearance; }
    void setAppearance(qint16 appearance);

    // The user coordinates of the surface's left, top, right and bottom edges. Until a scale is set,
    // one unit is one pixel of the surface.
    void scale(double left, double top, double right, double bottom);

    // Fills the box between two corners given in user coordinates, both corners included, clipped
    // to the surface.
    void fillBox(double x1, double y1, double x2, double y2, qint32 color);

    // Fills the whole surface with the background colour.
    void clear();

    // What the box shows inside its border, one pixel per surface pixel.
    const QImage& surface() const;
    // The area inside the border, in widget pixels.
    QRect innerRect() const;
    // Counts every change of the surface, so a painter can tell whether its last drawing still stands.
    quint64 surfaceGeneration() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int borderWidth() const;
    // Keeps the surface the size of the area inside the border; also before the widget is shown,
    // when a hidden widget has not had its resize event yet.
    void fitSurface() const;
    int toSurfaceX(double x) const;
    int toSurfaceY(double y) const;
    void surfaceChanged(const QRect& area);

    qint32 m_foreColor;
    qint32 m_backColor;
    qint16 m_borderStyle = 1;
    qint16 m_appearance = 1;
    std::optional<QRectF> m_scale;  // left, top and the signed extent to the right and bottom edges
    mutable QImage m_surface;
    mutable quint64 m_generation = 0;
};

}  // namespace quorlix
