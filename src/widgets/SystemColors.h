// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QColor>
#include <QtGlobal>

#include <optional>

namespace quorlix {

// The system colours, numbered as the colour codes of the settings and the components number them.
enum class SystemColor : int {
    ScrollBar = 0,
    Desktop = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    ApplicationWorkspace = 12,
    Highlight = 13,
    HighlightedText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    TooltipText = 23,
    TooltipBackground = 24,
};

// Colour values as the settings and the components keep them: red in the lowest byte, green in the
// second, blue in the third. A negative value whose low 31 bits are 0 to 24 names a system colour.
QColor fromColorRef(qint32 value);
qint32 toColorRef(const QColor& color);

// The colour value that names a system colour: the top bit set and the colour's number below it.
constexpr qint32 systemColorCode(SystemColor color)
{
    return qint32(0x80000000u | quint32(color));
}

// The system colour a colour value names, or nothing for a plain colour or a number past 24.
std::optional<SystemColor> namedSystemColor(qint32 value);

// The current value of a system colour, taken from the application palette's matching role; black
// for a number past 24.
QColor systemColor(SystemColor color);

// A colour value with a system colour code replaced by that colour's current value.
qint32 resolveColorRef(qint32 value);

}  // namespace quorlix
