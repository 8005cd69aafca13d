// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QColor>
#include <QList>

namespace quorlix {

// The contrast ratio of two colours as the web's accessibility guidelines define it: from 1 (the
// same luminance) to 21 (black on white). Text wants at least 4.5.
double contrastRatio(const QColor& first, const QColor& second);

inline constexpr double kReadableContrast = 4.5;

// The preferred text colour when it stands out from every background by at least the minimum;
// otherwise black or white, whichever stands out more from the background it stands out least from.
QColor readableTextColor(const QColor& preferred, const QList<QColor>& backgrounds, double minimum = kReadableContrast);

}  // namespace quorlix
