// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/CompileSetup.h"

#include "core/BankOrder.h"

namespace quorlix {

// Looks a mode up by its id and gathers mode, slots, destination and settings into one
// self-contained request. Path tags are expanded while the request is filled, so the compile needs
// no mapping table.
std::optional<qsizetype> findModeById(const QList<EPROMMode>& listedModes, qint16 id)
{
    // Where ids repeat, the lowest index wins: searching 3, 7, 7 for 7 gives 1.
    for (qsizetype i = 0; i < listedModes.size(); ++i) {
        if (listedModes[i].id == id)
            return i;
    }
    return std::nullopt;
}

CompileRequest compileRequest(const EPROMMode& mode, const QList<CompileSlot>& slotFiles, const QString& destination,
                              const QString& projectFile, const CompileSettings& settings)
{
    const PathMappingTable& table = settings.pathMappings;
    CompileRequest request;
    request.binCount = mode.binCount;
    request.binFileSize = mode.binFileSize;
    request.layout = mode.layout();
    // Both fill choices are copied as the mode has them; nothing here checks that only one is set.
    request.padByte = mode.fillByte;
    request.repeatShortFiles = mode.fillRepeat;
    // The image holds the slots' files in the mode's bank order.
    for (const CompileSlot& slot : inBankOrder(mode, slotFiles))
        request.slotFiles.append(
            CompileSlot(slot.switchPosition, expandPathMappings(slot.binFile, table), slot.written));
    request.destination = expandPathMappings(destination, table);
    request.compilationPath = expandPathMappings(settings.compilationPath, table);
    request.programFolder = settings.programFolder;
    request.protectedInputs.append(settings.settingsFile);
    // An empty name means there is no project file to protect.
    if (!projectFile.isEmpty())
        request.protectedInputs.append(projectFile);
    return request;
}

}  // namespace quorlix
