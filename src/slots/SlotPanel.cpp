#include "slots/SlotPanel.h"

#include "slots/SlotLayout.h"
#include "slots/UserControl1.h"

#include <QEvent>
#include <QFrame>
#include <QCoreApplication>
#include <QScrollBar>

namespace {

QFrame* pictureBox(QWidget* parent, const char* name)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(name));
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    return box;
}

constexpr double kContainerHeight = 2790;

}  // namespace

SlotPanel::SlotPanel(QWidget* fmBINS, const TwipsScale& twips, const EPROMMode& mudt_CurrentMode,
                     const bool& mbln_Loaded)
    : QObject(fmBINS), m_twips(twips), m_currentMode(mudt_CurrentMode), m_loaded(mbln_Loaded)
{
    picScrollerContainer = pictureBox(fmBINS, "picScrollerContainer");
    picScrollerContainer->setGeometry(m_twips.toPixels(90, 225, 3660, kContainerHeight));
    picScroller = pictureBox(picScrollerContainer, "picScroller");
    picScroller->setGeometry(m_twips.toPixels(0, 0, 3645, 2775));

    VScroll1 = new QScrollBar(Qt::Vertical, fmBINS);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(m_twips.toPixels(3795, 165, 270, 2850));
    VScroll1->setRange(0, 0);
    // One slot row per arrow click, one container height per click on the track.
    VScroll1->setSingleStep(kSlotHeight + 30);
    VScroll1->setPageStep(int(kContainerHeight));
    connect(VScroll1, &QScrollBar::valueChanged, this, &SlotPanel::VScroll1_Change);

    addSlot(60, 45);
    addSlot(60, 390);

    picScroller->installEventFilter(this);
    picScrollerContainer->installEventFilter(this);
}

UserControl1* SlotPanel::addSlot(double left, double top)
{
    auto* slot = new UserControl1(m_twips, picScroller);
    slot->setObjectName(QStringLiteral("ctlBINFile(%1)").arg(m_slots.size()));
    slot->move(pixelsX(left), pixelsY(top));
    m_slots.append(slot);
    return slot;
}

void SlotPanel::placePanelAtOrigin()
{
    picScroller->move(-1, -1);
}

void SlotPanel::removeBorders()
{
    picScroller->setFrameStyle(QFrame::NoFrame);
    picScrollerContainer->setFrameStyle(QFrame::NoFrame);
}

void SlotPanel::CreateSlots(qint16 mint_MaxBinCount)
{
    for (UserControl1* slot : m_slots)
        slot->setVisible(false);
    const qint32 slot1Top = qint32(m_twips.toTwipsY(m_slots[1]->y()));
    const qint32 slot1Height = qint32(m_twips.toTwipsY(m_slots[1]->height()));
    m_maxBinCount = mint_MaxBinCount;
    for (qint32 i = 0; i < mint_MaxBinCount; ++i) {
        if (i > 1)
            addSlot(60, stackedSlotTop(i, slot1Top, slot1Height));
        m_slots[i]->setVisible(true);
    }
}

void SlotPanel::ApplyEPROMMode()
{
    const qint32 binCount = std::min<qint32>(m_currentMode.binCount, qint32(m_slots.size()));
    const QStringList labels = switchLabels(m_currentMode.switchDisplay);
    for (qint32 i = 0; i < binCount; ++i) {
        // Every slot of the mode stands in the grid of the columns in force, also one the mode
        // has just made visible. A mode with fewer labels than slots leaves the rest unlabelled.
        const QPoint at = slotGridPosition(i, mlng_SlotColumns);
        m_slots[i]->move(pixelsX(at.x()), pixelsY(at.y()));
        m_slots[i]->setSwitchPosition(labels.value(i));
        m_slots[i]->setVisible(true);
    }
    for (qint32 i = std::max(binCount, 0); i < m_maxBinCount; ++i)
        m_slots[i]->setVisible(false);

    if (binCount > 0) {
        const UserControl1* last = m_slots[binCount - 1];
        picScroller->resize(picScroller->width(), last->y() + last->height() + pixelsY(15));
    } else {
        picScroller->resize(picScroller->width(), 0);
    }
    const qint32 panelHeight = qint32(m_twips.toTwipsY(picScroller->height()));
    const qint32 containerHeight = qint32(m_twips.toTwipsY(picScrollerContainer->height()));
    VScroll1->setMaximum(scrollMaximum(panelHeight, containerHeight));
    VScroll1->setMinimum(0);
    VScroll1->setValue(0);
}

void SlotPanel::ResetSlots()
{
    for (UserControl1* slot : m_slots)
        slot->Reset();
}

void SlotPanel::fitToFrameWidth(double scrollBarLeft, double containerWidth, double panelWidth)
{
    VScroll1->move(pixelsX(scrollBarLeft), VScroll1->y());
    picScrollerContainer->resize(pixelsX(containerWidth), picScrollerContainer->height());
    picScroller->resize(pixelsX(panelWidth), picScroller->height());
}

void SlotPanel::picScroller_Resize()
{
    if (!m_loaded)
        return;
    const qint32 columns = slotColumnCount(m_twips.toTwipsX(picScroller->width()), mlng_SlotColumns);
    if (columns == mlng_SlotColumns)
        return;
    mlng_SlotColumns = columns;
    ApplyEPROMMode();
}

void SlotPanel::VScroll1_Change(int value)
{
    picScroller->move(picScroller->x(), pixelsY(-value));
}

bool SlotPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == picScroller && event->type() == QEvent::Resize)
        picScroller_Resize();
    // The wheel anywhere over the slot area scrolls the panel.
    if (watched == picScrollerContainer && event->type() == QEvent::Wheel)
        return QCoreApplication::sendEvent(VScroll1, event);
    return QObject::eventFilter(watched, event);
}
