#pragma once
// A terrain file built in memory: header (unused, width, height) and the cells, all open unless set.
#include "support/temp_dir.h"
#include "world/objects/map.h"

#include <string>

struct TerrainFile
{
    std::string bytes = std::string(MAP_TERRAIN_HEADER + MAP_GRID_CELLS, '\0');

    explicit TerrainFile(int width = 255, int height = 255)
    {
        bytes[1] = static_cast<char>(width);
        bytes[2] = static_cast<char>(height);
    }
    TerrainFile& Set(int x, int y, uint8_t attr)
    {
        bytes[MAP_TERRAIN_HEADER + y * 256 + x] = static_cast<char>(attr);
        return *this;
    }
    TerrainFile& Fill(int left, int top, int right, int bottom, uint8_t attr)
    {
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                Set(x, y, attr);
        return *this;
    }
    // Writes the file into the folder and loads it into the map under that number.
    bool LoadInto(MapClass& map, const TempDir& dir, int mapNumber = 0, const std::string& name = "t.att") const
    {
        const std::string path = dir.Write(name, bytes);
        map.SetMapNumber(mapNumber);
        return map.LoadTerrain(path.c_str()) == 1;
    }
};

// The map with every cell open, for tests that must not meet the walls or safe zones another test loaded.
inline bool LoadOpenTerrain(MapClass& map, int mapNumber)
{
    const TempDir dir;
    return TerrainFile().LoadInto(map, dir, mapNumber);
}
