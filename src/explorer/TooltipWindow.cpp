#include "explorer/TooltipWindow.h"

#include "explorer/Tooltip.h"
#include "explorer/TooltipAccessible.h"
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
#include <cmath>
#include <utility>

namespace quorlix {

namespace {

constexpr int kMaxTipWidth = 32767;  // lines break only where the text breaks them
constexpr int kBorder = 1;
constexpr int kPadding = 2;         // between the frame and the margin
constexpr int kBalloonPadding = 4;  // a balloon's rounded frame needs a little more room
constexpr qreal kBalloonRadius = 6;
constexpr int kStemHeight = 12;
constexpr int kStemWidth = 12;
constexpr int kStemOffset = 16;  // from the balloon's left edge when the stem points at the pointer
constexpr int kIconSize = 16;
constexpr int kGap = 4;                  // between icon and title, and between title and text
constexpr QPoint kPointerOffset(2, 16);  // a rectangle comes up right of and below the pointer
constexpr int kQtReshowDelay = 20;       // Qt asks this soon after an accepted request

// Window-animation flags.
constexpr qint32 kAnimateHorizontalPositive = 0x1;
constexpr qint32 kAnimateHorizontalNegative = 0x2;
constexpr qint32 kAnimateVerticalPositive = 0x4;
constexpr qint32 kAnimateVerticalNegative = 0x8;
constexpr qint32 kAnimateCenter = 0x10;
constexpr qint32 kAnimateBlend = 0x80000;
constexpr qint32 kAnimateDirections = kAnimateHorizontalPositive | kAnimateHorizontalNegative | kAnimateVerticalPositive
                                      | kAnimateVerticalNegative | kAnimateCenter;

// Text drawing flags that mean something for a tip's text.
constexpr int kDrawCenter = 0x1;
constexpr int kDrawRight = 0x2;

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

QIcon titleIcon(int icon)
{
    switch (icon) {
    case 1:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation);
    case 2:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    case 3:
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxCritical);
    default:
        return {};
    }
}

