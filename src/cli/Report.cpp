/*
 * Turns checksum records into a tab-separated line or a JSON object and attaches further fields to
 * either. ExtraFields keeps both forms side by side: add stores one fact as a column and as a key,
 * and the addTo overloads append whichever form is printed. Columns appear in the order in which
 * they were added.
 */
#include "cli/Report.h"

#include "cli/DatFile.h"

namespace quorlix {

QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

QString checksumLine(const ChecksumRecord& record)
{
    QString line;
    // A slot with an empty label still gets its tab, so the columns of slot lines stay aligned.
    if (record.index >= 0)
        line = record.label + u'\t';
    return line + record.path + u'\t' + QString::number(record.sum.size) + u'\t' + record.sum.crc32Hex() + u'\t'
           + record.sum.sha1Hex();
}

QJsonObject checksumJson(const ChecksumRecord& record)
{
    QJsonObject object;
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
    return object;
}

QString ExtraFields::addTo(const QString& line) const
{
    return fields.isEmpty() ? line : line + u'\t' + fields.join(u'\t');
}

QJsonObject ExtraFields::addTo(QJsonObject object) const
{
    // insert replaces, so an extra field whose key the object already has wins.
    for (auto it = json.begin(); it != json.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

void ExtraFields::add(const QString& field, const QString& key, const QJsonValue& value)
{
    fields.append(field);
    json.insert(key, value);
}

void ExtraFields::addDatMatch(const DatFile* dat, const ChecksumResult& sum)
{
    if (!dat)
        return;
    const DatMatch match = dat->match(sum);
    add(match.text(), QStringLiteral("dat"), match.json());
}

}  // namespace quorlix
