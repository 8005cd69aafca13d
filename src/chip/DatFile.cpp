#include "chip/DatFile.h"

#include "chip/ChipMessages.h"
#include "chip/Report.h"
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
    const QByteArray text = file.readAll();
    pugi::xml_document document;
    const pugi::xml_parse_result parsed = document.load_buffer(text.constData(), std::size_t(text.size()));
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
    // Newer lists (those made from MAME) call a game "machine". A rom marked "nodump" has never been
    // dumped and so has no hash to match.
    for (const pugi::xpath_node& entry : root.select_nodes("game/rom | machine/rom")) {
        const pugi::xml_node rom = entry.node();
        if (std::string_view(rom.attribute("status").value()) == "nodump")
            continue;
        DatRom record;
        bool present = false;
        record.game = attribute(rom.parent(), "name", present);
        const QString where =
            QStringLiteral("The DAT file %1: rom %2 of game %3 ")
                .arg(name, quoted(QString::fromUtf8(rom.attribute("name").value())), quoted(record.game));
        if (!present) {
            return unexpected(where + QStringLiteral("belongs to a game without a name attribute."));
        }
        record.name = attribute(rom, "name", present);
        if (!present || record.name.isEmpty()) {
            return unexpected(where + QStringLiteral("has no name attribute."));
        }
        bool ok = false;
        record.size = attribute(rom, "size", present).toLongLong(&ok);
        if (!present || !ok || record.size < 0) {
            return unexpected(where
                              + (present ? QStringLiteral("has a size that is not a byte count.")
                                         : QStringLiteral("has no size attribute.")));
        }
        const QString crc = attribute(rom, "crc", present);
        record.crc32 = crc.toUInt(&ok, 16);
        if (!present || !ok || crc.size() > 8 || crc.startsWith(u'+') || crc.startsWith(u'-')) {
            return unexpected(where
                              + (present ? QStringLiteral("has a crc that is not eight hex digits.")
                                         : QStringLiteral("has no crc attribute.")));
        }
        const QString sha1 = attribute(rom, "sha1", present);
        if (present && !sha1.isEmpty()) {
            record.sha1 = QByteArray::fromHex(sha1.toLatin1());
            if (sha1.size() != 40 || record.sha1.size() != 20 || !std::all_of(sha1.begin(), sha1.end(), [](QChar c) {
                    return isxdigit(c.unicode()) && c.unicode() < 128;
                })) {
                return unexpected(where + QStringLiteral("has a sha1 that is not forty hex digits."));
            }
        }
        dat.m_roms.append(record);
    }
    return dat;
}

DatMatch DatFile::match(const ChecksumResult& sum) const
{
    // A rom whose SHA-1 agrees (or that lists none) wins over one whose SHA-1 differs.
    DatMatch result;
    for (const DatRom& rom : m_roms) {
        if (rom.size != sum.size || rom.crc32 != sum.crc32)
            continue;
        if (rom.sha1.isEmpty() || rom.sha1 == sum.sha1)
            return {DatMatch::Kind::Match, rom};
        if (result.kind == DatMatch::Kind::Unknown)
            result = {DatMatch::Kind::Sha1Conflict, rom};
    }
    return result;
}

}  // namespace quorlix
