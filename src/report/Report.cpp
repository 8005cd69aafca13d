// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "report/Report.h"

#include "chip/DatFile.h"
#include "core/PathEncoding.h"

#include <algorithm>

namespace quorlix {

// Holds the building blocks of the reports: escaped text, offsets, checksum records and hash list
// matches, each as text and, where needed, as JSON. Text lines pass names through terminalText, so
// a TAB or line break in a name cannot split a field or a line. JSON objects take the names
// unescaped, since writing JSON does its own escaping. ExtraFields gathers what options add and
// puts it at the end of a finished line or into a finished object.
QString terminalText(const QString& text)
{
    // A byte of a name that is not UTF-8 is shown as the window shows it, not as a replacement character.
    const auto isControl = [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0); };
    // Control characters here are those below 0x20, 0x7F, and 0x80 to 0x9F, the last because some
    // terminals act on them as they do on an escape sequence.
    const auto isShownEscaped = [&](QChar c) { return isControl(c) || isRawByte(c); };
    // Most names need no escape, and such a text is returned as it is without building a new
    // string.
    if (std::none_of(text.begin(), text.end(), isShownEscaped))
        return text;
    QString shown;
    shown.reserve(text.size() + 8);
    for (const QChar c : text) {
        // Raw bytes are picked out first, so they take the window's form whatever the control test
        // says of them.
        if (isRawByte(c))
            shown += rawByteText(c);
        else if (!isControl(c))
            shown += c;
        else if (c == u'\n')
            shown += QStringLiteral("\\n");
        else if (c == u'\t')
            shown += QStringLiteral("\\t");
        else if (c == u'\r')
            shown += QStringLiteral("\\r");
        else
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
    }
    return shown;
}

QString quoted(const QString& text)
{
    return u'\'' + terminalText(text) + u'\'';
}

// The prefix is added after the upper-casing so that its x stays small: 6672 gives "0x1A10". There
// is no padding with zeros.
QString hexOffset(qint64 offset)
{
    return QStringLiteral("0x") + QString::number(offset, 16).toUpper();
}

QString checksumLine(const ChecksumRecord& record, SumKind kind)
{
    QString line;
    // The index, not an empty label, decides whether the column is there: a slot without a label
    // still gets its TAB, so slot lines keep the same number of columns.
    if (record.index >= 0)
        line = terminalText(record.label) + u'\t';
    return line + terminalText(record.path) + u'\t' + QString::number(record.sum.size) + u'\t' + record.sum.crc32Hex()
           + u'\t' + record.sum.sha1Hex() + u'\t' + record.sum.bytes.hex(kind);
}

QJsonObject sumJson(const ByteSums& sums, SumKind kind)
{
    return {{QStringLiteral("kind"), sumKindName(kind)}, {QStringLiteral("value"), sums.hex(kind)}};
}

QJsonObject checksumJson(const ChecksumRecord& record, SumKind kind)
{
    QJsonObject object;
    // A slot's path goes under "file" and any other under "path", so a reader can tell the two by
    // their keys.
    if (record.index >= 0) {
        object.insert(QStringLiteral("index"), qint64(record.index));
        object.insert(QStringLiteral("label"), record.label);
        object.insert(QStringLiteral("file"), record.path);
    } else {
        object.insert(QStringLiteral("path"), record.path);
    }
    object.insert(QStringLiteral("size"), record.sum.size);
    object.insert(QStringLiteral("crc32"), record.sum.crc32Hex());
    object.insert(QStringLiteral("sha1"), record.sum.sha1Hex());
    object.insert(QStringLiteral("sum"), sumJson(record.sum.bytes, kind));
    return object;
}

QStringList checksumTextLines(const ChecksumResult& sum)
{
    QStringList lines{QStringLiteral("CRC32: ") + sum.crc32Hex()};
    // An empty digest means that none was computed, so the line is left out rather than shown
    // without a value.
    if (!sum.sha1.isEmpty())
        lines.append(QStringLiteral("SHA-1: ") + sum.sha1Hex());
    lines.append(QStringLiteral("SUM32: ") + sum.bytes.hex(SumKind::Byte32));
    return lines;
}

QString datMatchText(const DatMatch& match)
{
    // Joined with + rather than arg, so percent signs in DAT names stay as they are. Control
    // characters are still in the text; addTo escapes them when it builds the line.
    const QString which =
        QStringLiteral("game `") + match.rom.game + QStringLiteral("`, rom `") + match.rom.name + u'`';
    switch (match.kind) {
    case DatMatch::Kind::Match:
        return QStringLiteral("matches ") + which;
    case DatMatch::Kind::Sha1Conflict:
        return QStringLiteral("SHA-1 differs from ") + which;
    case DatMatch::Kind::Unknown:
        break;
    }
    return QStringLiteral("unknown to the DAT");
}

QJsonObject datMatchJson(const DatMatch& match)
{
    if (match.kind == DatMatch::Kind::Unknown)
        return {{QStringLiteral("status"), QStringLiteral("unknown")}};
    return {{QStringLiteral("status"),
             match.kind == DatMatch::Kind::Match ? QStringLiteral("match") : QStringLiteral("sha1-differs")},
            {QStringLiteral("game"), match.rom.game},
            {QStringLiteral("rom"), match.rom.name}};
}

QString ExtraFields::addTo(const QString& line) const
{
    QString joined = line;
    for (const QString& field : fields)
        joined += u'\t' + terminalText(field);
    return joined;
}

QJsonObject ExtraFields::addTo(QJsonObject object) const
{
    // A key that the object already has is overwritten by the added value.
    for (auto it = json.begin(); it != json.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

// Fills both forms at once so that line and JSON report the same options. The fields keep the
// order of the calls, which is the order of the columns.
void ExtraFields::add(const QString& field, const QString& key, const QJsonValue& value)
{
    fields.append(field);
    json.insert(key, value);
}

void ExtraFields::addDatMatch(const DatFile* dat, const ChecksumResult& sum)
{
    if (!dat)
        return;
    // One lookup serves both the field and the JSON, so they cannot disagree.
    const DatMatch match = dat->match(sum);
    add(datMatchText(match), QStringLiteral("dat"), datMatchJson(match));
}

}  // namespace quorlix
