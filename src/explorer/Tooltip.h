// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "explorer/TooltipWindow.h"
#include "widgets/SystemColors.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <optional>

class QWidget;

namespace quorlix {

// The colour values of the system's tooltip text and background colours.
inline constexpr qint32 kTooltipTextColor = systemColorCode(SystemColor::TooltipText);
inline constexpr qint32 kTooltipBackColor = systemColorCode(SystemColor::TooltipBackground);

// The arguments of AddTool after the control, in their order there.
struct AddToolArgs {
    std::optional<QString> text{};      // omitted: the owner is asked through textNeeded; "" is a fixed empty text
    std::optional<qint32> foreColor{};  // omitted: the system's tooltip text colour
    std::optional<qint32> backColor{};  // omitted: the system's tooltip background colour
    bool balloon = false;
    QString title{};
    TipIcon icon = TipIcon::None;
    TipAnimations showMode{};  // none: the tip comes up at once
    qint32 margin = 0;
    bool centered = false;
    bool transparent = false;
    qint32 alignment = 0;  // the platform's text drawing flags: 0x2 aligns the text right, else 0x1 centres it
    qint32 width = 0;
};

// The arguments of UpdateTool after the control; only the given ones change.
struct UpdateToolArgs {
    std::optional<QString> text{};  // "" makes the tool ask its owner through textNeeded
    std::optional<qint32> foreColor{};
    std::optional<qint32> backColor{};
    std::optional<bool> balloon{};
    std::optional<QString> title{};
    std::optional<TipIcon> icon{};
    std::optional<TipAnimations> showMode{};
    std::optional<qint32> margin{};
    std::optional<bool> centered{};
    std::optional<qint32> alignment{};  // text drawing flags, as in AddToolArgs
    std::optional<qint32> width{};
};

// The look of one tool, applied to the tip window each time it lays out that tool's tip.
struct ToolRecord {
    QPointer<QWidget> tool;  // identity of the control; never matches once the control is gone
    qint32 backColor = 0;    // RGB, red in the lowest byte
    qint32 foreColor = 0;
    bool balloon = false;
    QString title;  // always 80 characters: padded with spaces or cut
    TipIcon icon = TipIcon::None;
    TipAnimations showMode;                   // how a tip comes up; none: at once
    qint32 margin = 0;                        // pixels
    Qt::Alignment alignment = Qt::AlignLeft;  // of the text in its lines
    qint32 width = 0;                         // fixed text width in pixels; 0 or less: none
};

// Registers controls as tools of the shared tip window, each with its own text and look. The first
// Tooltip object creates the tip window and the last one destroys it.
class Tooltip final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Tooltip)

public:
    // Throws ComponentError 7 when the tip window cannot be created (there is no QApplication).
    explicit Tooltip(QObject* parent = nullptr);
    ~Tooltip() override;

    // True when the tip window took the tool. A second registration of a control adds a second tool.
    bool addTool(QWidget* control, const AddToolArgs& args = {});
    // All omitted: the standard delays. Otherwise each given one, in milliseconds.
    void setDelayTimes(std::optional<qint32> initial = {}, std::optional<qint32> autoHide = {},
                       std::optional<qint32> reshow = {});
    void show(QWidget* control);
    void hide(QWidget* control);
    // Changes the given parts of the control's first tool; a control without one changes nothing.
    void updateTool(QWidget* control, const UpdateToolArgs& args = {});
    // Takes the tool out of the tip window; its record stays.
    void removeTool(QWidget* control);

    const QList<ToolRecord>& tools() const { return m_tools; }

    // The shared tip window; none while no Tooltip object lives.
    static TooltipWindow* window();

    // A colour value through the platform's colour translation: a system colour code gives that
    // colour's current value, an RGB value stays, anything else gives black.
    static qint32 tipColorRef(qint32 colour);

signals:
    // The tip window needs the text of Tool (no control when it has no record here); what the
    // handler leaves in TooltipText becomes the tip's text, and an empty text shows no tip.
    void textNeeded(QWidget* tool, QString& text);
    void tipShown();
    void tipHidden();

private:
    // The tip window's requests and reports about the tips of this object's tools.
    void answerTextRequest(const QObject* owner, QWidget* control, QString& text);
    void describeLook(const QObject* owner, QWidget* control, TipLook& look);
    void onTipShown(const QObject* owner, QWidget* control);
    void onTipHidden(const QObject* owner);

    ToolRecord* findRecord(const QWidget* control);

    QList<ToolRecord> m_tools;
    QString m_neededText;
};

}  // namespace quorlix
