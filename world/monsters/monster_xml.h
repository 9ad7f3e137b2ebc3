#pragma once
// The XML shape of the monster data files: a file read by its game path, and a list that is an element
// and every element after it, whatever their names.
#include "platform/path.h"

#include <pugixml.hpp>

#include <string>

inline pugi::xml_parse_result LoadMonsterXml(pugi::xml_document& doc, const std::string& path)
{
    return doc.load_file(platform::NativePath(path).c_str());
}

template <typename Visit>
void ForEachElementFrom(const pugi::xml_node& first, Visit visit)
{
    for (pugi::xml_node node = first; node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            visit(node);
}
