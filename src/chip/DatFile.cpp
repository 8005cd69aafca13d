// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/DatFile.h"

#include "chip/DatPieces.h"
#include "core/FileSystem.h"

#include <QFile>

#include <algorithm>
#include <pugixml.hpp>
#include <string_view>

namespace quorlix {

namespace {

QString attribute(const pugi::xml_node& node, const char* name, bool& present)
{
    const pugi::xml_attribute found = node.attribute(name);
    present = bool(found);
    return QString::fromUtf8(found.value()).trimmed();
}

constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_embed_pcdata;

// One rom of a game (named gameName, when gameNamed) of the list `name`, checked.
// The value of one hex digit, -1 for a character that is none.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if ((u | 0x20) >= 'a' && (u | 0x20) <= 'f')
        return (u | 0x20) - 'a' + 10;
    return -1;
}

// The 20 bytes that forty hex digits give; empty for any other text.
QByteArray sha1Bytes(const QString& text)
{
    if (text.size() != 40)
        return {};
    QByteArray bytes(20, Qt::Uninitialized);
    for (qsizetype i = 0; i < 20; ++i) {
        const int high = hexDigit(text[2 * i]);
        const int low = hexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return {};
        bytes[i] = char(high << 4 | low);
    }
    return bytes;
}

// One rom of a game (named gameName, when gameNamed) of the list `name`, checked.
Result<DatRom, CheckFailure> readRom(const pugi::xml_node& rom, const QString& gameName, bool gameNamed,
                                     const QString& path)
{
    using DatFault = CheckFailure::DatFault;
    const auto fault = [&](DatFault why) {
        CheckFailure failure{CheckFailure::Kind::DatRom, path};
        failure.romName = QString::fromUtf8(rom.attribute("name").value());
        failure.gameName = gameName;
        failure.datFault = why;
        return unexpected(failure);
    };
    if (!gameNamed)
        return fault(DatFault::GameWithoutName);
    DatRom record;
    record.game = gameName;
    bool present = false;
    record.name = attribute(rom, "name", present);
    if (!present || record.name.isEmpty())
        return fault(DatFault::NoName);
    bool ok = false;
    record.size = attribute(rom, "size", present).toLongLong(&ok);
    if (!present || !ok || record.size < 0) {
        return fault(present ? DatFault::SizeNotACount : DatFault::NoSize);
    }
    const QString crc = attribute(rom, "crc", present);
    record.crc32 = crc.toUInt(&ok, 16);
    if (!present || !ok || crc.size() > 8 || crc.startsWith(u'+') || crc.startsWith(u'-')) {
        return fault(present ? DatFault::CrcNotHex : DatFault::NoCrc);
    }
    const QString sha1 = attribute(rom, "sha1", present);
    if (present && !sha1.isEmpty()) {
        record.sha1 = sha1Bytes(sha1);
        if (record.sha1.isEmpty())
            return fault(DatFault::Sha1NotHex);
    }
    return record;
}

}  // namespace

Result<DatFile, CheckFailure> DatFile::load(const QString& path)
{
    const auto unreadableList = [&](const QString& reason) {
        return unexpected(unreadable(CheckFailure::Role::DatFile, path, CheckFailure::Problem::System, reason));
    };
    // Only a regular file is opened: opening a pipe would wait for a writer.
    if (!isRegularFile(path))
        return unexpected(notARegularFile(CheckFailure::Role::DatFile, path, path));
    QFile file;
    if (const Result<void> opened = openForReading(file, path); !opened)
        return unreadableList(opened.error());
    // A list of the plain shape is read in pieces; any other, and one with a fault (so that the
    // message is the one for the whole document), is parsed whole.
    if (std::optional<DatFile> dat = readInPieces(file))
        return std::move(*dat);
    QFile whole;
    if (const Result<void> opened = openForReading(whole, path); !opened)
        return unreadableList(opened.error());
    QByteArray text = whole.readAll();
    whole.close();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(text.data(), std::size_t(text.size()), kParseOptions);
    if (!parsed) {
        CheckFailure failure{CheckFailure::Kind::DatNotXml, path};
        failure.reason = QString::fromUtf8(parsed.description());
        failure.size = qint64(parsed.offset);
        return unexpected(failure);
    }
    const pugi::xml_node root = document.child("datafile");
    if (!root)
        return unexpected(CheckFailure{CheckFailure::Kind::DatNoDatafile, path});
    DatFile dat;
    if (const std::optional<CheckFailure> fault = dat.readRoms(root, path))
        return unexpected(*fault);
    dat.finish();
    return dat;
}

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
        text->prepend("<datafile>").append("</datafile>");
        document.reset();
        if (!document.load_buffer_inplace(text->data(), std::size_t(text->size()), kParseOptions, pugi::encoding_utf8)
            || document.first_child() != document.last_child() || dat.readRoms(document.first_child(), QString()))
            return std::nullopt;
    }
    dat.finish();
    return dat;
}

