// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/CompileRequest.h"
#include "core/SettingsReader.h"
#include "report/CheckFailureText.h"
#include "report/CompileTexts.h"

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

// "EPROM mode 7 cannot hold an image: its binCount is 4 and its binFileSize 0; both must be 1 or more."
QString modeWithoutImageText(const EPROMMode& mode);

// "2 BIN files of the project are missing:", one slot and its file a line, then the files of those
// names that stand beside the project, if any.
QString missingFilesText(const QList<CompileSlot>& missing, bool ofProject, const QStringList& beside);

// "where: line 12, column 7" and "fault: REASON", each after a newline and two blanks.
QString xmlSyntaxDetails(const XmlSyntaxFault& syntax);

// The lines that say why settings were not read whole, each after a newline and two blanks:
// "where: line 12, column 7", "fault: REASON" for XML that is not well-formed; "where: mode 3,
// <binCount>", "value: '8x', wanted: a 16-bit number" (or "value: none, it is missing") for a
// missing or bad value; then "kept:  modes 1, 2" (or "no mode").
QString settingsFaultDetails(const SettingsFault& fault);

}  // namespace quorlix
