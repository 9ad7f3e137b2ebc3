#pragma once
// How the economy's XML rule files read their rows: a missing attribute reads 0 (decimal or "0x" hexadecimal),
// and a list is the first element of the row's name with every element that follows it.
#include "world/base/settings/xml_settings.h"

#include <pugixml.hpp>

#include <vector>

inline int RowInt(const pugi::xml_node& n, const char* name)
{
    return n.attribute(name).as_int();
}

// Empties out, then appends read(row) for every row of the section's list.
template <typename Row, typename Read>
void ReadRowList(const pugi::xml_node& section, const char* name, std::vector<Row>& out, Read read)
{
    out.clear();
    ForEachElementFrom(section.child(name), [&](const pugi::xml_node& n) { out.push_back(read(n)); });
}
