// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "widgets/Controls.h"

#include <QFont>
#include <QFrame>
#include <QPushButton>

namespace quorlix {

// Helpers that build and place a window's controls from design values, converting twips to pixels
// on placement. The created widgets belong to the parent passed in, and their object names let
// them be looked up later.
void place(QWidget* control, const TwipsScale& twips, const Place& where)
{
    control->setGeometry(twips.toPixels(where.left, where.top, where.width, where.height));
}

QFrame* pictureBox(QWidget* parent, const char* objectName)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(objectName));
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return box;
}

QPushButton* button(QWidget* parent, const char* objectName, const QString& caption, const QString& tooltip)
{
    auto* command = new QPushButton(caption, parent);
    command->setObjectName(QLatin1String(objectName));
    command->setToolTip(tooltip);
    return command;
}

QFont smallFont()
{
    QFont font(QStringLiteral("Small Fonts"));
    // The fractional setter is needed, as setPointSize takes whole points only.
    font.setPointSizeF(6.75);
    return font;
}

}  // namespace quorlix
