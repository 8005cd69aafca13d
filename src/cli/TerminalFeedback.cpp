#include "cli/TerminalFeedback.h"

namespace quorlix {

TerminalFeedback::TerminalFeedback(QTextStream& err, bool createFolders, ProgressLine& progress)
    : m_err(err), m_createFolders(createFolders), m_progress(progress)
{
}

QString terminalText(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

MessageAnswer TerminalFeedback::showMessage(const QString& text, MessageButtons buttons, MessageIcon)
{
    if (buttons == MessageButtons::YesNo) {
        // Nobody is there to answer: the command line has answered already. A refusal is reported by
        // the command, which can tell the user how to say yes.
        m_folderDeclined = !m_createFolders;
        return m_createFolders ? MessageAnswer::Yes : MessageAnswer::No;
    }
    m_progress.finish();
    m_err << terminalText(text) << Qt::endl;
    return MessageAnswer::Ok;
}

void TerminalFeedback::prepareBars(qint32 fileBarMax, qint32)
{
    m_fileSize = fileBarMax;
}

void TerminalFeedback::setAddingCaption(const QString& caption)
{
    ++m_slot;
    m_caption = caption;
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
