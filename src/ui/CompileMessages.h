// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/CompileRequest.h"
#include "widgets/MessageTypes.h"

#include <QString>

#include <optional>

namespace quorlix {

// The compile's question and failures as the window's message boxes show them.

// "The path specified: '<folder>' does not exist.  Do you want to create it?"
QString createFolderQuestion(const QString& folder);

// The message box that tells of a failure; nothing for a folder that was not to be created, after
// which the compile ends without a further message.
std::optional<MessageRequest> compileFailureMessage(const CompileFailure& failure);

}  // namespace quorlix
