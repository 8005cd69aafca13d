// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>

namespace quorlix {

// One switch-position slot as a compile, a verify or a check reads it.
struct CompileSlot {
    CompileSlot() = default;
    // The path is normalised here, once, for every use in the compile. written is the slot's text
    // before its path tags were expanded into binFile; omitted, it is binFile.
    CompileSlot(const QString& switchPosition, const QString& binFile, const QString& written = QString());

    QString switchPosition;
    QString binFile;  // full path of the slot's file, "" for an empty slot
    QString path;     // binFile as the file system takes it
    QString written;  // the slot's text as the user wrote it, path tags and all: what the window shows
};

}  // namespace quorlix
