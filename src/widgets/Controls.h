// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "widgets/Twips.h"

#include <QFont>
#include <QString>

class QFrame;
class QPushButton;
class QWidget;

namespace quorlix {

// Where a control stands in its parent, in twips, as the window designs give it.
struct Place {
    double left, top, width, height;
};

// Puts control at where, converted to pixels with twips.
void place(QWidget* control, const TwipsScale& twips, const Place& where);

// A sunken panel that holds other controls, found by its object name.
QFrame* pictureBox(QWidget* parent, const char* objectName);

// A push button with its caption and tooltip, found by its object name.
QPushButton* button(QWidget* parent, const char* objectName, const QString& caption, const QString& tooltip = {});

// The small font of the "..." browse buttons.
QFont smallFont();

}  // namespace quorlix
