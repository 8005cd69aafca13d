// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/CheckFailure.h"
#include "core/AnonymousFile.h"
#include "core/ByteLayout.h"
#include "core/Result.h"

#include <QStringList>

namespace quorlix {

// The image that the chips' images of an interleave hold together, joined into an anonymous file:
// chipPaths in lane order, lowest first, each of the same size, a whole number of lane widths. The
// bytes stay in the order the chips hold them: no swap. Why they could not be joined.
Result<AnonymousFile, CheckFailure> joinChipImages(const QStringList& chipPaths, Interleave interleave);

// How reports name the dump that the chips' dumps make together: their names, lowest lane first.
QString joinedDumpName(const QStringList& chipNames);

}  // namespace quorlix
