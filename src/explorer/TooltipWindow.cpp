// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/TooltipWindow.h"

#include "widgets/SystemColors.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QTimerEvent>
#include <QToolTip>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace quorlix {

namespace {

constexpr int kMaxTipWidth = 32767;  // lines break only where the text breaks them
constexpr int kQtReshowDelay = 20;   // Qt asks this soon after an accepted request

// Sees every pointer move of the application, also those of widgets without mouse tracking, which
// reach application filters only.
class PointerMoveWatcher final : public QObject {
public:
    PointerMoveWatcher(std::function<void(QWidget*, const QMouseEvent&)> moved, QObject* parent)
        : QObject(parent), m_moved(std::move(moved))
    {
        qApp->installEventFilter(this);
    }
    ~PointerMoveWatcher() override
    {
        if (qApp)
            qApp->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove && watched->isWidgetType())
            m_moved(static_cast<QWidget*>(watched), *static_cast<QMouseEvent*>(event));
        return false;
    }

private:
    std::function<void(QWidget*, const QMouseEvent&)> m_moved;
};

int styleDelay(QStyle::StyleHint hint)
{
    return QApplication::style()->styleHint(hint);
}

QFont titleFont()
{
    QFont font = QToolTip::font();
    font.setBold(true);
    return font;
}

QIcon titleIcon(TipIcon icon)
{
    switch (icon) {
    case TipIcon::Information:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    case TipIcon::Warning:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case TipIcon::Error:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    default:
        return {};
    }
}

int textFlagsOf(const TipDraw& draw)
{
    return int(draw.alignment | Qt::AlignTop) | (draw.wrapWidth > 0 ? Qt::TextWordWrap : 0);
}

// CR LF starts a new line of the tip.
QString withLineBreaks(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QPainterPath balloonPath(const QSize& size, int stemX)
{
    QPainterPath body;
    body.addRoundedRect(
        QRectF(0.5, kBalloonStemHeight + 0.5, size.width() - 1.0, size.height() - kBalloonStemHeight - 1.0),
        kBalloonRadius, kBalloonRadius);
    QPainterPath stem;
    stem.moveTo(stemX + 0.5, 0.5);
    stem.lineTo(stemX + 0.5, kBalloonStemHeight + kBalloonRadius);
    stem.lineTo(stemX + kBalloonStemWidth + 0.5, kBalloonStemHeight + kBalloonRadius);
    stem.closeSubpath();
    return body.united(stem);
}

}  // namespace

TooltipWindow::TooltipWindow() : QWidget(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{
    setObjectName(QStringLiteral("TooltipWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setDelayTime(Delay::Automatic, 0);
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { reveal(value.toReal()); });
    connect(m_animation, &QVariantAnimation::finished, this, &TooltipWindow::finishAnimation);
}

TooltipWindow::~TooltipWindow()
{
    if (qApp)
        qApp->removeEventFilter(this);
    for (const Tool& tool : std::as_const(m_tools)) {
        if (tool.control)
            tool.control->removeEventFilter(this);
    }
}

bool TooltipWindow::addTool(const Tool& tool)
{
    if (!tool.control)
        return false;
    m_tools.append(tool);
    // The tip window watches the control's events itself, so the control needs no code for it.
    tool.control->installEventFilter(this);
    return true;
}

TooltipWindow::Tool* TooltipWindow::findTool(const QWidget* control)
{
    if (!control)
        return nullptr;
    const auto found =
        std::find_if(m_tools.begin(), m_tools.end(), [control](const Tool& tool) { return tool.control == control; });
    return found == m_tools.end() ? nullptr : &*found;
}

void TooltipWindow::removeTool(const QWidget* control)
{
    const Tool* tool = findTool(control);
    if (!tool)
        return;
    QWidget* widget = tool->control;
    m_tools.removeAt(tool - m_tools.constData());
    if (widget == m_tipControl && !findTool(widget))
        pop();
    forgetUnlessRegistered(widget);
}

void TooltipWindow::removeToolsOf(const QObject* owner)
{
    if (m_tipOwner.data() == owner)
        pop();
    QList<QWidget*> controls;
    m_tools.removeIf([owner, &controls](const Tool& tool) {
        if (tool.owner != owner)
            return false;
        controls.append(tool.control);
        return true;
    });
    for (QWidget* control : std::as_const(controls))
        forgetUnlessRegistered(control);
}

void TooltipWindow::forgetUnlessRegistered(QWidget* control)
{
    if (control && !findTool(control))
        control->removeEventFilter(this);
}

void TooltipWindow::updateTool(const QWidget* control)
{
    if (!isVisible() || control != m_tipControl)
        return;
    finishAnimation();
    if (!prepare(m_tipControl)) {
        pop();
        return;
    }
    layOut();
    update();
    emit tipChanged();
}

void TooltipWindow::trackActivate(QWidget* control, bool activate)
{
    if (!findTool(control))
        return;
    if (!activate) {
        if (control == m_tipControl)
            pop();
        return;
    }
    popUp(control, QPoint(), true);
}

void TooltipWindow::setDelayTime(Delay which, int milliseconds)
{
    // A negative value restores that delay's standard value, as the automatic setting does for all.
    const int initial = styleDelay(QStyle::SH_ToolTip_WakeUpDelay);
    switch (which) {
    case Delay::Automatic:
        m_initial = initial;
        m_autoPop = 10 * initial;
        m_reshow = kQtReshowDelay;
        break;
    case Delay::Initial:
        m_initial = milliseconds < 0 ? initial : milliseconds;
        break;
    case Delay::AutoPop:
        m_autoPop = milliseconds < 0 ? 10 * initial : milliseconds;
        break;
    case Delay::ReShow:
        m_reshow = milliseconds < 0 ? kQtReshowDelay : milliseconds;
        break;
    }
    // Only a show delay shorter than Qt's own needs the pointer's moves.
    const bool watch = m_initial < initial;
    if (watch && !m_moveWatcher) {
        m_moveWatcher = new PointerMoveWatcher(
            [this](QWidget* widget, const QMouseEvent& move) {
                // The tool covers its control's whole window, children included.
                for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
                    if (findTool(w)) {
                        pointerMoved(w, move);
                        return;
                    }
                }
            },
            this);
    } else if (!watch && m_moveWatcher) {
        delete std::exchange(m_moveWatcher, nullptr);
    }
}

bool TooltipWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on every tool control, and on the whole application while a tip is on screen.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ToolTip: {
        const Tool* tool = findTool(widget);
        if (!tool)
            return false;
        // A tool whose fixed text is empty shows no tip, so it does not take Qt's request either: an
        // accepted request would start Qt's short delay for the next tip elsewhere.
        if (tool->text && tool->text->isEmpty()) {
            event->ignore();
            return true;
        }
        requested(widget, static_cast<QHelpEvent*>(event)->globalPos());
        event->accept();
        return true;
    }
    case QEvent::Leave:
    case QEvent::Hide:
        if (widget == m_pendingControl)
            m_showTimer.stop();
        if (widget == m_tipControl && !m_tracking)
            pop();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        m_showTimer.stop();
        if (!m_tracking)
            pop();
        return false;
    default:
        return false;
    }
}

