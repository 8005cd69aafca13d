// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "cli/CliMessages.h"
#include "cli/commands/CommandContext.h"
#include "cli/commands/Commands.h"
#include "cli/commands/SlotSource.h"
#include "core/BankOrder.h"
#include "model/BankAddress.h"

#include <QJsonArray>

namespace quorlix {

CliStatus runMap(CommandContext& context)
{
    const CliOptions& options = context.options();
    const QStringList& arguments = context.arguments();
    // The two sides are equal when both a mode and arguments are given, or neither is, and both
    // cases are refused. Past this point there is either a mode alone or at least one argument,
    // which slotSource needs for its project path.
    if (options.mode.has_value() == !arguments.isEmpty())
        return context.usageError(usageText(QStringLiteral("map PROJECT [OPTIONS], or map --mode ID [OPTIONS]")));
    const Result<Settings> settings = context.loadSettings();
    if (!settings)
        return context.failed(settings.error());
    // A mode alone is mapped with empty slots.
    Result<SlotSource, SlotSourceFailure> source = SlotSource{};
    if (options.mode) {
        const Result<EPROMMode> mode = modeById(*settings, *options.mode);
        if (!mode)
            return context.failed(mode.error());
        source->mode = *mode;
        source->slotFiles = labelledSlots(*mode, {});
    } else {
        // No mode is set on this branch, so slotSource reads the project named by the first
        // argument.
        source = slotSource(options, *settings, arguments, context.environment().programFolder);
        if (!source)
            return refused(context, source.error());
    }

    const EPROMMode& mode = source->mode;
    // The count is widened before multiplying, so the product is worked out in 64 bits. The digits
    // come from the size of the whole image, not of one bank, which gives all addresses the same
    // width setting.
    const int digits = addressDigits(qint64(mode.binCount) * mode.binFileSize);
    // With a mode alone the slots hold no files, so the file key and the file column are left out
    // instead of being shown empty.
    const bool withFiles = !options.mode;
    QJsonArray banks;
    for (qsizetype i = 0; i < source->slotFiles.size(); ++i) {
        const CompileSlot& slot = source->slotFiles[i];
        // Lines follow slot order, while the address depends on the bank that bankOfSlot gives for
        // the slot. The addresses therefore need not rise from line to line.
        const AddressRange range = bankAddressRange(bankOfSlot(mode, i), mode.binFileSize);
        if (options.json) {
            QJsonObject bank{{QStringLiteral("label"), slot.switchPosition},
                             {QStringLiteral("first"), range.first},
                             {QStringLiteral("last"), range.last},
                             {QStringLiteral("size"), mode.binFileSize}};
            if (withFiles)
                bank.insert(QStringLiteral("file"), slot.binFile);
            banks.append(bank);
            continue;
        }
        QTextStream& out = context.results();
        out << slot.switchPosition << u'\t' << addressText(range.first, digits) << u'\t'
            << addressText(range.last, digits) << u'\t' << mode.binFileSize;
        if (withFiles)
            out << u'\t' << slot.binFile;
        out << Qt::endl;
    }
    // The JSON form is printed once, after the loop has collected the banks; text lines have
    // already gone out one by one.
    if (options.json)
        context.printJson(QJsonObject{{QStringLiteral("mode"), mode.id}, {QStringLiteral("banks"), banks}});
    return CliStatus::Done;
}

}  // namespace quorlix
