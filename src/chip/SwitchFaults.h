// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <span>
#include <vector>

namespace quorlix {

// A fault of the bank switch rather than of a bank, from which slot's file each bank holds.
struct SwitchFault {
    enum class Kind {
        None,
        LinesStuck,  // some bank-select lines stay at 0 or 1: banks repeat others
        Reordered,   // every file is there, in the order of switch lines crossed or inverted
    };
    Kind kind = Kind::None;
    quint32 stuckAtZero = 0;  // for LinesStuck: the bank-select bits (bit 0 the lowest line) held at 0
    quint32 stuckAtOne = 0;   // ... and those held at 1
    quint32 inverted = 0;     // for Reordered: the slot bits that read inverted
    bool crossed = false;     // for Reordered: bank-select lines reach the chip in another order
    std::vector<int> held;    // the slot whose file each bank holds, in image order
};

// The switch's fault that explains the banks: held[i] is the slot whose file bank i holds, -1 for
// none. Lines stuck when every bank holds the file of its own index with some bits forced to 0 or 1
// (and not every bank its own); reordered when the banks hold all files once in an order that a
// switch with lines crossed or inverted gives (another order is a mix-up of the slots, not of the
// switch, and is no fault of it).
SwitchFault switchFaultOf(std::span<const int> held);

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

}  // namespace quorlix

namespace quorlix {

struct VerifyRequest;
struct VerifyOutcome;

// "; " and the fault of the switch that the verified banks show, "" for none: a bank that matches
// holds its own slot's file, a bank diagnosed as holding another slot's file holds that one. Banks in
// another order add the bankOrder that would fit: " (a mode with bankOrder 3,2,1,0 fits)".
QString verifySwitchNote(const VerifyRequest& request, const VerifyOutcome& outcome);

}  // namespace quorlix
