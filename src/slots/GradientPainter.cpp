// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/GradientPainter.h"

#include "widgets/MessageBox.h"
#include "widgets/SystemColors.h"
#include "widgets/Twips.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cmath>
#include <exception>

namespace quorlix {

namespace {

// The sweep-line list grows in blocks rather than point by point.
constexpr qsizetype kPointBlock = 1000;

// Takes one 8-bit channel from a colour value with red in bits 0 to 7, green in 8 to 15 and blue
// in 16 to 23: 16777168 gives 208 at shift 0 and 255 at shifts 8 and 16.
qint32 component(qint32 color, int shift)
{
    return (quint32(color) >> shift) & 0xFF;
}

}  // namespace

// Pairs the points up with their colours. An unpaired last point, which sweep can leave, is
// dropped.
QList<GradientLine> GradientSweep::lines() const
{
    QList<GradientLine> result;
    for (qsizetype j = 0; j + 1 < points.size(); j += 2)
        result.append({points[j], points[j + 1], colors.value(j / 2)});
    return result;
}

void GradientPainter::setColor1(qint32 value)
{
    m_color1 = resolveColorRef(value);
}

void GradientPainter::setColor2(qint32 value)
{
    m_color2 = resolveColorRef(value);
}

void GradientPainter::setAngle(float degrees)
{
    const double value = double(degrees);
    // Subtracting whole turns rounded down also brings negative angles into range: -45 becomes -45
    // + 360 = 315.
    m_angle = float(value - 360.0 * std::floor(value / 360.0));
    // Written as a negated range test so that NaN, which fails both comparisons, ends up as 0 too.
    if (!(m_angle >= 0.0f && m_angle < 360.0f))  // rounding to single precision can reach 360
        m_angle = 0.0f;
}

double GradientPainter::safeDivide(double a, double b)
{
    return b == 0.0 ? 0.0 : a / b;
}

// Turns the point counterclockwise as seen on screen, where y grows downwards: a point to the
// right of the centre ends up above it after 90 degrees.
void GradientPainter::rotatePoint(const PointF& centre, PointF& point, float degrees)
{
    const float r = float(double(degrees) * 0.017453292519943278);
    // Both distances are taken before point is overwritten, as the new y still needs the old x.
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    point.x = float(centre.x + dx * std::cos(double(r)) + dy * std::sin(double(r)));
    point.y = float(centre.y - dx * std::sin(double(r)) + dy * std::cos(double(r)));
}

qint32 GradientPainter::blendColors(qint32 color1, qint32 color2, qint32 steps, QList<qint32>& colors)
{
    if (steps < 2)
        steps = 2;
    const qint32 r1 = component(color1, 0), g1 = component(color1, 8), b1 = component(color1, 16);
    const qint32 r2 = component(color2, 0), g2 = component(color2, 8), b2 = component(color2, 16);
    // The divisor is the step count, so the last step is twice as large as the others.
    const float dr = float(safeDivide(r2 - r1, steps));
    const float dg = float(safeDivide(g2 - g1, steps));
    const float db = float(safeDivide(b2 - b1, steps));

    colors.resize(steps);
    colors[0] = color1;
    colors[steps - 1] = color2;
    // Only the colours between the ends are computed. From red 0 to 100 in 4 steps the increment
    // is 25, giving 0, 25, 50 and then 100.
    for (qint32 i = 1; i < steps - 1; ++i) {
        const auto level = [i](qint32 start, float step) { return qint32(roundHalfEven(start + i * double(step))); };
        colors[i] = level(r1, dr) + 256 * level(g1, dg) + 65536 * level(b1, db);
    }
    return steps;
}

GradientSweep GradientPainter::sweep(qint32 W, qint32 H) const
{
    // The guide line runs through the centre and is long enough to span the area at every angle.
    const PointF C{float(std::floor(W / 2.0)), float(std::floor(H / 2.0))};
    // R is half the diagonal of a square on the longer side, plus one pixel. For a side of 100 it
    // is about 71.7, so at 45 degrees the line still spans about 101 pixels each way.
    const float L = float(std::max(W, H));
    const float R = float((std::sqrt(double(L) * L + double(L) * L) + 2.0) / 2.0);
    PointF P0{C.x - R, C.y};
    PointF P1{C.x + R, C.y};
    // The line stands at right angles to the direction in which the colours run, hence the quarter
    // turn.
    const double turned = double(m_angle) + 90.0;
    const float A = float(turned - 360.0 * std::floor(turned / 360.0));
    rotatePoint(C, P0, A);
    rotatePoint(C, P1, A);

    // Place the line just outside the start edge, then step it one pixel at a time towards the far edge.
    const bool steep = std::fabs(P0.x - P1.x) <= std::fabs(P0.y - P1.y);
    float shiftX = 0, shiftY = 0;
    QPoint step;
    // The angle selects the start edge: 0 runs from left to right, 90 from bottom to top, 180 from
    // right to left and 270 from top to bottom. In between, a steep line moves sideways and a flat
    // one up or down, so that it advances one whole pixel on a single axis.
    if (m_angle <= 90) {
        if (steep) {
            shiftX = -std::max(P0.x, P1.x);
            step = {1, 0};
        } else {
            shiftY = H - std::min(P0.y, P1.y);
            step = {0, -1};
        }
    } else if (m_angle <= 180) {
        if (steep) {
            shiftX = W - std::min(P0.x, P1.x);
            step = {-1, 0};
        } else {
            shiftY = H - std::min(P0.y, P1.y);
            step = {0, -1};
        }
    } else if (m_angle <= 270) {
        if (steep) {
            shiftX = W - std::min(P0.x, P1.x);
            step = {-1, 0};
        } else {
            shiftY = -std::max(P0.y, P1.y);
            step = {0, 1};
        }
    } else {
        if (steep) {
            shiftX = -std::max(P0.x, P1.x);
            step = {1, 0};
        } else {
            shiftY = -std::max(P0.y, P1.y);
            step = {0, 1};
        }
    }
    const auto beyondFarEdge = [&](const QPoint& p) {
        if (step.x() > 0)
            return p.x() > W;
        if (step.x() < 0)
            return p.x() < 0;
        if (step.y() > 0)
            return p.y() > H;
        return p.y() < 0;
    };

    GradientSweep result;
    QList<QPoint>& points = result.points;
    points.reserve(kPointBlock);
    points.append({int(roundHalfEven(P0.x + shiftX)), int(roundHalfEven(P0.y + shiftY))});
    points.append({int(roundHalfEven(P1.x + shiftX)), int(roundHalfEven(P1.y + shiftY))});
    // Both ends must have passed the far edge, because a slanted line still crosses the area when
    // only one has.
    do {
        if (points.size() % kPointBlock == 0)
            points.reserve(points.size() + kPointBlock);
        // Moves the point two places back, so even places follow P0 and odd ones P1. The end test
        // runs after every single point, so the count can finish odd.
        points.append(points[points.size() - 2] + step);
    } while (!(beyondFarEdge(points.last()) && beyondFarEdge(points[points.size() - 2])));
    points.squeeze();

    // There are never fewer colours than complete lines: 7 points make 3 lines and 3.5 rounds to 4
    // colours, while 5 points make 2 lines and 2.5 rounds to 2.
    blendColors(m_color1, m_color2, qint32(roundHalfEven(points.size() / 2.0)), result.colors);
    return result;
}

// Returns the number of points used, twice the number of lines drawn, or 0 after an exception,
// which it reports itself. draw relies on 0 meaning failure.
qint32 GradientPainter::renderGradient(QPainter& painter, qint32 W, qint32 H) const
{
    try {
        const GradientSweep lines = sweep(W, H);
        const qsizetype n = lines.points.size();
        qsizetype j = 0;
        for (; j <= n - 2; j += 2) {
            painter.setPen(QPen(fromColorRef(lines.colors[j / 2]), 1));
            painter.drawLine(lines.points[j], lines.points[j + 1]);
        }
        return qint32(j);
    } catch (const std::exception& error) {
        MessageBox::show(nullptr, QString::fromLocal8Bit(error.what()), MessageButtons::Ok, MessageIcon::Exclamation,
                         QStringLiteral("GradientRect"));
        return 0;
    }
}

// The window must not be null. Its size, not that of surface, sets the area of the gradient.
bool GradientPainter::draw(QImage& surface, QWidget* window) const
{
    bool result = false;
    // The earlier state is kept and put back at the end, also after a caught exception, so a
    // window whose updates were already off stays that way.
    const bool updates = window->updatesEnabled();
    window->setUpdatesEnabled(false);
    try {
        const QSize area = window->size();
        if (area.width() > 1 && area.height() > 1) {
            QPainter painter(&surface);
            result = renderGradient(painter, area.width(), area.height()) > 0;
        }
    } catch (const std::exception& error) {
        MessageBox::show(window, QString::fromLocal8Bit(error.what()), MessageButtons::Ok, MessageIcon::Exclamation);
    }
    window->setUpdatesEnabled(updates);
    return result;
}

}  // namespace quorlix
