// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/CheckFailure.h"
#include "core/AnonymousFile.h"

#include <QString>

namespace quorlix {

// The failures of the checks of a chip's files in the words that the window and quorlix-cli both
// show: "Cannot read the dump 'x': no such file.", "The dump 'x' is 5 bytes long, but ...".
QString checkFailureText(const CheckFailure& failure);

// "Cannot read WHAT'PATH': REASON", what being "" for a plain file, or "the dump " and the like.
QString cannotReadText(const QString& what, const QString& path, const QString& reason);

// A file that is not a regular one: "it is missing or not a readable file."
QString missingOrUnreadableReason();

// A file that ended before its length: "it became shorter while it was read."
QString becameShorterReason();

// Why an anonymous file could not be made or filled: "Cannot create a temporary file: REASON",
// "Cannot hold what was read: REASON", or the reason a read failed.
QString anonymousFileFailureText(const AnonymousFileFailure& failure);

// "The verify was cancelled."
QString cancelledText();

}  // namespace quorlix
