// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "widgets/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace quorlix {

namespace {

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette role that plays the part of each system colour, in the order of their numbers.
constexpr std::array<SystemRole, 25> kSystemRoles{{
    {QPalette::Active, QPalette::Button},             // scroll bar
    {QPalette::Active, QPalette::Window},             // desktop
    {QPalette::Active, QPalette::Highlight},          // active caption
    {QPalette::Inactive, QPalette::Highlight},        // inactive caption
    {QPalette::Active, QPalette::Window},             // menu
    {QPalette::Active, QPalette::Base},               // window
    {QPalette::Active, QPalette::Shadow},             // window frame
    {QPalette::Active, QPalette::WindowText},         // menu text
    {QPalette::Active, QPalette::Text},               // window text
    {QPalette::Active, QPalette::HighlightedText},    // caption text
    {QPalette::Active, QPalette::Window},             // active border
    {QPalette::Inactive, QPalette::Window},           // inactive border
    {QPalette::Active, QPalette::Dark},               // application workspace
    {QPalette::Active, QPalette::Highlight},          // highlight
    {QPalette::Active, QPalette::HighlightedText},    // highlighted text
    {QPalette::Active, QPalette::Button},             // button face
    {QPalette::Active, QPalette::Mid},                // button shadow
    {QPalette::Disabled, QPalette::Text},             // grey text
    {QPalette::Active, QPalette::ButtonText},         // button text
    {QPalette::Inactive, QPalette::HighlightedText},  // inactive caption text
    {QPalette::Active, QPalette::Light},              // button highlight
    {QPalette::Active, QPalette::Shadow},             // 3D dark shadow
    {QPalette::Active, QPalette::Midlight},           // 3D light
    {QPalette::Active, QPalette::ToolTipText},        // tooltip text
    {QPalette::Active, QPalette::ToolTipBase},        // tooltip background
}};
static_assert(kSystemRoles.size() == std::size_t(SystemColor::TooltipBackground) + 1);

}  // namespace

QColor fromColorRef(qint32 value)
{
    const quint32 bits = quint32(value);
    return QColor(int(bits & 0xFF), int((bits >> 8) & 0xFF), int((bits >> 16) & 0xFF));
}

qint32 toColorRef(const QColor& color)
{
    return qint32(quint32(color.red()) | (quint32(color.green()) << 8) | (quint32(color.blue()) << 16));
}

std::optional<SystemColor> namedSystemColor(qint32 value)
{
    const quint32 number = quint32(value) & 0x7FFFFFFFu;
    if (value >= 0 || number >= kSystemRoles.size())
        return std::nullopt;
    return SystemColor(number);
}

QColor systemColor(SystemColor color)
{
    if (std::size_t(color) >= kSystemRoles.size())
        return Qt::black;
    const SystemRole& entry = kSystemRoles[std::size_t(color)];
    return QGuiApplication::palette().color(entry.group, entry.role);
}

qint32 resolveColorRef(qint32 value)
{
    const std::optional<SystemColor> named = namedSystemColor(value);
    return named ? toColorRef(systemColor(*named)) : value;
}

}  // namespace quorlix
