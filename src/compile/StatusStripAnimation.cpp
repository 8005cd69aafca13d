// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/StatusStripAnimation.h"

#include "widgets/SizeLimiter.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

namespace quorlix {

StatusStripAnimation::StatusStripAnimation(QWidget* window, SizeLimiter& limiter, const TwipsScale& twips)
    : QObject(window), m_window(window), m_limiter(limiter), m_twips(twips), m_timer(new QTimer(this))
{
    m_timer->setObjectName(QStringLiteral("tmrToggleStatus"));
    m_timer->setInterval(5);
    connect(m_timer, &QTimer::timeout, this, &StatusStripAnimation::onToggleTimerTick);
}

double StatusStripAnimation::windowHeight() const
{
    return m_twips.toTwipsY(outerHeightPixels());
}

int StatusStripAnimation::outerHeightPixels() const
{
    return m_window ? m_window->height() + kNominalFramePixels.height() : 0;
}

void StatusStripAnimation::setOuterHeightPixels(int pixels)
{
    m_window->resize(m_window->width(), pixels - kNominalFramePixels.height());
}

bool StatusStripAnimation::sizeIsFixed() const
{
    return !m_window || (m_window->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
}

void StatusStripAnimation::toggleStatusBar()
{
    // Heights are compared in whole pixels: a height in twips is a pixel count times a scale that
    // need not be a whole number.
    const qint32 target = outerHeightPixels() == m_twips.toPixelsY(kHiddenHeight) ? kShownHeight : kHiddenHeight;
    m_limiter.setMaxTrackHeight(m_twips.toPixelsY(target));
    m_targetHeight = target;
    m_timer->start();
}

void StatusStripAnimation::onToggleTimerTick()
{
    const qint32 target = m_targetHeight;
    if (target == 0 || sizeIsFixed()) {
        m_timer->stop();
        return;
    }
    const int targetPixels = m_twips.toPixelsY(target);
    const int before = outerHeightPixels();
    const double current = m_twips.toTwipsY(before);
    const int step = int(roundHalfEven(m_twips.twipsPerPixelY())) * (before < targetPixels ? 1 : -1);
    const int next = m_twips.toPixelsY(current + step);

    // The last step lands on the target exactly instead of passing it; so does a step too small to
    // move the window by a pixel, which would never get there.
    const bool last = next == before || (step > 0 ? next >= targetPixels : next <= targetPixels);
    setOuterHeightPixels(last ? targetPixels : next);
    QCoreApplication::processEvents();

    // A toggle during the events above has set a new target; the animation carries on towards it.
    if (m_targetHeight != target)
        return;
    // The window refusing the step (its limits, the window manager) ends the animation as well.
    if (last || outerHeightPixels() == targetPixels || outerHeightPixels() == before)
        m_timer->stop();
}

void StatusStripAnimation::waitForHeight(qint32 target)
{
    const int targetPixels = m_twips.toPixelsY(target);
    while (m_window && outerHeightPixels() != targetPixels && m_timer->isActive() && !sizeIsFixed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

void StatusStripAnimation::resetSize()
{
    if (!m_window)
        return;
    m_window->resize(m_twips.toPixelsX(kStartWidth) - kNominalFramePixels.width(),
                     m_twips.toPixelsY(kHiddenHeight) - kNominalFramePixels.height());
}

}  // namespace quorlix