void TooltipWindow::pointerMoved(QWidget* control, const QMouseEvent& move)
{
    // Qt asks for a tip only after its own wake-up delay. A shorter show delay is timed here, from the
    // pointer's last move over the tool; a longer one, and the short delay between neighbouring tips,
    // are left to Qt's request. Tips show in the active window only, as Qt's do.
    if (m_initial >= styleDelay(QStyle::SH_ToolTip_WakeUpDelay) || move.buttons() != Qt::NoButton || isVisible())
        return;
    if (m_lastRequest.isValid() && m_lastRequest.elapsed() < styleDelay(QStyle::SH_ToolTip_FallAsleepDelay))
        return;
    if (!control->isActiveWindow() && !control->testAttribute(Qt::WA_AlwaysShowToolTips))
        return;
    m_pendingControl = control;
    m_pendingPointer = move.globalPosition().toPoint();
    m_showTimer.start(std::max(0, m_initial), this);
}

void TooltipWindow::requested(QWidget* control, const QPoint& pointer)
{
    // Qt asks after its own wake-up delay, or after a short one soon after an accepted request; the
    // tool's delay counts from the pointer coming to rest, so only the rest of it is waited here.
    const bool soon =
        m_lastRequest.isValid() && m_lastRequest.elapsed() < styleDelay(QStyle::SH_ToolTip_FallAsleepDelay);
    m_lastRequest.start();  // every accepted request, as Qt counts them
    if (isVisible() && control == m_tipControl)
        return;
    m_showTimer.stop();
    const int waited = soon ? kQtReshowDelay : styleDelay(QStyle::SH_ToolTip_WakeUpDelay);
    const int wanted = soon ? m_reshow : m_initial;
    if (wanted <= waited) {
        popUp(control, pointer, false);
        return;
    }
    m_pendingControl = control;
    m_pendingPointer = pointer;
    m_showTimer.start(wanted - waited, this);
}

void TooltipWindow::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_showTimer.timerId()) {
        m_showTimer.stop();
        if (m_pendingControl && findTool(m_pendingControl))
            popUp(m_pendingControl, m_pendingPointer, false);
    } else if (event->timerId() == m_hideTimer.timerId()) {
        pop();
    } else {
        QWidget::timerEvent(event);
    }
}

void TooltipWindow::popUp(QWidget* control, const QPoint& pointer, bool tracking)
{
    pop();
    if (!prepare(control))
        return;
    m_tracking = tracking;
    m_anchor = tipAnchor(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()), pointer, m_centered, tracking);
    layOut();
    show();
    qApp->installEventFilter(this);
    if (!tracking && m_autoPop > 0)
        m_hideTimer.start(m_autoPop, this);
    emit tipShown(m_tipOwner, control);
}

