#include "compile/clsProgressBar.h"

#include "compile/PictureBox.h"
#include "compile/ProgressPercent.h"
#include "core/ComponentError.h"

#include <limits>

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

void clsProgressBar::setBackColor(qint32 pNewBackColor)
{
    mlng_BackColor = pNewBackColor;
    if (HasPictureBox())
        mobj_PictureBox->setBackColor(pNewBackColor);
}

void clsProgressBar::setForeColor(qint32 pNewForeColor)
{
    mlng_ForeColor = pNewForeColor;
    if (HasPictureBox())
        mobj_PictureBox->setForeColor(pNewForeColor);
}

void clsProgressBar::setBorderStyle(qint32 pNewBorderStyle)
{
    mlng_BorderStyle = pNewBorderStyle;
    const std::optional<qint16> style = toBoxStyle(pNewBorderStyle);
    if (HasPictureBox() && style)
        mobj_PictureBox->setBorderStyle(*style);
}

void clsProgressBar::setAppearance(qint32 pNewAppearance)
{
    mlng_Appearance = pNewAppearance;
    const std::optional<qint16> appearance = toBoxStyle(pNewAppearance);
    if (HasPictureBox() && appearance)
        mobj_PictureBox->setAppearance(*appearance);
}

void clsProgressBar::setValue(qint32 pNewValue)
{
    mlng_Value = pNewValue;
    RefreshBar();
}

void clsProgressBar::setMinValue(qint32 pNewMinValue)
{
    if (pNewMinValue > mlng_MaxValue)
        throw ComponentError(100, kSource,
                             QStringLiteral("Cannot set property MinValue greater than the property MaxValue"));
    mlng_MinValue = pNewMinValue;
}

void clsProgressBar::setMaxValue(qint32 pNewMaxValue)
{
    if (pNewMaxValue < mlng_MinValue)
        throw ComponentError(200, kSource,
                             QStringLiteral("Cannot set property MaxValue lower than the property MinValue"));
    mlng_MaxValue = pNewMaxValue;
}

void clsProgressBar::setPictureBox(PictureBox* pNewPictureBox)
{
    mobj_PictureBox = pNewPictureBox;
    m_painted.reset();
}

bool clsProgressBar::HasPictureBox() const
{
    return !mobj_PictureBox.isNull();
}

void clsProgressBar::RefreshBar()
{
    if (!HasPictureBox())
        return;
    PictureBox& box = *mobj_PictureBox;
    // An empty range has no share to show; it counts as complete and fills the bar.
    const qint16 percent = progressPercent(mlng_Value, mlng_MinValue, mlng_MaxValue);
    const qint32 foreColor = box.ForeColor(), backColor = box.BackColor();
    if (m_painted == Painted{percent, foreColor, backColor, box.surfaceGeneration()})
        return;

    box.Scale(0, 0, 100, 100);
    box.FillBox(0, 0, percent, 100, foreColor);
    // The stretch between percent and percent + 1 is left as it was.
    box.FillBox(percent + 1, 0, 100, 100, backColor);
    m_painted = Painted{percent, foreColor, backColor, box.surfaceGeneration()};
}
