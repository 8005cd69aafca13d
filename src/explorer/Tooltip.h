#pragma once

#include "explorer/TooltipWindow.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtGlobal>

#include <optional>

class QWidget;

// The system colour codes of the tooltip text and background colours.
inline constexpr qint32 kTooltipTextColor = qint32(0x80000017u);
inline constexpr qint32 kTooltipBackColor = qint32(0x80000018u);

// The arguments of AddTool after the control, in their order there.
struct AddToolArgs {
    std::optional<QString> TooltipText{};  // omitted: the owner is asked through NeedText; "" is a fixed empty text
    std::optional<qint32> ForeColor{};     // omitted: the system's tooltip text colour
    std::optional<qint32> BackColor{};     // omitted: the system's tooltip background colour
    bool Baloon = false;
    QString Title{};
    qint32 Icon = 0;
    qint32 ShowMode = 0;
    qint32 Margin = 0;
    bool CenteredTooltip = false;
    bool Transparent = false;
    qint32 Alignment = 0;
    qint32 Width = 0;
};

// The arguments of UpdateTool after the control; only the given ones change.
struct UpdateToolArgs {
    std::optional<QString> TooltipText{};  // "" makes the tool ask its owner through NeedText
    std::optional<qint32> ForeColor{};
    std::optional<qint32> BackColor{};
    std::optional<bool> Baloon{};
    std::optional<QString> Title{};
    std::optional<qint32> Icon{};
    std::optional<qint32> ShowMode{};
    std::optional<qint32> Margin{};
    std::optional<bool> CenteredTooltip{};
    std::optional<qint32> Alignment{};
    std::optional<qint32> Width{};
};

// The look of one tool, applied to the tip window each time it lays out that tool's tip.
struct ToolRecord {
    QPointer<QWidget> tool;  // identity of the control; never matches once the control is gone
    qint32 BackColor = 0;    // RGB, red in the lowest byte
    qint32 ForeColor = 0;
    bool Baloon = false;
    QString Title;           // always 80 characters: padded with spaces or cut
    qint32 Icon = 0;         // 0 none, 1 information, 2 warning, 3 error
    qint32 ShowMode = 0;     // window-animation flags for a tip coming up; 0 none
    qint32 Margin = 0;       // pixels
    qint32 Alignment = 0;    // text drawing flags added to the tip's text
    qint32 Width = 0;        // fixed text width in pixels; 0 or less: none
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
    bool AddTool(QWidget* ToolObj, const AddToolArgs& args = {});
    // All omitted: the standard delays. Otherwise each given one, in milliseconds.
    void SetDelayTimes(std::optional<qint32> Show = {}, std::optional<qint32> AutoHide = {},
                       std::optional<qint32> ReShow = {});
    void Show(QWidget* ToolObj);
    void Hide(QWidget* ToolObj);
    // Changes the given parts of the control's first tool; a control without one changes nothing.
    void UpdateTool(QWidget* ToolObj, const UpdateToolArgs& args = {});
    // Takes the tool out of the tip window; its record stays.
    void RemoveTool(QWidget* ToolObj);

    const QList<ToolRecord>& tools() const { return mudt_Tools; }

    // The shared tip window; none while no Tooltip object lives.
    static TooltipWindow* window();

    // A colour value through the platform's colour translation: a system colour code gives that
    // colour's current value, an RGB value stays, anything else gives black.
    static qint32 ToColorRef(qint32 colour);

signals:
    // The tip window needs the text of Tool (no control when it has no record here); what the
    // handler leaves in TooltipText becomes the tip's text, and an empty text shows no tip.
    void NeedText(QWidget* Tool, QString& TooltipText);
    void TooltipShown();
    void TooltipHidden();

private:
    friend class TooltipWindow;

    enum class Notification { NeedText, CustomDraw, Show, Pop };
    void ProcessNotify(Notification code, QWidget* control, QString* text = nullptr, TipDraw* draw = nullptr);
    ToolRecord* findRecord(const QWidget* control);
    void SetBalloonStyle(bool balloon);

    QList<ToolRecord> mudt_Tools;
    QString mstr_NeedText;
};
