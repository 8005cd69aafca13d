#pragma once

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
class Tooltip;

// What the owner of a tool sets while a tip is being laid out: its size calculation and the
// drawing of its text.
struct TipDraw {
    int wrapWidth = 0;  // text wraps at this many pixels; 0 breaks lines only at line breaks
    int textFlags = 0;  // text drawing flags of the tip's text (DT_CENTER 0x1, DT_RIGHT 0x2)
};

// How the tip window draws the tip it holds.
struct TipLook {
    QColor background;
    QColor text;
    bool balloon = false;
    int icon = 0;    // beside the title: 0 none, 1 information, 2 warning, 3 error
    QString title;   // no title, and no icon, when empty
    int margin = 0;  // pixels between the frame and the text, on all four sides
    TipDraw draw;
};

// The one tip window that all Tooltip objects share. It keeps the registered tools, watches their
// controls for Qt's tooltip requests and asks the tool's owner for text and look at the moments the
// owner's processNotification describes.
class TooltipWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TooltipWindow)

public:
    // One registration; a control registered twice has two entries and lookups find the first.
    struct Tool {
        QPointer<QWidget> control;
        Tooltip* owner = nullptr;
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
    void removeToolsOf(const Tooltip* owner);
    // A tip on screen for the control is laid out and drawn again with its tool's current state.
    void updateTool(const QWidget* control);
    // Shows the control's tip below the control until it is deactivated, or hides it.
    void trackActivate(QWidget* control, bool activate);
    void setDelayTime(Delay which, int milliseconds);

    // The look of the tip being laid out.
    void setTipBkColor(const QColor& colour) { m_look.background = colour; }
    void setTipTextColor(const QColor& colour) { m_look.text = colour; }
    void setBalloon(bool balloon) { m_look.balloon = balloon; }
    void setTitle(int icon, const QString& title);
    void setMargin(int margin) { m_look.margin = margin; }

    // Reveals the window over the given time with the platform's window-animation flags; done runs
    // when it is fully shown, also when the tip is hidden before.
    void animate(qint32 flags, int milliseconds, std::function<void()> done);

    const TipLook& look() const { return m_look; }
    const QString& tipText() const { return m_text; }
    QWidget* tipControl() const { return m_tipControl; }
    bool isAnimating() const { return bool(m_animationDone); }
    int initialDelay() const { return m_initial; }
    int autoPopDelay() const { return m_autoPop; }
    int reshowDelay() const { return m_reshow; }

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
    QPointer<Tooltip> m_tipOwner;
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

    QRect m_titleRect;
    QRect m_iconRect;
    QRect m_textRect;
    int m_stemX = 0;       // where a balloon's stem meets its top edge
    QRect m_fullGeometry;  // where the whole tip stands on screen
    QPoint m_paintOffset;  // the part of the tip an animation has not revealed yet lies above and left of it

    QVariantAnimation* m_animation = nullptr;
    qint32 m_animationFlags = 0;
    std::function<void()> m_animationDone;
};

}  // namespace quorlix
