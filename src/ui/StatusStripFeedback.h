// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/CompileEngine.h"
#include "compile/ProgressBarPainter.h"

#include <optional>

class QLabel;
class QWidget;

namespace quorlix {
class PictureBox;

// The compile's feedback in the main window: its question and its failure in message boxes over the
// window, the caption of m_addingFileLabel and the two bars of the status strip, each painted by a
// ProgressBarPainter that lives as long as this object, that is, for one compile.
class StatusStripFeedback final : public CompileFeedback {
public:
    StatusStripFeedback(QWidget* window, QLabel* caption, PictureBox* fileBox, PictureBox* totalBox);

    bool confirmCreateFolder(const QString& folder) override;
    void prepareBars(qint32 fileBarMax, qint32 totalBarMax) override;
    void setAddingFile(const QString& fileName) override;
    void setFileBarValue(qint32 value) override;
    void setTotalBarValue(qint32 value) override;
    void processEvents() override;

    // Shows why the compile failed, as the window words it.
    void showFailure(const CompileFailure& failure);

private:
    QWidget* m_window;
    QLabel* m_caption;
    PictureBox* m_fileBox;
    PictureBox* m_totalBox;
    std::optional<ProgressBarPainter> m_fileBar;
    std::optional<ProgressBarPainter> m_totalBar;
};

}  // namespace quorlix
