// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "Builders.h"

#include "TestSupport.h"

namespace {

// The text is escaped, the tag name is not: element("projectTitle", "A<B") gives
// <projectTitle>A&lt;B</projectTitle>.
QString element(const char* name, const QString& text)
{
    const QString tag = QString::fromLatin1(name);
    return u'<' + tag + u'>' + text.toHtmlEscaped() + QStringLiteral("</") + tag + u'>';
}

}  // namespace

QByteArray SettingsXml::toXml() const
{
    QString xml = QStringLiteral("<Quorlix><settings>") + element("compilationPath", compilationPath)
                  + element("projectPath", projectPath) + element("startupMode", startupMode)
                  + QStringLiteral("<epromModes>");
    // arg() works on the opening tag alone, before the description is joined to it, so a % in a
    // description is left as it is.
    for (const ModeXml& mode : modes)
        xml += QStringLiteral("<epromMode id=\"%1\">").arg(mode.id) + element("description", mode.description)
               + element("binCount", QString::number(mode.binCount))
               + element("binFileSize", QString::number(mode.binFileSize))
               + element("switchDisplay", mode.switchDisplay) + QStringLiteral("</epromMode>");
    xml += QStringLiteral("</epromModes>");
    if (!customPaths.isEmpty()) {
        xml += QStringLiteral("<customPaths>");
        // Escaping covers double quotes too, which would otherwise end the attribute. Both values
        // go in by one arg() call, so a %2 within a tag is not taken for the place of the path.
        for (const auto& [tag, path] : customPaths)
            xml +=
                QStringLiteral("<customPath Tag=\"%1\" Path=\"%2\"/>").arg(tag.toHtmlEscaped(), path.toHtmlEscaped());
        xml += QStringLiteral("</customPaths>");
    }
    return (xml + QStringLiteral("</settings></Quorlix>")).toUtf8();
}

QByteArray ProjectXml::toXml() const
{
    QString xml = QStringLiteral("<QuorlixProject>") + element("epromMode", QString::number(epromMode))
                  + element("projectTitle", projectTitle) + element("destinationBIN", destinationBIN)
                  + element("lastCompiled", lastCompiled) + element("projectNotes", projectNotes)
                  + QStringLiteral("<binFiles>");
    // An empty name still gets its element, so the files after it keep their positions.
    for (const QString& file : binFiles)
        xml += element("binFile", file);
    return (xml + QStringLiteral("</binFiles></QuorlixProject>")).toUtf8();
}

QByteArray fixtureWith(const QString& relative, const QList<std::pair<QString, QString>>& replacements)
{
    const QByteArray fixture = readAll(fixturePath(relative));
    // readAll gives the same empty result for an unreadable and an empty file; both end the test
    // run here.
    if (fixture.isEmpty())
        qFatal("missing fixture %s", qPrintable(relative));
    QString text = QString::fromUtf8(fixture);
    // Each pair works on the result of the pairs before it and replaces every occurrence: a to b,
    // then b to c, turns a into c. A string that is not found changes nothing.
    for (const auto& [from, to] : replacements)
        text.replace(from, to);
    return text.toUtf8();
}
