/*
 * Draws and runs one slot strip. Mouse events of the widget and of its labels are turned from
 * pixels into twips and led into controlMouseDown, controlMouseMove and controlMouseUp, which emit
 * the matching signals and choose the border look. Hover is followed by grabbing the mouse while
 * the pointer is inside and comparing coordinates to notice when it has left. Gradient and border
 * are drawn into m_surface, which paintEvent copies out, so a new look repaints the border without
 * the gradient. A dropped text ends in setBINFile, which Reset also uses to empty the slot.
 */
#include "slots/UserControl1.h"

#include "core/DesignFont.h"
#include "core/PathText.h"
#include "core/SystemColors.h"
#include "slots/SlotArtwork.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include <limits>

namespace {

const QString kNoBinFile = QStringLiteral("<no bin file selected>");
constexpr double kHeight = 315;  // twips; a slot is always this high

// Packs left into bit 0, right into bit 1 and middle into bit 2, so left and middle held together
// give 5. Further buttons are dropped.
qint16 buttonCode(Qt::MouseButtons buttons)
{
    return qint16((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
                  | (buttons & Qt::MiddleButton ? 4 : 0));
}

// Shift counts 1, Control 2 and Alt 4, so Control with Alt gives 6.
qint16 shiftCode(Qt::KeyboardModifiers modifiers)
{
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
                  | (modifiers & Qt::AltModifier ? 4 : 0));
}

// Rounds and clamps in double before the cast, because casting a value outside the 16-bit range
// would be undefined: 40000 becomes 32767.
qint16 toInt16(float value)
{
    const double rounded = roundHalfEven(value);
    return qint16(std::clamp(rounded, double(std::numeric_limits<qint16>::min()),
                             double(std::numeric_limits<qint16>::max())));
}

// Only plain text fills a slot. Qt would also offer a file list (from a file manager) as text, which
// is not what the slot takes.
bool hasPlainText(const QMimeData* data)
{
    return data && data->hasFormat(QStringLiteral("text/plain"));
}

// Mouse tracking makes the label report moves with no button held, and accepting drops makes it
// receive drag events; eventFilter depends on both. Plain text keeps a file name with markup
// characters from being rendered. The parent owns the label.
QLabel* part(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setMouseTracking(true);
    label->setAcceptDrops(true);
    return label;
}

}  // namespace

// Parts get fixed twip positions here; the width of lblBINFileName and the left edge of imgClear
// start at 0 and are worked out in resizeEvent. Qt delivers the resize event of a hidden widget
// when it is shown, so resizeEvent finds both parts created.
UserControl1::UserControl1(const TwipsScale& twips, QWidget* parent) : QWidget(parent), m_twips(twips)
{
    setMouseTracking(true);
    // Qt then skips erasing the background; paintEvent covers the whole widget with m_surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(m_twips.toPixelsX(3540), m_twips.toPixelsY(kHeight));

    imgBIN = part(this, "imgBIN");
    imgBIN->setPixmap(chipPicture());
    place(imgBIN, 75, 75, 240, 195);

    lblSwitchPos = part(this, "lblSwitchPos");
    setSwitchPosition(QStringLiteral("16"));
    lblSwitchPos->setFont(designFont());
    place(lblSwitchPos, 390, 45, 300, 225);

    lnSeperator = new QFrame(this);
    lnSeperator->setObjectName(QStringLiteral("lnSeperator"));
    // The pointer over the line counts as over the slot itself, so the line needs no event filter.
    lnSeperator->setAttribute(Qt::WA_TransparentForMouseEvents);
    lnSeperator->setAutoFillBackground(true);
    QPalette line = lnSeperator->palette();
    line.setColor(QPalette::Window, QColor(162, 162, 162));
    lnSeperator->setPalette(line);
    // The width is in pixels, so the line stays one pixel wide at any twips scale.
    lnSeperator->setGeometry(m_twips.toPixelsX(720), 0, 1, m_twips.toPixelsY(kHeight));

    lblBINFileName = part(this, "lblBINFileName");
    lblBINFileName->setFont(designFont(false));
    QPalette text = lblBINFileName->palette();
    text.setColor(QPalette::WindowText, systemColor(8));
    lblBINFileName->setPalette(text);
    place(lblBINFileName, 810, 45, 0, 240);
    setBINFile(QString());

    imgClear = part(this, "imgClear");
    imgClear->setPixmap(clearPicture());
    imgClear->setToolTip(QStringLiteral("Clear"));
    imgClear->setAccessibleName(imgClear->toolTip());
    place(imgClear, 0, 60, 165, 210);

    for (QWidget* piece : {static_cast<QWidget*>(imgBIN), static_cast<QWidget*>(lblSwitchPos),
                           static_cast<QWidget*>(lblBINFileName), static_cast<QWidget*>(imgClear)})
        piece->installEventFilter(this);
}

