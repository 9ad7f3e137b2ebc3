#include "world/objects/map_list.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/settings/settings_exit.h"
#include "world/data/rule_values.h"

#include <pugixml.hpp>

namespace
{
constexpr const char* kDefaultTerrainFile = "Null.att";

// Reads the Map children of one section; slotAttribute names the variant slot (null for the maps).
template <size_t N>
void ReadSection(const pugi::xml_node& section, const char* slotAttribute, std::array<std::string, N>& files)
{
    for (pugi::xml_node map = section.child("Map"); map; map = map.next_sibling("Map"))
    {
        pugi::xml_attribute number = map.attribute("Number");
        if (!number || number.as_int(-1) < 0 || number.as_int(-1) >= MAX_NUMBER_MAP)
            continue;
        int slot = number.as_int();
        if (slotAttribute != nullptr)
        {
            pugi::xml_attribute state = map.attribute(slotAttribute);
            if (!state || state.as_int(-1) < 0 || state.as_int(-1) >= static_cast<int>(N))
                continue;
            slot = state.as_int();
        }
        std::string file = map.attribute("File").as_string(kDefaultTerrainFile);
        if (file.size() > MAP_FILE_NAME_MAX)
            file.resize(MAP_FILE_NAME_MAX);
        files[slot] = file;
    }
}

bool LoadOne(MapClass& map, int number, const std::string& file)
{
    const std::string path = TerrainPath(file);
    map.SetMapNumber(number);
    // A map without an entry has no file name: that is a failed read, not a read of the folder.
    if (!file.empty() && map.LoadTerrain(path.c_str()) == 1)
        return true;
    gLog.MsgBox("Map attribute reading error");
    gLog.LogAddColor(LOG_RED, "[Maps] Error: %s", path.c_str());
    return false;
}
} // namespace

bool ReadMapList(const std::string& path, MapListFiles& files)
{
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
        return false;
    pugi::xml_node root = doc.child("MapList");
    ReadSection(root.child("DefaultMaps"), nullptr, files.maps);
    ReadSection(root.child("CrywolfEventAttr"), "OccupationState", files.crywolf);
    ReadSection(root.child("KanturuEventAttr"), "MayaState", files.kanturu);
    return true;
}

std::string TerrainPath(const std::string& file)
{
    // Terrain lives in the chosen data folder like every other data file (Data-%d when chosen).
    return gConfigread.BuildDataPath("\\Maps\\MapTerrains\\" + file);
}

void LoadMapList()
{
    MapListFiles files;
    if (!ReadMapList(gConfigread.BuildDataPath("\\Maps\\MapList.xml"), files))
    {
        gLog.MsgBox("Failed to load MapList.xml file!");
        SettingsExit(1);
        return;
    }
    for (int number = 0; number < MAX_NUMBER_MAP; ++number)
    {
        MapC[number].CreateItemRing(gConfigread.MapItemCount);
        LoadOne(MapC[number], number, files.maps[number]);
    }
    if (rules::IsCastleSiegeServer())
    {
        for (int state = 0; state < CRYWOLF_TERRAIN_VARIANTS; ++state)
            LoadOne(CrywolfTerrainVariant[state], 34, files.crywolf[state]);
    }
    else
    {
        for (int state = 0; state < KANTURU_TERRAIN_VARIANTS; ++state)
            LoadOne(KanturuTerrainVariant[state], 39, files.kanturu[state]);
    }
}
