// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/CheckFailureText.h"

#include "compile/CompileEngine.h"
#include "report/CompileTexts.h"
#include "report/Report.h"

namespace quorlix {

namespace {

using Kind = CheckFailure::Kind;

// Words a CheckFailure as one message, with checkFailureText choosing the sentence by kind and the
// helpers supplying its parts. An unreadable file is put together from its role, its path and its
// problem; slot files and layouts take their words from the compile texts, so a check and a
// compile describe them alike. The switches have no default label, so a compiler that warns about
// unhandled enum values can point to a new one; at run time such a value falls through to the
// return after the switch.
QString roleText(CheckFailure::Role role)
{
    switch (role) {
    case CheckFailure::Role::File:
        break;
    case CheckFailure::Role::Dump:
        return QStringLiteral("the dump ");
    case CheckFailure::Role::ChipImage:
        return QStringLiteral("the chip image ");
    case CheckFailure::Role::DatFile:
        return QStringLiteral("the DAT file ");
    }
    return {};
}

QString problemText(const CheckFailure& failure)
{
    switch (failure.problem) {
    case CheckFailure::Problem::System:
        // A system error has no fixed words: it leaves the switch and gives the reason stored in
        // the failure.
        break;
    case CheckFailure::Problem::NotAFile:
        return QStringLiteral("it is not a regular file.");
    case CheckFailure::Problem::NoSuchFile:
        return QStringLiteral("no such file.");
    case CheckFailure::Problem::MissingOrUnreadable:
        return missingOrUnreadableReason();
    case CheckFailure::Problem::BecameShorter:
        return becameShorterReason();
    }
    return failure.reason;
}

// These are sentence endings without a subject; the DatRom case of checkFailureText puts the file,
// line, rom and game in front.
QString datFaultText(CheckFailure::DatFault fault)
{
    switch (fault) {
    case CheckFailure::DatFault::GameWithoutName:
        return QStringLiteral("belongs to a game without a name attribute.");
    case CheckFailure::DatFault::NoName:
        return QStringLiteral("has no name attribute.");
    case CheckFailure::DatFault::NoSize:
        return QStringLiteral("has no size attribute.");
    case CheckFailure::DatFault::SizeNotACount:
        return QStringLiteral("has a size that is not a byte count in decimal digits.");
    case CheckFailure::DatFault::NoCrc:
        return QStringLiteral("has no crc attribute.");
    case CheckFailure::DatFault::CrcNotHex:
        return QStringLiteral("has a crc that is not eight hex digits.");
    case CheckFailure::DatFault::Sha1NotHex:
        return QStringLiteral("has a sha1 that is not forty hex digits.");
    }
    return {};
}

QString dumpSizeText(const CheckFailure& failure)
{
    const EPROMMode& mode = failure.mode;
    // The cast comes before the multiplication so that the product is worked out in 64 bits: 4
    // banks of 536870912 bytes make 2147483648, one more than a signed 32-bit number holds.
    const qint64 expected = qint64(mode.binCount) * mode.binFileSize;
    // Negative for a short dump, positive for a long one. With 4 x 524288 = 2097152 expected, a
    // dump of 2097151 bytes gives -1 and reads "1 byte too short"; the sign picks the last word
    // and qAbs keeps it out of the number.
    const qint64 off = failure.size - expected;
    QString text =
        QStringLiteral("The dump %1 is %2 bytes long, but EPROM mode %3 needs %4 x %5 = %6 bytes (%7 too %8).")
            .arg(quoted(failure.path))
            .arg(failure.size)
            .arg(mode.id)
            .arg(mode.binCount)
            .arg(mode.binFileSize)
            .arg(expected)
            .arg(qAbs(off) == 1 ? QStringLiteral("1 byte") : QStringLiteral("%1 bytes").arg(qAbs(off)))
            .arg(off < 0 ? QStringLiteral("short") : QStringLiteral("long"));
    // The second line appears only when the failure names another mode that the size fits.
    if (failure.fittingMode)
        text += QStringLiteral("\nIt has the size of EPROM mode %1 (%2): was the chip read with another setting?")
                    .arg(failure.fittingMode->id)
                    .arg(failure.fittingMode->description);
    return text;
}

}  // namespace

// what is joined directly to the quoted path, so it must be empty or end in a space, as the texts
// of roleText do.
QString cannotReadText(const QString& what, const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot read ") + what + quoted(path) + QStringLiteral(": ") + reason;
}

QString missingOrUnreadableReason()
{
    return QStringLiteral("it is missing or not a readable file.");
}

QString becameShorterReason()
{
    return QStringLiteral("it became shorter while it was read.");
}

QString anonymousFileFailureText(const AnonymousFileFailure& failure)
{
    switch (failure.step) {
    case AnonymousFileFailure::Step::Create:
        return QStringLiteral("Cannot create a temporary file: ") + failure.reason;
    case AnonymousFileFailure::Step::Read:
        // A failed read gets no introduction here; the reason is returned alone.
        break;
    case AnonymousFileFailure::Step::Hold:
        return QStringLiteral("Cannot hold what was read: ") + failure.reason;
    }
    return failure.reason;
}

QString cancelledText()
{
    return QStringLiteral("The verify was cancelled.");
}

QString checkFailureText(const CheckFailure& failure)
{
    switch (failure.kind) {
    case Kind::NoBanksToVerify:
        return QStringLiteral("EPROM mode %1 has no banks to verify.").arg(failure.mode.id);
    case Kind::NoBanksToCheck:
        return QStringLiteral("EPROM mode %1 has no banks to check.").arg(failure.mode.id);
    // The role may be empty, which leaves "Cannot read 'x': " and the problem.
    case Kind::Unreadable:
        return cannotReadText(roleText(failure.role), failure.path, problemText(failure));
    case Kind::DumpSize:
        return dumpSizeText(failure);
    // The slot's failure is turned into a CompileFailure first, so that the detailed compile text
    // can describe it.
    case Kind::SlotFile:
        return compileFailureDetails(compileFailure(failure.slot));
    // The shared sentence is used without the "Nothing was written." that compileFailureText adds,
    // as that remark is about a compile's output.
    case Kind::SlotSizeNotInLayout:
        return slotSizeNotInLayoutText(failure.mode.binFileSize, failure.layout);
    case Kind::Cancelled:
        return cancelledText();
    case Kind::ChipImageCount:
        return QStringLiteral("The %1 interleave takes %2 chip images, not %3.")
            .arg(interleaveName(failure.layout.interleave))
            .arg(failure.layout.chips())
            .arg(failure.count);
    // The sizes follow the order of the paths: %3 belongs to path and %4 to otherPath.
    case Kind::ChipImageSizes:
        return QStringLiteral("The chip images %1 and %2 differ in size: %3 and %4 bytes.")
            .arg(quoted(failure.path), quoted(failure.otherPath))
            .arg(failure.size)
            .arg(failure.otherSize);
    // A length such as 4097 bytes would leave half a word at the end. One size is enough for the
    // message, which speaks of the images together.
    case Kind::ChipImageOddSize:
        return QStringLiteral("The chip images are %1 bytes long: the %2 interleave needs 16-bit words.")
            .arg(failure.size)
            .arg(interleaveName(failure.layout.interleave));
    // Uses the Create step to share the wording for a file that could not be made; the next kind
    // has a sentence of its own about writing.
    case Kind::TemporaryFileNotCreated:
        return anonymousFileFailureText({AnonymousFileFailure::Step::Create, failure.reason});
    case Kind::TemporaryFile:
        return QStringLiteral("Cannot write a temporary file: ") + failure.reason;
    case Kind::DatNotXml:
        return QStringLiteral("The DAT file %1 is not well-formed XML at line %2, column %3: %4")
            .arg(quoted(failure.path))
            .arg(failure.line)
            .arg(failure.column)
            .arg(terminalText(failure.reason));
    // Here reason holds the bare name of the entity, and the text adds the "&" and ";" around it:
    // "foo" is shown as "&foo;".
    case Kind::DatUndeclaredEntity:
        return QStringLiteral(
                   "The DAT file %1 uses the entity &%2; at line %3, column %4 without declaring it (an external "
                   "DTD is never read).")
            .arg(quoted(failure.path), failure.reason)
            .arg(failure.line)
            .arg(failure.column);
    case Kind::DatNoDatafile:
        return QStringLiteral("The DAT file %1 is no Logiqx XML DAT: it has no datafile element.")
            .arg(quoted(failure.path));
    // The text ends in a space because datFaultText completes it, as in "rom 'a' of game 'b' has
    // no size attribute."
    case Kind::DatRom:
        return QStringLiteral("The DAT file %1, line %2: rom %3 of game %4 ")
                   .arg(quoted(failure.path))
                   .arg(failure.line)
                   .arg(quoted(failure.romName), quoted(failure.gameName))
               + datFaultText(failure.datFault);
    }
    return {};
}

}  // namespace quorlix
