// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "FixtureCli.h"

#include <utility>

FixtureCli::FixtureCli(const QString& settingsFixture) : m_settings(fixturePath(settingsFixture))
{
}

// Takes the arguments by value, so adding the settings at the end leaves the caller's list alone.
CliRun FixtureCli::run(QStringList arguments) const
{
    arguments << QStringLiteral("--settings") << m_settings;
    return runCliInProcess(arguments, m_folder.path());
}

QString FixtureCli::write(const QString& name, const QByteArray& bytes) const
{
    return writeFile(m_folder.path(), name, bytes);
}

// Index 1 with 16 bytes gives 0x11 to 0x20. Values are cut to one byte, so the last byte of bank
// 15, 256, becomes 0.
QByteArray numberedBank(int index, int size)
{
    QByteArray bytes;
    for (int k = 0; k < size; ++k)
        bytes.append(char(index * 16 + k + 1));
    return bytes;
}

QByteArray numberedBanks(const QList<int>& indices)
{
    QByteArray bytes;
    for (const int index : indices)
        bytes += numberedBank(index);
    return bytes;
}

// An odd last byte stays in place: 01 02 03 becomes 02 01 03.
QByteArray swappedPairs(QByteArray bytes)
{
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
    return bytes;
}
