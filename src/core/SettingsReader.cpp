// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/SettingsReader.h"

#include "core/BankOrder.h"
#include "core/ByteText.h"
#include "core/FileSystem.h"
#include "core/FileSystemService.h"
#include "core/IntegerText.h"
#include "core/NumberText.h"
#include "core/PathText.h"
#include "core/SettingsLocation.h"
#include "core/XmlText.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <optional>
#include <pugixml.hpp>

namespace quorlix {

namespace {

// Reads values for one Settings and, at the first one missing or bad, records which it is.
class ValueReader final {
public:
    explicit ValueReader(SettingsFault& fault) : m_fault(fault) {}

    // The lookups that follow are inside the numberth owner element of a list (1-based).
    void enter(const char* owner, qsizetype number)
    {
        m_fault.owner = QString::fromLatin1(owner);
        m_fault.ownerNumber = number;
        m_fault.modeId.reset();
    }
    void setModeId(qint16 id) { m_fault.modeId = id; }

    bool text(const pugi::xpath_node& context, const char* path, QString& into)
    {
        return readXmlText(context, path, into) || failed(path, std::nullopt, SettingsFault::Expected::Text);
    }

    template <typename Int>
    bool integer(const pugi::xpath_node& context, const char* path, std::optional<Int> (*convert)(QStringView),
                 Int& into)
    {
        const std::optional<QString> text = xmlTextAt(context, path);
        const std::optional<Int> value = text ? convert(*text) : std::nullopt;
        if (!value)
            return failed(path, text,
                          sizeof(Int) == 2 ? SettingsFault::Expected::Number16 : SettingsFault::Expected::Number32);
        into = *value;
        return true;
    }

