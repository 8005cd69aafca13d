// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "widgets/Contrast.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorlix {

namespace {

// Measures contrast by undoing each channel's sRGB encoding, weighting the channels into a
// luminance and comparing two luminances as a ratio. readableTextColor judges a text colour by its
// worst background and falls back to black or white.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

double leastContrast(const QColor& text, const QList<QColor>& backgrounds)
{
    double least = std::numeric_limits<double>::max();
    for (const QColor& background : backgrounds)
        least = std::min(least, contrastRatio(text, background));
    return least;
}

}  // namespace

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = luminance(first);
    const double b = luminance(second);
    // Larger over smaller, so the argument order does not matter; black and white give 1.05 / 0.05
    // = 21.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor readableTextColor(const QColor& preferred, const QList<QColor>& backgrounds, double minimum)
{
    if (backgrounds.isEmpty() || leastContrast(preferred, backgrounds) >= minimum)
        return preferred;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // A tie goes to black. The result can still miss the minimum: over both black and white
    // backgrounds, either choice scores 1.
    return leastContrast(black, backgrounds) >= leastContrast(white, backgrounds) ? black : white;
}

}  // namespace quorlix
