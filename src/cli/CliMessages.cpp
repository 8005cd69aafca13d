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

}  // namespace quorlix
