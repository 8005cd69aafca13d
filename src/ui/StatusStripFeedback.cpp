// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/StatusStripFeedback.h"

#include "report/CompileTexts.h"
#include "ui/CompileMessages.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureBox.h"

#include <QCoreApplication>
#include <QLabel>

namespace quorlix {

namespace {

// The order matters: MinValue is checked against the current MaxValue and the other way round.
void prepare(std::optional<ProgressBarPainter>& bar, qint32 max, PictureBox* box)
{
    // Replaces a painter left from an earlier run, so its range and value do not carry over into
    // the new one.
    bar.emplace();
    bar->setMinValue(0);
    bar->setMaxValue(max);
    bar->setPictureBox(box);
}

}  // namespace

StatusStripFeedback::StatusStripFeedback(QWidget* window, QLabel* caption, PictureBox* fileBox, PictureBox* totalBox)
    : m_window(window), m_caption(caption), m_fileBox(fileBox), m_totalBox(totalBox)
{
}

bool StatusStripFeedback::confirmCreateFolder(const QString& folder)
{
    // Any answer other than Yes counts as a refusal.
    return MessageBox::show(m_window, createFolderQuestion(folder), MessageButtons::YesNo) == MessageAnswer::Yes;
}

void StatusStripFeedback::showFailure(const CompileFailure& failure)
{
    // Not every failure has a message; for one without, no box appears.
    if (const std::optional<MessageRequest> message = compileFailureMessage(failure))
        MessageBox::show(m_window, message->text, message->buttons, message->icon, message->title);
}

// Call this before setting bar values. Each call starts both bars afresh with their own maximum.
void StatusStripFeedback::prepareBars(qint32 fileBarMax, qint32 totalBarMax)
{
    prepare(m_fileBar, fileBarMax, m_fileBox);
    prepare(m_totalBar, totalBarMax, m_totalBox);
}

void StatusStripFeedback::setAddingFile(const QString& fileName)
{
    m_caption->setText(addingCaption(fileName));
}

void StatusStripFeedback::setFileBarValue(qint32 value)
{
    // Before prepareBars() there is no painter, and the value is dropped.
    if (m_fileBar)
        m_fileBar->setValue(value);
}

void StatusStripFeedback::setTotalBarValue(qint32 value)
{
    if (m_totalBar)
        m_totalBar->setValue(value);
}

void StatusStripFeedback::processEvents()
{
    // Lets pending events through while the caller keeps the thread busy, so that the caption gets
    // repainted. Input is delivered as well: handlers can run inside this call, and the caller
    // must expect state to have changed when it returns.
    QCoreApplication::processEvents();
}

}  // namespace quorlix
