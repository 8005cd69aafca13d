// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/SlotWidget.h"

#include "core/PathText.h"
#include "slots/SlotArtwork.h"
#include "slots/SlotDrop.h"
#include "widgets/ContextMenuKey.h"
#include "widgets/Contrast.h"
#include "widgets/Controls.h"
#include "widgets/DesignFont.h"
#include "widgets/SystemColors.h"

#include <QContextMenuEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace quorlix {

namespace {

const QString kNoBinFile = QStringLiteral("<no bin file selected>");
constexpr double kHeight = 315;  // twips; a slot is always this high

qint16 buttonCode(Qt::MouseButtons buttons)
{
    return qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
                  | (buttons & Qt::MiddleButton ? 4 : 0));
}

qint16 shiftCode(Qt::KeyboardModifiers modifiers)
{
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
                  | (modifiers & Qt::AltModifier ? 4 : 0));
}

// A coordinate in twips as the 16-bit whole number the part test takes.
qint16 roundedCoordinate(float value)
{
    const double rounded = roundHalfEven(value);
    return qint16(
        std::clamp(rounded, double(std::numeric_limits<qint16>::min()), double(std::numeric_limits<qint16>::max())));
}

QLabel* part(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setMouseTracking(true);
    label->setAcceptDrops(true);
    return label;
}

// Where the parts stand in the slot, in twips.
constexpr Place kChipPicture{75, 75, 240, 195};
constexpr Place kSwitchLabel{390, 45, 300, 225};
constexpr Place kFileLabel{810, 45, 0, 240};     // as wide as the slot leaves it
constexpr Place kClearPicture{0, 60, 165, 210};  // at the right edge of the slot

// The two greys of the slot's gradient, from top to bottom, in every palette.
constexpr QColor kGradientTop(240, 240, 240);
constexpr QColor kGradientBottom(210, 210, 210);

}  // namespace

SlotWidget::SlotWidget(const TwipsScale& twips, QWidget* parent, SlotParts parts) : QWidget(parent), m_twips(twips)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(m_twips.toPixelsX(3540), m_twips.toPixelsY(kHeight));
    setSwitchPosition(QStringLiteral("16"));
    setBinFile(QString());
    if (parts == SlotParts::Now)
        makeParts();
}

void SlotWidget::makeParts()
{
    if (m_chipPicture)
        return;
    m_chipPicture = part(this, "imgBIN");
    m_chipPicture->setPixmap(chipPicture());
    place(m_chipPicture, m_twips, kChipPicture);

    m_switchLabel = part(this, "lblSwitchPos");
    m_switchLabel->setFont(designFont());
    // The slot's gradient is light in every palette, so a palette's light
    // text colour gives way to a dark one there.
    const QList<QColor> gradient{kGradientTop, kGradientBottom};
    QPalette switchText = m_switchLabel->palette();
    switchText.setColor(QPalette::WindowText, readableTextColor(switchText.color(QPalette::WindowText), gradient));
    m_switchLabel->setPalette(switchText);
    place(m_switchLabel, m_twips, kSwitchLabel);

    m_separator = new QFrame(this);
    m_separator->setObjectName(QStringLiteral("lnSeperator"));
    m_separator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_separator->setAutoFillBackground(true);
    QPalette line = m_separator->palette();
    line.setColor(QPalette::Window, QColor(162, 162, 162));
    m_separator->setPalette(line);
    m_separator->setGeometry(m_twips.toPixelsX(720), 0, 1, m_twips.toPixelsY(kHeight));

    m_fileLabel = part(this, "lblBINFileName");
    m_fileLabel->setFont(designFont(false));
    QPalette text = m_fileLabel->palette();
    text.setColor(QPalette::WindowText, readableTextColor(systemColor(SystemColor::WindowText), gradient));
    m_fileLabel->setPalette(text);
    place(m_fileLabel, m_twips, kFileLabel);

    m_clearPicture = part(this, "imgClear");
    m_clearPicture->setPixmap(clearPicture());
    m_clearPicture->setToolTip(QStringLiteral("Clear"));
    m_clearPicture->setAccessibleName(m_clearPicture->toolTip());
    place(m_clearPicture, m_twips, kClearPicture);

    for (QWidget* piece : {static_cast<QWidget*>(m_chipPicture), static_cast<QWidget*>(m_switchLabel),
                           static_cast<QWidget*>(m_fileLabel), static_cast<QWidget*>(m_clearPicture)})
        piece->installEventFilter(this);
    // The texts set before the parts were made.
    setSwitchPosition(m_switchPosition);
    setBankTip(m_bankTip);
    showBinFile();
    // Shift+F10 opens the menu as the Menu key does; a slot takes the focus only once it shows.
    new ContextMenuKey(this);
}

