#pragma once

#include "chip/Checksum.h"
#include "core/Result.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace quorlix {

// One rom of a hash list: the game it belongs to, its name, size, CRC32 and, where the list gives it, SHA-1.
struct DatRom {
    QString game;
    QString name;
    qint64 size = 0;
    quint32 crc32 = 0;
    QByteArray sha1;  // 20 bytes, or empty when the list has none
};

// What a hash list says of one run of bytes.
struct DatMatch {
    enum class Kind {
        Unknown,       // no rom of that size and CRC32
        Match,         // size and CRC32 agree, and the SHA-1 where the list has one
        Sha1Conflict,  // size and CRC32 agree, the SHA-1 does not: not the listed rom
    };
    Kind kind = Kind::Unknown;
    DatRom rom;

    // "matches game `pacman`, rom `pacman.6e`", "SHA-1 differs from game ..., rom ..." or "unknown to the DAT".
    QString text() const;
    QJsonObject json() const;
};

// A hash list in the Logiqx XML DAT format: datafile/game[@name]/rom[@name,@size,@crc,@sha1] (or
// datafile/machine/rom); roms with status "nodump" are left out.
class DatFile final {
public:
    // Reads the list; why not, when it is not well-formed XML, has no datafile root, or has a rom
    // without a name, a size or a CRC (or one that is not a number).
    static Result<DatFile> load(const QString& path);

    // Looks the bytes up by size and CRC32 (case does not matter in the list's hex), then by SHA-1.
    DatMatch match(const ChecksumResult& sum) const;

    qsizetype romCount() const { return m_roms.size(); }

private:
    QList<DatRom> m_roms;
};

}  // namespace quorlix
