// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/TerminalFeedback.h"

#include "report/CompileTexts.h"

namespace quorlix {

// Turns a compile's callbacks for single files into one running byte count. setAddingFile moves on
// to the next slot, so it must come before that slot's setFileBarValue. With files of 1000 bytes,
// value 250 in the third slot reports 2 * 1000 + 250 = 2250.
TerminalFeedback::TerminalFeedback(bool createFolders, ProgressLine& progress)
    : m_createFolders(createFolders), m_progress(progress)
{
}

bool TerminalFeedback::confirmCreateFolder(const QString&)
{
    return m_createFolders;
}

void TerminalFeedback::prepareBars(qint32 fileBarMax, qint32)
{
    m_fileSize = fileBarMax;
}

void TerminalFeedback::setAddingFile(const QString& fileName)
{
    ++m_slot;
    m_caption = addingCaption(fileName);
}

void TerminalFeedback::setFileBarValue(qint32 value)
{
    m_progress.update(m_slot * m_fileSize + qMin<qint64>(value, m_fileSize), m_caption);
}

void TerminalFeedback::setTotalBarValue(qint32)
{
}

void TerminalFeedback::processEvents()
{
}

}  // namespace quorlix
