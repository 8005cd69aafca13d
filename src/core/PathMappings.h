// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorlix {

// A short tag that stands for a folder in paths of the settings and of projects.
struct PathMapping {
    QString tag;
    QString path;

    friend bool operator==(const PathMapping&, const PathMapping&) = default;
};

// Entry 0 is "%APP" with the program folder, then the custom mappings in file order.
// No value means the table was never built (the settings stopped before it); readers treat that as empty.
using PathMappingTable = std::optional<QList<PathMapping>>;

inline const QString kAppTag = QStringLiteral("%APP");

// Replaces every "%APP" (exact case) by the program folder; other tags stay as written.
QString replaceAppTag(QString text, const QString& programFolder);

// Expands every tag of the table in path, again and again until no tag is left, and returns the
// result. Expansion stops after maxNestedExpansions nested passes, or before a replacement that would
// make the path longer than maxExpandedLength, so a mapping that holds its own tag or mappings that
// name each other end with the path as it stands then.
constexpr int maxNestedExpansions = 32;
constexpr qsizetype maxExpandedLength = 32767;
[[nodiscard]] QString expandPathMappings(QString path, const PathMappingTable& table);

// "Tag: Path" and a line break for each entry, in table order; empty for a table never built.
QString pathMappingText(const PathMappingTable& table);

}  // namespace quorlix
