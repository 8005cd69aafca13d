// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quorlix {

// The locale's long time format without its time-zone part.
QString longTimeFormatWithoutZone(const QLocale& locale = QLocale());

// A date and time in the locale's general date form: the short date, a blank, the long time
// (hours, minutes and seconds as the locale writes them, without a time zone).
QString generalDateText(const QDateTime& moment, const QLocale& locale = QLocale());

}  // namespace quorlix
