#include "core/PathMappings.h"

namespace {

// An empty tag would match everywhere and stand for nothing, so it takes no part in the expansion.
bool holdsTag(const QString& path, const PathMapping& mapping)
{
    return !mapping.tag.isEmpty() && path.contains(mapping.tag);
}

void expand(QString& path, const QList<PathMapping>& table, int& nestedLeft)
{
    for (const PathMapping& mapping : table) {
        if (path.size() > maxExpandedLength)
            return;
        if (!mapping.tag.isEmpty())
            path.replace(mapping.tag, mapping.path);
    }
    // A path of a later entry may bring back the tag of an earlier one: expand once more for it.
    for (const PathMapping& mapping : table) {
        if (holdsTag(path, mapping)) {
            if (nestedLeft == 0)
                return;
            --nestedLeft;
            expand(path, table, nestedLeft);
        }
    }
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
