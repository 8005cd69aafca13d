#include "cli/Report.h"

namespace quorlix {

QString quoted(const QString& text)
{
    return u'\'' + text + u'\'';
}

QString checksumLine(const ChecksumRecord& record)
{
    QString line;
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

}  // namespace quorlix
