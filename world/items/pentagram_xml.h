#pragma once
// The row shape of the pentagram data files: from the first child of the row name on, every following sibling
// element is one row; every attribute an integer, 0 when absent.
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
