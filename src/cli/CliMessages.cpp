// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/CliMessages.h"

#include "chip/Report.h"

namespace quorlix {

QString errorText(const QString& message)
{
    return kProgramName + QStringLiteral(": ") + QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString usageText(const QString& synopsis)
{
    return QStringLiteral("usage: ") + kProgramName + u' ' + synopsis;
}

QString badModeText(const QString& value)
{
    return QStringLiteral("--mode needs the id of an EPROM mode, a whole number, not ") + quoted(value);
}

QString noSuchModeText(qint16 id)
{
    return QStringLiteral("There is no EPROM mode %1 in the settings.").arg(id);
}

QString missingFilesText(const QList<CompileSlot>& missing, bool ofProject, const QStringList& beside)
{
    const QString whose = ofProject ? QStringLiteral(" of the project") : QString();
    QString text = missing.size() == 1
                       ? QStringLiteral("1 BIN file") + whose + QStringLiteral(" is missing:")
                       : QStringLiteral("%1 BIN files").arg(missing.size()) + whose + QStringLiteral(" are missing:");
    for (const CompileSlot& slot : missing)
        text += QStringLiteral("\n  slot ") + terminalText(slot.switchPosition) + QStringLiteral(": ")
                + (slot.binFile.isEmpty() ? QStringLiteral("no file named") : terminalText(slot.binFile));
    if (!beside.isEmpty())
        text += QStringLiteral("\nFiles of these names stand beside the project:");
    for (const QString& path : beside)
        text += QStringLiteral("\n  ") + terminalText(path);
    return text;
}

}  // namespace quorlix
