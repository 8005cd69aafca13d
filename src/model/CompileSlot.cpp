// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "model/CompileSlot.h"

#include "core/FileSystemService.h"

namespace quorlix {

// Derives path from binFile at construction, so changing binFile afterwards leaves path stale; an
// empty written counts as omitted even when passed explicitly.
CompileSlot::CompileSlot(const QString& switchPosition, const QString& binFile, const QString& written)
    : switchPosition(switchPosition),
      binFile(binFile),
      path(FileSystemService::platformPath(binFile)),
      written(written.isEmpty() ? binFile : written)
{
}

}  // namespace quorlix
