// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/DiagnosisNotes.h"

#include "report/Report.h"

#include <QJsonArray>
#include <QStringList>

namespace quorlix {

namespace {

// Turns one BankDiagnosis into the two forms a report needs: a short English note and a JSON
// object. Both switch on the diagnosis's kind and read just the fields that belong to it, so a new
// kind needs a case in kindName, diagnosisNote and diagnosisJson alike. The note is for people and
// cuts a long list of ranges short, while the JSON keeps every range and gives offsets as plain
// numbers. A bank that holds another file gets no words here beyond its kind.
constexpr std::size_t kRangesOnLine = 8;  // the differing ranges a note lists at most

// The absolute value decides the ending because a shift may be negative: -1 gives "-1 byte", -3
// "-3 bytes" and 0 "0 bytes".
QString plural(qint64 count, const char* one)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(one)).arg(qAbs(count) == 1 ? "" : "s");
}

// The last offset belongs to the range, so equal ends mean a single byte: 0x30 to 0x30 gives
// "0x30", 0x10 to 0x1F gives "0x10-0x1F".
QString rangeText(const ByteRange& range)
{
    return range.first == range.last ? hexOffset(range.first) : hexOffset(range.first) + u'-' + hexOffset(range.last);
}

// These strings are the values of "kind" in the JSON output, so rewording one changes what readers
// of that output must look for. They are separate from the wording of the notes.
QString kindName(DiagnosisKind kind)
{
    switch (kind) {
    case DiagnosisKind::Match:
        return QStringLiteral("match");
    case DiagnosisKind::HoldsOtherFile:
        return QStringLiteral("holds");
    case DiagnosisKind::HoldsOtherFileSwapped:
        return QStringLiteral("holdsByteSwapped");
    case DiagnosisKind::Empty:
        return QStringLiteral("empty");
    case DiagnosisKind::ByteSwapped:
        return QStringLiteral("byteSwapped");
    case DiagnosisKind::DataLineStuck:
        return QStringLiteral("dataLineStuck");
    case DiagnosisKind::AddressLineStuck:
        return QStringLiteral("addressLineStuck");
    case DiagnosisKind::StoppedPartWay:
        return QStringLiteral("stoppedPartWay");
    case DiagnosisKind::NotErased:
        return QStringLiteral("notErased");
    case DiagnosisKind::WeakProgramming:
        return QStringLiteral("weakProgramming");
    case DiagnosisKind::Shifted:
        return QStringLiteral("shifted");
    case DiagnosisKind::PaddingDiffers:
        return QStringLiteral("paddingDiffers");
    case DiagnosisKind::HoldsFileRepeated:
        return QStringLiteral("holdsFileRepeated");
    case DiagnosisKind::Differences:
        return QStringLiteral("differences");
    case DiagnosisKind::LanesSwapped:
        return QStringLiteral("lanesSwapped");
    }
    return {};
}

}  // namespace

QString diagnosisNote(const BankDiagnosis& diagnosis)
{
    switch (diagnosis.kind) {
    case DiagnosisKind::Empty:
        return QStringLiteral("empty: not programmed");
    case DiagnosisKind::ByteSwapped:
        // The same finding has two causes: with expectedSwapped a swap was asked for and not made,
        // without it the programmer still has to be told to swap.
        return diagnosis.expectedSwapped
                   ? QStringLiteral("byte-swapped: burned without the byte swap that was asked for")
                   : QStringLiteral("byte-swapped: set the programmer's byte swap");
    case DiagnosisKind::DataLineStuck:
        return QStringLiteral("data line D%1 stuck at %2").arg(diagnosis.line).arg(int(diagnosis.stuckAtOne));
    case DiagnosisKind::AddressLineStuck:
        // A line stuck at 1 makes addresses with that bit at 0 read the bytes where it is 1, so
        // the lower half repeats the upper. With A4 stuck at 1, offset 0x00 reads what belongs at
        // 0x10; stuck at 0, offset 0x10 reads what belongs at 0x00.
        return QStringLiteral("address line A%1 stuck at %2: the %3 half repeats the %4")
            .arg(diagnosis.line)
            .arg(int(diagnosis.stuckAtOne))
            .arg(diagnosis.stuckAtOne ? QStringLiteral("lower") : QStringLiteral("upper"),
                 diagnosis.stuckAtOne ? QStringLiteral("upper") : QStringLiteral("lower"));
    case DiagnosisKind::StoppedPartWay:
        // blankFrom is the first blank offset, so the match ends one byte before it: 0x2000 gives
        // "matches up to 0x1FFF, then blank from 0x2000". This needs a blankFrom above 0.
        return QStringLiteral("matches up to %1, then blank from %2")
            .arg(hexOffset(diagnosis.blankFrom - 1), hexOffset(diagnosis.blankFrom));
    case DiagnosisKind::NotErased:
        return QStringLiteral("not erased: %1 with bits at 0 where the file has 1")
            .arg(plural(diagnosis.bytes, "byte"));
    case DiagnosisKind::WeakProgramming:
        return QStringLiteral("weak programming: %1 with bits at 1 where the file has 0")
            .arg(plural(diagnosis.bytes, "byte"));
    case DiagnosisKind::Shifted:
        // A negative number brings its own minus, so a sign is put in front of positive shifts
        // alone: 2 gives "+2 bytes", -1 gives "-1 byte".
        return QStringLiteral("shifted by %1%2 from %3")
            .arg(diagnosis.shift > 0 ? QStringLiteral("+") : QString())
            .arg(plural(diagnosis.shift, "byte"))
            .arg(hexOffset(diagnosis.shiftedFrom));
    case DiagnosisKind::PaddingDiffers:
        return QStringLiteral("padding differs from %1").arg(hexOffset(diagnosis.paddingFrom));
    case DiagnosisKind::HoldsFileRepeated:
        return QStringLiteral("holds its file repeated %1 times: --pad repeat builds it so").arg(diagnosis.repeats);
    case DiagnosisKind::Differences: {
        QStringList shown;
        for (std::size_t i = 0; i < std::min(kRangesOnLine, diagnosis.ranges.size()); ++i)
            shown.append(rangeText(diagnosis.ranges[i]));
        // The dots stand for the ranges left out, while the count in front is of all of them: ten
        // ranges give "10 ranges: ", the first eight and then "...".
        if (diagnosis.ranges.size() > kRangesOnLine)
            shown.append(QStringLiteral("..."));
        return plural(qint64(diagnosis.ranges.size()), "range") + QStringLiteral(": ")
               + shown.join(QStringLiteral(", "));
    }
    case DiagnosisKind::LanesSwapped: {
        QStringList order;
        for (const int chip : diagnosis.laneOrder)
            order.append(QString::number(chip));
        // The chip numbers stand in the order of laneOrder, so 1 and 0 give "1,0". The ending
        // tells that this order yields the same bytes as a byte swap.
        return QStringLiteral("lanes swapped: the dumps fit in the order %1").arg(order.join(u','))
               + (diagnosis.sameAsByteSwap ? QStringLiteral(", the same bytes as a byte swap") : QString());
    }
    // These kinds leave the note empty. For the two held-file kinds the caller has to word the
    // note, as the diagnosis alone does not name the file here.
    case DiagnosisKind::Match:
    case DiagnosisKind::HoldsOtherFile:
    case DiagnosisKind::HoldsOtherFileSwapped:
        break;
    }
    return {};
}

