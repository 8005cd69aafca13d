// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "widgets/SizeLimiter.h"

#include "widgets/Twips.h"

#include <QWidget>

namespace quorlix {

// Turns outer track limits into the minimum and maximum size of a window. The setters store limits
// at any time; they reach a window once install has named one.
void SizeLimiter::setLimits(const TrackLimits& limits)
{
    m_limits = limits;
    apply();
}

void SizeLimiter::setMaxTrackHeight(qint32 pixels)
{
    m_limits.maxHeight = pixels;
    apply();
}

void SizeLimiter::install(QWidget* window)
{
    m_window = window;
    apply();
}

void SizeLimiter::uninstall(QWidget* window)
{
    if (!m_window || m_window != window)
        return;
    m_window->setMinimumSize(0, 0);
    m_window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_window = nullptr;
}

void SizeLimiter::apply()
{
    if (!m_window)
        return;
    const QSize frame = kNominalFramePixels;
    // An outer minimum of 300 by 200 becomes 292 by 173; a limit smaller than the frame becomes 0.
    m_window->setMinimumSize(qMax(0, m_limits.minWidth - frame.width()), qMax(0, m_limits.minHeight - frame.height()));
    m_window->setMaximumSize(qMax(0, m_limits.maxWidth - frame.width()), qMax(0, m_limits.maxHeight - frame.height()));
}

}  // namespace quorlix
