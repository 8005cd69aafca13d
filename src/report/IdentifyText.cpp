// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/IdentifyText.h"

#include "report/CheckFailureText.h"
#include "report/Report.h"
#include "report/SetStateText.h"
#include "report/SwitchFaultText.h"

#include <QStringList>

namespace quorlix {

// Words the results of identifying a dump: how it was read, what each bank is and how it was
// found, and why an identification failed. For a bank, bankName and howFound go together: the
// first gives the name and the second its source, and both depend on foundAs. The functions keep
// no state and work only on what they are passed.
QString readingName(const DumpReading& reading)
{
    return reading.byteSwapped ? QStringLiteral("byte-swapped") : QStringLiteral("as read");
}

QString readingSummary(const DumpReading& reading)
{
    const QString named = QStringLiteral("%1 of %2 banks named").arg(reading.named()).arg(reading.banks.size());
    // The text is empty unless the equal banks form the pattern of a stuck select line, so banks
    // that are equal in some other way add nothing to the summary.
    const QString repeated = repeatedBanksText(reading.firstEqualBanks(), reading.labels, reading.mode.binFileSize);
    return repeated.isEmpty() ? named : named + QStringLiteral("; ") + repeated;
}

namespace {

// "file", "DAT: game `G`, rom `R`" or both, for what knows a bank.
QString sourceText(const KnownName& name)
{
    // With both sources the text reads "file; DAT: game `G`, rom `R`"; with neither it is empty.
    QStringList parts;
    if (!name.file.isEmpty())
        parts.append(QStringLiteral("file"));
    if (name.rom)
        parts.append(QStringLiteral("DAT: game `%1`, rom `%2`").arg(name.rom->game, name.rom->name));
    return parts.join(QStringLiteral("; "));
}

}  // namespace

// Besides naming the state, this is bankName's last resort for a bank with neither file nor rom.
QString foundAsName(FoundAs foundAs)
{
    switch (foundAs) {
    case FoundAs::Itself:
        return QStringLiteral("itself");
    case FoundAs::ByteSwapped:
        return QStringLiteral("byte-swapped");
    case FoundAs::Repeated:
        return QStringLiteral("repeated");
    case FoundAs::Erased:
        return QStringLiteral("erased");
    case FoundAs::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

// The bank's name: the file, else the hash list's rom, else "erased" or "unknown".
QString bankName(const BankIdentity& bank)
{
    if (!bank.name.file.isEmpty())
        return bank.name.file;
    if (bank.name.rom)
        return bank.name.rom->name;
    return foundAsName(bank.foundAs);
}

// How the bank was found: "file", "DAT: ..., byte-swapped", "file, repeated 2 times", "all 0xFF", "-".
QString howFound(const BankIdentity& bank)
{
    switch (bank.foundAs) {
    case FoundAs::Itself:
        return sourceText(bank.name);
    case FoundAs::ByteSwapped:
        return sourceText(bank.name) + QStringLiteral(", byte-swapped");
    case FoundAs::Repeated:
        // The arg call applies to the literal alone, before the joining, so a percent sign in a
        // file or rom name is left as it is.
        return sourceText(bank.name) + QStringLiteral(", repeated %1 times").arg(bank.repeats);
    case FoundAs::Erased:
        return QStringLiteral("all 0xFF");
    case FoundAs::Unknown:
        break;
    }
    return QStringLiteral("-");
}

// "No EPROM mode's image has the 48 bytes of the dump 'x'; the modes' images have: 64 bytes (mode
// 4), 32 bytes (modes 3, 5)."
QString noModeFitsText(const QString& dumpName, qint64 size, const QList<EPROMMode>& modes)
{
    // Only the modes that can hold an image have one to name.
    QList<EPROMMode> holding;
    for (const EPROMMode& mode : modes) {
        if (mode.holdsImage())
            holding.append(mode);
    }
    QList<qint64> sizes;
    for (const EPROMMode& mode : std::as_const(holding)) {
        // The product is computed as qint64 so that a large image does not overflow a narrower
        // integer.
        const qint64 imageSize = qint64(mode.binCount) * mode.binFileSize;
        // Each size is kept once, in the order in which the modes first have it, and the message
        // lists them in that order.
        if (!sizes.contains(imageSize))
            sizes.append(imageSize);
    }
    QStringList parts;
    for (const qint64 imageSize : sizes) {
        QStringList ids;
        // A second pass gathers the modes that share a size. If mode 4 has 4 banks of 16 bytes and
        // modes 3 and 5 have 2 each, this gives "64 bytes (mode 4)" and "32 bytes (modes 3, 5)".
        for (const EPROMMode& mode : std::as_const(holding)) {
            if (qint64(mode.binCount) * mode.binFileSize == imageSize)
                ids.append(QString::number(mode.id));
        }
        parts.append(QStringLiteral("%1 bytes (mode%2 %3)")
                         .arg(imageSize)
                         .arg(ids.size() == 1 ? QString() : QStringLiteral("s"), ids.join(QStringLiteral(", "))));
    }
    return QStringLiteral("No EPROM mode's image has the %1 bytes of the dump %2; the modes' images have: %3.")
        .arg(size)
        .arg(quoted(dumpName), parts.isEmpty() ? QStringLiteral("no mode") : parts.join(QStringLiteral(", ")));
}

QString identifyFailureText(const IdentifyFailure& failure)
{
    QString text;
    switch (failure.kind) {
    case IdentifyFailure::Kind::Check:
        text = checkFailureText(failure.check);
        break;
    case IdentifyFailure::Kind::FolderUnreadable:
        text = QStringLiteral("The folder %1 cannot be read: %2").arg(failure.path, failure.reason);
        break;
    case IdentifyFailure::Kind::FileExists:
        text = QStringLiteral("The file ") + quoted(failure.path) + QStringLiteral(" exists already.");
        break;
    case IdentifyFailure::Kind::BankNotWritten:
        text = QStringLiteral("Cannot write the bank file ") + quoted(failure.path) + QStringLiteral(": ")
               + failure.reason;
        // Returns early because some files may have changed: the state of each file takes the
        // place of "Nothing was written.", which would be untrue here.
        if (failure.left)
            return text + u'\n' + setStateText(*failure.left, QStringLiteral("\n"));
        break;
    }
    // Any failure that gets this far while banks were being written, a failed check too, came
    // without a file state to report, so the second line is added.
    return failure.writingBanks ? text + QStringLiteral("\nNothing was written.") : text;
}

}  // namespace quorlix
