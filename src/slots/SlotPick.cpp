// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "slots/SlotPick.h"

#include "slots/SlotWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace quorlix {

namespace {

const QString kMarkName = QStringLiteral("pickMark");

// The mark of a picked slot: a tint of the highlight colour inside the slot's border, painted over
// the slot's gradient and under its parts, so labels, pictures and border stay as they are. It
// takes no mouse event or drop.
class PickMark final : public QWidget {
public:
    explicit PickMark(SlotWidget* slot) : QWidget(slot)
    {
        setObjectName(kMarkName);
        setAccessibleName(QStringLiteral("Picked: the next file goes here"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(slot->rect().adjusted(1, 1, -1, -1));
        lower();
        show();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QColor tint = palette().color(QPalette::Active, QPalette::Highlight);
        tint.setAlpha(96);
        QPainter(this).fillRect(rect(), tint);
    }
};

// A slot as assistive tools see it: selectable, and selected while it is picked.
class SlotAccessible final : public QAccessibleWidget {
public:
    explicit SlotAccessible(SlotWidget* slot) : QAccessibleWidget(slot) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.selectable = true;
        state.selected = SlotPick::isMarked(static_cast<const SlotWidget*>(widget()));
        return state;
    }
};

QAccessibleInterface* slotFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(SlotWidget::staticMetaObject.className()) && object && object->isWidgetType())
        return new SlotAccessible(static_cast<SlotWidget*>(object));
    return nullptr;
}

}  // namespace

SlotPick::SlotPick(QObject* parent) : QObject(parent)
{
    static const bool installed = [] {
        QAccessible::installFactory(slotFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

bool SlotPick::isMarked(const SlotWidget* slot)
{
    return slot->findChild<QWidget*>(kMarkName, Qt::FindDirectChildrenOnly) != nullptr;
}

void SlotPick::pick(SlotWidget* slot)
{
    if (slot == m_slot)
        return;
    drop();
    m_slot = slot;
    mark(slot, true);
}

void SlotPick::onFileReceived(SlotWidget* slot)
{
    if (slot == m_slot)
        drop();
}

void SlotPick::drop()
{
    if (m_slot)
        mark(m_slot, false);
    m_slot.clear();
}

void SlotPick::mark(SlotWidget* slot, bool marked)
{
    if (marked)
        new PickMark(slot);
    else
        delete slot->findChild<QWidget*>(kMarkName, Qt::FindDirectChildrenOnly);
    QAccessible::State changed;
    changed.selected = true;
    QAccessibleStateChangeEvent event(slot, changed);
    QAccessible::updateAccessibility(&event);
}

}  // namespace quorlix
