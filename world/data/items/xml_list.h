#pragma once
// The list shape of the item data files: the first child element of a name and its siblings of that name.
#include <pugixml.hpp>

template <typename Visit>
void ForEachListElement(const pugi::xml_node& parent, const char* name, Visit visit)
{
    for (pugi::xml_node node = parent.child(name); node; node = node.next_sibling(name))
        visit(node);
}

// The other list shape: the first child element of a name and every element after it, whatever its name.
template <typename Visit>
void ForEachElementFrom(const pugi::xml_node& parent, const char* name, Visit visit)
{
    for (pugi::xml_node node = parent.child(name); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            visit(node);
}
