#pragma once

#include <QString>

namespace quorlix {

class TooltipWindow;

// What a screen reader sees of the tip window: a tool tip whose name is the tip's title (its text
// when it has none) and whose description is the tip's text.
// Registers the accessible interface of the tip window with Qt's accessibility layer (once).
void installTooltipAccessibility();

// Tells assistive tools that the tip has come up; Qt sends no show event for tooltip windows.
void announceTipShown(TooltipWindow* window);

// Tells assistive tools which of the tip's name and description changed while it was up.
void announceTipChanged(TooltipWindow* window, const QString& oldName, const QString& oldDescription);

// The accessible name and description of the tip it holds now.
QString tipAccessibleName(const TooltipWindow* window);
QString tipAccessibleDescription(const TooltipWindow* window);

}  // namespace quorlix
