// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/BlankCheck.h"

#include "chip/ChipMessages.h"
#include "chip/Report.h"
#include "chip/VerifyDump.h"
#include "core/BankOrder.h"
#include "core/FileSystem.h"
#include "slots/SlotLayout.h"

#include <QFile>
#include <QJsonArray>

#include <algorithm>
#include <cstring>

namespace quorlix {

namespace {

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
                if (bank.blank())
                    bank.firstNonBlank = offset + i;
                ++bank.nonBlankBytes;
            }
        }
    }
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

Result<BlankOutcome> blankCheck(const QString& dumpName, const QString& dumpPath, const EPROMMode& mode,
                                const QList<EPROMMode>& otherModes, ProgressSink& progress)
{
    if (mode.binCount <= 0 || mode.binFileSize < 0)
        return unexpected(QStringLiteral("EPROM mode %1 has no banks to check.").arg(mode.id));
    // Only a regular file is opened: opening a pipe would wait for a writer.
    const QString theDump = QStringLiteral("the dump ");
    if (!isRegularFile(dumpPath))
        return unexpected(cannotReadText(theDump, dumpName, notAFileReason(dumpPath)));
    QFile dump;
    if (const Result<void> opened = openForReading(dump, dumpPath, QIODevice::Unbuffered); !opened)
        return unexpected(cannotReadText(theDump, dumpName, opened.error()));
    BlankOutcome outcome;
    outcome.dumpSize = dump.size();
    if (const Result<void> sized = checkDumpSize(dumpName, outcome.dumpSize, mode, otherModes); !sized)
        return unexpected(sized.error());
    const uchar* const bytes = outcome.dumpSize > 0 ? dump.map(0, outcome.dumpSize) : nullptr;
    if (outcome.dumpSize > 0 && !bytes)
        return unexpected(cannotReadText(theDump, dumpName, dump.errorString()));

    const QStringList labels = inBankOrder(mode, switchLabels(mode.switchDisplay));
    const qint64 bankSize = mode.binFileSize;
    for (qsizetype i = 0; i < mode.binCount; ++i) {
        BankBlankness bank;
        const QString what = QStringLiteral("Checking: ") + labels.value(i);
        for (qint64 at = 0; at < bankSize; at += kProgressStep) {
            const qint64 n = qMin(bankSize - at, kProgressStep);
            countNonBlank(bytes + i * bankSize + at, n, at, bank);
            progress.update(i * bankSize + at + n, what);
        }
        outcome.banks.append(bank);
    }
    return outcome;
}

QString blankSummary(const BlankOutcome& outcome)
{
    return QStringLiteral("%1 of %2 banks blank").arg(outcome.blankBanks()).arg(outcome.banks.size());
}

QStringList blankReportLines(const QString& dumpName, const EPROMMode& mode, const BlankOutcome& outcome)
{
    const QStringList labels = inBankOrder(mode, switchLabels(mode.switchDisplay));
    QStringList lines;
    for (qsizetype i = 0; i < outcome.banks.size(); ++i) {
        const BankBlankness& bank = outcome.banks[i];
        const QString none = QStringLiteral("-");
        lines.append(QStringList{terminalText(labels.value(i)),
                                 bank.blank() ? QStringLiteral("blank") : QStringLiteral("not blank"),
                                 bank.blank() ? none : hexOffset(bank.firstNonBlank),
                                 bank.blank() ? none : hexOffset(i * mode.binFileSize + bank.firstNonBlank),
                                 QString::number(bank.nonBlankBytes)}
                         .join(u'\t'));
    }
    lines.append(terminalText(dumpName) + u'\t' + QString::number(outcome.dumpSize) + u'\t' + blankSummary(outcome));
    return lines;
}

QJsonObject blankReportJson(const QString& dumpName, const EPROMMode& mode, const BlankOutcome& outcome)
{
    const QStringList labels = inBankOrder(mode, switchLabels(mode.switchDisplay));
    QJsonArray banks;
    for (qsizetype i = 0; i < outcome.banks.size(); ++i) {
        const BankBlankness& bank = outcome.banks[i];
        banks.append(
            QJsonObject{{QStringLiteral("label"), labels.value(i)},
                        {QStringLiteral("blank"), bank.blank()},
                        {QStringLiteral("firstNonBlank"), bank.blank() ? QJsonValue() : QJsonValue(bank.firstNonBlank)},
                        {QStringLiteral("dumpOffset"),
                         bank.blank() ? QJsonValue() : QJsonValue(i * mode.binFileSize + bank.firstNonBlank)},
                        {QStringLiteral("nonBlankBytes"), bank.nonBlankBytes}});
    }
    return {{QStringLiteral("banks"), banks},
            {QStringLiteral("dump"),
             QJsonObject{{QStringLiteral("path"), dumpName}, {QStringLiteral("size"), outcome.dumpSize}}},
            {QStringLiteral("blank"), outcome.blankBanks()},
            {QStringLiteral("summary"), blankSummary(outcome)}};
}

}  // namespace quorlix
