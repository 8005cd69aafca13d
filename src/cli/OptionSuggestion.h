// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorlix {

// The number of single-letter insertions, deletions and substitutions that turn one word into the other.
qsizetype editDistance(const QString& first, const QString& second);

// The long option of names that a mistyped one most likely meant: the only one it is a prefix of, or
// else the only one closest to it within two edits; none when no name is that close or two are.
std::optional<QString> closestOption(const QString& typed, const QStringList& names);

// "unknown option '--ouput'; did you mean '--output'?": typed as the command line gave it (with its
// dashes), the suggestion among the long names of the command's options.
QString unknownOptionText(const QString& typed, const QStringList& names);

}  // namespace quorlix
