#pragma once
// One map of the world: its 256 x 256 terrain grid, path finder, weather, ring of ground items and the
// regen rectangles that random arrival cells are drawn from.
#include "world/data/map_number.h"
#include "world/objects/map_item.h"
#include "world/objects/path_finder.h"

#include <cstdint>
#include <memory>
#include <vector>

constexpr int MAP_GRID_SIDE = 256;
constexpr int MAP_GRID_CELLS = MAP_GRID_SIDE * MAP_GRID_SIDE;
constexpr int MAP_TERRAIN_HEADER = 3;

// The bits of a cell; other bits stay as the terrain file gives them.
enum MapCellAttribute : uint8_t
{
    MAP_ATTR_SAFE = 1,
    MAP_ATTR_OCCUPIED = 2, // an object stands on (or is moving onto) the cell
    MAP_ATTR_WALL = 4,
    MAP_ATTR_VOID = 8,
};
constexpr uint8_t MAP_ATTR_BLOCKED = MAP_ATTR_WALL | MAP_ATTR_VOID; // nothing may be placed there

struct MapRegenRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

class MapClass
{
public:
    MapClass();
    virtual ~MapClass();
    MapClass(const MapClass&) = delete;
    MapClass& operator=(const MapClass&) = delete;

    // Terrain.
    int LoadTerrain(const char* path);
    uint8_t GetCellAttribute(int x, int y) const;
    int IsStandableCell(int x, int y) const;
    void SetOccupiedFlag(int x, int y);
    void ClearOccupiedFlag(int x, int y);
    int HasClearLine(int x1, int y1, int x2, int y2) const;
    // 1 all clear, 2 at the first occupied cell, 4 at the first wall.
    int CheckMoveLine(int x1, int y1, int x2, int y2) const;
    bool HasTerrain() const { return m_Grid != nullptr; }
    // The raw cells (null before a terrain file was read); the events copy their variants over them.
    uint8_t* Grid() { return m_Grid.get(); }
    const uint8_t* Grid() const { return m_Grid.get(); }
    // The whole grid of another map object (an event's terrain variant) over this one.
    void CopyTerrainFrom(const MapClass& variant);

    // Random free cells; (x, y) stays as it was when none is found.
    void GetRandomTownCell(int16_t& x, int16_t& y) const;
    void GetRegenCell(int map, int16_t& x, int16_t& y) const;
    void GetRandomNearbyCell(int16_t& x, int16_t& y) const;

    void WeatherProcess();
    // The weather byte of C1 04 0F: kind * 16 + variation.
    uint8_t WeatherByte() const { return static_cast<uint8_t>(m_WeatherKind * 16 + m_WeatherVariation); }

    // Path searches on this map, under the world lock.
    int FindMovePath(int startX, int startY, int targetX, int targetY, PathRecord& path);
    int FindHerdMovePath(int startX, int startY, int targetX, int targetY, PathRecord& path);
    int FindStrictMovePath(int startX, int startY, int targetX, int targetY, PathRecord& path);

    // Ground items (map_item.cpp).
    void CreateItemRing(int count);
    int ItemCount() const { return static_cast<int>(m_Item.size()); }
    int PlaceNewItem(int code, int level, float durability, int x, int y, int skill, int luck, int option,
                     int excellent, int setOption, int lootOwner, uint64_t serial, const uint8_t* sockets,
                     uint8_t harmony, int periodDuration);
    // An item a character carried: lootOwner is that character, its giver to whoever takes it.
    int PlaceCarriedItem(int code, int level, float durability, int x, int y, int skill, int luck, int option,
                         int excellent, int setOption, int lootOwner, uint64_t serial, const uint8_t* sockets,
                         uint8_t harmony, int periodDuration, int option380, int petLevel, int64_t petExp);
    // giver: the character the money came from (a user index), -1 for none.
    int PlaceMoney(uint32_t amount, int x, int y, int giver = -1);
    int ClaimItem(int pickerIndex, int slot, bool quiet);
    void MarkItemTaken(int slot);
    void ItemStateProcess();
    int ClearItemsInRadius(int objectIndex, int radius);

    int32_t GetMapNumber() const { return m_MapNumber; }
    void SetMapNumber(int map) { m_MapNumber = map; }
    int32_t Width() const { return m_Width; }
    int32_t Height() const { return m_Height; }

    uint8_t m_WeatherKind = 0;
    uint8_t m_WeatherVariation = 0;
    uint32_t m_LastWeatherChange = 0;
    uint32_t m_WeatherPeriod = 0;
    std::vector<CMapItem> m_Item;
    int32_t m_ItemCursor = 0;
    MapRegenRect m_RegenRect[MAX_NUMBER_MAP];

private:
    int FindPath(PathSearchKind kind, int startX, int startY, int targetX, int targetY, PathRecord& path);
    int WalkLine(int x1, int y1, int x2, int y2, bool stopAtOccupied) const;
    bool DrawInRect(const MapRegenRect& rect, int16_t& x, int16_t& y) const;
    int FindFreeItemSlot(int x, int y);

    std::unique_ptr<uint8_t[]> m_Grid;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::unique_ptr<MapPathFinder> m_PathFinder;
    int32_t m_MapNumber = 0;
};

// The maps, by number.
extern MapClass MapC[MAX_NUMBER_MAP];

// The terrain variants that the events copy over the live grid: map 34 per Crywolf occupation state
// (read on the castle-siege world) and map 39 per Kanturu Maya state (read on every other world).
constexpr int CRYWOLF_TERRAIN_VARIANTS = 3;
constexpr int KANTURU_TERRAIN_VARIANTS = 2;
extern MapClass CrywolfTerrainVariant[CRYWOLF_TERRAIN_VARIANTS];
extern MapClass KanturuTerrainVariant[KANTURU_TERRAIN_VARIANTS];
