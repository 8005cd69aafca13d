// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/SwitchFaults.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <span>

namespace quorlix {

// The fault in words, "" for none: "address line A18 stuck at 0: banks 01 and 11 repeat 00 and 10 (a
// switch line or its pull-up)", "the banks are in the order 11,10,01,00: the switch reads inverted".
// labels are the banks' switch labels; the lowest bank-select line is the address line above a bank
// of bankSize bytes (A18 for 256 KiB), or bank-select bit 0 when that is no power of two.
QString switchFaultText(const SwitchFault& fault, const QStringList& labels, qint64 bankSize);

// For a dump alone, without the files it should hold: the pattern of a stuck bank-select line in
// banks that repeat others byte for byte. same[i] is the first bank equal to bank i (i itself when
// none before it is), for banks that are not erased; the fault is named as either stuck value,
// since the dump alone cannot tell them apart. "" when the banks show no such pattern.
QString repeatedBanksText(std::span<const int> same, const QStringList& labels, qint64 bankSize);

// "; " and the fault of the switch that the verified banks show, "" for none. Banks in another
// order add the bankOrder that would fit: " (a mode with bankOrder 3,2,1,0 fits)".
QString verifySwitchNote(const VerifyRequest& request, const VerifyOutcome& outcome);

}  // namespace quorlix
