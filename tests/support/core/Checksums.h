// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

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

// A programmer's sum of the bytes, added one at a time (kind byte32, byte16) or as 16-bit words in
// that byte order with an odd last byte followed by 0x00 (word16le, word16be); upper-case hex, eight
// digits for byte32 and four for the others.
QString sumText(const QByteArray& bytes, const QString& kind = QStringLiteral("byte32"));
