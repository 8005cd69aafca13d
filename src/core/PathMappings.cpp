#include "core/PathMappings.h"

namespace {

// An empty tag would match everywhere and stand for nothing, so it takes no part in the expansion.
bool holdsTag(const QString& path, const PathMapping& mapping)
{
    return !mapping.Tag.isEmpty() && path.contains(mapping.Tag);
}

void expand(QString& path, const QList<PathMapping>& table, int& nestedLeft)
{
    for (const PathMapping& mapping : table) {
        if (path.size() > maxExpandedLength)
            return;
        if (!mapping.Tag.isEmpty())
            path.replace(mapping.Tag, mapping.Path);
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

QString getRealPath(QString& strPath, const PathMappingTable& table)
{
    if (table) {
        int nestedLeft = maxNestedExpansions;
        expand(strPath, *table, nestedLeft);
    }
    return strPath;
}

QString pathMappingText(const PathMappingTable& table)
{
    QString text;
    if (table) {
        for (const PathMapping& mapping : *table)
            text += mapping.Tag + QStringLiteral(": ") + mapping.Path + QStringLiteral("\r\n");
    }
    return text;
}
