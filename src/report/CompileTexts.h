// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/CompileRequest.h"

#include <QString>

namespace quorlix {

// The words of a compile that the window and quorlix-cli both show: the caption of the file being
// added and the failures.

// "Adding: NAME", the file of the slot being copied, by its name.
QString addingCaption(const QString& fileName);

// The failure as the window words it; "" for a folder that was not to be created, after which the
// compile ends without a further message.
QString compileFailureText(const CompileFailure& failure);

// The failure with the details a report gives: why a slot file that is there cannot be read, both
// sizes of a slot file of the wrong size (and for a short one the option that takes it), the slot
// files' full paths rather than their path tags; else as the window words it.
QString compileFailureDetails(const CompileFailure& failure);

// Why a slot size does not fit a byte layout: odd for a swap, not a whole number of rounds for an
// interleave.
QString slotSizeNotInLayoutText(qint32 binFileSize, const ByteLayout& layout);

}  // namespace quorlix
