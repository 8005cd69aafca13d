// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QList>
#include <QPoint>
#include <QtGlobal>

class QImage;
class QPainter;
class QWidget;

namespace quorlix {

// One sweep line of a gradient: its two ends in device pixels and its colour value.
struct GradientLine {
    QPoint from;
    QPoint to;
    qint32 color = 0;

    friend bool operator==(const GradientLine&, const GradientLine&) = default;
};

// What a gradient over an area W x H pixels consists of: the end points of the sweep lines (points 2k
// and 2k + 1 are the ends of line k) and the colours from BlendColors, one per line.
struct GradientSweep {
    QList<QPoint> points;
    QList<qint32> colors;

    QList<GradientLine> lines() const;
};

// Paints a linear two-colour gradient at any angle over a window's client area by sweeping a long
// line across it one pixel at a time, each position in its own colour.
class GradientPainter final {
public:
    // Paints the gradient for the client area of window onto surface; false when nothing was painted
    // (an area of 1 pixel or less either way) or painting failed. Screen updates of the window are
    // suspended while it paints.
    bool draw(QImage& surface, QWidget* window) const;

    // Fills colors with steps colours from color1 to color2 (at least 2) and returns how many.
    static qint32 blendColors(qint32 color1, qint32 color2, qint32 steps, QList<qint32>& colors);

    // A system colour code is resolved to its current colour when assigned.
    void setColor1(qint32 value);
    qint32 color1() const { return m_color1; }
    void setColor2(qint32 value);
    qint32 color2() const { return m_color2; }
    // Kept in [0, 360).
    void setAngle(float degrees);
    float angle() const { return m_angle; }

    // The lines and colours RenderGradient draws for an area of W x H pixels.
    GradientSweep sweep(qint32 W, qint32 H) const;

private:
    struct PointF {
        float x = 0;
        float y = 0;
    };

    qint32 renderGradient(QPainter& painter, qint32 W, qint32 H) const;
    static void rotatePoint(const PointF& centre, PointF& point, float degrees);
    static double safeDivide(double a, double b);

    qint32 m_color1 = 16777168;  // (208, 255, 255)
    qint32 m_color2 = 4194304;   // (0, 0, 64)
    float m_angle = 315;
};

}  // namespace quorlix
