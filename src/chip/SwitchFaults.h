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

struct VerifyRequest;
struct VerifyOutcome;

// The fault of the switch that the verified banks show: a bank that matches holds its own slot's
// file, a bank diagnosed as holding another slot's file holds that one.
SwitchFault verifySwitchFault(const VerifyRequest& request, const VerifyOutcome& outcome);

}  // namespace quorlix
