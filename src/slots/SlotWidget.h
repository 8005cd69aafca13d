// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "slots/GradientPainter.h"
#include "widgets/Twips.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

class QFrame;
class QLabel;

namespace quorlix {

// One switch-position slot of the EPROM image: a strip showing the switch label and the name of the
// BIN file placed in it, on a grey gradient with a border that shows whether the pointer is away
// (the normal look), over it (hover) or pressing it (pressed). A file reaches it by a drop of plain text.
// The border of a slot: the pointer away, over it, or pressing it.
enum class SlotLook { Normal, Hover, Pressed };

// When a slot makes its parts (pictures, labels, separator): at once, or only when it is first
// shown, so that a slot that is never shown costs no more than its texts.
enum class SlotParts { Now, WhenShown };

class SlotWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotWidget)

public:
    explicit SlotWidget(const TwipsScale& twips, QWidget* parent = nullptr, SlotParts parts = SlotParts::Now);

    QString switchPosition() const { return m_switchPosition; }
    void setSwitchPosition(const QString& label);
    QString binFile() const { return m_binFile; }
    // Stores path and shows its file name; a path that is not empty tells fileReceived.
    void setBinFile(const QString& path);
    // The tooltip of the chip picture and the switch label: where the slot's bank stands in the chip.
    void setBankTip(const QString& text);
    void clear();
    // Makes the parts of a slot made with SlotParts::WhenShown, if it has none yet; a slot that is
    // shown without this makes them on its first resize event, which comes just before it shows.
    void makeParts();

    // The hover-tracking step: normal look outside the control, hover look inside. The pointer is
    // not taken: leaving is told by the leave event, so each part still gets its own tooltip.
    void trackHover(qint16 button, qint16 shift, float x, float y);

    SlotLook lastLook() const { return m_lastLook.value_or(SlotLook::Normal); }
    // How often the background and the border were painted, for measuring repaint work.
    int backgroundPaints() const { return m_backgroundPaints; }
    int borderPaints() const { return m_borderPaints; }

signals:
    void clicked();
    void mouseDown(qint16 button, qint16 shift, float x, float y);
    void mouseMoved(qint16 button, qint16 shift, float x, float y);
    void mouseOut(qint16 button, qint16 shift, float x, float y);
    void mouseUp(qint16 button, qint16 shift, float x, float y);
    // The right button's release inside the slot, the Menu key or Shift+F10 asks for the slot's
    // menu at the global position at.
    void menuRequested(SlotWidget* slot, const QPoint& at);
    // A file went into the slot, however it came: a drop from the explorer or a file manager, Enter
    // on the explorer's list, a project.
    void fileReceived(SlotWidget* slot);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onPartPressed(qint16 button, qint16 shift, float x, float y);
    void onPartMoved(qint16 button, qint16 shift, float x, float y);
    void onPartReleased(qint16 button, qint16 shift, float x, float y);
    bool isPointOnPart(const QWidget* part, qint16 x, qint16 y) const;
    void drawBorder(SlotLook look, bool always = false);
    // Shows the stored path in the file-name label, its tooltip and the accessible description.
    void showBinFile();
    void dropBinFile(const QString& text);
    QPointF toTwips(const QPointF& pixels) const;

    const TwipsScale m_twips;
    QString m_switchPosition;
    QString m_bankTip;
    QString m_binFile;
    GradientPainter m_gradient;
    std::optional<SlotLook> m_lastLook;  // none until the first border is drawn
    bool m_pressed = false;
    QImage m_surface;  // what is painted stays until painted over
    int m_backgroundPaints = 0;
    int m_borderPaints = 0;

    // The parts; none until makeParts.
    QLabel* m_chipPicture = nullptr;
    QLabel* m_switchLabel = nullptr;
    QFrame* m_separator = nullptr;
    QLabel* m_fileLabel = nullptr;
    QLabel* m_clearPicture = nullptr;
};

}  // namespace quorlix
