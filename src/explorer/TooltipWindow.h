// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "explorer/TipGeometry.h"

#include <QBasicTimer>
#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace quorlix {

// The icon beside a tip's title, with the codes of the platform's title icons.
enum class TipIcon : qint32 { None = 0, Information = 1, Warning = 2, Error = 3 };

// What the owner of a tool sets while a tip is being laid out: its size calculation and the
// drawing of its text.
struct TipDraw {
    int wrapWidth = 0;  // text wraps at this many pixels; 0 breaks lines only at line breaks
    Qt::Alignment alignment = Qt::AlignLeft;
};

// How the tip window draws the tip it holds.
struct TipLook {
    QColor background;
    QColor text;
    bool balloon = false;
    TipIcon icon = TipIcon::None;  // beside the title
    QString title;                 // no title, and no icon, when empty
    int margin = 0;                // pixels between the frame and the text, on all four sides
    TipDraw draw;
};

// The one tip window that all Tooltip objects share. It keeps the registered tools and watches
// their controls for Qt's tooltip requests. Each signal names the owner of the tool whose tip it
// concerns: that owner answers for the tip's text and look.
class TooltipWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TooltipWindow)

public:
    // One registration; a control registered twice has two entries and lookups find the first.
    struct Tool {
        QPointer<QWidget> control;
        QObject* owner = nullptr;     // the object the signals name for this tool's tips
        bool centered = false;        // the tip is centred below the control, not at the pointer
        bool transparent = false;     // pointer events over the tip reach what lies below it
        std::optional<QString> text;  // nothing: the owner is asked every time
    };

    enum class Delay { Automatic, Initial, AutoPop, ReShow };

    TooltipWindow();
    ~TooltipWindow() override;

    bool addTool(const Tool& tool);
    Tool* findTool(const QWidget* control);
    void removeTool(const QWidget* control);
    void removeToolsOf(const QObject* owner);
    // A tip on screen for the control is laid out and drawn again with its tool's current state.
    void updateTool(const QWidget* control);
    // Shows the control's tip below the control until it is deactivated, or hides it.
    void trackActivate(QWidget* control, bool activate);
    void setDelayTime(Delay which, int milliseconds);

    // Reveals the window over the given time; done runs when it is fully shown, also when the tip
    // is hidden before.
    void animate(TipAnimations animation, int milliseconds, std::function<void()> done);

    const TipLook& look() const { return m_look; }
    const QString& tipText() const { return m_text; }
    QWidget* tipControl() const { return m_tipControl; }
    bool isAnimating() const { return bool(m_animationDone); }
    int initialDelay() const { return m_initial; }
    int autoPopDelay() const { return m_autoPop; }
    int reshowDelay() const { return m_reshow; }

signals:
    // The tip of a tool without a fixed text needs its text: what the owner leaves in text is shown,
    // and an empty text shows no tip.
    void textNeeded(const QObject* owner, QWidget* control, QString& text);
    // The tip is being laid out: the owner sets its look.
    void lookNeeded(const QObject* owner, QWidget* control, TipLook& look);
    void tipShown(const QObject* owner, QWidget* control);
    void tipHidden(const QObject* owner, QWidget* control);
    // The tip on screen was laid out and drawn again with its tool's changed state.
    void tipChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void pointerMoved(QWidget* control, const QMouseEvent& move);
    void requested(QWidget* control, const QPoint& pointer);
    void popUp(QWidget* control, const QPoint& anchor, bool tracking);
    void pop();
    bool prepare(QWidget* control);
    void layOut();
    void reveal(qreal progress);
    void finishAnimation();
    void forgetUnlessRegistered(QWidget* control);

    QList<Tool> m_tools;
    TipLook m_look;
    QString m_text;
    QPointer<QWidget> m_tipControl;
    QPointer<QObject> m_tipOwner;
    QPoint m_anchor;  // the pointer, or the control's edge for a centred or tracking tip
    bool m_tracking = false;
    bool m_centered = false;

    int m_initial = 0;
    int m_autoPop = 0;
    int m_reshow = 0;
    QBasicTimer m_showTimer;
    QBasicTimer m_hideTimer;
    QPointer<QWidget> m_pendingControl;
    QPoint m_pendingPointer;
    QObject* m_moveWatcher = nullptr;  // while the show delay is shorter than Qt's wake-up delay
    QElapsedTimer m_lastRequest;       // Qt answers requests soon after an accepted one with little delay

    TipGeometry m_geometry;  // of the whole tip, also while an animation reveals a part of it
    QPoint m_paintOffset;    // the part of the tip an animation has not revealed yet lies above and left of it

    QVariantAnimation* m_animation = nullptr;
    TipAnimations m_animationFlags;
    std::function<void()> m_animationDone;
};

}  // namespace quorlix
