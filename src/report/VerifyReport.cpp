// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/VerifyReport.h"

#include "chip/DatFile.h"
#include "core/PathText.h"
#include "report/DiagnosisNotes.h"
#include "report/Report.h"
#include "report/SwitchFaultText.h"

#include <QJsonArray>

namespace quorlix {

namespace {

// One bank's report: its text fields and its JSON object.
struct BankReport {
    // Kept in the order of VerifyField, because callers index the list by that enum: a value added
    // in the middle here needs the same place there.
    QStringList fields;
    QJsonObject json;
};

// Builds both forms of one bank's report in a single pass, so the text line and the JSON object
// cannot disagree on a value. verifyBankFields takes the fields and verifyReportJson the object,
// each dropping the other half. The index must be valid in outcome.banks and in request.bankFiles,
// which are read as parallel lists. dat may be null, which leaves out the hash list's field and
// key.
BankReport bankReport(const VerifyRequest& request, const VerifyOutcome& outcome, qsizetype index, const DatFile* dat)
{
    const BankVerdict& bank = outcome.banks[index];
    const CompileSlot& slot = request.bankFiles[index];
    // Widened to 64 bits before multiplying. Bank 3 of 262144-byte banks starts at 786432, so a
    // first difference at 16 in the bank is reported at 786448 in the dump.
    const qint64 bankStart = index * qint64(request.mode.binFileSize);
    const QString status = bank.matches ? QStringLiteral("match") : QStringLiteral("differs");
    // The file's own sums where the bank holds it swapped, as compile gives them; the bank's fields
    // give it as burned.
    const ChecksumResult& fileSum = bank.ownFileSum.value_or(bank.fileSum);
    QString note;
    QJsonObject object{{QStringLiteral("index"), qint64(index)},
                       {QStringLiteral("label"), slot.switchPosition},
                       {QStringLiteral("file"), slot.binFile},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("differingBytes"), bank.differingBytes},
                       {QStringLiteral("crc32"), bank.bankSum.crc32Hex()},
                       {QStringLiteral("fileCrc32"), fileSum.crc32Hex()},
                       {QStringLiteral("sum"), sumJson(bank.bankSum.bytes, request.sumKind)},
                       {QStringLiteral("fileSum"), sumJson(fileSum.bytes, request.sumKind)},
                       {QStringLiteral("empty"), bank.diagnosis.kind == DiagnosisKind::Empty}};
    // A matching bank has no offsets: the JSON leaves out both keys, where the text fields show
    // "-" to keep their places in the line.
    if (!bank.matches) {
        object.insert(QStringLiteral("firstDifference"), bank.firstDifference);
        object.insert(QStringLiteral("firstDifferenceInDump"), bankStart + bank.firstDifference);
    }
    const BankDiagnosis& diagnosis = bank.diagnosis;
    // Only in these two kinds is diagnosis.slot used as an index into bankFiles; the note for the
    // other kinds comes from diagnosisNote.
    if (diagnosis.kind == DiagnosisKind::HoldsOtherFile || diagnosis.kind == DiagnosisKind::HoldsOtherFileSwapped) {
        const CompileSlot& other = request.bankFiles[diagnosis.slot];
        const bool swapped = diagnosis.kind == DiagnosisKind::HoldsOtherFileSwapped;
        // The slot by its label, as every line shows it, then its place counted from 1, as the window's slots do.
        note = QStringLiteral("holds %1%2, the file of slot %3 (bank %4 of %5)")
                   .arg(fileNameOf(other.binFile), swapped ? QStringLiteral(" byte-swapped") : QString(),
                        other.switchPosition)
                   .arg(diagnosis.slot + 1)
                   .arg(request.bankFiles.size());
        // The index here counts from 0, unlike the note: slot 2 of 4 reads "bank 3 of 4" in the
        // text and has index 2 in the JSON.
        object.insert(QStringLiteral("holds"), QJsonObject{{QStringLiteral("index"), qint64(diagnosis.slot)},
                                                           {QStringLiteral("label"), other.switchPosition},
                                                           {QStringLiteral("file"), other.binFile},
                                                           {QStringLiteral("byteSwapped"), swapped}});
    } else {
        note = diagnosisNote(diagnosis);
    }
    const QString none = QStringLiteral("-");
    BankReport report{{slot.switchPosition, slot.binFile, status, bank.matches ? none : hexOffset(bank.firstDifference),
                       bank.matches ? none : hexOffset(bankStart + bank.firstDifference),
                       QString::number(bank.differingBytes), bank.bankSum.crc32Hex(), fileSum.crc32Hex(),
                       bank.bankSum.bytes.hex(request.sumKind), fileSum.bytes.hex(request.sumKind), note},
                      object};
    // Appended after the note, so that without a hash list the list merely ends one field earlier
    // and the places of the others stay the same.
    if (dat) {
        const DatMatch match = dat->match(bank.bankSum);
        report.fields.append(datMatchText(match));
        report.json.insert(QStringLiteral("dat"), datMatchJson(match));
    }
    // In this case fileCrc32 and fileSum describe the file in its own byte order and need not
    // equal the bank's sums even for a match. The burned keys add the sums in the order the bank
    // is compared with.
    if (bank.ownFileSum) {
        report.json.insert(QStringLiteral("burnedCrc32"), bank.fileSum.crc32Hex());
        report.json.insert(QStringLiteral("burnedSum"), sumJson(bank.fileSum.bytes, request.sumKind));
    }
    return report;
}

// The dump's byte sums: its banks', one after the other.
ByteSums dumpSums(const VerifyOutcome& outcome)
{
    ByteSums sums;
    qint64 offset = 0;
    for (const BankVerdict& bank : outcome.banks) {
        // The offset tells add where in the dump the bank begins, so it is advanced only after the
        // call: with two 262144-byte banks the calls get 0 and 262144. The banks must be listed in
        // dump order for this to hold.
        sums.add(bank.bankSum.bytes, offset);
        offset += bank.bankSum.size;
    }
    return sums;
}

}  // namespace

