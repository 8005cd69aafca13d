// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/OptionSuggestion.h"

#include <QList>

#include <algorithm>

namespace quorlix {

namespace {

// Beyond this many edits a name is no longer a likely typing slip.
constexpr qsizetype kMaxSuggestionDistance = 2;

const QString kLongDashes = QStringLiteral("--");

// The one name that matches, if exactly one does.
std::optional<QString> onlyOne(const QStringList& matching)
{
    return matching.size() == 1 ? std::optional(matching.first()) : std::nullopt;
}

}  // namespace

qsizetype editDistance(const QString& first, const QString& second)
{
    // One row of the Levenshtein table at a time.
    QList<qsizetype> row(second.size() + 1);
    for (qsizetype j = 0; j < row.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= first.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= second.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (first[i - 1] == second[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row.last();
}

std::optional<QString> closestOption(const QString& typed, const QStringList& names)
{
    if (typed.isEmpty())
        return std::nullopt;
    QStringList prefixed;
    std::copy_if(names.begin(), names.end(), std::back_inserter(prefixed),
                 [&typed](const QString& name) { return name.startsWith(typed); });
    if (!prefixed.isEmpty())
        return onlyOne(prefixed);
    qsizetype best = kMaxSuggestionDistance + 1;
    QStringList closest;
    for (const QString& name : names) {
        const qsizetype distance = editDistance(typed, name);
        if (distance < best) {
            best = distance;
            closest.clear();
        }
        if (distance == best)
            closest.append(name);
    }
    return onlyOne(closest);
}

QString unknownOptionText(const QString& typed, const QStringList& names)
{
    const QString text = QStringLiteral("unknown option '") + typed + u'\'';
    // A one-letter name is too short to tell what was meant.
    if (!typed.startsWith(kLongDashes))
        return text;
    const std::optional<QString> meant = closestOption(typed.mid(kLongDashes.size()), names);
    return meant ? text + QStringLiteral("; did you mean '") + kLongDashes + *meant + QStringLiteral("'?") : text;
}

}  // namespace quorlix
