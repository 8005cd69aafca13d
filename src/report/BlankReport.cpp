// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/BlankReport.h"

#include "core/BankOrder.h"
#include "report/Report.h"

#include <QJsonArray>

namespace quorlix {

// Reports a blank check either as tab-separated lines or as a JSON object, both built from the
// same outcome and ending in the summary made here. Both walk the banks by position and take the
// label at the same position, which is why the switch labels are first put into bank order.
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
        // The first offset counts from the start of the bank, the second from the start of the
        // dump: in bank 2 with banks of 524288 bytes, offset 16 is dump offset 2 * 524288 + 16 =
        // 1048592. A missing label comes out as an empty field, so the columns stay in place.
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
        // A blank bank has no first offset, so both offsets are JSON null rather than 0, which
        // would be a real position.
        banks.append(
            QJsonObject{{QStringLiteral("label"), labels.value(i)},
                        {QStringLiteral("blank"), bank.blank()},
                        {QStringLiteral("firstNonBlank"), bank.blank() ? QJsonValue() : QJsonValue(bank.firstNonBlank)},
                        {QStringLiteral("dumpOffset"),
                         bank.blank() ? QJsonValue() : QJsonValue(i * mode.binFileSize + bank.firstNonBlank)},
                        {QStringLiteral("nonBlankBytes"), bank.nonBlankBytes}});
    }
    // "blank" is a number here, the count of blank banks, but a boolean inside each bank.
    return {{QStringLiteral("banks"), banks},
            {QStringLiteral("dump"),
             QJsonObject{{QStringLiteral("path"), dumpName}, {QStringLiteral("size"), outcome.dumpSize}}},
            {QStringLiteral("blank"), outcome.blankBanks()},
            {QStringLiteral("summary"), blankSummary(outcome)}};
}

}  // namespace quorlix
