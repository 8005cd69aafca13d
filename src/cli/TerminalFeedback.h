#pragma once

#include "cli/ProgressLine.h"
#include "compile/CompileEngine.h"

#include <QTextStream>

namespace quorlix {

// A compile's messages for a terminal: every message goes to standard error; the one question, whether
// to create a missing destination folder, is answered Yes only when the user asked for that on the
// command line. The bars become the progress line.
class TerminalFeedback final : public CompileFeedback {
public:
    TerminalFeedback(QTextStream& err, bool createFolders, ProgressLine& progress);

    MessageAnswer showMessage(const QString& text, MessageButtons buttons, MessageIcon icon) override;
    void prepareBars(qint32 fileBarMax, qint32 totalBarMax) override;
    void setAddingCaption(const QString& caption) override;
    void setFileBarValue(qint32 value) override;
    void setTotalBarValue(qint32 value) override;
    void processEvents() override;

    // True when the compile stopped because a folder was missing and was not to be created.
    bool folderDeclined() const { return m_folderDeclined; }

private:
    QTextStream& m_err;
    bool m_createFolders;
    ProgressLine& m_progress;
    bool m_folderDeclined = false;
    qint64 m_fileSize = 0;
    qint64 m_slot = -1;  // index of the slot being copied
    QString m_caption;
};

// A message box text as terminal lines.
QString terminalText(const QString& text);

}  // namespace quorlix
