// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"
#include "core/EPROMMode.h"

#include <QJsonArray>

namespace quorlix {

// One loop serves both forms: text lines go out as each mode is reached, while JSON objects are
// collected and printed together at the end. Only the modes that listed() returns are shown.
CliStatus runModes(CommandContext& context)
{
    const Result<Settings> settings = context.loadSettings();
    if (!settings)
        return context.failed(settings.error());
    QJsonArray modes;
    for (const EPROMMode& mode : settings->listed()) {
        if (context.options().json) {
            // The switch labels are split into an array here, whereas the text form prints the
            // switch text whole. A mode without interleave gets null, so a reader need not know a
            // special word for it.
            modes.append(QJsonObject{
                {QStringLiteral("id"), mode.id},
                {QStringLiteral("description"), mode.description},
                {QStringLiteral("binCount"), mode.binCount},
                {QStringLiteral("binFileSize"), mode.binFileSize},
                {QStringLiteral("switchLabels"), QJsonArray::fromStringList(switchLabels(mode.switchDisplay))},
                {QStringLiteral("byteSwap"), mode.byteSwap},
                {QStringLiteral("interleave"), mode.interleave == Interleave::None
                                                   ? QJsonValue(QJsonValue::Null)
                                                   : QJsonValue(interleaveName(mode.interleave))}});
        } else {
            // Each line has seven columns. A "-" stands where a mode has no byte swap or no
            // interleave, so that the columns keep their places for scripts that split on tabs.
            context.results() << mode.id << u'\t' << mode.description << u'\t' << mode.binCount << u'\t'
                              << mode.binFileSize << u'\t' << mode.switchDisplay << u'\t'
                              << (mode.byteSwap ? QStringLiteral("swap") : QStringLiteral("-")) << u'\t'
                              << (mode.interleave == Interleave::None ? QStringLiteral("-")
                                                                      : interleaveName(mode.interleave))
                              << Qt::endl;
        }
    }
    // With no modes listed this still prints an object holding an empty array, where the text form
    // prints nothing.
    if (context.options().json)
        context.printJson(QJsonObject{{QStringLiteral("modes"), modes}});
    return CliStatus::Done;
}

}  // namespace quorlix
