// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "projects/ProjectFile.h"

#include "core/FileSystem.h"
#include "core/NumberText.h"
#include "core/PathEncoding.h"
#include "core/PathMappings.h"
#include "core/SafeFileWriter.h"
#include "core/XmlText.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

#include <pugixml.hpp>

namespace quorlix {

namespace {

// Collects what the XML writer writes.
class ByteWriter final : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), qsizetype(size));
    }

    QByteArray bytes;
};

// An element with the given text; an empty text leaves it without a text node.
pugi::xml_node appendElement(pugi::xml_node parent, const char* name, const QString& text = QString())
{
    pugi::xml_node element = parent.append_child(name);
    if (!text.isEmpty())
        element.text().set(encodePath(text).constData());  // a file name keeps its bytes
    return element;
}

QByteArray projectDocument(const ProjectFile& project)
{
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("QuorlixProject");
    appendElement(root, "epromMode", QString::number(project.epromMode));
    appendElement(root, "projectTitle", project.projectTitle);
    appendElement(root, "destinationBIN", project.destinationBIN);
    appendElement(root, "lastCompiled", project.lastCompiled);
    appendElement(root, "projectNotes", project.projectNotes);
    pugi::xml_node binFiles = appendElement(root, "binFiles");
    for (const QString& binFile : project.binFiles)
        appendElement(binFiles, "binFile", binFile);

    ByteWriter writer;
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return writer.bytes;
}

bool isUnicodeName(const QString& encoding)
{
    static const QRegularExpression unicode(QStringLiteral("^utf-?(8|16|32)(le|be)?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return unicode.match(encoding).hasMatch();
}

// The encoding that the XML declaration of a document in an 8-bit form names; "" when the document
// has no such declaration (then a byte order mark or the first bytes tell the encoding).
QString declaredEncoding(const QByteArray& bytes)
{
    if (!bytes.startsWith("<?xml"))
        return QString();
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return QString();
    static const QRegularExpression encoding(QStringLiteral(R"(\sencoding\s*=\s*(["'])([A-Za-z][A-Za-z0-9._-]*)\1)"));
    return encoding.match(QString::fromLatin1(bytes.left(end))).captured(2);
}

// Loads the document; false when the file is missing, unreadable, in an encoding that cannot be
// decoded, or not well-formed (then syntax tells where).
bool loadDocument(const QString& path, pugi::xml_document& document, std::optional<XmlSyntaxFault>& syntax)
{
    // Only a regular file is read: a folder or a pipe of that name is no project.
    QFile file;
    if (!isRegularFile(path) || !openForReading(file, path))
        return false;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;

    pugi::xml_encoding encoding = pugi::encoding_auto;  // byte order mark, first bytes, UTF-8 otherwise
    const QString declared = declaredEncoding(bytes);
    if (!declared.isEmpty() && !isUnicodeName(declared)) {
        QStringDecoder decoder(declared.toLatin1().constData());
        if (!decoder.isValid())
            return false;
        const QString text = decoder(bytes);
        if (decoder.hasError())
            return false;
        bytes = text.toUtf8();
        encoding = pugi::encoding_utf8;
    }
    // Whitespace-only texts are kept, so that notes or a path of blanks come back as written.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata;
    const pugi::xml_parse_result parsed =
        document.load_buffer(bytes.constData(), size_t(bytes.size()), options, encoding);
    if (!parsed)
        syntax = xmlSyntaxFault(bytes, parsed);
    return bool(parsed);
}

ProjectReadStatus readFields(const pugi::xml_document& document, const QString& programFolder, ProjectReading& reading)
{
    ProjectFile& project = reading.project;
    const pugi::xpath_node root(document);
    if (!readXmlText(root, "QuorlixProject/destinationBIN", project.destinationBIN))
        return ProjectReadStatus::NoDestinationBIN;
    if (!readXmlText(root, "QuorlixProject/lastCompiled", project.lastCompiled))
        return ProjectReadStatus::NoLastCompiled;
    if (!readXmlText(root, "QuorlixProject/projectTitle", project.projectTitle))
        return ProjectReadStatus::NoProjectTitle;
    if (!readXmlText(root, "QuorlixProject/projectNotes", project.projectNotes))
        return ProjectReadStatus::NoProjectNotes;
    const std::optional<QString> modeText = xmlTextAt(root, "QuorlixProject/epromMode");
    const std::optional<qint16> mode = modeText ? numberToInt16(*modeText) : std::nullopt;
    if (!mode) {
        reading.badEPROMMode = modeText;
        return ProjectReadStatus::BadEPROMMode;
    }
    project.epromMode = *mode;

    pugi::xpath_node_set binFiles = document.select_nodes("QuorlixProject/binFiles/binFile");
    binFiles.sort();
    for (const pugi::xpath_node& binFile : binFiles)
        project.binFiles.append(replaceAppTag(xmlText(binFile), programFolder));
    return ProjectReadStatus::Read;
}

}  // namespace

std::optional<QString> writeProjectFile(const QString& projectFile, const ProjectFile& project)
{
    // The safe writer leaves the old file as it was on every failure, and removes its temporary file.
    const Result<void> saved = SafeFileWriter::replaceWith(projectFile, projectDocument(project));
    if (saved)
        return std::nullopt;
    return QStringLiteral("The project file \"%1\" could not be saved: %2")
        .arg(QDir::toNativeSeparators(projectFile), saved.error());
}

void ProjectReading::takeOver(ProjectInfo& info) const
{
    if (status > ProjectReadStatus::NoDestinationBIN)
        info.destination = project.destinationBIN;
    if (status > ProjectReadStatus::NoLastCompiled)
        info.lastCompiled = project.lastCompiled;
    if (status > ProjectReadStatus::NoProjectTitle)
        info.title = project.projectTitle;
    if (status > ProjectReadStatus::NoProjectNotes)
        info.notes = project.projectNotes;
    if (status > ProjectReadStatus::BadEPROMMode)
        info.modeId = qint16(project.epromMode);
}

ProjectReading readProjectFile(const QString& projectFile, const QString& programFolder)
{
    ProjectReading reading;
    pugi::xml_document document;
    if (loadDocument(projectFile, document, reading.syntax))
        reading.status = readFields(document, programFolder, reading);
    return reading;
}

}  // namespace quorlix
