// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/PathMappings.h"

namespace quorlix {

namespace {

// An empty tag would match everywhere and stand for nothing, so it takes no part in the expansion.
bool holdsTag(const QString& path, const PathMapping& mapping)
{
    return !mapping.tag.isEmpty() && path.contains(mapping.tag);
}

// The length path would have once every occurrence of the mapping's tag is replaced, found before
// anything is built, so that one replacement cannot grow a path far past the limit.
qsizetype replacedLength(const QString& path, const PathMapping& mapping)
{
    qsizetype occurrences = 0;
    for (qsizetype at = path.indexOf(mapping.tag); at >= 0; at = path.indexOf(mapping.tag, at + mapping.tag.size()))
        ++occurrences;
    return path.size() + occurrences * (mapping.path.size() - mapping.tag.size());
}

// False when the expansion stopped at the length limit.
bool expand(QString& path, const QList<PathMapping>& table, int& nestedLeft)
{
    for (const PathMapping& mapping : table) {
        if (mapping.tag.isEmpty())
            continue;
        if (replacedLength(path, mapping) > maxExpandedLength)
            return false;
        path.replace(mapping.tag, mapping.path);
    }
    // A path of a later entry may bring back the tag of an earlier one: expand once more for it.
    for (const PathMapping& mapping : table) {
        if (holdsTag(path, mapping)) {
            if (nestedLeft == 0)
                return true;
            --nestedLeft;
            if (!expand(path, table, nestedLeft))
                return false;
        }
    }
    return true;
}

}  // namespace

QString replaceAppTag(QString text, const QString& programFolder)
{
    return text.replace(kAppTag, programFolder);
}

QString expandPathMappings(QString path, const PathMappingTable& table)
{
    if (table) {
        int nestedLeft = maxNestedExpansions;
        expand(path, *table, nestedLeft);
    }
    return path;
}

QString pathMappingText(const PathMappingTable& table)
{
    QString text;
    if (table) {
        for (const PathMapping& mapping : *table)
            text += mapping.tag + QStringLiteral(": ") + mapping.path + QStringLiteral("\r\n");
    }
    return text;
}

}  // namespace quorlix