std::optional<CheckFailure> DatFile::readRoms(const pugi::xml_node& root, const QString& path)
{
    // Newer lists (those made from MAME) call a game "machine"; the roms of games come first, then
    // those of machines. A rom marked "nodump" has never been dumped and so has no hash to match.
    for (const char* kind : {"game", "machine"}) {
        for (const pugi::xml_node& game : root.children(kind)) {
            bool gameNamed = false;
            const QString gameName = attribute(game, "name", gameNamed);
            for (const pugi::xml_node& rom : game.children("rom")) {
                if (std::string_view(rom.attribute("status").value()) == "nodump")
                    continue;
                Result<DatRom, CheckFailure> record = readRom(rom, gameName, gameNamed, path);
                if (!record)
                    return record.error();
                add(*record, std::string_view(kind) == "machine");
            }
        }
    }
    return std::nullopt;
}

void DatFile::add(const DatRom& rom, bool machine)
{
    if (m_games.isEmpty() || m_games.constLast() != rom.game)
        m_games.append(rom.game);
    Record record;
    record.key = {rom.size, rom.crc32};
    record.machine = machine;
    record.game = quint32(m_games.size() - 1);
    const QByteArray utf8 = rom.name.toUtf8();
    record.nameStart = m_names.size();
    record.nameLength = quint32(utf8.size());
    m_names.append(utf8);
    record.hasSha1 = !rom.sha1.isEmpty();
    if (record.hasSha1)
        std::copy(rom.sha1.begin(), rom.sha1.end(), record.sha1.begin());
    // Each rom is chained to the one listed before it with the same key.
    const auto index = quint32(m_roms.size());
    m_roms.push_back(record);
    m_next.push_back(kNoRom);
    const auto chain = m_chains.find(record.key);
    if (chain == m_chains.end()) {
        m_chains.insert(record.key, {index, index});
    } else {
        m_next[chain->last] = index;
        chain->last = index;
    }
}

void DatFile::finish()
{
    m_roms.shrink_to_fit();
    m_next.shrink_to_fit();
    m_names.squeeze();
}

DatRom DatFile::rom(const Record& record) const
{
    DatRom rom;
    rom.game = m_games.at(record.game);
    rom.name = QString::fromUtf8(m_names.constData() + record.nameStart, record.nameLength);
    rom.size = record.key.size;
    rom.crc32 = record.key.crc32;
    if (record.hasSha1)
        rom.sha1 = QByteArray(record.sha1.data(), qsizetype(record.sha1.size()));
    return rom;
}

DatMatch DatFile::match(const ChecksumResult& sum) const
{
    const auto chain = m_chains.constFind(Key{sum.size, sum.crc32});
    if (chain == m_chains.cend())
        return {};
    // The list's order, games' roms before machines'; a rom whose SHA-1 agrees (or that lists none)
    // wins over one whose SHA-1 differs.
    const Record* conflict = nullptr;
    for (const bool machines : {false, true}) {
        for (quint32 i = chain->first; i != kNoRom; i = m_next[i]) {
            const Record& record = m_roms[i];
            if (record.machine != machines)
                continue;
            if (!record.hasSha1
                || (sum.sha1.size() == qsizetype(record.sha1.size())
                    && std::equal(record.sha1.begin(), record.sha1.end(), sum.sha1.begin())))
                return {DatMatch::Kind::Match, rom(record)};
            if (!conflict)
                conflict = &record;
        }
    }
    return {DatMatch::Kind::Sha1Conflict, rom(*conflict)};
}

}  // namespace quorlix
