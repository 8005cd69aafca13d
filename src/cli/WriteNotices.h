// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "core/SafeFileWriter.h"

#include <QString>

namespace quorlix {

// What quorlix-cli tells on standard error of the files its writes leave besides their own.

// "the new '<file>' is in place, but its earlier file could not be removed (<reason>): '<copy>', N
// bytes, is left"
QString leftEarlierCopyText(const LeftEarlierCopy& copy);

}  // namespace quorlix
