// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "programmer/CommandLine.h"

#include "core/ProgrammerSettings.h"

#include <algorithm>

namespace quorlix {

namespace {

bool needsNoQuotes(const QString& argument)
{
    static const QString plain = QStringLiteral("@%+=:,./_-");
    return !argument.isEmpty() && std::all_of(argument.begin(), argument.end(), [](QChar c) {
        return (c.unicode() < 128 && c.isLetterOrNumber()) || plain.contains(c);
    });
}

}  // namespace

QStringList expandedArguments(const QStringList& command, const PlaceholderValues& values)
{
    const std::pair<QString, QString> replacements[] = {{kImagePlaceholder, values.image},
                                                        {kDumpPlaceholder, values.dump},
                                                        {kDevicePlaceholder, values.device},
                                                        {kSizePlaceholder, QString::number(values.size)}};
    QStringList arguments;
    for (const QString& argument : command) {
        // One pass over the argument, so that a value holding a placeholder's text stays as it is.
        QString expanded;
        for (qsizetype at = 0; at < argument.size();) {
            const QStringView rest = QStringView(argument).mid(at);
            const auto found = std::find_if(std::begin(replacements), std::end(replacements),
                                            [rest](const auto& pair) { return rest.startsWith(pair.first); });
            if (found == std::end(replacements)) {
                expanded += argument[at++];
                continue;
            }
            expanded += found->second;
            at += found->first.size();
        }
        arguments.append(expanded);
    }
    return arguments;
}

bool usesPlaceholder(const QStringList& command, const QString& placeholder)
{
    return std::any_of(command.begin(), command.end(),
                       [&placeholder](const QString& argument) { return argument.contains(placeholder); });
}

QString shellQuoted(const QStringList& arguments)
{
    QStringList words;
    for (const QString& argument : arguments) {
        if (needsNoQuotes(argument))
            words.append(argument);
        else
            words.append(u'\'' + QString(argument).replace(u'\'', QStringLiteral("'\\''")) + u'\'');
    }
    return words.join(u' ');
}

}  // namespace quorlix
