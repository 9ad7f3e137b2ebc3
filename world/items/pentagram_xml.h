#pragma once
// The row shape of the pentagram data files: from the first child of the row name on, every following sibling
// element is one row; every attribute an integer, 0 when absent.
#include "common/log.h"
#include "platform/path.h"

#include <pugixml.hpp>

#include <string>

namespace pentagram_xml
{
template <typename Visit>
void ForEachRow(const pugi::xml_node& parent, const char* first, Visit visit)
{
    for (pugi::xml_node node = parent.child(first); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            visit(node);
}

// Parses the file; on failure shows failFormat (a format of the path and the parser's message) in a message box.
inline bool Load(pugi::xml_document& doc, const std::string& path, const char* failFormat)
{
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
        gLog.MsgBox(failFormat, path.c_str(), parsed.description());
    return static_cast<bool>(parsed);
}

inline int Int(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_int(0);
}

// The attribute name with the number appended (ItemCat1, OptionValue0, ...).
inline int Int(const pugi::xml_node& node, const char* name, int number)
{
    return Int(node, (std::string(name) + std::to_string(number)).c_str());
}
} // namespace pentagram_xml
