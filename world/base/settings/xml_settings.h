#pragma once
// How the XML settings files are read: the whole file parsed at once; on any failure (a missing file
// included) the box "Error loading %s file (%s)" and nothing read, so the stored values stay.
#include "world/base/settings/settings_commit.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

bool LoadSettingsXml(pugi::xml_document& doc, const std::string& path);

// The common shape of an XML settings reader: parse, read(fresh, doc) into a copy of the group, swap the copy
// in. False, with the group unchanged, when the file could not be parsed.
template <class Group, class Read>
bool LoadXmlGroup(Group& live, const std::string& path, Read&& read)
{
    pugi::xml_document doc;
    if (!LoadSettingsXml(doc, path))
        return false;
    Group fresh = live;
    read(fresh, doc);
    CommitSettings<Group>(live, std::move(fresh));
    return true;
}

// The element and its following sibling elements, whatever their names (comments and text skipped).
template <class F>
void ForEachElementFrom(pugi::xml_node first, F&& visit)
{
    for (pugi::xml_node node = first; node; node = node.next_sibling())
    {
        if (node.type() == pugi::node_element)
            visit(node);
    }
}

// How an attribute's text becomes its field.
enum class XmlConv : uint8_t
{
    Number, // decimal or "0x" hexadecimal (a decimal number into a float), cut to the field's width
    Flag,   // 1 when the number is not 0
    Truth,  // 1 for a text starting with 1, t, T, y or Y
};

// One attribute of an element and the field of the record it is read into.
template <class Record>
struct XmlField
{
    const char* attribute;
    std::variant<int32_t Record::*, uint32_t Record::*, int16_t Record::*, uint16_t Record::*, uint8_t Record::*,
                 bool Record::*, float Record::*>
        field;
    XmlConv conv = XmlConv::Number;
};

// Every field of the list from the element, in the list's order; an attribute that is missing reads `missing`.
template <class Record, size_t N>
void ReadXmlFields(const pugi::xml_node& node, Record& record, const XmlField<Record> (&fields)[N], double missing = 0)
{
    for (const XmlField<Record>& f : fields)
    {
        const pugi::xml_attribute a = node.attribute(f.attribute);
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(record.*member)>;
                if (f.conv == XmlConv::Truth)
                    record.*member = static_cast<T>(a.as_bool(missing != 0) ? 1 : 0);
                else if (f.conv == XmlConv::Flag)
                    record.*member = static_cast<T>(a.as_int(static_cast<int>(missing)) != 0 ? 1 : 0);
                else if constexpr (std::is_floating_point_v<T>)
                    record.*member = a.as_float(static_cast<float>(missing));
                else
                    record.*member = static_cast<T>(a.as_int(static_cast<int>(missing)));
            },
            f.field);
    }
}