Qt::Alignment alignmentOf(int textFlags)
{
    if (textFlags & kDrawRight)
        return Qt::AlignRight;
    if (textFlags & kDrawCenter)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

int textFlagsOf(const TipDraw& draw)
{
    return int(alignmentOf(draw.textFlags) | Qt::AlignTop) | (draw.wrapWidth > 0 ? Qt::TextWordWrap : 0);
}

// CR LF starts a new line of the tip.
QString withLineBreaks(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QPainterPath balloonPath(const QSize& size, int stemX)
{
    QPainterPath body;
    body.addRoundedRect(QRectF(0.5, kStemHeight + 0.5, size.width() - 1.0, size.height() - kStemHeight - 1.0),
                        kBalloonRadius, kBalloonRadius);
    QPainterPath stem;
    stem.moveTo(stemX + 0.5, 0.5);
    stem.lineTo(stemX + 0.5, kStemHeight + kBalloonRadius);
    stem.lineTo(stemX + kStemWidth + 0.5, kStemHeight + kBalloonRadius);
    stem.closeSubpath();
    return body.united(stem);
}

// The part of a window of the given size that a reveal animation shows at progress 0 to 1.
QRect revealedPart(const QSize& size, qint32 flags, qreal progress)
{
    const int width = std::max(1, int(std::ceil(size.width() * progress)));
    const int height = std::max(1, int(std::ceil(size.height() * progress)));
    if (flags & kAnimateCenter)
        return QRect((size.width() - width) / 2, (size.height() - height) / 2, width, height);
    QRect part(QPoint(0, 0), size);
    if (flags & kAnimateHorizontalPositive)
        part.setWidth(width);
    else if (flags & kAnimateHorizontalNegative)
        part.setLeft(size.width() - width);
    if (flags & kAnimateVerticalPositive)
        part.setHeight(height);
    else if (flags & kAnimateVerticalNegative)
        part.setTop(size.height() - height);
    return part;
}

}  // namespace

TooltipWindow::TooltipWindow() : QWidget(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget)
{
    setObjectName(QStringLiteral("TooltipWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    installTooltipAccessibility();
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

void TooltipWindow::removeToolsOf(const Tooltip* owner)
{
    if (m_tipOwner == owner)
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
    const QString oldName = tipAccessibleName(this);
    const QString oldDescription = tipAccessibleDescription(this);
    if (!prepare(m_tipControl)) {
        pop();
        return;
    }
    layOut();
    update();
    announceTipChanged(this, oldName, oldDescription);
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
    const QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
    popUp(control, findTool(control)->centered ? QPoint(area.center().x(), area.bottom()) : area.bottomLeft(), true);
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

void TooltipWindow::setTitle(int icon, const QString& title)
{
    m_look.title = title;
    m_look.icon = title.isEmpty() ? 0 : icon;
}

bool TooltipWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on every tool control, and on the whole application while a tip is on screen.
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ToolTip:
        if (!findTool(widget))
            return false;
        requested(widget, static_cast<QHelpEvent*>(event)->globalPos());
        event->accept();
        return true;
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

void TooltipWindow::popUp(QWidget* control, const QPoint& anchor, bool tracking)
{
    pop();
    if (!prepare(control))
        return;
    m_tracking = tracking;
    // A centred tip stands centred below its tool, wherever the pointer is.
    const QRect area(control->mapToGlobal(QPoint(0, 0)), control->size());
    m_anchor = m_centered && !tracking ? QPoint(area.center().x(), area.bottom()) : anchor;
    layOut();
    show();
    announceTipShown(this);
    qApp->installEventFilter(this);
    if (!tracking && m_autoPop > 0)
        m_hideTimer.start(m_autoPop, this);
    if (m_tipOwner)
        m_tipOwner->processNotification(Tooltip::Notification::Show, control);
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
    if (Tooltip* owner = std::exchange(m_tipOwner, nullptr))
        owner->processNotification(Tooltip::Notification::Pop, control);
}

bool TooltipWindow::prepare(QWidget* control)
{
    const Tool* tool = findTool(control);
    if (!tool)
        return false;
    Tooltip* owner = tool->owner;
    const bool centered = tool->centered;
    const bool transparent = tool->transparent;
    QString text;
    if (tool->text)
        text = *tool->text;
    else
        owner->processNotification(Tooltip::Notification::NeedText, control, &text);
    if (text.isEmpty())
        return false;

    m_text = text;
    m_tipControl = control;
    m_tipOwner = owner;
    m_centered = centered;
    setAttribute(Qt::WA_TransparentForMouseEvents, transparent);
    TipDraw draw;
    owner->processNotification(Tooltip::Notification::CustomDraw, control, nullptr, &draw);
    m_look.draw = draw;
    return true;
}

void TooltipWindow::layOut()
{
    const QFontMetrics textMetrics(QToolTip::font());
    const QFontMetrics titleMetrics(titleFont());
    const int wrap = m_look.draw.wrapWidth;
    const QSize textSize = textMetrics
                               .boundingRect(QRect(0, 0, wrap > 0 ? wrap : kMaxTipWidth, kMaxTipWidth),
                                             textFlagsOf(m_look.draw), withLineBreaks(m_text))
                               .size();

    QSize titleSize;
    int iconWidth = 0;
    if (!m_look.title.isEmpty()) {
        iconWidth = titleIcon(m_look.icon).isNull() ? 0 : kIconSize + kGap;
        titleSize = QSize(iconWidth + titleMetrics.horizontalAdvance(m_look.title),
                          std::max(iconWidth > 0 ? kIconSize : 0, titleMetrics.height()));
    }
    const int titleRow = titleSize.isEmpty() ? 0 : titleSize.height() + kGap;
    const int contentWidth = std::max(textSize.width(), titleSize.width());
    const int inset = kBorder + kPadding + std::max(0, m_look.margin) + (m_look.balloon ? kBalloonPadding : 0);
    const int top = (m_look.balloon ? kStemHeight : 0) + inset;
    const QSize size(contentWidth + 2 * inset, top + titleRow + textSize.height() + inset);

    m_iconRect = QRect(inset, top + (titleSize.height() - kIconSize) / 2, iconWidth > 0 ? kIconSize : 0, kIconSize);
    m_titleRect = QRect(inset + iconWidth, top, titleSize.width() - iconWidth, titleSize.height());
    m_textRect = QRect(inset, top + titleRow, contentWidth, textSize.height());

    QPoint position;
    if (m_look.balloon)
        position = m_anchor - QPoint(m_centered ? size.width() / 2 : kStemOffset, 0);
    else if (m_centered || m_tracking)
        position = m_anchor - QPoint(m_centered ? size.width() / 2 : 0, 0);
    else
        position = m_anchor + kPointerOffset;
    const QScreen* screen = QGuiApplication::screenAt(m_anchor);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        position.setX(std::clamp(position.x(), area.left(), std::max(area.left(), area.right() - size.width() + 1)));
        position.setY(std::clamp(position.y(), area.top(), std::max(area.top(), area.bottom() - size.height() + 1)));
    }
    m_stemX = std::clamp(m_anchor.x() - position.x(), int(kBalloonRadius),
                         std::max(int(kBalloonRadius), size.width() - int(kBalloonRadius) - kStemWidth));
    m_fullGeometry = QRect(position, size);
    m_paintOffset = QPoint();
    setGeometry(m_fullGeometry);
    if (m_look.balloon)
        setMask(QRegion(balloonPath(size, m_stemX).toFillPolygon().toPolygon()));
    else if (!mask().isEmpty())
        clearMask();
}

void TooltipWindow::reveal(qreal progress)
{
    // A blend fades the tip in; a roll or slide grows the window from one edge or from its centre,
    // with the tip drawn where it stands when fully shown.
    setWindowOpacity(m_animationFlags & kAnimateBlend ? progress : 1.0);
    const QRect part = m_animationFlags & kAnimateDirections
                           ? revealedPart(m_fullGeometry.size(), m_animationFlags, progress)
                           : QRect(QPoint(), m_fullGeometry.size());
    m_paintOffset = part.topLeft();
    setGeometry(part.translated(m_fullGeometry.topLeft()));
    update();
}

void TooltipWindow::animate(qint32 flags, int milliseconds, std::function<void()> done)
{
    finishAnimation();
    if (!(flags & (kAnimateBlend | kAnimateDirections)) || !isVisible()) {
        done();  // nothing to animate: the window is shown as it is
        return;
    }
    m_animationFlags = flags;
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
    m_animationFlags = 0;
    done();
}

void TooltipWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.translate(-m_paintOffset);
    const QRect whole(QPoint(), m_fullGeometry.size());
    const QColor frame = systemColor(SystemColor::WindowFrame);
    if (m_look.balloon) {
        const QPainterPath outline = balloonPath(whole.size(), m_stemX);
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
            icon.paint(&painter, m_iconRect);
        painter.setFont(titleFont());
        painter.drawText(m_titleRect, Qt::AlignLeft | Qt::AlignVCenter, m_look.title);
    }
    painter.setFont(QToolTip::font());
    painter.drawText(m_textRect, textFlagsOf(m_look.draw), withLineBreaks(m_text));
}

}  // namespace quorlix
