#include "explorer/Tooltip.h"

#include "core/ComponentError.h"
#include "widgets/SystemColors.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace quorlix {

// The platform's tooltip window tells the owner of a tool about four moments through notifications,
// which a hook on the thread's window procedures would catch. Here the shared TooltipWindow watches
// the tool controls with an event filter and calls the owner's processNotification directly:
// - Qt's tooltip request (QEvent::ToolTip) on a tool control, once the tool's delay has passed:
//   the text request (for a tool without a text of its own), then the custom draw (the look);
// - the tip on screen: the show notification;
// - the tip hidden (pointer gone, button or key pressed, auto-hide, Hide): the pop notification.

namespace {

// Shared by all Tooltip objects.
TooltipWindow* s_sharedWindow = nullptr;
qint32 s_instanceCount = 0;

constexpr int kTitleLength = 80;
constexpr int kAnimationMilliseconds = 200;

QString fixedTitle(const QString& title)
{
    return title.leftJustified(kTitleLength, u' ', true);
}

QString withoutOuterSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && text[first] == u' ')
        ++first;
    while (end > first && text[end - 1] == u' ')
        --end;
    return text.mid(first, end - first);
}

}  // namespace

Tooltip::Tooltip(QObject* parent) : QObject(parent)
{
    if (!s_sharedWindow) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw ComponentError(7, QStringLiteral("Tooltip"), QStringLiteral("Out of memory"));
        s_sharedWindow = new TooltipWindow;
    }
    ++s_instanceCount;
}

Tooltip::~Tooltip()
{
    s_sharedWindow->removeToolsOf(this);
    if (--s_instanceCount < 1) {
        s_instanceCount = 0;
        delete std::exchange(s_sharedWindow, nullptr);
    }
}

TooltipWindow* Tooltip::window()
{
    return s_sharedWindow;
}

qint32 Tooltip::tipColorRef(qint32 colour)
{
    if (namedSystemColor(colour))
        return resolveColorRef(colour);
    return colour < 0 ? 0 : colour;
}

bool Tooltip::addTool(QWidget* control, const AddToolArgs& args)
{
    if (!control)
        return false;
    ToolRecord record;
    record.tool = control;
    record.backColor = tipColorRef(args.backColor.value_or(kTooltipBackColor));
    record.foreColor = tipColorRef(args.foreColor.value_or(kTooltipTextColor));
    record.balloon = args.balloon;
    record.title = fixedTitle(args.title);
    record.icon = args.icon;
    record.showMode = args.showMode;
    record.margin = args.margin;
    record.alignment = args.alignment;
    record.width = args.width;
    m_tools.append(record);

    TooltipWindow::Tool tool;
    tool.control = control;
    tool.owner = this;
    tool.centered = args.centered;
    tool.transparent = args.transparent;
    tool.text = args.text;
    return s_sharedWindow->addTool(tool);
}

void Tooltip::setDelayTimes(std::optional<qint32> initial, std::optional<qint32> autoHide, std::optional<qint32> reshow)
{
    if (!initial && !autoHide && !reshow) {
        s_sharedWindow->setDelayTime(TooltipWindow::Delay::Automatic, 0);
        return;
    }
    if (initial)
        s_sharedWindow->setDelayTime(TooltipWindow::Delay::Initial, *initial);
    if (autoHide)
        s_sharedWindow->setDelayTime(TooltipWindow::Delay::AutoPop, *autoHide);
    if (reshow)
        s_sharedWindow->setDelayTime(TooltipWindow::Delay::ReShow, *reshow);
}

void Tooltip::show(QWidget* control)
{
    if (findRecord(control))
        s_sharedWindow->trackActivate(control, true);
}

void Tooltip::hide(QWidget* control)
{
    if (findRecord(control))
        s_sharedWindow->trackActivate(control, false);
}

void Tooltip::updateTool(QWidget* control, const UpdateToolArgs& args)
{
    ToolRecord* record = findRecord(control);
    if (!record)
        return;
    if (TooltipWindow::Tool* tool = s_sharedWindow->findTool(control)) {
        if (args.text)
            tool->text = args.text->isEmpty() ? std::nullopt : args.text;
        if (args.centered)
            tool->centered = *args.centered;
    }
    if (args.backColor)
        record->backColor = tipColorRef(*args.backColor);
    if (args.foreColor)
        record->foreColor = tipColorRef(*args.foreColor);
    if (args.balloon)
        record->balloon = *args.balloon;
    if (args.title)
        record->title = fixedTitle(*args.title);
    if (args.icon)
        record->icon = *args.icon;
    if (args.showMode)
        record->showMode = *args.showMode;
    if (args.margin)
        record->margin = *args.margin;
    if (args.alignment)
        record->alignment = *args.alignment;
    if (args.width)
        record->width = *args.width;
    s_sharedWindow->updateTool(control);
}

void Tooltip::removeTool(QWidget* control)
{
    if (findRecord(control))
        s_sharedWindow->removeTool(control);
}

ToolRecord* Tooltip::findRecord(const QWidget* control)
{
    if (!control)
        return nullptr;
    const auto found = std::find_if(m_tools.begin(), m_tools.end(),
                                    [control](const ToolRecord& record) { return record.tool == control; });
    return found == m_tools.end() ? nullptr : &*found;
}

void Tooltip::processNotification(Notification code, QWidget* control, QString* text, TipDraw* draw)
{
    const ToolRecord* record = findRecord(control);
    switch (code) {
    case Notification::Pop:
        emit tipHidden();
        break;
    case Notification::Show:
        if (record && record->showMode != 0 && !record->balloon)
            s_sharedWindow->animate(record->showMode, kAnimationMilliseconds, [this] { emit tipShown(); });
        else
            emit tipShown();
        break;
    case Notification::NeedText:
        m_neededText.clear();
        emit textNeeded(record ? record->tool.data() : nullptr, m_neededText);
        *text = m_neededText;
        break;
    case Notification::CustomDraw: {
        if (!record)
            break;
        s_sharedWindow->setTipBkColor(fromColorRef(record->backColor));
        s_sharedWindow->setTipTextColor(fromColorRef(record->foreColor));
        setBalloonStyle(record->balloon);
        const QString title = withoutOuterSpaces(record->title);
        s_sharedWindow->setTitle(title.isEmpty() ? 0 : record->icon, title);
        if (record->width > 0)
            draw->wrapWidth = record->width;
        s_sharedWindow->setMargin(record->margin);
        draw->textFlags |= record->alignment;
        break;
    }
    }
}

void Tooltip::setBalloonStyle(bool balloon)
{
    s_sharedWindow->setBalloon(balloon);
}

}  // namespace quorlix
