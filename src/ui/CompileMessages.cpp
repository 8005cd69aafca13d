// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "ui/CompileMessages.h"

#include "report/CompileTexts.h"

namespace quorlix {

// Words the compile's folder question and turns a compile failure into the message box the window
// shows. The kind of the failure decides whether there is a box and which icon it has; the words
// come from compileFailureText().
QString createFolderQuestion(const QString& folder)
{
    return QStringLiteral("The path specified: '") + folder
           + QStringLiteral("' does not exist.  Do you want to create it?");
}

std::optional<MessageRequest> compileFailureMessage(const CompileFailure& failure)
{
    // There is no default case, so a compiler that warns of unhandled enumerators points here when
    // a kind is added. Until it is listed, such a kind gets a box without an icon.
    switch (failure.kind) {
    case CompileFailureKind::FolderDeclined:
        return std::nullopt;
    // A failure with a file, or one that refuses to replace an input, is critical.
    case CompileFailureKind::DestinationNotAFile:
    case CompileFailureKind::DestinationIsInput:
    case CompileFailureKind::FolderNotCreated:
    case CompileFailureKind::ImageNotCreated:
    case CompileFailureKind::ImageNotWritten:
    case CompileFailureKind::ImageNotReplaced:
        return MessageRequest{kApplicationTitle, compileFailureText(failure), MessageButtons::Ok,
                              MessageIcon::Critical};
    case CompileFailureKind::NoMode:
    case CompileFailureKind::SlotFileMissing:
    case CompileFailureKind::SlotFileWrongSize:
    case CompileFailureKind::SlotSizeNotInLayout:
    case CompileFailureKind::NoDestination:
        break;
    }
    return MessageRequest{kApplicationTitle, compileFailureText(failure), MessageButtons::Ok, MessageIcon::None};
}

}  // namespace quorlix
