// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/Rounding.h"

#include <QRect>
#include <QSize>

class QScreen;

namespace quorlix {

// Converts between twips (1/1440 inch), in which the window's design is given, and screen pixels.
class TwipsScale final {
public:
    // Twips per pixel horizontally and vertically; 15 at 96 DPI.
    constexpr TwipsScale(double perPixelX = 15.0, double perPixelY = 15.0) : m_x(perPixelX), m_y(perPixelY) {}

    // The scale of a screen's logical DPI (the primary screen when none is given).
    static TwipsScale ofScreen(const QScreen* screen = nullptr);

    double twipsPerPixelX() const { return m_x; }
    double twipsPerPixelY() const { return m_y; }

    int toPixelsX(double twips) const;
    int toPixelsY(double twips) const;
    double toTwipsX(int pixels) const { return pixels * m_x; }
    double toTwipsY(int pixels) const { return pixels * m_y; }

    QRect toPixels(double left, double top, double width, double height) const;

private:
    double m_x;
    double m_y;
};

// The window's outer size counts a frame of a fixed nominal size, whatever the window manager draws:
// the client area is the outer size less this frame.
inline constexpr QSize kNominalFramePixels{8, 27};

}  // namespace quorlix
