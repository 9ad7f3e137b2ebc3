#pragma once
// The XML shape of the monster data files: a file read by its game path; lists and field tables are read as the
// settings files read theirs.
#include "platform/path.h"

#include "common/log.h"
#include "world/base/settings/xml_settings.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

#include <cstddef>
#include <string>
#include <type_traits>

inline pugi::xml_parse_result LoadMonsterXml(pugi::xml_document& doc, const std::string& path)
{
    return doc.load_file(platform::NativePath(path).c_str());
}

// The opening of the AI and monster skill files: a missing path or a file that does not parse shows its box
// (the tag names the file) and gives false, so that the table keeps what it held.
inline bool ParseMonsterDataFile(pugi::xml_document& doc, const std::string& path, const char* tag)
{
    if (path.empty())
    {
        gLog.MsgBox("%s - File load error : File Name Error", tag);
        return false;
    }
    const pugi::xml_parse_result parsed = LoadMonsterXml(doc, path);
    if (!parsed)
    {
        gLog.MsgBox("%s - Can't Load %s (%s)", tag, path.c_str(), parsed.description());
        return false;
    }
    return true;
}

// The unsigned range test of those loaders: negative numbers fail it.
inline bool InMonsterTable(int value, int size)
{
    return static_cast<unsigned>(value) < static_cast<unsigned>(size);
}

inline int XmlInt(const pugi::xml_node& node, const char* name, int missing = 0)
{
    return node.attribute(name).as_int(missing);
}

// The Name attribute into a fixed field, cut to the field (or to `most` characters).
template <size_t N>
void CopyXmlName(char (&field)[N], const pugi::xml_node& node, size_t most = N - 1)
{
    const size_t cut = std::min(most, N - 1);
    std::strncpy(field, node.attribute("Name").as_string(""), cut);
    field[cut] = '\0';
}
