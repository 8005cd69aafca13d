#include "explorer/TooltipAccessible.h"

#include "explorer/TooltipWindow.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace quorlix {

namespace {

class TooltipAccessible final : public QAccessibleWidget {
public:
    explicit TooltipAccessible(TooltipWindow* window) : QAccessibleWidget(window, QAccessible::ToolTip) {}

    QString text(QAccessible::Text which) const override
    {
        const auto* window = static_cast<const TooltipWindow*>(widget());
        switch (which) {
        case QAccessible::Name:
            return tipAccessibleName(window);
        case QAccessible::Description:
            return tipAccessibleDescription(window);
        default:
            return QAccessibleWidget::text(which);
        }
    }
};

QAccessibleInterface* tooltipFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String(TooltipWindow::staticMetaObject.className()) && object && object->isWidgetType())
        return new TooltipAccessible(static_cast<TooltipWindow*>(object));
    return nullptr;
}

}  // namespace

void installTooltipAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(tooltipFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

QString tipAccessibleName(const TooltipWindow* window)
{
    const QString title = window->look().title.trimmed();
    return title.isEmpty() ? window->tipText() : title;
}

QString tipAccessibleDescription(const TooltipWindow* window)
{
    return window->tipText();
}

void announceTipShown(TooltipWindow* window)
{
    QAccessibleEvent shown(window, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void announceTipChanged(TooltipWindow* window, const QString& oldName, const QString& oldDescription)
{
    if (tipAccessibleName(window) != oldName) {
        QAccessibleEvent changed(window, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
    if (tipAccessibleDescription(window) != oldDescription) {
        QAccessibleEvent changed(window, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

}  // namespace quorlix
