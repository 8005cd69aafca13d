// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Quorlix developers

#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <pugixml.hpp>

namespace quorlix {

// The text of a node as the settings and project readers take it: all the text inside an element
// (its text content), or an attribute's value.
QString xmlText(const pugi::xpath_node& node);

// The text of the first node that path selects from context; nothing when it selects none.
std::optional<QString> xmlTextAt(const pugi::xpath_node& context, const char* path);

// xmlTextAt into a field: false, and the field unchanged, when the path selects nothing.
bool readXmlText(const pugi::xpath_node& context, const char* path, QString& into);

// Where a file that is not well-formed XML stops being so: 1-based line and column (in characters),
// and the parser's reason.
struct XmlSyntaxFault {
    int line = 1;
    int column = 1;
    QString reason;
    bool operator==(const XmlSyntaxFault&) const = default;
};

// The fault of a failed parse of bytes, its position computed from the parser's byte offset.
XmlSyntaxFault xmlSyntaxFault(QByteArrayView bytes, const pugi::xml_parse_result& result);

}  // namespace quorlix
