// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

namespace quorlix {

class TooltipWindow;

// Lets assistive tools read the tip window as a tool tip whose name is the tip's title (its text
// when it has none) and whose description is the tip's text: the accessible interface comes from a
// factory installed once with Qt's accessibility layer, and each tip that comes up or changes on
// screen is announced.
void makeTipsAccessible(TooltipWindow* window);

}  // namespace quorlix
