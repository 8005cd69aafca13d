// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "chip/DatFile.h"

#include "core/FileSystem.h"

#include <QFile>
#include <QXmlStreamEntityResolver>
#include <QXmlStreamReader>

#include <algorithm>

namespace quorlix {

namespace {

// Notes the first entity the document uses without declaring it, and where: the reader would keep
// such a reference as it is written (a document with an external DTD may use them, and the DTD is
// never fetched), so a name read with one in it would not be the name the list means.
class UndeclaredEntities final : public QXmlStreamEntityResolver {
public:
    explicit UndeclaredEntities(const QXmlStreamReader& reader) : m_reader(reader) {}

    QString resolveUndeclaredEntity(const QString& name) override
    {
        if (m_first.isEmpty()) {
            m_first = name;
            m_line = m_reader.lineNumber();
            m_column = m_reader.columnNumber();
        }
        return {};
    }
    const QString& first() const { return m_first; }
    qint64 line() const { return m_line; }
    qint64 column() const { return m_column; }

private:
    const QXmlStreamReader& m_reader;
    QString m_first;
    qint64 m_line = 0;
    qint64 m_column = 0;
};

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

// Whether the text is exactly that many hex digits.
bool isHex(QStringView text, qsizetype digits)
{
    return text.size() == digits && std::all_of(text.begin(), text.end(), [](QChar c) { return hexDigit(c) >= 0; });
}

// The 20 bytes of forty hex digits.
QByteArray sha1Bytes(QStringView text)
{
    QByteArray bytes(20, Qt::Uninitialized);
    for (qsizetype i = 0; i < 20; ++i)
        bytes[i] = char(hexDigit(text[2 * i]) << 4 | hexDigit(text[2 * i + 1]));
    return bytes;
}

// A byte count in decimal digits; nothing for any other text, and for one too large.
std::optional<qint64> byteCount(QStringView text)
{
    if (text.isEmpty() || !std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool ok = false;
    const qint64 count = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(count) : std::nullopt;
}

// One rom of a game (named gameName, when it has one) of the list at path, checked; the fault's line
// is the caller's.
Result<DatRom, CheckFailure> readRom(const QXmlStreamAttributes& rom, const std::optional<QString>& gameName,
                                     const QString& path)
{
    const QStringView name = rom.value(QLatin1String("name"));
    const auto fault = [&](CheckFailure::DatFault why) {
        CheckFailure failure{CheckFailure::Kind::DatRom, path};
        failure.romName = name.toString();
        failure.gameName = gameName.value_or(QString());
        failure.datFault = why;
        return unexpected(failure);
    };
    using DatFault = CheckFailure::DatFault;
    if (!gameName)
        return fault(DatFault::GameWithoutName);
    DatRom record;
    record.game = *gameName;
    record.name = name.trimmed().toString();
    if (record.name.isEmpty())
        return fault(DatFault::NoName);
    const QStringView size = rom.value(QLatin1String("size"));
    const std::optional<qint64> count = byteCount(size);
    if (!count)
        return fault(rom.hasAttribute(QLatin1String("size")) ? DatFault::SizeNotACount : DatFault::NoSize);
    record.size = *count;
    const QStringView crc = rom.value(QLatin1String("crc"));
    if (!isHex(crc, 8))
        return fault(rom.hasAttribute(QLatin1String("crc")) ? DatFault::CrcNotHex : DatFault::NoCrc);
    record.crc32 = crc.toUInt(nullptr, 16);
    if (rom.hasAttribute(QLatin1String("sha1"))) {
        const QStringView sha1 = rom.value(QLatin1String("sha1"));
        if (!isHex(sha1, 40))
            return fault(DatFault::Sha1NotHex);
        record.sha1 = sha1Bytes(sha1);
    }
    return record;
}

}  // namespace

Result<DatFile, CheckFailure> DatFile::load(const QString& path)
{
    // Only a regular file is opened: opening a pipe would wait for a writer.
    if (!isRegularFile(path))
        return unexpected(notARegularFile(CheckFailure::Role::DatFile, path, path));
    QFile file;
    if (const Result<void> opened = openForReading(file, path); !opened)
        return unexpected(unreadable(CheckFailure::Role::DatFile, path, CheckFailure::Problem::System, opened.error()));
    QXmlStreamReader reader(&file);
    UndeclaredEntities entities(reader);
    reader.setEntityResolver(&entities);
    DatFile dat;
    std::optional<CheckFailure> romFault;
    bool isDat = false;
    if (reader.readNextStartElement()) {
        isDat = reader.name() == QLatin1String("datafile") && reader.namespaceUri().isEmpty();
        while (isDat && reader.readNextStartElement()) {
            if (reader.name() == QLatin1String("game") || reader.name() == QLatin1String("machine"))
                dat.readGame(reader, reader.name() == QLatin1String("machine"), path, romFault);
            else
                reader.skipCurrentElement();
        }
    }
    // Whatever follows is read too: the whole document must be well-formed, and a fault in it wins
    // over a rom that cannot be used.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError()) {
        CheckFailure failure{CheckFailure::Kind::DatNotXml, path};
        failure.reason = reader.errorString();
        failure.line = reader.lineNumber();
        failure.column = reader.columnNumber();
        return unexpected(failure);
    }
    if (!entities.first().isEmpty()) {
        CheckFailure failure{CheckFailure::Kind::DatUndeclaredEntity, path};
        failure.reason = entities.first();
        failure.line = entities.line();
        failure.column = entities.column();
        return unexpected(failure);
    }
    if (!isDat)
        return unexpected(CheckFailure{CheckFailure::Kind::DatNoDatafile, path});
    if (romFault)
        return unexpected(*romFault);
    dat.finish();
    return dat;
}

void DatFile::readGame(QXmlStreamReader& reader, bool machine, const QString& path, std::optional<CheckFailure>& fault)
{
    const QXmlStreamAttributes game = reader.attributes();
    const std::optional<QString> gameName =
        game.hasAttribute(QLatin1String("name"))
            ? std::optional<QString>(game.value(QLatin1String("name")).trimmed().toString())
            : std::nullopt;
    while (reader.readNextStartElement()) {
        // A rom marked "nodump" has never been dumped and so has no hash to match.
        if (reader.name() == QLatin1String("rom")) {
            const QXmlStreamAttributes rom = reader.attributes();
            if (rom.value(QLatin1String("status")) != QLatin1String("nodump")) {
                Result<DatRom, CheckFailure> record = readRom(rom, gameName, path);
                if (record) {
                    add(*record, machine);
                } else if (!fault) {
                    fault = record.error();
                    fault->line = reader.lineNumber();
                }
            }
        }
        reader.skipCurrentElement();
    }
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
