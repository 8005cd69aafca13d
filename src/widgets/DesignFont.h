// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QFont>

namespace quorlix {

// The font the window's buttons, frames and labels are designed in: Verdana 8.25 point, bold unless
// asked otherwise. Where Verdana is missing, the font system picks its nearest match.
inline QFont designFont(bool bold = true)
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(8.25);
    font.setBold(bold);
    return font;
}

}  // namespace quorlix
