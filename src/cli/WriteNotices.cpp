// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/WriteNotices.h"

#include "chip/Report.h"
#include "core/FileSystem.h"

namespace quorlix {

// Builds the notice about an earlier file that stayed behind after its replacement. A negative
// size leaves the byte count out, while a size of zero is still printed.
QString leftEarlierCopyText(const LeftEarlierCopy& copy)
{
    const QString size = copy.size >= 0 ? QStringLiteral(", %1 bytes,").arg(copy.size) : QString();
    return QStringLiteral("the new ") + quoted(copy.file) + QStringLiteral(" is in place, but its earlier file could not be removed (")
           + systemReason(copy.error) + QStringLiteral("): ") + quoted(copy.copy) + size + QStringLiteral(" is left");
}

}  // namespace quorlix
