#pragma once
// The XML shape of the monster data files: a file read by its game path, and a list that is an element
// and every element after it, whatever their names.
#include "platform/path.h"

#include <pugixml.hpp>

#include <cstddef>
#include <string>
#include <type_traits>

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

// One attribute of a record read into one of its fields.
template <typename Record, typename Value>
struct XmlField
{
    const char* attribute;
    Value Record::*field;
};

// Every field of the table from the element; an attribute that is missing reads `missing`.
template <typename Record, typename Value, size_t N>
void ReadXmlFields(const pugi::xml_node& node, Record& record, const XmlField<Record, Value> (&fields)[N],
                   Value missing)
{
    for (const XmlField<Record, Value>& f : fields)
    {
        if constexpr (std::is_floating_point_v<Value>)
            record.*f.field = node.attribute(f.attribute).as_float(missing);
        else
            record.*f.field = node.attribute(f.attribute).as_int(missing);
    }
}
