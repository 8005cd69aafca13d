// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/SettingsReader.h"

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

template <typename Int>
bool readInteger(const pugi::xpath_node& context, const char* path, std::optional<Int> (*convert)(QStringView),
                 Int& into)
{
    const std::optional<QString> text = xmlTextAt(context, path);
    const std::optional<Int> value = text ? convert(*text) : std::nullopt;
    if (!value)
        return false;
    into = *value;
    return true;
}

// The optional elements of a mode: absent, the mode reads as one without them; present, a value
// that is not valid is a bad value of the mode like any other.
bool readOptionalLayout(const pugi::xpath_node& element, EPROMMode& mode)
{
    if (const std::optional<QString> swap = xmlTextAt(element, "byteSwap")) {
        const std::optional<qint32> value = numberToInt32(*swap);
        if (!value)
            return false;
        mode.byteSwap = *value != 0;
    }
    if (const std::optional<QString> interleave = xmlTextAt(element, "interleave")) {
        const std::optional<Interleave> value = interleaveFromName(interleave->trimmed());
        if (!value)
            return false;
        mode.interleave = *value;
    }
    return true;
}

bool readMode(const pugi::xpath_node& element, EPROMMode& mode)
{
    return readInteger<qint16>(element, "@id", numberToInt16, mode.id)
           && readXmlText(element, "description", mode.description)
           && readInteger<qint16>(element, "binCount", numberToInt16, mode.binCount)
           && readInteger<qint32>(element, "binFileSize", numberToInt32, mode.binFileSize)
           && readXmlText(element, "switchDisplay", mode.switchDisplay) && readOptionalLayout(element, mode);
}

// The optional hash list, as a path of the file system.
QString datFilePath(const pugi::xml_document& document, const QString& settingsFile, const Settings& settings)
{
    QString text;
    if (!readXmlText(pugi::xpath_node(document), "Quorlix/settings/datFile", text) || text.trimmed().isEmpty())
        return {};
    const QString path = FileSystemService::platformPath(
        expandHomePrefix(expandPathMappings(text, settings.pathMappings), QDir::homePath()));
    // Named from the working folder, the settings file's folder is taken now, while it is that one.
    return path.startsWith(u'/') ? path : parentFolderOf(absolutePathOf(settingsFile)) + u'/' + path;
}

// Reads the values in file order and stops at the first one missing or bad.
bool readValues(const pugi::xml_document& document, const QString& programFolder, Settings& settings)
{
    const pugi::xpath_node root(document);

    QString text;
    if (!readXmlText(root, "Quorlix/settings/compilationPath", text))
        return false;
    settings.compilationPath = expandHomePrefix(replaceAppTag(text, programFolder), QDir::homePath());

    if (!readXmlText(root, "Quorlix/settings/projectPath", text))
        return false;
    settings.projectPath = expandHomePrefix(replaceAppTag(text, programFolder), QDir::homePath());

    qint16 startupMode = 0;
    if (!readInteger<qint16>(root, "Quorlix/settings/startupMode", numberToInt16, startupMode))
        return false;
    settings.startupMode = QString::number(startupMode);

    const pugi::xpath_node_set modeElements = document.select_nodes("Quorlix/settings/epromModes/epromMode");
    if (modeElements.empty())
        return false;
    settings.modes = QList<EPROMMode>(qsizetype(modeElements.size()));
    for (const pugi::xpath_node& element : modeElements) {
        EPROMMode mode;
        if (!readMode(element, mode))
            return false;
        settings.modes[settings.listedModes++] = mode;
        settings.maxBinCount = std::max(settings.maxBinCount, mode.binCount);
    }

    const pugi::xpath_node_set pathElements = document.select_nodes("Quorlix/settings/customPaths/customPath");
    QList<PathMapping>& mappings = settings.pathMappings.emplace(qsizetype(pathElements.size()) + 1);
    mappings[0] = {kAppTag, programFolder};
    qsizetype entry = 1;
    for (const pugi::xpath_node& element : pathElements) {
        PathMapping& mapping = mappings[entry++];
        if (!readXmlText(element, "@Tag", mapping.tag) || !readXmlText(element, "@Path", mapping.path))
            return false;
        mapping.path = expandHomePrefix(mapping.path, QDir::homePath());
    }
    return true;
}

}  // namespace

Settings readSettings(const QString& settingsFile, const QString& programFolder)
{
    Settings settings;
    // Only a regular file is read: a folder or a pipe of that name is no settings file.
    QFile file;
    if (!isRegularFile(settingsFile) || !openForReading(file, settingsFile))
        return settings;
    const QByteArray bytes = file.readAll();
    pugi::xml_document document;
    if (file.error() != QFileDevice::NoError || !document.load_buffer(bytes.constData(), size_t(bytes.size())))
        return settings;
    settings.outcome =
        readValues(document, programFolder, settings) ? Settings::Outcome::Read : Settings::Outcome::ReadError;
    if (settings.outcome == Settings::Outcome::Read)
        settings.datFile = datFilePath(document, settingsFile, settings);
    return settings;
}

}  // namespace quorlix
