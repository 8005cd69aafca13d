// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/BlankCheck.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace quorlix {

// One line per bank (label, "blank" or "not blank", the first byte that is not 0xFF in the bank and in
// the dump or "-", how many bytes are not 0xFF), then dump, size and "N of M banks blank".
QStringList blankReportLines(const QString& dumpName, const EPROMMode& mode, const BlankOutcome& outcome);
// The same as one JSON object.
QJsonObject blankReportJson(const QString& dumpName, const EPROMMode& mode, const BlankOutcome& outcome);
// "N of M banks blank".
QString blankSummary(const BlankOutcome& outcome);

}  // namespace quorlix
