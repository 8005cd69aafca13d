#pragma once

#include <QPointer>
#include <QtGlobal>

#include <optional>

class PictureBox;

// Turns a picture box into a progress bar: the share of the range the value stands for is painted in
// the box's foreground colour, the rest in its background colour. Assigning Value repaints at once.
// The range checks raise ComponentError 100 and 200 and leave the stored value as it was.
class clsProgressBar final {
public:
    qint32 BackColor() const { return mlng_BackColor; }
    void setBackColor(qint32 pNewBackColor);
    qint32 ForeColor() const { return mlng_ForeColor; }
    void setForeColor(qint32 pNewForeColor);
    qint32 BorderStyle() const { return mlng_BorderStyle; }
    void setBorderStyle(qint32 pNewBorderStyle);
    qint32 Appearance() const { return mlng_Appearance; }
    void setAppearance(qint32 pNewAppearance);
    qint32 Value() const { return mlng_Value; }
    void setValue(qint32 pNewValue);
    qint32 MinValue() const { return mlng_MinValue; }
    void setMinValue(qint32 pNewMinValue);
    qint32 MaxValue() const { return mlng_MaxValue; }
    void setMaxValue(qint32 pNewMaxValue);
    void setPictureBox(PictureBox* pNewPictureBox);

private:
    bool HasPictureBox() const;
    void RefreshBar();

    qint32 mlng_BackColor = 0;
    qint32 mlng_ForeColor = 0;
    qint32 mlng_BorderStyle = 0;
    qint32 mlng_Appearance = 0;
    qint32 mlng_Value = 50;
    qint32 mlng_MinValue = 0;
    qint32 mlng_MaxValue = 100;
    QPointer<PictureBox> mobj_PictureBox;  // empty again once the box is gone

    // What the last repaint drew, so that a repaint that would draw the same is skipped.
    struct Painted {
        qint16 percent;
        qint32 foreColor;
        qint32 backColor;
        quint64 generation;
        friend bool operator==(const Painted&, const Painted&) = default;
    };
    std::optional<Painted> m_painted;
};
