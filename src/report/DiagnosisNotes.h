// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/BankDiagnosis.h"

#include <QJsonObject>
#include <QString>

namespace quorlix {

// The note of a diagnosis other than a held file, "" for a match: "byte-swapped: set the programmer's
// byte swap", "data line D3 stuck at 0", "3 ranges: 0x10-0x1F, 0x30, 0x40-0x4F", ...
QString diagnosisNote(const BankDiagnosis& diagnosis);
// Its kind and details as JSON; the caller adds what it knows of a held file.
QJsonObject diagnosisJson(const BankDiagnosis& diagnosis);

}  // namespace quorlix
