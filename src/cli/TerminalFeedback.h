// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "cli/ProgressLine.h"
#include "compile/CompileEngine.h"

namespace quorlix {

// A compile's feedback on a terminal: nobody is there to answer its question, so a missing
// destination folder is created only when the command line asked for that. The bars become the
// progress line.
class TerminalFeedback final : public CompileFeedback {
public:
    TerminalFeedback(bool createFolders, ProgressLine& progress);

    bool confirmCreateFolder(const QString& folder) override;
    void prepareBars(qint32 fileBarMax, qint32 totalBarMax) override;
    void setAddingFile(const QString& fileName) override;
    void setFileBarValue(qint32 value) override;
    void setTotalBarValue(qint32 value) override;
    void processEvents() override;

private:
    bool m_createFolders;
    ProgressLine& m_progress;
    qint64 m_fileSize = 0;
    qint64 m_slot = -1;  // index of the slot being copied
    QString m_caption;
};

}  // namespace quorlix