void SlotWidget::setSwitchPosition(const QString& label)
{
    m_switchPosition = label;
    if (m_switchLabel)
        m_switchLabel->setText(label);
    setAccessibleName(label);
}

void SlotWidget::setBankTip(const QString& text)
{
    m_bankTip = text;
    if (!m_chipPicture)
        return;
    m_chipPicture->setToolTip(text);
    m_switchLabel->setToolTip(text);
}

void SlotWidget::setBinFile(const QString& path)
{
    m_binFile = path;
    showBinFile();
    if (!path.isEmpty())
        emit fileReceived(this);
}

void SlotWidget::showBinFile()
{
    const bool empty = m_binFile.isEmpty();
    const QString tip = empty ? kNoBinFile : m_binFile;
    if (m_fileLabel) {
        m_fileLabel->setText(empty ? kNoBinFile : fileNameOf(m_binFile));
        m_fileLabel->setToolTip(tip);
    }
    setAccessibleDescription(tip);
}

void SlotWidget::clear()
{
    setBinFile(QString());
}

void SlotWidget::resizeEvent(QResizeEvent*)
{
    const int height = m_twips.toPixelsY(kHeight);
    if (this->height() != height) {
        resize(width(), height);
        return;
    }
    makeParts();
    m_surface = QImage(size(), QImage::Format_RGB32);
    m_surface.fill(kGradientTop);
    m_gradient.setAngle(270);
    m_gradient.setColor1(toColorRef(kGradientTop));
    m_gradient.setColor2(toColorRef(kGradientBottom));
    m_gradient.draw(m_surface, this);
    ++m_backgroundPaints;
    drawBorder(SlotLook::Normal, true);  // the gradient has just painted over the old border

    const double width = m_twips.toTwipsX(this->width());
    m_clearPicture->move(m_twips.toPixelsX(width - m_twips.toTwipsX(m_clearPicture->width()) - 60),
                         m_clearPicture->y());
    m_fileLabel->resize(std::max(0, this->width() - m_fileLabel->x() - 25), m_fileLabel->height());
}

void SlotWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

void SlotWidget::drawBorder(SlotLook look, bool always)
{
    if (look == m_lastLook && !always)
        return;
    m_lastLook = look;
    static const QColor lights[] = {QColor(192, 192, 192), QColor(150, 150, 150), QColor(120, 120, 120)};
    static const QColor darks[] = {QColor(162, 162, 162), QColor(120, 120, 120), QColor(100, 100, 100)};
    if (m_surface.isNull())
        return;
    const QColor light = lights[int(look)];
    const QColor dark = darks[int(look)];

    // Lines end one pixel short of their end point, as the system's line drawing does.
    const int w = m_surface.width();
    const int h = m_surface.height();
    QPainter painter(&m_surface);
    painter.fillRect(0, 0, w, 1, light);
    painter.fillRect(0, 0, 1, h, light);
    painter.fillRect(w - 1, 0, 1, h, dark);
    painter.fillRect(0, h - 1, w - 1, 1, dark);
    ++m_borderPaints;
    update();
}

QPointF SlotWidget::toTwips(const QPointF& pixels) const
{
    return {pixels.x() * m_twips.twipsPerPixelX(), pixels.y() * m_twips.twipsPerPixelY()};
}

bool SlotWidget::isPointOnPart(const QWidget* piece, qint16 x, qint16 y) const
{
    const double left = m_twips.toTwipsX(piece->x());
    const double top = m_twips.toTwipsY(piece->y());
    return x >= left && x <= left + m_twips.toTwipsX(piece->width()) && y >= top
           && y <= top + m_twips.toTwipsY(piece->height());
}

