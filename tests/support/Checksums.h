#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Checksums computed here, independently of the code under test.

// A bit-at-a-time CRC32, independent of the table-driven one under test.
quint32 referenceCrc32(const QByteArray& bytes);
// Its eight upper-case hex digits, as the output gives them.
QString crcText(const QByteArray& bytes);
// Qt's SHA-1, forty lower-case hex digits.
QString sha1Text(const QByteArray& bytes);
