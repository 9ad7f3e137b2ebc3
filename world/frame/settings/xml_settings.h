#pragma once
// How the XML settings files are read: the whole file parsed at once; on any failure (a missing file
// included) the box "Error loading %s file (%s)" and nothing read, so the stored values stay.
#include <pugixml.hpp>
#include <string>

bool LoadSettingsXml(pugi::xml_document& doc, const std::string& path);

// The element and its following sibling elements, whatever their names (comments and text skipped).
template <class F> void ForEachElementFrom(pugi::xml_node first, F&& visit)
{
    for (pugi::xml_node node = first; node; node = node.next_sibling())
    {
        if (node.type() == pugi::node_element)
            visit(node);
    }
}
