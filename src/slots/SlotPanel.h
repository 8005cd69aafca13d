#pragma once

#include "core/EPROMMode.h"
#include "core/Twips.h"

#include <QList>
#include <QObject>

class QFrame;
class QScrollBar;
class QWidget;
class UserControl1;

// The slot area inside the "Selected BINs" frame: the slot controls of the current EPROM mode on a
// panel that scrolls inside its container, arranged in as many columns as the panel's width holds.
class SlotPanel final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlotPanel)

public:
    // Reads the window's current mode and its loaded flag as they change; no arrangement is made
    // while the window is not loaded.
    SlotPanel(QWidget* fmBINS, const TwipsScale& twips, const EPROMMode& mudt_CurrentMode,
              const bool& mbln_Loaded);

    // Start-up: one column; the panel one pixel up and left of its container's origin; no borders.
    void setSlotColumns(qint32 columns) { mlng_SlotColumns = columns; }
    void placePanelAtOrigin();
    void removeBorders();

    // Creates slot controls up to mint_MaxBinCount, stacked in one column, all visible.
    void CreateSlots(qint16 mint_MaxBinCount);
    // Shows the slots of the current mode with their labels and hides the others, which keep their
    // files and labels; sizes the panel and the scroll range.
    void ApplyEPROMMode();
    // Empties every slot, hidden ones too.
    void ResetSlots();

    // Follows the frame's new width: the scroll bar at its right edge, container and panel filling it.
    void fitToFrameWidth(double scrollBarLeft, double containerWidth, double panelWidth);

    qint32 slotColumns() const { return mlng_SlotColumns; }
    const QList<UserControl1*>& ctlBINFile() const { return m_slots; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void picScroller_Resize();
    void VScroll1_Change(int value);
    UserControl1* addSlot(double left, double top);
    int pixelsX(double twips) const { return m_twips.toPixelsX(twips); }
    int pixelsY(double twips) const { return m_twips.toPixelsY(twips); }

    const TwipsScale m_twips;
    const EPROMMode& m_currentMode;
    const bool& m_loaded;
    qint32 mlng_SlotColumns = 1;
    qint16 m_maxBinCount = 0;

    QFrame* picScrollerContainer = nullptr;
    QFrame* picScroller = nullptr;
    QScrollBar* VScroll1 = nullptr;
    QList<UserControl1*> m_slots;
};
