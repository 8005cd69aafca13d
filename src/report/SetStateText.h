// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/SetState.h"

#include <QString>

namespace quorlix {

// "Not every earlier file could be put back:", then a line per file: "<path> is new; its earlier
// file is kept as <copy>.", "<path> holds its earlier file." or "<path> was not written.", and, where
// the set's journal stays, what the next write does. The lines are joined by lineBreak.
QString setStateText(const SetState& state, const QString& lineBreak);

}  // namespace quorlix
