#pragma once
// The map list ("\\Maps\\MapList.xml"): the terrain file of every map and of the event variants.
#include <array>
#include <string>

#include "world/objects/map.h"

struct MapListFiles
{
    std::array<std::string, MAX_NUMBER_MAP> maps;              // empty: no entry
    std::array<std::string, CRYWOLF_TERRAIN_VARIANTS> crywolf; // by occupation state
    std::array<std::string, KANTURU_TERRAIN_VARIANTS> kanturu; // by Maya state
};

constexpr size_t MAP_FILE_NAME_MAX = 64;

// Reads the list; false when the file cannot be read or parsed.
bool ReadMapList(const std::string& path, MapListFiles& files);
// The path of a terrain file in the chosen data folder.
std::string TerrainPath(const std::string& file);

// Reads the list, creates every map's item ring and reads every terrain; once, at start-up.
void LoadMapList();
