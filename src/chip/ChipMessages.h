// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "compile/CompileRequest.h"

#include <QString>
#include <QtGlobal>

namespace quorlix {

// The texts of the checks and the verify that the window and quorlix-cli both show.

// "Cannot read WHAT'PATH': REASON", what being "" for a plain file, or "the dump " and the like.
QString cannotReadText(const QString& what, const QString& path, const QString& reason);

// Why a path cannot be read as a regular file: "it is not a regular file." or "no such file.".
QString notAFileReason(const QString& path);

// A file that fileExists refuses: "it is missing or not a readable file."
QString missingOrUnreadableReason();

// A file that ended before its length: "it became shorter while it was read."
QString becameShorterReason();

// A compile's failure as quorlix-cli words it: as the window does, but a missing folder is created
// only when the command line asks for that, and an image on standard output has no earlier file.
QString compileFailureText(const CompileFailure& failure, bool toStandardOutput);

}  // namespace quorlix