void SlotWidget::onPartPressed(qint16 button, qint16 shift, float x, float y)
{
    if (m_clearPicture && isPointOnPart(m_clearPicture, roundedCoordinate(x), roundedCoordinate(y)))
        clear();
    else
        emit mouseDown(button, shift, x, y);
    m_pressed = true;
    drawBorder(SlotLook::Pressed);
}

void SlotWidget::onPartMoved(qint16 button, qint16 shift, float x, float y)
{
    emit mouseMoved(button, shift, x, y);
    if (!m_pressed)
        trackHover(button, shift, x, y);
}

void SlotWidget::onPartReleased(qint16 button, qint16 shift, float x, float y)
{
    emit mouseUp(button, shift, x, y);
    m_pressed = false;
    trackHover(button, shift, x, y);
}

void SlotWidget::trackHover(qint16 button, qint16 shift, float x, float y)
{
    emit mouseOut(button, shift, x, y);
    const bool outside = x < 0 || x > m_twips.toTwipsX(width()) || y < 0 || y > m_twips.toTwipsY(height());
    drawBorder(outside ? SlotLook::Normal : SlotLook::Hover);
}

void SlotWidget::enterEvent(QEnterEvent*)
{
    if (!m_pressed)
        drawBorder(SlotLook::Hover);
}

void SlotWidget::leaveEvent(QEvent*)
{
    // Moving onto a part is no leave: this comes only when the pointer is off the whole slot. While
    // a button is held the window system holds the leave back until the release.
    if (!m_pressed)
        drawBorder(SlotLook::Normal);
}

void SlotWidget::contextMenuEvent(QContextMenuEvent* event)
{
    // The window system asks for the menu on the right button's press too; that press and its
    // release run as any button's, and the release opens the menu. The keys open it at once.
    event->accept();
    if (event->reason() != QContextMenuEvent::Mouse)
        emit menuRequested(this, event->globalPos());
}

void SlotWidget::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = toTwips(event->position());
    onPartPressed(buttonCode(event->button()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

void SlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = toTwips(event->position());
    onPartMoved(buttonCode(event->buttons()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

void SlotWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = toTwips(event->position());
    onPartReleased(buttonCode(event->button()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
    if (!rect().contains(event->position().toPoint()))
        return;
    emit clicked();
    if (event->button() == Qt::RightButton)
        emit menuRequested(this, event->globalPosition().toPoint());
}

void SlotWidget::dropBinFile(const QString& text)
{
    setBinFile(text);
}

bool SlotWidget::eventFilter(QObject* watched, QEvent* event)
{
    const bool clearPart = watched == m_clearPicture;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (clearPart) {
            clear();
        } else {
            // A part passes its own coordinates on, unchanged.
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF at = toTwips(mouse->position());
            onPartPressed(buttonCode(mouse->button()), shiftCode(mouse->modifiers()), float(at.x()), float(at.y()));
        }
        return true;
    case QEvent::MouseButtonRelease: {
        // A press on a part ends on that part; it ends the slot's press as a release on the slot would.
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPointF at = static_cast<QWidget*>(watched)->mapTo(this, mouse->position());
        QMouseEvent release(QEvent::MouseButtonRelease, at, mouse->globalPosition(), mouse->button(), mouse->buttons(),
                            mouse->modifiers());
        mouseReleaseEvent(&release);
        return true;
    }
    case QEvent::MouseMove:
        if (!clearPart) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF at = toTwips(mouse->position());
            onPartMoved(buttonCode(mouse->buttons()), shiftCode(mouse->modifiers()), float(at.x()), float(at.y()));
        }
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Only plain text or one local file can fill a slot; anything else is refused while it is dragged.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!slotFileFromDrop(drag->mimeData())) {
            drag->ignore();
            return true;
        }
        drag->acceptProposedAction();
        if (watched == m_fileLabel) {
            const QPointF at = toTwips(drag->position());
            onPartMoved(buttonCode(drag->buttons()), shiftCode(drag->modifiers()), float(at.x()), float(at.y()));
        }
        return true;
    }
    case QEvent::DragLeave:
        if (watched == m_fileLabel && !m_pressed)
            drawBorder(SlotLook::Normal);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const std::optional<QString> file = slotFileFromDrop(drop->mimeData())) {
            dropBinFile(*file);
            drop->acceptProposedAction();
        } else {
            drop->ignore();
        }
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

}  // namespace quorlix
