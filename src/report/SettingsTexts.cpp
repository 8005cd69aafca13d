// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/SettingsTexts.h"

namespace quorlix {

// Lists the places in the order tried, each indented on its own line; the text ends with a line
// break.
QString settingsTriedText(const QStringList& tried)
{
    QString text = QStringLiteral("No readable settings.xml was found; looked for:\n");
    for (const QString& place : tried)
        text += QStringLiteral("  ") + place + u'\n';
    return text;
}

}  // namespace quorlix
