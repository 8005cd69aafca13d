// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "explorer/Tooltip.h"

#include "core/ComponentError.h"
#include "explorer/TooltipAccessible.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace quorlix {

// The platform's tooltip window tells the owner of a tool about four moments through notifications,
// which a hook on the thread's window procedures would catch. Here the shared TooltipWindow watches
// the tool controls with an event filter and tells the tool's owner through its signals:
// - Qt's tooltip request (QEvent::ToolTip) on a tool control, once the tool's delay has passed:
//   textNeeded (for a tool without a text of its own), then lookNeeded;
// - the tip on screen: tipShown;
// - the tip hidden (pointer gone, button or key pressed, auto-hide, Hide): tipHidden.

namespace {

// Shared by all Tooltip objects.
TooltipWindow* s_sharedWindow = nullptr;
qint32 s_instanceCount = 0;

constexpr int kTitleLength = 80;
constexpr int kAnimationMilliseconds = 200;

// The platform's text drawing flags that place a tip's text in its lines.
constexpr qint32 kDrawTextCenter = 0x1;
constexpr qint32 kDrawTextRight = 0x2;

Qt::Alignment alignmentOf(qint32 textFlags)
{
    // Right is tested first, so flags with both bits set (0x3) align right; with neither bit the
    // text goes left.
    if (textFlags & kDrawTextRight)
        return Qt::AlignRight;
    if (textFlags & kDrawTextCenter)
        return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

// Gives exactly 80 characters: a title of 5 gets 75 spaces, one of 100 loses its last 20.
// describeLook takes the padding off again.
QString fixedTitle(const QString& title)
{
    return title.leftJustified(kTitleLength, u' ', true);
}

// Strips the space character only, so tabs and line breaks stay. For 80 spaces, first runs up to
// end, the second loop does nothing and the result is empty.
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
        // The window is a QWidget, which needs a QApplication; a plain QCoreApplication or
        // QGuiApplication fails this cast as well.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw ComponentError(7, QStringLiteral("Tooltip"), QStringLiteral("Out of memory"));
        s_sharedWindow = new TooltipWindow;
        makeTipsAccessible(s_sharedWindow);
    }
    // Counted only once the window exists: a constructor that throws runs no destructor, so its
    // object must not be in the count.
    ++s_instanceCount;
    connect(s_sharedWindow, &TooltipWindow::textNeeded, this, &Tooltip::answerTextRequest);
    connect(s_sharedWindow, &TooltipWindow::lookNeeded, this, &Tooltip::describeLook);
    connect(s_sharedWindow, &TooltipWindow::tipShown, this, &Tooltip::onTipShown);
    connect(s_sharedWindow, &TooltipWindow::tipHidden, this, &Tooltip::onTipHidden);
}

Tooltip::~Tooltip()
{
    // Must come before the window may be deleted. It closes a visible tip of this object, which
    // still emits tipHidden, and drops the tools that name this object as their owner.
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
    // Resolved here once: the record holds plain RGB values, so a system colour is not looked up
    // again when the tip is shown.
    record.backColor = tipColorRef(args.backColor.value_or(kTooltipBackColor));
    record.foreColor = tipColorRef(args.foreColor.value_or(kTooltipTextColor));
    record.balloon = args.balloon;
    record.title = fixedTitle(args.title);
    record.icon = args.icon;
    record.showMode = args.showMode;
    record.margin = args.margin;
    record.alignment = alignmentOf(args.alignment);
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
    // The automatic setting ignores the 0 passed with it and resets all three delays.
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
    // A control this object never registered is ignored. After removeTool the record still
    // matches, but trackActivate returns by itself when the window holds no tool for the control.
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
    // Text and centring live in the window's tool, everything else in the record. After removeTool
    // the tool can be missing while the record remains, and then only the record changes.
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
        record->alignment = alignmentOf(*args.alignment);
    if (args.width)
        record->width = *args.width;
    // Has to come last: if this control's tip is on screen, the window prepares it again at once
    // and reads the changed record through describeLook. Otherwise the changes wait for the next
    // tip.
    s_sharedWindow->updateTool(control);
}

void Tooltip::removeTool(QWidget* control)
{
    if (findRecord(control))
        s_sharedWindow->removeTool(control);
}

// Returns the first match, so a control registered twice keeps using its older record. Null is
// turned away first because a record whose control was destroyed holds a null pointer and would
// match it. The result points into m_tools and must not be kept across an append.
ToolRecord* Tooltip::findRecord(const QWidget* control)
{
    if (!control)
        return nullptr;
    const auto found = std::find_if(m_tools.begin(), m_tools.end(),
                                    [control](const ToolRecord& record) { return record.tool == control; });
    return found == m_tools.end() ? nullptr : &*found;
}

void Tooltip::answerTextRequest(const QObject* owner, QWidget* control, QString& text)
{
    if (owner != this)
        return;
    const ToolRecord* record = findRecord(control);
    // Cleared so that the answer to an earlier request is not reused; a handler that sets nothing
    // leaves an empty text.
    m_neededText.clear();
    emit textNeeded(record ? record->tool.data() : nullptr, m_neededText);
    text = m_neededText;
}

void Tooltip::describeLook(const QObject* owner, QWidget* control, TipLook& look)
{
    const ToolRecord* record = owner == this ? findRecord(control) : nullptr;
    if (!record)
        return;
    look.background = fromColorRef(record->backColor);
    look.text = fromColorRef(record->foreColor);
    look.balloon = record->balloon;
    // A title of spaces only counts as none here, and the icon is dropped with it.
    look.title = withoutOuterSpaces(record->title);
    look.icon = look.title.isEmpty() ? TipIcon::None : record->icon;
    look.margin = record->margin;
    // The window resets the draw settings before each request, so skipping a width of 0 or less
    // leaves the default and not the previous tip's width.
    if (record->width > 0)
        look.draw.wrapWidth = record->width;
    look.draw.alignment = record->alignment;
}

void Tooltip::onTipShown(const QObject* owner, QWidget* control)
{
    if (owner != this)
        return;
    const ToolRecord* record = findRecord(control);
    // An animated tip is reported when the animation ends or is cut short, any other at once.
    // Hiding a tip finishes its animation first, so tipShown still comes before tipHidden.
    if (record && record->showMode && !record->balloon)
        s_sharedWindow->animate(record->showMode, kAnimationMilliseconds, [this] { emit tipShown(); });
    else
        emit tipShown();
}

void Tooltip::onTipHidden(const QObject* owner)
{
    if (owner == this)
        emit tipHidden();
}

}  // namespace quorlix