    // Records the fault of the element or attribute at path (its last step names it); always false.
    bool failed(const char* path, const std::optional<QString>& value, SettingsFault::Expected expected)
    {
        const QString step = QString::fromLatin1(path).section(u'/', -1);
        m_fault.attribute = step.startsWith(u'@');
        m_fault.name = m_fault.attribute ? step.mid(1) : step;
        m_fault.value = value;
        m_fault.expected = expected;
        return false;
    }

private:
    SettingsFault& m_fault;
};

// The optional elements of a mode: absent, the mode reads as one without them; present, a value
// that is not valid is a bad value of the mode like any other.
bool readOptionalLayout(const pugi::xpath_node& element, EPROMMode& mode, ValueReader& reader)
{
    if (const std::optional<QString> swap = xmlTextAt(element, "byteSwap")) {
        const std::optional<qint32> value = numberToInt32(*swap);
        if (!value)
            return reader.failed("byteSwap", swap, SettingsFault::Expected::Number32);
        mode.byteSwap = *value != 0;
    }
    if (const std::optional<QString> interleave = xmlTextAt(element, "interleave")) {
        const std::optional<Interleave> value = interleaveFromName(interleave->trimmed());
        if (!value)
            return reader.failed("interleave", interleave, SettingsFault::Expected::InterleaveName);
        mode.interleave = *value;
    }
    return true;
}

// The optional fill element of a mode: "repeat", or the byte that follows a short file.
bool readOptionalFill(const pugi::xpath_node& element, EPROMMode& mode, ValueReader& reader)
{
    const std::optional<QString> fill = xmlTextAt(element, "fill");
    if (!fill)
        return true;
    const QString value = fill->trimmed();
    mode.fillRepeat = value == QLatin1String("repeat");
    mode.fillByte = byteFromText(value);
    return mode.fillRepeat || mode.fillByte || reader.failed("fill", fill, SettingsFault::Expected::FillValue);
}

// The optional bankOrder element of a mode: a permutation of its switch positions.
bool readOptionalBankOrder(const pugi::xpath_node& element, EPROMMode& mode, ValueReader& reader)
{
    const std::optional<QString> text = xmlTextAt(element, "bankOrder");
    if (!text)
        return true;
    const std::optional<QList<qint16>> order = bankOrderFromText(*text, mode.binCount);
    if (!order)
        return reader.failed("bankOrder", text, SettingsFault::Expected::BankOrder);
    mode.bankOrder = *order;
    return true;
}

bool readMode(const pugi::xpath_node& element, EPROMMode& mode, ValueReader& reader)
{
    if (!reader.integer<qint16>(element, "@id", numberToInt16, mode.id))
        return false;
    reader.setModeId(mode.id);
    return reader.text(element, "description", mode.description)
           && reader.integer<qint16>(element, "binCount", numberToInt16, mode.binCount)
           && reader.integer<qint32>(element, "binFileSize", numberToInt32, mode.binFileSize)
           && reader.text(element, "switchDisplay", mode.switchDisplay) && readOptionalLayout(element, mode, reader)
           && readOptionalFill(element, mode, reader) && readOptionalBankOrder(element, mode, reader);
}

// The optional hash list, as a path of the file system.
QString datFilePath(const pugi::xml_document& document, const QString& settingsFile, const Settings& settings)
{
    QString text;
    // A missing element and a blank one both mean that there is no hash list; neither changes the
    // outcome, which is already set by then.
    if (!readXmlText(pugi::xpath_node(document), "Quorlix/settings/datFile", text) || text.trimmed().isEmpty())
        return {};
    // Tags are replaced first, then a leading "~", and the result goes through platformPath.
    // Whether the path is relative is tested on the final form, since a tag or "~" may have made
    // it absolute.
    const QString path = FileSystemService::platformPath(
        expandHomePrefix(expandPathMappings(text, settings.pathMappings), QDir::homePath()));
    // Named from the working folder, the settings file's folder is taken now, while it is that one.
    return path.startsWith(u'/') ? path : parentFolderOf(absolutePathOf(settingsFile)) + u'/' + path;
}

// Reads the values in file order and stops at the first one missing or bad.
bool readValues(const pugi::xml_document& document, const QString& programFolder, Settings& settings)
{
    const pugi::xpath_node root(document);
    ValueReader reader(settings.fault);

    QString text;
    if (!reader.text(root, "Quorlix/settings/compilationPath", text))
        return false;
    settings.compilationPath = expandHomePrefix(replaceAppTag(text, programFolder), QDir::homePath());

    if (!reader.text(root, "Quorlix/settings/projectPath", text))
        return false;
    settings.projectPath = expandHomePrefix(replaceAppTag(text, programFolder), QDir::homePath());

    qint16 startupMode = 0;
    if (!reader.integer<qint16>(root, "Quorlix/settings/startupMode", numberToInt16, startupMode))
        return false;
    settings.startupMode = QString::number(startupMode);

    const pugi::xpath_node_set modeElements = document.select_nodes("Quorlix/settings/epromModes/epromMode");
    if (modeElements.empty())
        return reader.failed("epromMode", std::nullopt, SettingsFault::Expected::Text);
    settings.modes = QList<EPROMMode>(qsizetype(modeElements.size()));
    for (const pugi::xpath_node& element : modeElements) {
        reader.enter("epromMode", settings.listedModes + 1);
        EPROMMode mode;
        if (!readMode(element, mode, reader))
            return false;
        settings.modes[settings.listedModes++] = mode;
        settings.fault.keptModes.append(mode.id);
        settings.maxBinCount = std::max(settings.maxBinCount, mode.binCount);
    }

    const pugi::xpath_node_set pathElements = document.select_nodes("Quorlix/settings/customPaths/customPath");
    QList<PathMapping>& mappings = settings.pathMappings.emplace(qsizetype(pathElements.size()) + 1);
    mappings[0] = {kAppTag, programFolder};
    qsizetype entry = 1;
    for (const pugi::xpath_node& element : pathElements) {
        reader.enter("customPath", entry);
        PathMapping& mapping = mappings[entry++];
        if (!reader.text(element, "@Tag", mapping.tag) || !reader.text(element, "@Path", mapping.path))
            return false;
        mapping.path = expandHomePrefix(mapping.path, QDir::homePath());
    }
    return true;
}

}  // namespace

Settings readSettings(const QString& settingsFile, const QString& programFolder)
{
    Settings settings;
    settings.fault.file = settingsFile;
    // Only a regular file is read: a folder or a pipe of that name is no settings file.
    QFile file;
    if (!isRegularFile(settingsFile) || !openForReading(file, settingsFile))
        return settings;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return settings;
    pugi::xml_document document;
    if (const pugi::xml_parse_result parsed = document.load_buffer(bytes.constData(), size_t(bytes.size())); !parsed) {
        settings.fault.syntax = xmlSyntaxFault(bytes, parsed);
        return settings;
    }
    settings.programmers = readProgrammerSettings(document);
    settings.outcome =
        readValues(document, programFolder, settings) ? Settings::Outcome::Read : Settings::Outcome::ReadError;
    if (settings.outcome == Settings::Outcome::Read)
        settings.datFile = datFilePath(document, settingsFile, settings);
    return settings;
}

}  // namespace quorlix
