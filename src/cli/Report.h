#pragma once

#include "cli/Checksum.h"

#include <QJsonObject>
#include <QString>

namespace quorlix {

// A name or text as the messages quote it, in single quotes.
QString quoted(const QString& text);

// One line of checksum output: a slot or bank (with its index and switch label), an image or a file.
struct ChecksumRecord {
    qsizetype index = -1;  // slot index; -1 for an image or a plain file, which have no label
    QString label;
    QString path;
    ChecksumResult sum;
};

// The text line: [label TAB] path TAB size TAB CRC32 TAB SHA-1. The label stands only in slot lines.
QString checksumLine(const ChecksumRecord& record);

// The same as a JSON object: index and label for a slot, then path (as "file" for a slot), size,
// crc32 and sha1.
QJsonObject checksumJson(const ChecksumRecord& record);

}  // namespace quorlix
