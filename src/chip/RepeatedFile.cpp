// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/RepeatedFile.h"

#include <cstring>

namespace quorlix {

// Compares the bank with the file one file length at a time. The empty file is ruled out before
// the remainder is taken, which would divide by zero; a nonzero count is at least 2, as for 4
// bytes in a bank of 8.
qint64 fileRepeats(Bytes bank, Bytes file)
{
    if (file.empty() || file.size() >= bank.size() || bank.size() % file.size() != 0)
        return 0;
    for (std::size_t at = 0; at < bank.size(); at += file.size()) {
        if (std::memcmp(bank.data() + at, file.data(), file.size()) != 0)
            return 0;
    }
    return qint64(bank.size() / file.size());
}

void diagnoseRepeatedFile(BankDiagnosis& diagnosis, Bytes bank, Bytes file)
{
    if (const qint64 repeats = fileRepeats(bank, file)) {
        diagnosis.kind = DiagnosisKind::HoldsFileRepeated;
        diagnosis.repeats = repeats;
    }
}

}  // namespace quorlix
