#include "slots/SlotKeyboard.h"

#include "slots/SlotWidget.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace quorlix {

namespace {

// A frame in the palette's highlight colour, drawn over the slot's parts; it takes no mouse
// event or drop, so the parts below work as before.
class FocusFrame final : public QWidget {
public:
    explicit FocusFrame(QWidget* slot) : QWidget(slot)
    {
        setObjectName(QStringLiteral("focusFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Active, QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
};

}  // namespace

SlotKeyboard::SlotKeyboard(SlotWidget* slot) : QObject(slot), m_slot(slot)
{
    m_slot->setFocusPolicy(Qt::StrongFocus);
    m_focusFrame = new FocusFrame(m_slot);
    m_focusFrame->setGeometry(m_slot->rect());
    m_slot->installEventFilter(this);
}

bool SlotKeyboard::focusFrameShown() const
{
    return m_focusFrame->isVisible();
}

bool SlotKeyboard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_slot)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_focusFrame->raise();
        m_focusFrame->show();
        emit focused(m_slot);
        break;
    case QEvent::FocusOut:
        m_focusFrame->hide();
        break;
    case QEvent::Resize:
        m_focusFrame->setGeometry(m_slot->rect());
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
            m_slot->clear();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorlix
