// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/ProgressBarPainter.h"

#include "compile/ProgressPercent.h"
#include "core/ComponentError.h"
#include "widgets/PictureBox.h"

#include <limits>

namespace quorlix {

namespace {

const QString kSource = QStringLiteral("clsProgressBar");

// The picture box takes its border style and appearance as 16-bit values; one that does not fit
// is no style it knows, so the box keeps its own.
std::optional<qint16> toBoxStyle(qint32 value)
{
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(value);
}

}  // namespace

void ProgressBarPainter::setBackColor(qint32 color)
{
    m_backColor = color;
    if (hasPictureBox())
        m_pictureBox->setBackColor(color);
}

void ProgressBarPainter::setForeColor(qint32 color)
{
    m_foreColor = color;
    if (hasPictureBox())
        m_pictureBox->setForeColor(color);
}

void ProgressBarPainter::setBorderStyle(qint32 newStyle)
{
    m_borderStyle = newStyle;
    const std::optional<qint16> style = toBoxStyle(newStyle);
    if (hasPictureBox() && style)
        m_pictureBox->setBorderStyle(*style);
}

void ProgressBarPainter::setAppearance(qint32 newAppearance)
{
    m_appearance = newAppearance;
    const std::optional<qint16> appearance = toBoxStyle(newAppearance);
    if (hasPictureBox() && appearance)
        m_pictureBox->setAppearance(*appearance);
}

void ProgressBarPainter::setValue(qint32 value)
{
    m_value = value;
    refreshBar();
}

void ProgressBarPainter::setMinValue(qint32 value)
{
    if (value > m_maxValue)
        throw ComponentError(100, kSource,
                             QStringLiteral("Cannot set property MinValue greater than the property MaxValue"));
    m_minValue = value;
}

void ProgressBarPainter::setMaxValue(qint32 value)
{
    if (value < m_minValue)
        throw ComponentError(200, kSource,
                             QStringLiteral("Cannot set property MaxValue lower than the property MinValue"));
    m_maxValue = value;
}

void ProgressBarPainter::setPictureBox(PictureBox* box)
{
    m_pictureBox = box;
    m_painted.reset();
}

bool ProgressBarPainter::hasPictureBox() const
{
    return !m_pictureBox.isNull();
}

void ProgressBarPainter::refreshBar()
{
    if (!hasPictureBox())
        return;
    PictureBox& box = *m_pictureBox;
    // An empty range has no share to show; it counts as complete and fills the bar.
    const qint16 percent = progressPercent(m_value, m_minValue, m_maxValue);
    const qint32 foreColor = box.foreColor(), backColor = box.backColor();
    if (m_painted == Painted{percent, foreColor, backColor, box.surfaceGeneration()})
        return;

    box.scale(0, 0, 100, 100);
    box.fillBox(0, 0, percent, 100, foreColor);
    // The stretch between percent and percent + 1 is left as it was.
    box.fillBox(percent + 1, 0, 100, 100, backColor);
    m_painted = Painted{percent, foreColor, backColor, box.surfaceGeneration()};
}

}  // namespace quorlix
