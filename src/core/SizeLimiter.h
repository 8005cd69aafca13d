#pragma once

#include <QtGlobal>

class QWidget;

// The main window's track limits: outer window sizes in pixels.
struct TrackLimits {
    qint32 glng_MinTrackWidth = 0;
    qint32 glng_MinTrackHeight = 0;
    qint32 glng_MaxTrackWidth = 0;
    qint32 glng_MaxTrackHeight = 0;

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

    // Puts the limits on the window until UnsubclassWindow takes them off again.
    void SubclassWindow(QWidget* window);
    void UnsubclassWindow(QWidget* window);
    bool isInstalled() const { return m_window != nullptr; }

private:
    void apply();

    TrackLimits m_limits;
    QWidget* m_window = nullptr;
};
