// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include "chip/CheckFailure.h"
#include "chip/Checksum.h"
#include "core/Result.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

class QXmlStreamReader;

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
};

// A hash list in the Logiqx XML DAT format: datafile/game[@name]/rom[@name,@size,@crc,@sha1] (or
// datafile/machine/rom); roms with status "nodump" are left out. The list is read as it streams by a
// conforming XML reader, which expands the entities the document declares (up to a limit) and never
// fetches an external DTD. Lists of millions of roms are common, so the roms are kept as compact
// records (names in one UTF-8 block, each game name once) and found through an index by size and
// CRC32.
class DatFile final {
public:
    // Reads the list; why not, when it is not well-formed XML (with its line and column) or uses an
    // entity it does not declare, has no datafile root, or has a rom (with its line) whose name, size
    // (decimal digits), crc (eight hex digits) or sha1 (forty hex digits, where given) is missing or of
    // another form. A fault in the XML anywhere wins over a rom fault.
    static Result<DatFile, CheckFailure> load(const QString& path);

    // Looks the bytes up by size and CRC32 (case does not matter in the list's hex), then by SHA-1.
    DatMatch match(const ChecksumResult& sum) const;

    qsizetype romCount() const { return qsizetype(m_roms.size()); }

private:
    struct Key {
        qint64 size = 0;
        quint32 crc32 = 0;
        friend bool operator==(const Key&, const Key&) = default;
        friend size_t qHash(const Key& key, size_t seed = 0) { return qHashMulti(seed, key.size, key.crc32); }
    };
    struct Record {
        Key key;
        qsizetype nameStart = 0;  // in m_names
        quint32 nameLength = 0;
        quint32 game = 0;  // in m_games
        bool hasSha1 = false;
        bool machine = false;  // a rom of a machine element: those come after the roms of games
        std::array<char, 20> sha1{};
    };

    // Adds the roms of the game or machine element the reader stands on, up to its end tag; the
    // first rom of the list at path that is not usable goes into fault, unless one is there already.
    void readGame(QXmlStreamReader& reader, bool machine, const QString& path, std::optional<CheckFailure>& fault);
    void add(const DatRom& rom, bool machine);
    void finish();
    DatRom rom(const Record& record) const;

    // The roms of one key, first and last, chained through m_next.
    struct Chain {
        quint32 first = 0;
        quint32 last = 0;
    };
    static constexpr quint32 kNoRom = ~quint32(0);

    std::vector<Record> m_roms;   // in the order they were read
    std::vector<quint32> m_next;  // for each rom, the next one of its key, or kNoRom
    QHash<Key, Chain> m_chains;   // the index by size and CRC32
    QByteArray m_names;           // the roms' names, UTF-8, one after the other
    QStringList m_games;          // each game's name, once for its roms in a row
};

}  // namespace quorlix
