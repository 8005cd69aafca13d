// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/BankDiagnosis.h"

namespace quorlix {

// How many times the bank holds file over and over, filled up so; 0 when it does not, or when
// the file is no shorter than the bank or its size does not divide the bank's.
qint64 fileRepeats(Bytes bank, Bytes file);

// A bank whose short file matches and whose padding differs: told HoldsFileRepeated when the rest of
// it is the file again (a chip burned with the file repeated); else left as it is.
void diagnoseRepeatedFile(BankDiagnosis& diagnosis, Bytes bank, Bytes file);

}  // namespace quorlix