void UserControl1::place(QWidget* piece, double left, double top, double width, double height)
{
    piece->setGeometry(m_twips.toPixels(left, top, width, height));
}

// The label's text is the one store of the switch position, so what is shown and what is returned
// cannot differ.
QString UserControl1::SwitchPosition() const
{
    return lblSwitchPos->text();
}

void UserControl1::setSwitchPosition(const QString& pint_NewSwitchPos)
{
    lblSwitchPos->setText(pint_NewSwitchPos);
    setAccessibleName(pint_NewSwitchPos);
}

// Keeps the full text in mstr_BINFile and shows its file name, with the full text as tooltip and
// accessible description. An empty argument means no file: the placeholder goes to the label and
// the tooltip but not into mstr_BINFile, so BINFile() stays empty.
void UserControl1::setBINFile(const QString& pstr_NewBINFile)
{
    mstr_BINFile = pstr_NewBINFile;
    const bool empty = pstr_NewBINFile.isEmpty();
    lblBINFileName->setText(empty ? kNoBinFile : fileNameOf(pstr_NewBINFile));
    lblBINFileName->setToolTip(empty ? kNoBinFile : pstr_NewBINFile);
    setAccessibleDescription(lblBINFileName->toolTip());
}

void UserControl1::Reset()
{
    setBINFile(QString());
}

// Rebuilds the surface at the new size, which loses the earlier drawing, so the gradient comes
// first and the border on top of it. The border is then in look 0 until a mouse or drag handler
// draws another.
void UserControl1::resizeEvent(QResizeEvent*)
{
    const int height = m_twips.toPixelsY(kHeight);
    // Forces the fixed height. The nested resize brings an event of its own, which does the
    // drawing, so this one stops here.
    if (this->height() != height) {
        resize(width(), height);
        return;
    }
    m_surface = QImage(size(), QImage::Format_RGB32);
    m_surface.fill(QColor(240, 240, 240));
    mobj_Gradient.setAngle(270);
    mobj_Gradient.setColor1(toColorRef(QColor(240, 240, 240)));
    mobj_Gradient.setColor2(toColorRef(QColor(210, 210, 210)));
    mobj_Gradient.Draw(m_surface, this);
    ++m_backgroundPaints;
    DrawBorder(0, true);  // the gradient has just painted over the old border

    const double width = m_twips.toTwipsX(this->width());
    // Keeps the picture 60 twips from the right edge. At 15 twips a pixel, a slot 236 pixels wide
    // and a picture 11 wide give 3540 - 165 - 60 = 3315 twips, pixel 221.
    imgClear->move(m_twips.toPixelsX(width - m_twips.toTwipsX(imgClear->width()) - 60), imgClear->y());
    // The 25 is in pixels and leaves room for the clear picture: 236 - 54 - 25 = 157 at 15 twips a
    // pixel. On a very narrow slot the width stops at 0.
    lblBINFileName->resize(std::max(0, this->width() - lblBINFileName->x() - 25), lblBINFileName->height());
}

void UserControl1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

// look indexes both colour tables and must be 0, 1 or 2. Mouse moves ask for a look again and
// again, so an unchanged one returns early; always is for a surface whose border has been painted
// over.
void UserControl1::DrawBorder(int look, bool always)
{
    if (look == mlng_LastLook && !always)
        return;
    mlng_LastLook = look;
    static const QColor light[] = {QColor(192, 192, 192), QColor(150, 150, 150), QColor(120, 120, 120)};
    static const QColor dark[] = {QColor(162, 162, 162), QColor(120, 120, 120), QColor(100, 100, 100)};
    // The look is already recorded here, although nothing can be drawn before resizeEvent has made
    // the surface.
    if (m_surface.isNull())
        return;

    // Lines end one pixel short of their end point, as the system's line drawing does.
    const int w = m_surface.width();
    const int h = m_surface.height();
    QPainter painter(&m_surface);
    painter.fillRect(0, 0, w, 1, light[look]);
    painter.fillRect(0, 0, 1, h, light[look]);
    // Drawn after the top and left lines, so the dark colour wins the top right and bottom left
    // corners.
    painter.fillRect(w - 1, 0, 1, h, dark[look]);
    painter.fillRect(0, h - 1, w - 1, 1, dark[look]);
    ++m_borderPaints;
    update();
}

QPointF UserControl1::toTwips(const QPointF& pixels) const
{
    return {pixels.x() * m_twips.twipsPerPixelX(), pixels.y() * m_twips.twipsPerPixelY()};
}

