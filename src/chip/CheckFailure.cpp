// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/CheckFailure.h"

#include "core/FileSystem.h"

namespace quorlix {

// Builds the failures for files that cannot be read; notARegularFile() picks the problem and
// leaves the rest to unreadable().
CheckFailure unreadable(CheckFailure::Role role, const QString& path, CheckFailure::Problem problem,
                        const QString& reason)
{
    CheckFailure failure;
    failure.kind = CheckFailure::Kind::Unreadable;
    failure.role = role;
    failure.path = path;
    failure.problem = problem;
    failure.reason = reason;
    return failure;
}

CheckFailure notARegularFile(CheckFailure::Role role, const QString& name, const QString& path)
{
    // The failure carries name; path is only tested. A directory there gives NotAFile, nothing
    // there NoSuchFile.
    return unreadable(role, name,
                      pathExists(path) ? CheckFailure::Problem::NotAFile : CheckFailure::Problem::NoSuchFile);
}

}  // namespace quorlix
