#include "explorer/Tooltip.h"

#include "core/ComponentError.h"
#include "core/SystemColors.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

// The platform's tooltip window tells the owner of a tool about four moments through notifications,
// which a hook on the thread's window procedures would catch. Here the shared TooltipWindow watches
// the tool controls with an event filter and calls the owner's ProcessNotify directly:
// - Qt's tooltip request (QEvent::ToolTip) on a tool control, once the tool's delay has passed:
//   the text request (for a tool without a text of its own), then the custom draw (the look);
// - the tip on screen: the show notification;
// - the tip hidden (pointer gone, button or key pressed, auto-hide, Hide): the pop notification.

namespace {

// Shared by all Tooltip objects.
TooltipWindow* glng_TooltipWindow = nullptr;
qint32 glng_TooltipCount = 0;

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
    if (!glng_TooltipWindow) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw ComponentError(7, QStringLiteral("Tooltip"), QStringLiteral("Out of memory"));
        glng_TooltipWindow = new TooltipWindow;
    }
    ++glng_TooltipCount;
}

Tooltip::~Tooltip()
{
    glng_TooltipWindow->removeToolsOf(this);
    if (--glng_TooltipCount < 1) {
        glng_TooltipCount = 0;
        delete std::exchange(glng_TooltipWindow, nullptr);
    }
}

TooltipWindow* Tooltip::window()
{
    return glng_TooltipWindow;
}

qint32 Tooltip::ToColorRef(qint32 colour)
{
    if (systemColorIndex(colour))
        return resolveColorRef(colour);
    return colour < 0 ? 0 : colour;
}

bool Tooltip::AddTool(QWidget* ToolObj, const AddToolArgs& args)
{
    if (!ToolObj)
        return false;
    ToolRecord record;
    record.tool = ToolObj;
    record.BackColor = ToColorRef(args.BackColor.value_or(kTooltipBackColor));
    record.ForeColor = ToColorRef(args.ForeColor.value_or(kTooltipTextColor));
    record.Baloon = args.Baloon;
    record.Title = fixedTitle(args.Title);
    record.Icon = args.Icon;
    record.ShowMode = args.ShowMode;
    record.Margin = args.Margin;
    record.Alignment = args.Alignment;
    record.Width = args.Width;
    mudt_Tools.append(record);

    TooltipWindow::Tool tool;
    tool.control = ToolObj;
    tool.owner = this;
    tool.centered = args.CenteredTooltip;
    tool.transparent = args.Transparent;
    tool.text = args.TooltipText;
    return glng_TooltipWindow->addTool(tool);
}

void Tooltip::SetDelayTimes(std::optional<qint32> Show, std::optional<qint32> AutoHide, std::optional<qint32> ReShow)
{
    if (!Show && !AutoHide && !ReShow) {
        glng_TooltipWindow->setDelayTime(TooltipWindow::Delay::Automatic, 0);
        return;
    }
    if (Show)
        glng_TooltipWindow->setDelayTime(TooltipWindow::Delay::Initial, *Show);
    if (AutoHide)
        glng_TooltipWindow->setDelayTime(TooltipWindow::Delay::AutoPop, *AutoHide);
    if (ReShow)
        glng_TooltipWindow->setDelayTime(TooltipWindow::Delay::ReShow, *ReShow);
}

void Tooltip::Show(QWidget* ToolObj)
{
    if (findRecord(ToolObj))
        glng_TooltipWindow->trackActivate(ToolObj, true);
}

void Tooltip::Hide(QWidget* ToolObj)
{
    if (findRecord(ToolObj))
        glng_TooltipWindow->trackActivate(ToolObj, false);
}

void Tooltip::UpdateTool(QWidget* ToolObj, const UpdateToolArgs& args)
{
    ToolRecord* record = findRecord(ToolObj);
    if (!record)
        return;
    if (TooltipWindow::Tool* tool = glng_TooltipWindow->findTool(ToolObj)) {
        if (args.TooltipText)
            tool->text = args.TooltipText->isEmpty() ? std::nullopt : args.TooltipText;
        if (args.CenteredTooltip)
            tool->centered = *args.CenteredTooltip;
    }
    if (args.BackColor)
        record->BackColor = ToColorRef(*args.BackColor);
    if (args.ForeColor)
        record->ForeColor = ToColorRef(*args.ForeColor);
    if (args.Baloon)
        record->Baloon = *args.Baloon;
    if (args.Title)
        record->Title = fixedTitle(*args.Title);
    if (args.Icon)
        record->Icon = *args.Icon;
    if (args.ShowMode)
        record->ShowMode = *args.ShowMode;
    if (args.Margin)
        record->Margin = *args.Margin;
    if (args.Alignment)
        record->Alignment = *args.Alignment;
    if (args.Width)
        record->Width = *args.Width;
    glng_TooltipWindow->updateTool(ToolObj);
}

void Tooltip::RemoveTool(QWidget* ToolObj)
{
    if (findRecord(ToolObj))
        glng_TooltipWindow->removeTool(ToolObj);
}

ToolRecord* Tooltip::findRecord(const QWidget* control)
{
    if (!control)
        return nullptr;
    const auto found = std::find_if(mudt_Tools.begin(), mudt_Tools.end(),
                                    [control](const ToolRecord& record) { return record.tool == control; });
    return found == mudt_Tools.end() ? nullptr : &*found;
}

void Tooltip::ProcessNotify(Notification code, QWidget* control, QString* text, TipDraw* draw)
{
    const ToolRecord* record = findRecord(control);
    switch (code) {
    case Notification::Pop:
        emit TooltipHidden();
        break;
    case Notification::Show:
        if (record && record->ShowMode != 0 && !record->Baloon)
            glng_TooltipWindow->animate(record->ShowMode, kAnimationMilliseconds, [this] { emit TooltipShown(); });
        else
            emit TooltipShown();
        break;
    case Notification::NeedText:
        mstr_NeedText.clear();
        emit NeedText(record ? record->tool.data() : nullptr, mstr_NeedText);
        *text = mstr_NeedText;
        break;
    case Notification::CustomDraw: {
        if (!record)
            break;
        glng_TooltipWindow->setTipBkColor(fromColorRef(record->BackColor));
        glng_TooltipWindow->setTipTextColor(fromColorRef(record->ForeColor));
        SetBalloonStyle(record->Baloon);
        const QString title = withoutOuterSpaces(record->Title);
        glng_TooltipWindow->setTitle(title.isEmpty() ? 0 : record->Icon, title);
        if (record->Width > 0)
            draw->wrapWidth = record->Width;
        glng_TooltipWindow->setMargin(record->Margin);
        draw->textFlags |= record->Alignment;
        break;
    }
    }
}

void Tooltip::SetBalloonStyle(bool balloon)
{
    glng_TooltipWindow->setBalloon(balloon);
}
