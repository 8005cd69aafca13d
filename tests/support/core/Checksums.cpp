// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Checksums.h"

#include <QCryptographicHash>

// The reflected CRC32, lowest bit first, inverted at the start and the end. The nine characters
// 123456789 give CBF43926.
quint32 referenceCrc32(const QByteArray& bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

QString crcText(const QByteArray& bytes)
{
    return QStringLiteral("%1").arg(referenceCrc32(bytes), 8, 16, QLatin1Char('0')).toUpper();
}

QString sha1Text(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// The bytes 01 02 03 give 00000006 as byte32, 0204 as word16le (0201 + 0003) and 0402 as word16be
// (0102 + 0300). A kind that is neither byte... nor word16le is summed as word16be.
QString sumText(const QByteArray& bytes, const QString& kind)
{
    quint32 sum = 0;
    if (kind.startsWith(QLatin1String("byte"))) {
        for (const char byte : bytes)
            sum += quint8(byte);
    } else {
        const bool littleEndian = kind == QLatin1String("word16le");
        for (qsizetype i = 0; i < bytes.size(); i += 2) {
            const quint32 first = quint8(bytes[i]);
            const quint32 second = i + 1 < bytes.size() ? quint8(bytes[i + 1]) : 0;
            sum += littleEndian ? first | second << 8 : first << 8 | second;
        }
    }
    const bool wide = kind == QLatin1String("byte32");
    // The sum runs in 32 bits and is cut to 16 only here: 0x12345 gives 2345.
    return QStringLiteral("%1").arg(wide ? sum : sum & 0xFFFF, wide ? 8 : 4, 16, QLatin1Char('0')).toUpper();
}