// Both edges are inclusive, so a point exactly at left plus width still counts.
bool UserControl1::IsPointOnControl(const QWidget* piece, qint16 x, qint16 y) const
{
    const double left = m_twips.toTwipsX(piece->x());
    const double top = m_twips.toTwipsY(piece->y());
    return x >= left && x <= left + m_twips.toTwipsX(piece->width()) && y >= top
        && y <= top + m_twips.toTwipsY(piece->height());
}

// While the slot holds the mouse grab, a press over imgClear arrives here and not at the label, so
// the clear area is found by position. Such a press empties the slot and emits no MouseDown.
void UserControl1::controlMouseDown(qint16 Button, qint16 Shift, float x, float y)
{
    if (IsPointOnControl(imgClear, toInt16(x), toInt16(y)))
        Reset();
    else
        emit MouseDown(Button, Shift, x, y);
    mbln_Pressed = true;
    DrawBorder(2);
}

// While a button is down the hover step is skipped, so the pressed look stays even when the
// pointer leaves the slot.
void UserControl1::controlMouseMove(qint16 Button, qint16 Shift, float x, float y)
{
    emit MouseMove(Button, Shift, x, y);
    if (!mbln_Pressed)
        UserControl_MouseOut(Button, Shift, x, y);
}

// Ends the pressed state; the hover step then picks look 1 or 0 by where the button came up.
void UserControl1::controlMouseUp(qint16 Button, qint16 Shift, float x, float y)
{
    emit MouseUp(Button, Shift, x, y);
    mbln_Pressed = false;
    UserControl_MouseOut(Button, Shift, x, y);
}

// MouseOut is emitted on each call, also with the pointer still inside, so a receiver has to
// compare the coordinates itself.
void UserControl1::UserControl_MouseOut(qint16 Button, qint16 Shift, float x, float y)
{
    emit MouseOut(Button, Shift, x, y);
    const bool outside = x < 0 || x > m_twips.toTwipsX(width()) || y < 0 || y > m_twips.toTwipsY(height());
    if (outside) {
        // Lets go of the slot's own grab and leaves one held by another widget alone.
        if (QWidget::mouseGrabber() == this)
            releaseMouse();
        DrawBorder(0);
    } else {
        // Not while a drag runs: the drag holds the pointer itself.
        if (!m_inDrag && isVisible() && QWidget::mouseGrabber() != this)
            grabMouse();
        DrawBorder(1);
    }
}

void UserControl1::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = toTwips(event->position());
    controlMouseDown(buttonCode(event->button()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

// A move reports the set of held buttons, while press and release report the one button that
// changed.
void UserControl1::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = toTwips(event->position());
    controlMouseMove(buttonCode(event->buttons()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
}

void UserControl1::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = toTwips(event->position());
    controlMouseUp(buttonCode(event->button()), shiftCode(event->modifiers()), float(at.x()), float(at.y()));
    // A press that is dragged off the slot and released outside gives no Click. Inside, Click
    // follows MouseUp and MouseOut.
    if (rect().contains(event->position().toPoint()))
        emit Click();
}

void UserControl1::DropBINFile(const QString& text)
{
    setBINFile(text);
}

// Handles the events of the four labels before the labels do; returning true keeps the event from
// the label.
bool UserControl1::eventFilter(QObject* watched, QEvent* event)
{
    const bool clearPart = watched == imgClear;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (clearPart) {
            Reset();
        } else {
            // A part passes its own coordinates on, unchanged.
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF at = toTwips(mouse->position());
            controlMouseDown(buttonCode(mouse->button()), shiftCode(mouse->modifiers()), float(at.x()), float(at.y()));
        }
        return true;
    case QEvent::MouseMove:
        if (!clearPart) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPointF at = toTwips(mouse->position());
            controlMouseMove(buttonCode(mouse->buttons()), shiftCode(mouse->modifiers()), float(at.x()), float(at.y()));
        }
        return true;
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both events.
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // Only data with a text form can fill a slot; anything else is refused while it is dragged.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!hasPlainText(drag->mimeData())) {
            drag->ignore();
            return true;
        }
        drag->acceptProposedAction();
        if (watched == lblBINFileName) {
            const QPointF at = toTwips(drag->position());
            // Set just around the call, so that UserControl_MouseOut draws the hover look without
            // grabbing the mouse.
            m_inDrag = true;
            controlMouseMove(buttonCode(drag->buttons()), shiftCode(drag->modifiers()), float(at.x()), float(at.y()));
            m_inDrag = false;
        }
        return true;
    }
    case QEvent::DragLeave:
        // No mouse move reports the end of a drag, so the normal look is restored here.
        if (watched == lblBINFileName && !mbln_Pressed)
            DrawBorder(0);
        return true;
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (hasPlainText(drop->mimeData())) {
            DropBINFile(drop->mimeData()->text());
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
