// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/ChipMessages.h"

#include "chip/Report.h"
#include "compile/CompileMessages.h"
#include "core/FileSystem.h"

namespace quorlix {

// Nothing is put between what and the path, so what must bring its own trailing space, as "the
// chip image " does.
QString cannotReadText(const QString& what, const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot read ") + what + quoted(path) + QStringLiteral(": ") + reason;
}

QString notAFileReason(const QString& path)
{
    // Meant for a path already found not to be a regular file: a folder exists and gets the first
    // reason.
    return pathExists(path) ? QStringLiteral("it is not a regular file.") : QStringLiteral("no such file.");
}

QString missingOrUnreadableReason()
{
    return QStringLiteral("it is missing or not a readable file.");
}

QString becameShorterReason()
{
    return QStringLiteral("it became shorter while it was read.");
}

QString compileFailureText(const CompileFailure& failure, bool toStandardOutput)
{
    if (failure.kind == CompileFailureKind::FolderDeclined)
        return QStringLiteral("The folder ") + quoted(failure.path)
               + QStringLiteral(" does not exist.  Give --create-folders to create it.");
    if (toStandardOutput && failure.kind == CompileFailureKind::ImageNotWritten)
        return QStringLiteral("Cannot write the image to standard output: ") + failure.reason;
    // A slot file that is there but cannot be read says why, not that it cannot be found.
    if (failure.kind == CompileFailureKind::SlotFileMissing && !failure.reason.isEmpty())
        return QStringLiteral("Cannot read the BIN file of slot ") + terminalText(failure.switchPosition)
               + QStringLiteral(", ") + quoted(failure.path) + QStringLiteral(": ") + failure.reason;
    // Both sizes, and for a short file the option that would take it.
    if (failure.kind == CompileFailureKind::SlotFileWrongSize && failure.fileSize >= 0)
        return QStringLiteral("The BIN file of slot ") + terminalText(failure.switchPosition) + QStringLiteral(", ")
               + quoted(failure.path)
               + QStringLiteral(", is %1 bytes long, but the slot size is %2 bytes.")
                     .arg(failure.fileSize)
                     .arg(failure.binFileSize)
               + (failure.notADivisor ? QStringLiteral("\nA file fills its bank by repetition only when its size "
                                                      "divides the slot size.")
                  : failure.fileSize < failure.binFileSize
                      ? QStringLiteral("\nGive --pad BYTE to fill it up (0xFF for an erased chip).")
                      : QString());
    // The window's words, with the slot files' full paths rather than their path tags.
    CompileFailure expanded = failure;
    expanded.written = terminalText(failure.path);
    expanded.path = terminalText(failure.path);
    expanded.switchPosition = terminalText(failure.switchPosition);
    return compileFailureMessage(expanded).value_or(MessageRequest{}).text;
}

}  // namespace quorlix
