// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QPointer>
#include <QtGlobal>

#include <optional>

namespace quorlix {

class PictureBox;

// Turns a picture box into a progress bar: the share of the range the value stands for is painted in
// the box's foreground colour, the rest in its background colour. Assigning Value repaints at once.
// The range checks raise ComponentError 100 and 200 and leave the stored value as it was.
class ProgressBarPainter final {
public:
    qint32 backColor() const { return m_backColor; }
    void setBackColor(qint32 color);
    qint32 foreColor() const { return m_foreColor; }
    void setForeColor(qint32 color);
    qint32 borderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint32 newStyle);
    qint32 appearance() const { return m_appearance; }
    void setAppearance(qint32 newAppearance);
    qint32 value() const { return m_value; }
    void setValue(qint32 value);
    qint32 minValue() const { return m_minValue; }
    void setMinValue(qint32 value);
    qint32 maxValue() const { return m_maxValue; }
    void setMaxValue(qint32 value);
    void setPictureBox(PictureBox* box);

private:
    bool hasPictureBox() const;
    void refreshBar();

    qint32 m_backColor = 0;
    qint32 m_foreColor = 0;
    qint32 m_borderStyle = 0;
    qint32 m_appearance = 0;
    qint32 m_value = 50;
    qint32 m_minValue = 0;
    qint32 m_maxValue = 100;
    QPointer<PictureBox> m_pictureBox;  // empty again once the box is gone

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

}  // namespace quorlix
