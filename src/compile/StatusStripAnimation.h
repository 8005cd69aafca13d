// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "widgets/MainWindowSize.h"
#include "widgets/Twips.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

class QTimer;
class QWidget;

namespace quorlix {
class SizeLimiter;

// Slides the status strip at the bottom of the main window into view and out again by growing the
// window from 5400 to 5700 twips and back, one pixel per tick of a 5 ms timer,
// moving the size limiter's maximum height with it. Heights are the window's outer height: the
// client height plus the nominal frame.
class StatusStripAnimation final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatusStripAnimation)

public:
    static constexpr qint32 kHiddenHeight = kMainWindowStartHeight;  // the strip lies below the visible area
    static constexpr qint32 kShownHeight = kMainWindowStripHeight;   // the strip is fully shown
    static constexpr qint32 kStartWidth = kMainWindowStartWidth;

    // Lives as a child of window, with its timer.
    StatusStripAnimation(QWidget* window, SizeLimiter& limiter, const TwipsScale& twips);

    // Starts the animation towards the other height: to 5700 from exactly 5400, else to 5400.
    void toggleStatusBar();

    // Lets events run (the timer's ticks among them) until the window is target twips high. Returns
    // early once the animation has ended elsewhere or the window is maximized, minimized or full
    // screen, so it never waits for a height the window cannot take.
    void waitForHeight(qint32 target);

    // One step of the animation; the timer's tick.
    void onToggleTimerTick();

    // The window back at the start-up size, 7515 by 5400 twips (the double-click on the window).
    void resetSize();

    QTimer* timer() const { return m_timer; }
    // The target height of the running or last animation, in twips; 0 before the first toggle.
    qint32 targetHeight() const { return m_targetHeight; }

    // The window's outer height in twips.
    double windowHeight() const;

private:
    int outerHeightPixels() const;
    void setOuterHeightPixels(int pixels);
    bool sizeIsFixed() const;

    QPointer<QWidget> m_window;
    SizeLimiter& m_limiter;
    const TwipsScale m_twips;
    QTimer* m_timer;
    qint32 m_targetHeight = 0;
};

}  // namespace quorlix
