// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QtGlobal>

class QWidget;

namespace quorlix {

// The main window's track limits: outer window sizes in pixels.
struct TrackLimits {
    qint32 minWidth = 0;
    qint32 minHeight = 0;
    qint32 maxWidth = 0;
    qint32 maxHeight = 0;

    friend bool operator==(const TrackLimits&, const TrackLimits&) = default;
};

// Keeps a window's outer size within its track limits. The limits become the window's minimum and
// maximum size, less the nominal frame; with equal minimum and maximum height the height is fixed.
class SizeLimiter final {
public:
    const TrackLimits& limits() const { return m_limits; }
    void setLimits(const TrackLimits& limits);
    // The maximum height moves while the status strip is shown.
    void setMaxTrackHeight(qint32 pixels);

    // Puts the limits on the window until uninstall takes them off again.
    void install(QWidget* window);
    void uninstall(QWidget* window);
    bool isInstalled() const { return m_window != nullptr; }

private:
    void apply();

    TrackLimits m_limits;
    QWidget* m_window = nullptr;
};

}  // namespace quorlix
