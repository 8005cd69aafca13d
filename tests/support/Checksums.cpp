/*
 * Computes a CRC32 bit by bit and gives it, or Qt's SHA-1, as hex text.
 */
#include "Checksums.h"

#include <QCryptographicHash>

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
    // Padding keeps leading zeros: 0x1A2B gives 00001A2B.
    return QStringLiteral("%1").arg(referenceCrc32(bytes), 8, 16, QLatin1Char('0')).toUpper();
}

QString sha1Text(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}