void TooltipWindow::pop()
{
    m_showTimer.stop();
    if (!isVisible())
        return;
    finishAnimation();
    m_hideTimer.stop();
    qApp->removeEventFilter(this);
    hide();
    QWidget* control = std::exchange(m_tipControl, nullptr);
    if (const QObject* owner = std::exchange(m_tipOwner, nullptr))
        emit tipHidden(owner, control);
}

bool TooltipWindow::prepare(QWidget* control)
{
    const Tool* tool = findTool(control);
    if (!tool)
        return false;
    QObject* owner = tool->owner;
    const bool centered = tool->centered;
    const bool transparent = tool->transparent;
    QString text;
    if (tool->text)
        text = *tool->text;
    else
        emit textNeeded(owner, control, text);
    if (text.isEmpty())
        return false;

    m_text = text;
    m_tipControl = control;
    m_tipOwner = owner;
    m_centered = centered;
    setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
    m_look.draw = TipDraw();  // the text is drawn as it comes unless the owner says otherwise
    emit lookNeeded(owner, control, m_look);
    return true;
}

void TooltipWindow::layOut()
{
    TipContent content;
    const int wrap = m_look.draw.wrapWidth;
    content.text = QFontMetrics(QToolTip::font())
                       .boundingRect(QRect(0, 0, wrap > 0 ? wrap : kMaxTipWidth, kMaxTipWidth),
                                     textFlagsOf(m_look.draw), withLineBreaks(m_text))
                       .size();
    if (!m_look.title.isEmpty()) {
        const QFontMetrics titleMetrics(titleFont());
        content.title = QSize(titleMetrics.horizontalAdvance(m_look.title), titleMetrics.height());
        content.icon = !titleIcon(m_look.icon).isNull();
    }
    content.margin = m_look.margin;
    content.balloon = m_look.balloon;

    const QScreen* screen = QGuiApplication::screenAt(m_anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const TipPlacement placement{.anchor = m_anchor,
                                 .centered = m_centered,
                                 .tracking = m_tracking,
                                 .screen = screen ? std::optional(screen->availableGeometry()) : std::nullopt};

    m_geometry = tipGeometry(content, placement);
    m_paintOffset = QPoint();
    setGeometry(m_geometry.frame);
    if (m_look.balloon)
        setMask(QRegion(balloonPath(m_geometry.frame.size(), m_geometry.stemX).toFillPolygon().toPolygon()));
    else if (!mask().isEmpty())
        clearMask();
}

void TooltipWindow::reveal(qreal progress)
{
    // A blend fades the tip in; a roll or slide grows the window from one edge or from its centre,
    // with the tip drawn where it stands when fully shown.
    setWindowOpacity(m_animationFlags & TipAnimation::Blend ? progress : 1.0);
    const QRect part = revealedPart(m_geometry.frame.size(), m_animationFlags, progress);
    m_paintOffset = part.topLeft();
    setGeometry(part.translated(m_geometry.frame.topLeft()));
    update();
}

void TooltipWindow::animate(TipAnimations animation, int milliseconds, std::function<void()> done)
{
    finishAnimation();
    if (!(animation & (kGrowingAnimations | TipAnimation::Blend)) || !isVisible()) {
        done();  // nothing to animate: the window is shown as it is
        return;
    }
    m_animationFlags = animation;
    m_animationDone = std::move(done);
    reveal(0.0);
    m_animation->setDuration(milliseconds);
    m_animation->start();
}

void TooltipWindow::finishAnimation()
{
    if (!m_animationDone)
        return;
    m_animation->stop();
    const std::function<void()> done = std::exchange(m_animationDone, {});
    reveal(1.0);
    m_animationFlags = {};
    done();
}

void TooltipWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(-m_paintOffset);
    const QRect whole(QPoint(), m_geometry.frame.size());
    const QColor frame = systemColor(SystemColor::WindowFrame);
    if (m_look.balloon) {
        const QPainterPath outline = balloonPath(whole.size(), m_geometry.stemX);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(outline, m_look.background);
        painter.setPen(frame);
        painter.drawPath(outline);
    } else {
        painter.fillRect(whole, m_look.background);
        painter.setPen(frame);
        painter.drawRect(whole.adjusted(0, 0, -1, -1));
    }
    painter.setPen(m_look.text);
    if (!m_look.title.isEmpty()) {
        const QIcon icon = titleIcon(m_look.icon);
        if (!icon.isNull())
            icon.paint(&painter, m_geometry.icon);
        painter.setFont(titleFont());
        painter.drawText(m_geometry.title, Qt::AlignLeft | Qt::AlignVCenter, m_look.title);
    }
    painter.setFont(QToolTip::font());
    painter.drawText(m_geometry.text, textFlagsOf(m_look.draw), withLineBreaks(m_text));
}

}  // namespace quorlix
