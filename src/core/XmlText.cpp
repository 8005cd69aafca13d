#include "core/XmlText.h"

QString xmlText(const pugi::xpath_node& node)
{
    static const pugi::xpath_query stringValue("string(.)");
    return QString::fromUtf8(stringValue.evaluate_string(node).c_str());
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
