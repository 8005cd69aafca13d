// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/BlankCheck.h"

#include "chip/VerifyDump.h"
#include "core/BankOrder.h"
#include "core/FileSystem.h"

#include <QFile>

#include <algorithm>
#include <cstring>

namespace quorlix {

namespace {

// Reports, for a bank-by-bank blank check, how many bytes of a dump are not 0xFF and where the
// first one stands. blankCheck() first turns away a mode without banks, a path that is not a
// regular file and a dump of an unfitting size, then maps the dump. Each bank goes piece by piece
// through countNonBlank(), which adds to one BankBlankness, and progress is reported after each
// piece.
constexpr qint64 kProgressStep = 1024 * 1024;

// The first byte of a block that is not 0xFF, and how many are not, eight bytes at a time.
void countNonBlank(const uchar* data, qint64 size, qint64 offset, BankBlankness& bank)
{
    constexpr quint64 kErased = ~quint64(0);
    qint64 at = 0;
    for (; at + 8 <= size; at += 8) {
        quint64 word;
        std::memcpy(&word, data + at, sizeof word);
        if (word == kErased)
            continue;
        for (qint64 i = at; i < at + 8; ++i) {
            if (data[i] != 0xFF) {
                // True only until the first hit, so later hits, even in later pieces of the same
                // bank, leave the offset alone. A hit at i = 5 of the piece at offset 1048576
                // gives 1048581.
                if (bank.blank())
                    bank.firstNonBlank = offset + i;
                ++bank.nonBlankBytes;
            }
        }
    }
    // The last 0 to 7 bytes: of 13, the loop above takes 0 to 7 and this one 8 to 12.
    for (; at < size; ++at) {
        if (data[at] != 0xFF) {
            if (bank.blank())
                bank.firstNonBlank = offset + at;
            ++bank.nonBlankBytes;
        }
    }
}

}  // namespace

qsizetype BlankOutcome::blankBanks() const
{
    return std::count_if(banks.cbegin(), banks.cend(), [](const BankBlankness& bank) { return bank.blank(); });
}

Result<BlankOutcome, CheckFailure> blankCheck(const QString& dumpName, const QString& dumpPath, const EPROMMode& mode,
                                              const QList<EPROMMode>& otherModes, ProgressSink& progress)
{
    if (mode.binCount <= 0 || mode.binFileSize < 0) {
        CheckFailure failure{CheckFailure::Kind::NoBanksToCheck};
        failure.mode = mode;
        return unexpected(failure);
    }
    // Only a regular file is opened: opening a pipe would wait for a writer.
    const auto unreadableDump = [&](const QString& reason) {
        return unexpected(unreadable(CheckFailure::Role::Dump, dumpName, CheckFailure::Problem::System, reason));
    };
    if (!isRegularFile(dumpPath))
        return unexpected(notARegularFile(CheckFailure::Role::Dump, dumpName, dumpPath));
    QFile dump;
    if (const Result<void> opened = openForReading(dump, dumpPath, QIODevice::Unbuffered); !opened)
        return unreadableDump(opened.error());
    BlankOutcome outcome;
    outcome.dumpSize = dump.size();
    // Must come before the bank loop, which reads binCount x binFileSize bytes without looking at
    // dumpSize again.
    if (const Result<void, CheckFailure> sized = checkDumpSize(dumpName, outcome.dumpSize, mode, otherModes); !sized)
        return unexpected(sized.error());
    // An empty dump cannot be mapped, so null is a failure only when there are bytes. With a bank
    // size of 0 the piece loop never runs and the pointer is not read.
    const uchar* const bytes = outcome.dumpSize > 0 ? dump.map(0, outcome.dumpSize) : nullptr;
    if (outcome.dumpSize > 0 && !bytes)
        return unreadableDump(dump.errorString());

    const QStringList labels = inBankOrder(mode, switchLabels(mode.switchDisplay));
    const qint64 bankSize = mode.binFileSize;
    for (qsizetype i = 0; i < mode.binCount; ++i) {
        BankBlankness bank;
        for (qint64 at = 0; at < bankSize; at += kProgressStep) {
            const qint64 n = qMin(bankSize - at, kProgressStep);
            countNonBlank(bytes + i * bankSize + at, n, at, bank);
            // Counted from the start of the dump, not of the bank: with banks of 1572864 bytes,
            // bank 1 reports 2621440, then 3145728.
            progress.update(i * bankSize + at + n, labels.value(i));
        }
        outcome.banks.append(bank);
    }
    return outcome;
}

}  // namespace quorlix
