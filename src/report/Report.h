// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/Checksum.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace quorlix {

// Text from a name, a label or a DAT as the terminal is given it: control characters are shown
// escaped, as "\n", "\t", "\r" or "\x1b", so that a name keeps a result on its line and sends the
// terminal no escape sequence; a byte of a file name that is not UTF-8 as the window shows it, "\xFE".
QString terminalText(const QString& text);

// A name or text as the messages quote it, in single quotes, shown as terminalText shows it.
QString quoted(const QString& text);

// "0x1A10": an offset in a bank or a dump as the reports give it.
QString hexOffset(qint64 offset);

// One line of checksum output: a slot or bank (with its index and switch label), an image or a file.
struct ChecksumRecord {
    qsizetype index = -1;  // slot index; -1 for an image or a plain file, which have no label
    QString label;
    QString path;
    ChecksumResult sum;
};

// The text line: [label TAB] path TAB size TAB CRC32 TAB SHA-1 TAB the byte sum of that kind. The
// label stands only in slot lines; label and path as terminalText shows them.
QString checksumLine(const ChecksumRecord& record, SumKind kind);

// The same as a JSON object: index and label for a slot, then path (as "file" for a slot), size,
// crc32, sha1 and sum (as sumJson gives it).
QJsonObject checksumJson(const ChecksumRecord& record, SumKind kind);

// {"kind": "byte32", "value": "0001A2B3"}.
QJsonObject sumJson(const ByteSums& sums, SumKind kind);

// "CRC32: 1A2B3C4D", "SHA-1: ...", "SUM32: 0001A2B3": a run's checksums as the window shows them,
// the sum of all its bytes as quorlix-cli gives it by default. Without SHA-1 when the run has none.
QStringList checksumTextLines(const ChecksumResult& sum);

class DatFile;
struct DatMatch;

// What a hash list says of some bytes: "matches game `G`, rom `R`", "SHA-1 differs from game `G`,
// rom `R`" or "unknown to the DAT".
QString datMatchText(const DatMatch& match);
// The same as JSON: {"status": "match", "game": G, "rom": R}, "sha1-differs" or {"status": "unknown"}.
QJsonObject datMatchJson(const DatMatch& match);

// Fields that options add to the end of an output line, and to its JSON object.
struct ExtraFields {
    QStringList fields;
    QJsonObject json;

    QString addTo(const QString& line) const;
    QJsonObject addTo(QJsonObject object) const;
    void add(const QString& field, const QString& key, const QJsonValue& value);
    // What the hash list says of the bytes with these checksums; nothing without a list.
    void addDatMatch(const DatFile* dat, const ChecksumResult& sum);
};

}  // namespace quorlix
