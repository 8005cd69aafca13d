// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "compile/CompileMessages.h"

#include "compile/SetStateText.h"

namespace quorlix {

namespace {

// Turns a finished compile's failure into the title, text, buttons and icon of a message box, and
// words the questions and reasons that go with it. The functions keep no state; their result
// depends on their arguments and the fixed texts alone. compileFailureMessage picks the wording by
// the failure's kind and reads just the fields that kind needs, building the box through the small
// helpers here.
const QString kCrLf = QStringLiteral("\r\n");
const QString kNothingWritten = QStringLiteral("Compile cancelled.  Nothing was written.");
const QString kEarlierFileKept = QStringLiteral("Compile cancelled.  An earlier file of that name is left as it was.");

MessageRequest plain(const QString& text)
{
    return {kApplicationTitle, text, MessageButtons::Ok, MessageIcon::None};
}

MessageRequest critical(const QString& text)
{
    return {kApplicationTitle, text, MessageButtons::Ok, MessageIcon::Critical};
}

// What failed with the file, the reason and how the compile ended, one to a line.
MessageRequest fileFailure(const QString& what, const CompileFailure& failure, const QString& outcome)
{
    // The first text runs straight into the path, so it must bring its own ": ". An empty reason
    // would leave a blank line before the outcome.
    return critical(what + failure.path + kCrLf + failure.reason + kCrLf + outcome);
}

}  // namespace

QString createFolderQuestion(const QString& folder)
{
    return QStringLiteral("The path specified: '") + folder
           + QStringLiteral("' does not exist.  Do you want to create it?");
}

QString slotSizeNotInLayoutText(qint32 binFileSize, const ByteLayout& layout)
{
    const QString sizeText = QStringLiteral("The slots of this EPROM mode are %1 bytes long").arg(binFileSize);
    // Without an interleave only the byte swap can object to a size, so the odd size is the whole
    // explanation.
    if (layout.interleave == Interleave::None)
        return sizeText + QStringLiteral(", an odd size: the byte swap works on 16-bit words.");
    // Both arg calls bind to this literal alone, as sizeText already holds its number. The first
    // fills both places of %1, the second %2. With a group size of 4, a slot of 32770 bytes is
    // 8192 rounds with 2 bytes over.
    return sizeText
           + QStringLiteral(
                 ", which is not a multiple of %1: the %2 interleave spreads rounds of %1 bytes "
                 "over the chips.")
                 .arg(layout.groupSize())
                 .arg(interleaveName(layout.interleave));
}

std::optional<MessageRequest> compileFailureMessage(const CompileFailure& failure)
{
    switch (failure.kind) {
    // NoMode is also the kind of a default-constructed CompileFailure, so one left unfilled shows
    // this text.
    case CompileFailureKind::NoMode:
        return plain(QStringLiteral("Please select an EPROM mode"));
    case CompileFailureKind::SlotFileMissing:
        // Shows the slot's text as written, with its path tags, not the expanded path that was
        // looked up.
        return plain(QStringLiteral("BIN File Missing: ") + failure.switchPosition + kCrLf
                     + QStringLiteral("Cannot Find: ") + failure.written + kCrLf
                     + QStringLiteral("Please verify that this file exists."));
    case CompileFailureKind::SlotFileWrongSize:
        return plain(QStringLiteral("BIN File : ") + failure.switchPosition + kCrLf + failure.written + kCrLf
                     + QStringLiteral("The file is not the correct size.  Please verify that this file is ")
                     + QString::number(failure.binFileSize) + QStringLiteral(" bytes long."));
    case CompileFailureKind::SlotSizeNotInLayout:
        // The reason must be a complete sentence here, since the outcome follows it on the same
        // line.
        return plain(failure.reason + QStringLiteral("  Nothing was written."));
    case CompileFailureKind::NoDestination:
        return plain(QStringLiteral("Please enter a BIN file name"));
    case CompileFailureKind::DestinationNotAFile:
        return fileFailure(QStringLiteral("Cannot replace the compiled BIN file: "), failure, kNothingWritten);
    case CompileFailureKind::DestinationIsInput:
        return critical(QStringLiteral("The compiled BIN file would replace its own input: ") + failure.path + kCrLf
                        + kNothingWritten);
    // The user has just answered the question about the folder, so no box follows.
    case CompileFailureKind::FolderDeclined:
        return std::nullopt;
    case CompileFailureKind::FolderNotCreated:
        return critical(QStringLiteral("Failed to created directory.  Compile cancelled."));
    case CompileFailureKind::ImageNotCreated:
        return fileFailure(QStringLiteral("Cannot create the compiled BIN file: "), failure, kEarlierFileKept);
    case CompileFailureKind::ImageNotWritten:
        return fileFailure(QStringLiteral("Cannot write the compiled BIN file: "), failure, kEarlierFileKept);
    // With setLeft, some chip images could not be put back, so saying that the earlier file is
    // unchanged would be untrue; the state of the set is told instead.
    case CompileFailureKind::ImageNotReplaced:
        return fileFailure(QStringLiteral("Cannot replace the compiled BIN file: "), failure,
                           failure.setLeft
                               ? QStringLiteral("Compile cancelled.  ") + setStateText(*failure.setLeft, kCrLf)
                               : kEarlierFileKept);
    }
    // Reached only by a value outside the enumeration. Without a default label, compilers that
    // check enum switches can report a newly added kind.
    return std::nullopt;
}

}  // namespace quorlix
