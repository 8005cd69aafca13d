// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>

namespace quorlix {

// File names that are not valid UTF-8, as the file dialogs show and take them. Such a name holds the
// code units U+DC80 + byte of PathEncoding.h; the dialogs show each of them as "\x" and the byte in two
// upper-case hex digits, so "w\xFEproj.xml" stands for the bytes "w", 0xFE, "proj.xml".

// Whether the name holds a byte that is not part of valid UTF-8.
bool holdsRawBytes(const QString& name);

// The name with each such byte written as "\xHH"; other names as they are.
QString escapedFileName(const QString& name);

// A path as the user typed it, or the one file it stands for: when nothing exists at path but
// exactly one file of its folder has a name that is not valid UTF-8 and shows as path's file name,
// that file's lossless path.
QString fileForTypedPath(const QString& path);

}  // namespace quorlix
