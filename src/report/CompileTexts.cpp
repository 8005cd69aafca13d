// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/CompileTexts.h"

#include "report/Report.h"
#include "report/SetStateText.h"

namespace quorlix {

namespace {

// Words the failures of a compile at two levels of detail. compileFailureText gives the short
// message for each kind, with CR LF between its lines; compileFailureDetails has fuller sentences
// for slot files that cannot be read or have the wrong size, and passes everything else on to
// compileFailureText with expanded fields. Messages about the output file end by saying what
// became of it, for which the two "Compile cancelled" constants and setStateText supply the words.
const QString kCrLf = QStringLiteral("\r\n");
const QString kNothingWritten = QStringLiteral("Compile cancelled.  Nothing was written.");
const QString kEarlierFileKept = QStringLiteral("Compile cancelled.  An earlier file of that name is left as it was.");

// What failed with the file, the reason and how the compile ended, one to a line.
QString fileFailure(const QString& what, const CompileFailure& failure, const QString& outcome)
{
    // The path follows what directly, so what has to end in its own colon and space.
    return what + failure.path + kCrLf + failure.reason + kCrLf + outcome;
}

}  // namespace

QString addingCaption(const QString& fileName)
{
    return QStringLiteral("Adding: ") + fileName;
}

// Does not test the size itself: the caller must already know that it does not fit the layout.
// Without an interleave the text simply calls the size odd, since only the byte swap then asks for
// whole 16-bit words.
QString slotSizeNotInLayoutText(qint32 binFileSize, const ByteLayout& layout)
{
    const QString sizeText = QStringLiteral("The slots of this EPROM mode are %1 bytes long").arg(binFileSize);
    if (layout.interleave == Interleave::None)
        return sizeText + QStringLiteral(", an odd size: the byte swap works on 16-bit words.");
    // %1 stands twice in the text and one arg fills both with the group size. With groups of 4
    // bytes, a slot of 4098 bytes would leave 2 over.
    return sizeText
           + QStringLiteral(
                 ", which is not a multiple of %1: the %2 interleave spreads rounds of %1 bytes "
                 "over the chips.")
                 .arg(layout.groupSize())
                 .arg(interleaveName(layout.interleave));
}

// Puts the path, written and switchPosition fields into the text as they are, so a caller that
// needs them prepared for a terminal has to do that first, as compileFailureDetails does.
QString compileFailureText(const CompileFailure& failure)
{
    switch (failure.kind) {
    case CompileFailureKind::NoMode:
        return QStringLiteral("Please select an EPROM mode");
    case CompileFailureKind::SlotFileMissing:
        return QStringLiteral("BIN File Missing: ") + failure.switchPosition + kCrLf + QStringLiteral("Cannot Find: ")
               + failure.written + kCrLf + QStringLiteral("Please verify that this file exists.");
    case CompileFailureKind::SlotFileWrongSize:
        return QStringLiteral("BIN File : ") + failure.switchPosition + kCrLf + failure.written + kCrLf
               + QStringLiteral("The file is not the correct size.  Please verify that this file is ")
               + QString::number(failure.binFileSize) + QStringLiteral(" bytes long.");
    case CompileFailureKind::SlotSizeNotInLayout:
        return slotSizeNotInLayoutText(failure.binFileSize, failure.layout) + QStringLiteral("  Nothing was written.");
    case CompileFailureKind::NoDestination:
        return QStringLiteral("Please enter a BIN file name");
    case CompileFailureKind::DestinationNotAFile:
        return fileFailure(QStringLiteral("Cannot replace the compiled BIN file: "), failure, kNothingWritten);
    case CompileFailureKind::DestinationIsInput:
        return QStringLiteral("The compiled BIN file would replace its own input: ") + failure.path + kCrLf
               + kNothingWritten;
    // A declined folder gives an empty text, so callers must be ready for a failure without a
    // message.
    case CompileFailureKind::FolderDeclined:
        return {};
    case CompileFailureKind::FolderNotCreated:
        return QStringLiteral("Failed to created directory.  Compile cancelled.");
    case CompileFailureKind::ImageNotCreated:
        return fileFailure(QStringLiteral("Cannot create the compiled BIN file: "), failure, kEarlierFileKept);
    case CompileFailureKind::ImageNotWritten:
        return fileFailure(QStringLiteral("Cannot write the compiled BIN file: "), failure, kEarlierFileKept);
    // When the failure carries a setLeft state, that state is described instead, because the plain
    // sentence that the earlier file is left as it was covers only the case without one.
    case CompileFailureKind::ImageNotReplaced:
        return fileFailure(QStringLiteral("Cannot replace the compiled BIN file: "), failure,
                           failure.setLeft
                               ? QStringLiteral("Compile cancelled.  ") + setStateText(*failure.setLeft, kCrLf)
                               : kEarlierFileKept);
    }
    return {};
}

// A negative fileSize means no size to report, so such a failure takes the general text at the
// end. For a slot of 524288 bytes, a file of 262144 gets the --pad hint and one of 600000 gets
// none; notADivisor is tested first, so its explanation replaces the hint even for a short file.
QString compileFailureDetails(const CompileFailure& failure)
{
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
    // The changes go into a copy, as the caller's failure is const. written is overwritten too,
    // because the slot file messages print that field and not path.
    expanded.written = terminalText(failure.path);
    expanded.path = terminalText(failure.path);
    expanded.switchPosition = terminalText(failure.switchPosition);
    return compileFailureText(expanded);
}

}  // namespace quorlix
