/*
 * Loads a Logiqx XML DAT into compact tables and finds the rom that a checksum belongs to.
 * DatFile::load first tries to read the list piece by piece and parses the whole document when
 * that gives up; both ways send the roms through readRoms, which checks each one and stores it
 * with add. buildIndex has to run after the last add and before the first match, since match
 * relies on the sorted index and the hash made there. Names are held as UTF-8 in one shared
 * buffer, and a full DatRom is put together again just for a result.
 */
#include "cli/DatFile.h"

#include "cli/CliMessages.h"
#include "cli/DatPieces.h"
#include "cli/Report.h"
#include "core/FileSystem.h"

#include <QFile>

#include <algorithm>
#include <pugixml.hpp>
#include <string_view>
#include <tuple>

namespace quorlix {

namespace {

// A missing attribute yields a null handle whose value is an empty string, so present is what
// tells "missing" from "empty".
QString attribute(const pugi::xml_node& node, const char* name, bool& present)
{
    const pugi::xml_attribute found = node.attribute(name);
    present = bool(found);
    return QString::fromUtf8(found.value()).trimmed();
}

// Text between tags is stored in its element instead of in a node of its own, which saves memory
// on long lists. The code here reads attributes alone and does not need that text.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

// One rom of a game (named gameName, when gameNamed) of the list `name`, checked.
Result<DatRom> readRom(const pugi::xml_node& rom, const QString& gameName, bool gameNamed, const QString& name)
{
    DatRom record;
    record.game = gameName;
    const QString where = QStringLiteral("The DAT file %1: rom %2 of game %3 ")
                              .arg(name, quoted(QString::fromUtf8(rom.attribute("name").value())), quoted(record.game));
    // The game's name is checked per rom, so a nameless game without roms to read raises no error.
    if (!gameNamed)
        return unexpected(where + QStringLiteral("belongs to a game without a name attribute."));
    bool present = false;
    record.name = attribute(rom, "name", present);
    if (!present || record.name.isEmpty())
        return unexpected(where + QStringLiteral("has no name attribute."));
    bool ok = false;
    record.size = attribute(rom, "size", present).toLongLong(&ok);
    if (!present || !ok || record.size < 0) {
        return unexpected(where
                          + (present ? QStringLiteral("has a size that is not a byte count.")
                                     : QStringLiteral("has no size attribute.")));
    }
    const QString crc = attribute(rom, "crc", present);
    record.crc32 = crc.toUInt(&ok, 16);
    // toUInt would accept a sign, hence the tests for one. Fewer than eight digits pass and count
    // as a number without its leading zeros: "1a2b" is 0x00001a2b.
    if (!present || !ok || crc.size() > 8 || crc.startsWith(u'+') || crc.startsWith(u'-')) {
        return unexpected(where
                          + (present ? QStringLiteral("has a crc that is not eight hex digits.")
                                     : QStringLiteral("has no crc attribute.")));
    }
    // An empty sha1 is treated like a missing one: the rom then matches by size and CRC-32 alone.
    const QString sha1 = attribute(rom, "sha1", present);
    if (present && !sha1.isEmpty()) {
        record.sha1 = QByteArray::fromHex(sha1.toLatin1());
        // fromHex skips characters that are not hex digits, so the decoded length alone would not
        // show a stray character; the text is checked as well.
        if (sha1.size() != 40 || record.sha1.size() != 20 || !std::all_of(sha1.begin(), sha1.end(), [](QChar c) {
                return isxdigit(c.unicode()) && c.unicode() < 128;
            })) {
            return unexpected(where + QStringLiteral("has a sha1 that is not forty hex digits."));
        }
    }
    return record;
}

}  // namespace

QString DatMatch::text() const
{
    const QString which = QStringLiteral("game `") + rom.game + QStringLiteral("`, rom `") + rom.name + u'`';
    switch (kind) {
    case Kind::Match:
        return QStringLiteral("matches ") + which;
    case Kind::Sha1Conflict:
        return QStringLiteral("SHA-1 differs from ") + which;
    case Kind::Unknown:
        break;
    }
    return QStringLiteral("unknown to the DAT");
}

// An unknown sum has no rom to name, so its object carries the status alone.
QJsonObject DatMatch::json() const
{
    if (kind == Kind::Unknown)
        return {{QStringLiteral("status"), QStringLiteral("unknown")}};
    return {{QStringLiteral("status"), kind == Kind::Match ? QStringLiteral("match") : QStringLiteral("sha1-differs")},
            {QStringLiteral("game"), rom.game},
            {QStringLiteral("rom"), rom.name}};
}

Result<DatFile> DatFile::load(const QString& path)
{
    const QString name = quoted(path);
    const QString what = QStringLiteral("the DAT file ");
    // Only a regular file is opened: opening a pipe would wait for a writer.
    if (!isRegularFile(path))
        return unexpected(cannotReadText(what, path, notAFileReason(path)));
    QFile file;
    if (const Result<void> opened = openForReading(file, path); !opened)
        return unexpected(cannotReadText(what, path, opened.error()));
    // A list of the plain shape is read in pieces; any other, and one with a fault (so that the
    // message is the one for the whole document), is parsed whole.
    if (std::optional<DatFile> dat = readInPieces(file))
        return std::move(*dat);
    // The attempt in pieces has already consumed the first handle, so the file is opened anew to
    // read from its start. Nothing of that attempt is left over, as it filled a DatFile of its
    // own.
    QFile whole;
    if (const Result<void> opened = openForReading(whole, path); !opened)
        return unexpected(cannotReadText(what, path, opened.error()));
    // The document is parsed in place: its nodes point into text, which the parser also modifies.
    // text must therefore outlive document and stay untouched while the roms are read.
    QByteArray text = whole.readAll();
    whole.close();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(text.data(), std::size_t(text.size()), kParseOptions);
    if (!parsed) {
        return unexpected(QStringLiteral("The DAT file %1 is not well-formed XML: %2 at byte %3.")
                              .arg(name, QString::fromUtf8(parsed.description()))
                              .arg(qint64(parsed.offset)));
    }
    const pugi::xml_node root = document.child("datafile");
    if (!root) {
        return unexpected(
            QStringLiteral("The DAT file %1 is no Logiqx XML DAT: it has no datafile element.").arg(name));
    }
    DatFile dat;
    if (const std::optional<QString> fault = dat.readRoms(root, name))
        return unexpected(*fault);
    dat.buildIndex();
    return dat;
}

// Gives nullopt for whatever it cannot handle, without a message, as load then parses the whole
// document and words the fault itself.
std::optional<DatFile> DatFile::readInPieces(QIODevice& file)
{
    DatPieces pieces(file);
    std::optional<QByteArray> text = pieces.prologue();
    if (!text)
        return std::nullopt;
    // The prologue must be well-formed and in UTF-8, which the pieces are then read as.
    text->append("</datafile>");
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(text->data(), std::size_t(text->size()), kParseOptions);
    if (!parsed || parsed.encoding != pugi::encoding_utf8 || !document.child("datafile"))
        return std::nullopt;
    DatFile dat;
    while (!pieces.ended()) {
        text = pieces.next();
        if (!text)
            return std::nullopt;
        // Each piece is wrapped into a small document of its own, so that readRoms finds its games
        // below a datafile element just as in a whole list.
        text->prepend("<datafile>").append("</datafile>");
        // The nodes still refer to the text of the previous piece, so they are dropped before the
        // next parse.
        document.reset();
        // More than one top-level node means that the piece closed the datafile element itself,
        // which the plain shape does not allow. The empty name passed to readRoms would appear in
        // fault texts alone, and those are discarded here.
        if (!document.load_buffer_inplace(text->data(), std::size_t(text->size()), kParseOptions, pugi::encoding_utf8)
            || document.first_child() != document.last_child() || dat.readRoms(document.first_child(), QString()))
            return std::nullopt;
    }
    dat.buildIndex();
    return dat;
}

// Returns the first fault, or nullopt when the list was read to its end. Roms added before a fault
// stay in the tables, so the callers give up the whole DatFile then.
std::optional<QString> DatFile::readRoms(const pugi::xml_node& root, const QString& name)
{
    // Newer lists (those made from MAME) call a game "machine"; the roms of games come first, then
    // those of machines. A rom marked "nodump" has never been dumped and so has no hash to match.
    for (const char* kind : {"game", "machine"}) {
        for (const pugi::xml_node& game : root.children(kind)) {
            bool gameNamed = false;
            const QString gameName = attribute(game, "name", gameNamed);
            for (const pugi::xml_node& rom : game.children("rom")) {
                // Skipped before readRom, which would otherwise reject the list for the missing
                // crc of such a rom.
                if (std::string_view(rom.attribute("status").value()) == "nodump")
                    continue;
                Result<DatRom> record = readRom(rom, gameName, gameNamed, name);
                if (!record)
                    return record.error();
                add(*record, std::string_view(kind) == "machine");
            }
        }
    }
    return std::nullopt;
}

// Consecutive roms of one game share an entry of m_games: three roms in a row from the same game
// add its name once. The record refers to that entry by its index, and to the rom's name by offset
// and length in m_names.
void DatFile::add(const DatRom& rom, bool machine)
{
    if (m_games.isEmpty() || m_games.constLast() != rom.game)
        m_games.append(rom.game);
    Record record;
    record.key = {rom.size, rom.crc32};
    // Read in pieces, games and machines arrive mixed in file order; the flag lets buildIndex put
    // games first again, as a whole parse does.
    record.machine = machine;
    record.game = quint32(m_games.size() - 1);
    const QByteArray utf8 = rom.name.toUtf8();
    record.nameStart = m_names.size();
    record.nameLength = quint32(utf8.size());
    m_names.append(utf8);
    record.hasSha1 = !rom.sha1.isEmpty();
    if (record.hasSha1)
        std::copy(rom.sha1.begin(), rom.sha1.end(), record.sha1.begin());
    m_roms.push_back(record);
}

// m_byKey lists record numbers sorted by size and CRC-32, and m_firstWithKey gives the position in
// m_byKey where a key's run begins. Records 0, 1 and 2 with the keys B, A and B give m_byKey 1, 0,
// 2, with A starting at 0 and B at 1.
void DatFile::buildIndex()
{
    m_roms.shrink_to_fit();
    m_names.squeeze();
    m_byKey.resize(m_roms.size());
    for (std::size_t i = 0; i < m_roms.size(); ++i)
        m_byKey[i] = quint32(i);
    // Roms of one key keep the list's order, games' before machines': the first one that agrees is
    // the one named.
    std::stable_sort(m_byKey.begin(), m_byKey.end(), [this](quint32 a, quint32 b) {
        const Record& left = m_roms[a];
        const Record& right = m_roms[b];
        return std::tie(left.key.size, left.key.crc32, left.machine)
               < std::tie(right.key.size, right.key.crc32, right.machine);
    });
    m_firstWithKey.reserve(qsizetype(m_roms.size()));
    for (std::size_t i = 0; i < m_byKey.size(); ++i) {
        if (i == 0 || !(m_roms[m_byKey[i]].key == m_roms[m_byKey[i - 1]].key))
            m_firstWithKey.insert(m_roms[m_byKey[i]].key, quint32(i));
    }
}

DatRom DatFile::rom(const Record& record) const
{
    DatRom rom;
    rom.game = m_games.at(record.game);
    // Names lie in the buffer back to back with no terminator, so the length is needed to cut one
    // out.
    rom.name = QString::fromUtf8(m_names.constData() + record.nameStart, record.nameLength);
    rom.size = record.key.size;
    rom.crc32 = record.key.crc32;
    if (record.hasSha1)
        rom.sha1 = QByteArray(record.sha1.data(), qsizetype(record.sha1.size()));
    return rom;
}

DatMatch DatFile::match(const ChecksumResult& sum) const
{
    // A rom whose SHA-1 agrees (or that lists none) wins over one whose SHA-1 differs.
    const Key key{sum.size, sum.crc32};
    const auto first = m_firstWithKey.constFind(key);
    if (first == m_firstWithKey.cend())
        return {};
    const Record* conflict = nullptr;
    // Roms of equal key are neighbours in m_byKey, so the walk ends at the first other key.
    for (std::size_t i = *first; i < m_byKey.size() && m_roms[m_byKey[i]].key == key; ++i) {
        const Record& record = m_roms[m_byKey[i]];
        // A sum without a SHA-1 has a different length from the rom's, so against a rom that lists
        // one it counts as a conflict, not as a match.
        if (!record.hasSha1
            || (sum.sha1.size() == qsizetype(record.sha1.size())
                && std::equal(record.sha1.begin(), record.sha1.end(), sum.sha1.begin())))
            return {DatMatch::Kind::Match, rom(record)};
        if (!conflict)
            conflict = &record;
    }
    // conflict is set here: the key was found, so the loop ran at least once, and a pass that does
    // not return a match records the first rom that differs.
    return {DatMatch::Kind::Sha1Conflict, rom(*conflict)};
}

}  // namespace quorlix