// The object starts with its kind and gains the keys of that kind alone, so a reader must look at
// "kind" before it expects any other key.
QJsonObject diagnosisJson(const BankDiagnosis& diagnosis)
{
    QJsonObject object{{QStringLiteral("kind"), kindName(diagnosis.kind)}};
    switch (diagnosis.kind) {
    case DiagnosisKind::DataLineStuck:
    case DiagnosisKind::AddressLineStuck:
        // The line is a string with its letter, "D3" or "A14", so that data and address lines stay
        // distinct; stuckAt is the number 0 or 1, not a boolean.
        object.insert(QStringLiteral("line"),
                      (diagnosis.kind == DiagnosisKind::DataLineStuck ? u'D' : u'A') + QString::number(diagnosis.line));
        object.insert(QStringLiteral("stuckAt"), int(diagnosis.stuckAtOne));
        break;
    case DiagnosisKind::StoppedPartWay:
        object.insert(QStringLiteral("blankFrom"), diagnosis.blankFrom);
        break;
    case DiagnosisKind::NotErased:
    case DiagnosisKind::WeakProgramming:
        object.insert(QStringLiteral("bytes"), diagnosis.bytes);
        break;
    case DiagnosisKind::Shifted:
        object.insert(QStringLiteral("shift"), diagnosis.shift);
        object.insert(QStringLiteral("fromInDump"), diagnosis.shiftedFrom);
        break;
    case DiagnosisKind::PaddingDiffers:
        object.insert(QStringLiteral("paddingFrom"), diagnosis.paddingFrom);
        break;
    case DiagnosisKind::HoldsFileRepeated:
        object.insert(QStringLiteral("repeats"), diagnosis.repeats);
        break;
    case DiagnosisKind::Differences: {
        QJsonArray ranges;
        // Each range becomes a pair of numbers, both ends included: 0x10-0x1F is [16, 31]. None is
        // dropped, unlike in the note.
        for (const ByteRange& range : diagnosis.ranges)
            ranges.append(QJsonArray{range.first, range.last});
        object.insert(QStringLiteral("ranges"), ranges);
        // The cast picks one of QJsonValue's number types; an unsigned size would be ambiguous
        // between them.
        object.insert(QStringLiteral("rangeCount"), qint64(diagnosis.ranges.size()));
        break;
    }
    case DiagnosisKind::LanesSwapped: {
        QJsonArray order;
        for (const int chip : diagnosis.laneOrder)
            order.append(chip);
        object.insert(QStringLiteral("laneOrder"), order);
        object.insert(QStringLiteral("sameAsByteSwap"), diagnosis.sameAsByteSwap);
        break;
    }
    case DiagnosisKind::ByteSwapped:
        object.insert(QStringLiteral("expectedSwapped"), diagnosis.expectedSwapped);
        break;
    case DiagnosisKind::Match:
    case DiagnosisKind::HoldsOtherFile:
    case DiagnosisKind::HoldsOtherFileSwapped:
    case DiagnosisKind::Empty:
        break;
    }
    return object;
}

}  // namespace quorlix
