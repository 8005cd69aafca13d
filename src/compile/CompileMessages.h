// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/CompileRequest.h"
#include "core/MessageTypes.h"

#include <QString>

#include <optional>

namespace quorlix {

// The compile's question and failures in the window's words, as its message boxes show them.

// "The path specified: '<folder>' does not exist.  Do you want to create it?"
QString createFolderQuestion(const QString& folder);

// Why a slot size does not fit a byte layout: odd for a swap, not a whole number of rounds for an
// interleave.
QString slotSizeNotInLayoutText(qint32 binFileSize, const ByteLayout& layout);

// The message box that tells of a failure; nothing for a folder that was not to be created, after
// which the compile ends without a further message.
std::optional<MessageRequest> compileFailureMessage(const CompileFailure& failure);

}  // namespace quorlix
