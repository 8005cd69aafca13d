// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/ChipMessages.h"
#include "compile/CompileRequest.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quorlix {

// The texts of quorlix-cli alone that more than one place words.

inline const QString kProgramName = QStringLiteral("quorlix-cli");

// A message as standard error shows it: after the program's name, in lines of the terminal.
QString errorText(const QString& message);

// "usage: quorlix-cli SYNOPSIS".
QString usageText(const QString& synopsis);

// "--mode needs the id of an EPROM mode, a whole number, not 'VALUE'".
QString badModeText(const QString& value);

// "There is no EPROM mode ID in the settings."
QString noSuchModeText(qint16 id);

// "2 BIN files of the project are missing:", one slot and its file a line, then the files of those
// names that stand beside the project, if any.
QString missingFilesText(const QList<CompileSlot>& missing, bool ofProject, const QStringList& beside);

}  // namespace quorlix
