// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

// The folder a benchmark writes its data to: a new temporary folder under QUORLIX_BENCH_DIR, or
// under the system's temporary folder. It should be on a disk, not in memory. The benchmark removes
// it at its end.
#include <QDir>
#include <QTemporaryDir>
#include <QtGlobal>

namespace rounds {

inline QTemporaryDir& benchFolder()
{
    static QTemporaryDir folder(QDir(qEnvironmentVariableIsEmpty("QUORLIX_BENCH_DIR")
                                         ? QDir::tempPath()
                                         : qEnvironmentVariable("QUORLIX_BENCH_DIR"))
                                    .filePath(QStringLiteral("quorlix-bench-XXXXXX")));
    if (!folder.isValid())
        qFatal("cannot make the benchmark folder");
    return folder;
}

}  // namespace rounds