// Joins up to three findings: the count of matching banks, the switch note, which brings its own
// leading "; ", and the common data line. The notes are added after the arg calls on the count, so
// a percent sign in a label is not taken for a placeholder.
QString verifySummary(const VerifyRequest& request, const VerifyOutcome& outcome)
{
    const QString matching = QStringLiteral("%1 of %2 banks match").arg(outcome.matching()).arg(outcome.banks.size())
                             + verifySwitchNote(request, outcome);
    // Pointers into outcome.banks rather than copies, as a diagnosis can be large; they are used
    // only within this call, while outcome is alive.
    std::vector<const BankDiagnosis*> diagnoses;
    for (const BankVerdict& bank : outcome.banks)
        diagnoses.push_back(&bank.diagnosis);
    bool stuckAtOne = false;
    // A negative result means that no data line is common to the differing banks. stuckAtOne is
    // filled in by the call and read only when a line was found.
    const int line = commonStuckDataLine(diagnoses, stuckAtOne);
    if (line < 0)
        return matching;
    return matching
           + QStringLiteral(
                 "; data line D%1 stuck at %2 in every differing bank: a fault of the chip or socket, "
                 "not of the files")
                 .arg(line)
                 .arg(int(stuckAtOne));
}

// Gives one tab-separated line per bank and then one for the dump, so four banks make five lines.
QStringList verifyReportLines(const VerifyRequest& request, const VerifyOutcome& outcome, const DatFile* dat)
{
    QStringList lines;
    for (QStringList& fields : verifyBankFields(request, outcome, dat)) {
        // Each field is escaped before the join, which keeps the separating tabs out of the
        // escaping. The fields are changed in place, in the temporary list that lives until the
        // loop ends.
        for (QString& field : fields)
            field = terminalText(field);
        lines.append(fields.join(u'\t'));
    }
    lines.append(terminalText(request.dumpName) + u'\t' + QString::number(outcome.dumpSize) + u'\t'
                 + dumpSums(outcome).hex(request.sumKind) + u'\t' + verifySummary(request, outcome));
    return lines;
}

// Returns the fields unescaped, for callers that show them elsewhere than in a terminal;
// verifyReportLines escapes them itself.
QList<QStringList> verifyBankFields(const VerifyRequest& request, const VerifyOutcome& outcome, const DatFile* dat)
{
    QList<QStringList> banks;
    for (qsizetype i = 0; i < outcome.banks.size(); ++i)
        banks.append(bankReport(request, outcome, i, dat).fields);
    return banks;
}

// Uses the same bankReport, dumpSums and verifySummary as the text report, and adds each bank's
// full diagnosis, of which the text has only the note.
QJsonObject verifyReportJson(const VerifyRequest& request, const VerifyOutcome& outcome, const DatFile* dat)
{
    QJsonArray banks;
    for (qsizetype i = 0; i < outcome.banks.size(); ++i) {
        // Built here only: with every range of a bank, the diagnosis can be large.
        QJsonObject bank = bankReport(request, outcome, i, dat).json;
        bank.insert(QStringLiteral("diagnosis"), diagnosisJson(outcome.banks[i].diagnosis));
        banks.append(bank);
    }
    return {{QStringLiteral("banks"), banks},
            {QStringLiteral("dump"), QJsonObject{{QStringLiteral("path"), request.dumpName},
                                                 {QStringLiteral("size"), outcome.dumpSize},
                                                 {QStringLiteral("sum"), sumJson(dumpSums(outcome), request.sumKind)}}},
            {QStringLiteral("matching"), qint64(outcome.matching())},
            {QStringLiteral("summary"), verifySummary(request, outcome)}};
}

}  // namespace quorlix
