// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/CheckFailure.h"
#include "core/SetState.h"

#include <QString>

#include <optional>

namespace quorlix {

// Why a dump could not be identified or its banks written, with what it concerns, for each program
// to word in its own way.
struct IdentifyFailure {
    enum class Kind {
        Check,             // the dump cannot be read: check
        FolderUnreadable,  // the folder at path, given to look for files in, cannot be read: reason
        FileExists,        // a bank file would go to path, where a file stands already
        BankNotWritten,    // the bank file at path could not be written: reason
    };

    Kind kind = Kind::Check;
    CheckFailure check = {};
    QString path = {};
    QString reason = {};  // the system's words
    // For BankNotWritten: where each file stands, when not every earlier one could be put back.
    std::optional<SetState> left = std::nullopt;
    // A failure of the writing of bank files, of which nothing was written (unless left says else).
    bool writingBanks = false;
};

}  // namespace quorlix
