// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/SafeFileWriter.h"
#include "core/SetJournal.h"

#include <QString>

namespace quorlix {

// What the window and quorlix-cli tell on standard error of the files their writes leave besides their
// own.

// "the new '<file>' is in place, but its earlier file could not be removed (<reason>): '<copy>', N
// bytes, is left"
QString leftEarlierCopyText(const LeftEarlierCopy& copy);

// "an interrupted compile of '<destination>' was rolled back: '<chip 1>' and '<chip 2>' are the
// earlier images again", for a split its banks, for a single file whose commit could not put its
// earlier file back "an interrupted write of"; files new to the set "..., which it had made, is
// removed again".
QString rolledBackText(const RolledBackSet& set);

}  // namespace quorlix
