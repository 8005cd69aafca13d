// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "identify/DumpIdentify.h"
#include "identify/IdentifyFailure.h"

#include <QString>

namespace quorlix {

// The words of an identification that the window and quorlix-cli both show.

// "as read" or "byte-swapped".
QString readingName(const DumpReading& reading);
// "3 of 4 banks named", and "; " and the banks that repeat others as a stuck bank-select line
// makes them, where they do.
QString readingSummary(const DumpReading& reading);
// "itself", "byte-swapped", "repeated", "erased" or "unknown".
QString foundAsName(FoundAs foundAs);
// The bank's name: the file, else the hash list's rom, else "erased" or "unknown".
QString bankName(const BankIdentity& bank);
// How the bank was found: "file", "DAT: ..., byte-swapped", "file, repeated 2 times", "all 0xFF", "-".
QString howFound(const BankIdentity& bank);

// Why a dump fits no mode, with the sizes the images of the modes that can hold one have: "No EPROM
// mode's image has the 48 bytes of the dump 'x'; the modes' images have: 64 bytes (modes 4, 2), 128
// bytes (mode 8)."
QString noModeFitsText(const QString& dumpName, qint64 size, const QList<EPROMMode>& modes);

// Why a dump could not be identified or its banks written: "Cannot read the dump 'x': ...", "The
// folder F cannot be read: ...", "The file 'x' exists already.", "Cannot write the bank file 'x':
// ...", each failure of the bank files followed by "Nothing was written." on a line of its own.
QString identifyFailureText(const IdentifyFailure& failure);

}  // namespace quorlix
