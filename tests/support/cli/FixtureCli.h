// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "CliRun.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// quorlix-cli run in-process with a temporary folder of its own as the program folder and the
// settings of a fixture; the folder goes with it.
class FixtureCli final {
public:
    explicit FixtureCli(const QString& settingsFixture);
    FixtureCli(const FixtureCli&) = delete;
    FixtureCli& operator=(const FixtureCli&) = delete;

    bool isValid() const { return m_folder.isValid(); }
    // The command line with --settings of the fixture added.
    CliRun run(QStringList arguments) const;
    QString path(const QString& relative) const { return m_folder.filePath(relative); }
    QString folder() const { return m_folder.path(); }
    // Writes bytes to name in the folder; its path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    TemporaryFolder m_folder;
    QString m_settings;
};

// Bank index of the tests' dumps, size bytes long: index * 16 + 1, index * 16 + 2, ..., so that
// no bank is blank and banks differ.
QByteArray numberedBank(int index, int size = 16);
// The numbered banks of the indices, one after the other.
QByteArray numberedBanks(const QList<int>& indices);
// The two bytes of every 16-bit word swapped.
QByteArray swappedPairs(QByteArray bytes);
