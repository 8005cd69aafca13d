// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#include "core/XmlText.h"

#include "core/PathEncoding.h"

#include <algorithm>

namespace quorlix {

QString xmlText(const pugi::xpath_node& node)
{
    static const pugi::xpath_query stringValue("string(.)");
    // Paths keep bytes that are not valid UTF-8 (a project saves a file name as the system has it).
    const pugi::string_t text = stringValue.evaluate_string(node);
    return decodePathBytes(QByteArrayView(text.data(), qsizetype(text.size())));
}

std::optional<QString> xmlTextAt(const pugi::xpath_node& context, const char* path)
{
    const pugi::xpath_node found = context.node().select_node(path);
    if (!found)
        return std::nullopt;
    return xmlText(found);
}

bool readXmlText(const pugi::xpath_node& context, const char* path, QString& into)
{
    const std::optional<QString> text = xmlTextAt(context, path);
    if (!text)
        return false;
    into = *text;
    return true;
}

XmlSyntaxFault xmlSyntaxFault(QByteArrayView bytes, const pugi::xml_parse_result& result)
{
    XmlSyntaxFault fault;
    fault.reason = QString::fromUtf8(result.description());
    const qsizetype end = std::clamp<qsizetype>(qsizetype(result.offset), 0, bytes.size());
    for (qsizetype i = 0; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\n') {
            ++fault.line;
            fault.column = 1;
        } else if ((byte & 0xC0) != 0x80) {  // UTF-8 continuation bytes belong to the character before
            ++fault.column;
        }
    }
    return fault;
}

}  // namespace quorlix
