// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "widgets/Twips.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace quorlix {

// Derives twips per pixel from a screen's logical DPI and rounds twips to whole pixels; at 120 DPI
// the scale is 12, so 180 twips make 15 pixels.
TwipsScale TwipsScale::ofScreen(const QScreen* screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return {1440.0 / screen->logicalDotsPerInchX(), 1440.0 / screen->logicalDotsPerInchY()};
}

int TwipsScale::toPixelsX(double twips) const
{
    return static_cast<int>(roundHalfEven(twips / m_x));
}

int TwipsScale::toPixelsY(double twips) const
{
    return static_cast<int>(roundHalfEven(twips / m_y));
}

QRect TwipsScale::toPixels(double left, double top, double width, double height) const
{
    // Position and size are rounded separately, so the right edge can differ from the rounded sum.
    return {toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height)};
}

}  // namespace quorlix
