// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/Checksum.h"
#include "chip/DatFile.h"
#include "core/Result.h"
#include "identify/IdentifyFailure.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorlix {

// The files under some folders, found by size, CRC32 and SHA-1.
class KnownFiles final {
public:
    // Every regular file under each folder and its sub-folders (links to folders are not followed;
    // sub-folders that cannot be read are skipped), no longer than maxSize bytes, in the order of
    // the folders and of the names in each; why a folder named cannot be read.
    static Result<KnownFiles, IdentifyFailure> scan(const QStringList& folders, qint64 maxSize);

    // The first file of those checksums; "" when none.
    QString find(const ChecksumResult& sum) const;
    qsizetype count() const { return m_count; }

private:
    struct Entry {
        QString path;
        QByteArray sha1;
    };
    void add(const QString& path, const ChecksumResult& sum);
    void addFolder(const QString& folder, qint64 maxSize);

    QHash<QPair<qint64, quint32>, QList<Entry>> m_files;
    qsizetype m_count = 0;
};

// What knows a run of bytes: a file on the disk, the hash list's rom, or both.
struct KnownName {
    QString file;               // "" when no file holds the bytes
    std::optional<DatRom> rom;  // when the hash list names them

    bool known() const { return !file.isEmpty() || rom.has_value(); }
};

// Where the banks of a dump are looked for: a hash list and files, either of them optional.
class KnownBytes final {
public:
    KnownBytes(const DatFile* dat, const KnownFiles* files) : m_dat(dat), m_files(files) {}

    // What knows the bytes of those checksums (SHA-1 included).
    KnownName find(const ChecksumResult& sum) const;

private:
    const DatFile* m_dat;
    const KnownFiles* m_files;
};

}  // namespace quorlix
