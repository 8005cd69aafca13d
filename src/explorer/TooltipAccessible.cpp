// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/TooltipAccessible.h"

#include "explorer/TooltipWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quorlix {

namespace {

// Answers assistive tools' queries about the tip window and reports its changes to them. The
// accessible interface keeps no copy of the tip: it reads name and description from the window at
// each query. The announcer does keep the last announced pair, filled when a tip comes up and
// compared on each later change. Both get the name from one function, so events and answers agree.
QString accessibleName(const TooltipWindow& window)
{
    // Tool titles are padded to 80 characters, so an unset one is 80 spaces; trimmed, it is empty
    // and the text serves as name.
    const QString title = window.look().title.trimmed();
    return title.isEmpty() ? window.tipText() : title;
}

class TooltipAccessible final : public QAccessibleWidget {
public:
    explicit TooltipAccessible(TooltipWindow* window) : QAccessibleWidget(window, QAccessible::ToolTip) {}

    QString text(QAccessible::Text which) const override
    {
        // The cast holds because the factory creates this interface for that class name only.
        const auto& window = static_cast<const TooltipWindow&>(*widget());
        switch (which) {
        case QAccessible::Name:
            return accessibleName(window);
        case QAccessible::Description:
            return window.tipText();
        default:
            return QAccessibleWidget::text(which);
        }
    }
};

QAccessibleInterface* tooltipFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TooltipWindow::staticMetaObject.className()) && object && object->isWidgetType())
        return new TooltipAccessible(static_cast<TooltipWindow*>(object));
    // Null leaves the object to Qt's other factories.
    return nullptr;
}

// Tells assistive tools that a tip came up, as Qt sends no show event for tooltip windows, and
// which of its name and description changed while it was up.
class TipAnnouncer final : public QObject {
public:
    explicit TipAnnouncer(TooltipWindow* window) : QObject(window), m_window(*window)
    {
        connect(window, &TooltipWindow::tipShown, this, &TipAnnouncer::announceShown);
        connect(window, &TooltipWindow::tipChanged, this, &TipAnnouncer::announceChanges);
    }

private:
    void announceShown()
    {
        // Sets the baseline first, so a later change is compared with this tip, not the previous
        // one.
        remember();
        QAccessibleEvent shown(&m_window, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    void announceChanges()
    {
        // Copied before remember() overwrites them. Without a title, text going from "A" to "B"
        // sends both events; with one, only the description's.
        const QString name = m_name;
        const QString description = m_description;
        remember();
        if (m_name != name) {
            QAccessibleEvent changed(&m_window, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&changed);
        }
        if (m_description != description) {
            QAccessibleEvent changed(&m_window, QAccessible::DescriptionChanged);
            QAccessible::updateAccessibility(&changed);
        }
    }

    void remember()
    {
        m_name = accessibleName(m_window);
        m_description = m_window.tipText();
    }

    TooltipWindow& m_window;
    QString m_name;  // as last announced
    QString m_description;
};

}  // namespace

void makeTipsAccessible(TooltipWindow* window)
{
    static const bool installed = [] {
        QAccessible::installFactory(tooltipFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // The window owns the announcer as its parent, so each window needs its own, unlike the
    // factory.
    new TipAnnouncer(window);
}

}  // namespace quorlix
