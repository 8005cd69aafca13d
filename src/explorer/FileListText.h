// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/FileSystemService.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace quorlix {

// The folder listing takes a file whose name ends in ".bin" in any letter case.
bool isListedBINFile(const QString& name);

// The search takes a file whose name ends in exactly ".bin".
bool isSearchedBINFile(const QString& name);

// The size in kibibytes, rounded to two decimals with halves to the even digit, in the shortest form,
// with the locale's decimal separator and "k": 128 bytes give "0.12k", 1536 bytes "1.5k".
QString sizeText(qint64 bytes, const QLocale& locale = QLocale());

// The locale's general date-and-time form of the time in local time: the short date, then the long
// time without a time zone; only the date at exactly midnight.
QString dateTimeText(const QDateTime& time, const QLocale& locale = QLocale());

// The file information of one row, four lines joined by CR LF.
QString fileInformationText(const QString& name, const QString& bytes, const QString& created, const QString& modified);

}  // namespace quorlix
