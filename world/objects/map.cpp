#include "world/objects/map.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/base/client_engine.h"
#include "world/base/world_lock.h"
#include "world/objects/map_server_world.h"
#include "world/data/object_table.h"

#include <cstdio>
#include <cstring>

MapClass MapC[MAX_NUMBER_MAP];
MapClass CrywolfTerrainVariant[CRYWOLF_TERRAIN_VARIANTS];
MapClass KanturuTerrainVariant[KANTURU_TERRAIN_VARIANTS];

namespace
{
struct RegenRectRow
{
    int map;
    MapRegenRect rect;
};

// The arrival rectangles every map object carries; all other maps have none.
constexpr RegenRectRow kRegenRects[] = {
    {0, {130, 116, 151, 137}}, {1, {106, 236, 112, 243}}, {2, {197, 35, 218, 50}}, {3, {174, 101, 187, 125}},
    {4, {201, 70, 213, 81}},   {7, {14, 11, 27, 23}},     {8, {187, 54, 203, 69}}, {33, {82, 8, 87, 14}},
    {34, {133, 41, 140, 44}},  {51, {40, 214, 43, 224}},
};

bool HasOwnRegenRect(int map)
{
    return (map >= 0 && map <= 4) || map == 7 || map == 8 || map == 33 || map == 34 || map == 41 || map == 42 ||
           map == 51;
}

#pragma pack(push, 1)
struct PMSG_WEATHER // C1 04 0F
{
    uint8_t c;
    uint8_t size;
    uint8_t headcode;
    uint8_t weather; // kind * 16 + variation
};
#pragma pack(pop)
static_assert(sizeof(PMSG_WEATHER) == 4);

// The world tells the map-server table its server code and players while its maps are built.
[[maybe_unused]] const bool g_mapServerHooksRegistered = (RegisterMapServerWorldHooks(&WorldMapServerHooks()), true);
} // namespace

MapClass::MapClass() : m_PathFinder(std::make_unique<MapPathFinder>())
{
    m_LastWeatherChange = GetTickCount();
    m_WeatherPeriod = 10000 + static_cast<uint32_t>(platform::rand() % 10000);
    for (const RegenRectRow& row : kRegenRects)
        m_RegenRect[row.map] = row.rect;
}

MapClass::~MapClass() = default;

int MapClass::LoadTerrain(const char* path)
{
    if (path == nullptr)
        return 0;
    std::FILE* file = platform::OpenFile(path, "rb");
    if (file == nullptr)
        return 0;
    uint8_t header[MAP_TERRAIN_HEADER] = {};
    const size_t got = std::fread(header, 1, sizeof(header), file);
    auto grid = std::make_unique<uint8_t[]>(MAP_GRID_CELLS); // zero-filled: a short file leaves the rest 0
    if (got == sizeof(header))
        std::fread(grid.get(), 1, MAP_GRID_CELLS, file);
    std::fclose(file);

    m_Width = got >= 2 ? header[1] : 0;
    m_Height = got >= 3 ? header[2] : 0;
    m_Grid = std::move(grid);
    m_PathFinder->SetMapAttr(m_Grid.get(), MAP_GRID_SIDE, MAP_GRID_SIDE, m_MapNumber);
    m_PathFinder->ClearVisited();
    return 1;
}

void MapClass::CopyTerrainFrom(const MapClass& variant)
{
    if (variant.m_Grid == nullptr)
        return;
    if (m_Grid == nullptr)
    {
        m_Grid = std::make_unique<uint8_t[]>(MAP_GRID_CELLS);
        m_Width = variant.m_Width;
        m_Height = variant.m_Height;
        m_PathFinder->SetMapAttr(m_Grid.get(), MAP_GRID_SIDE, MAP_GRID_SIDE, m_MapNumber);
    }
    std::memcpy(m_Grid.get(), variant.m_Grid.get(), MAP_GRID_CELLS);
}

uint8_t MapClass::GetCellAttribute(int x, int y) const
{
    if (x < 0 || y < 0 || x > 255 || y > 255 || x > m_Width - 1 || y > m_Height - 1 || m_Grid == nullptr)
        return MAP_ATTR_WALL;
    return m_Grid[y * MAP_GRID_SIDE + x];
}

int MapClass::IsStandableCell(int x, int y) const
{
    if (x < 1 || y < 1 || x > 255 || y > 255 || x > m_Width - 1 || y > m_Height - 1 || m_Grid == nullptr)
        return 0;
    return (m_Grid[y * MAP_GRID_SIDE + x] & (MAP_ATTR_OCCUPIED | MAP_ATTR_WALL | MAP_ATTR_VOID)) == 0 ? 1 : 0;
}

void MapClass::SetOccupiedFlag(int x, int y)
{
    // The lower bounds are the callers' promise; kept here so a bad cell never writes outside the grid.
    if (x < 0 || y < 0 || x > m_Width - 1 || y > m_Height - 1 || m_Grid == nullptr)
        return;
    m_Grid[y * MAP_GRID_SIDE + x] |= MAP_ATTR_OCCUPIED;
}

void MapClass::ClearOccupiedFlag(int x, int y)
{
    if (x < 0 || y < 0 || x > m_Width - 1 || y > m_Height - 1 || m_Grid == nullptr)
        return;
    m_Grid[y * MAP_GRID_SIDE + x] &= static_cast<uint8_t>(~MAP_ATTR_OCCUPIED);
}

int MapClass::WalkLine(int x1, int y1, int x2, int y2, bool stopAtOccupied) const
{
    if (m_Grid == nullptr)
        return MAP_ATTR_WALL;
    int index = (y1 & 0xFF) * MAP_GRID_SIDE + (x1 & 0xFF);
    const int dx = x2 > x1 ? x2 - x1 : x1 - x2;
    const int dy = y2 > y1 ? y2 - y1 : y1 - y2;
    const int stepX = x2 >= x1 ? 1 : -1;
    const int stepY = y2 >= y1 ? MAP_GRID_SIDE : -MAP_GRID_SIDE;
    const bool alongX = dx > dy;
    const int major = alongX ? dx : dy;
    const int minor = alongX ? dy : dx;
    const int majorStep = alongX ? stepX : stepY;
    const int minorStep = alongX ? stepY : stepX;

    int error = 0;
    for (int i = 0; i <= major; ++i)
    {
        // Ends outside the grid are the callers' fault; such a cell reads as wall rather than outside memory.
        const uint8_t cell = index >= 0 && index < MAP_GRID_CELLS ? m_Grid[index] : static_cast<uint8_t>(MAP_ATTR_WALL);
        if (stopAtOccupied && (cell & MAP_ATTR_OCCUPIED))
            return MAP_ATTR_OCCUPIED;
        if (cell & MAP_ATTR_WALL)
            return MAP_ATTR_WALL;
        error += minor;
        if (error > major / 2)
        {
            index += minorStep;
            error -= major;
        }
        index += majorStep;
    }
    return 1;
}

int MapClass::HasClearLine(int x1, int y1, int x2, int y2) const
{
    return WalkLine(x1, y1, x2, y2, false) == 1 ? 1 : 0;
}

int MapClass::CheckMoveLine(int x1, int y1, int x2, int y2) const
{
    return WalkLine(x1, y1, x2, y2, true);
}

bool MapClass::DrawInRect(const MapRegenRect& rect, int16_t& x, int16_t& y) const
{
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    if (width > 0 && height > 0) // an empty rectangle (maps 41 and 42 have none) draws nothing
    {
        for (int attempt = 0; attempt < 50; ++attempt)
        {
            const int cx = rect.left + platform::rand() % width;
            const int cy = rect.top + platform::rand() % height;
            if ((GetCellAttribute(cx, cy) & MAP_ATTR_BLOCKED) == 0)
            {
                x = static_cast<int16_t>(cx);
                y = static_cast<int16_t>(cy);
                return true;
            }
        }
    }
    gLog.LogAdd("Error: Cannot find the locatin %s %d", __FILE__, __LINE__);
    return false;
}

void MapClass::GetRandomTownCell(int16_t& x, int16_t& y) const
{
    DrawInRect(m_RegenRect[0], x, y);
}

void MapClass::GetRegenCell(int map, int16_t& x, int16_t& y) const
{
    DrawInRect(m_RegenRect[HasOwnRegenRect(map) ? map : 0], x, y);
}

void MapClass::GetRandomNearbyCell(int16_t& x, int16_t& y) const
{
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        const int cx = x + platform::rand() % 36 - 18;
        const int cy = y + platform::rand() % 36 - 18;
        if ((GetCellAttribute(cx, cy) & MAP_ATTR_BLOCKED) == 0)
        {
            x = static_cast<int16_t>(cx);
            y = static_cast<int16_t>(cy);
            return;
        }
    }
}

void MapClass::WeatherProcess()
{
    const uint32_t now = GetTickCount();
    if (now - m_LastWeatherChange <= m_WeatherPeriod)
        return;
    m_LastWeatherChange = now;
    m_WeatherPeriod = 10000 + static_cast<uint32_t>(platform::rand() % 10000);
    m_WeatherVariation = static_cast<uint8_t>(platform::rand() % 10);
    m_WeatherKind = static_cast<uint8_t>(platform::rand() % 3);

    const PMSG_WEATHER frame{0xC1, sizeof(PMSG_WEATHER), 0x0F, WeatherByte()};
    for (int index = ObjectFirstUserIndex(); index < ObjectTableCount(); ++index)
    {
        const OBJECT_DATA& obj = gObj[index];
        if (obj.Connected > PLAYER_CONNECTED && obj.Live != 0 && obj.MapNumber == m_MapNumber)
            ClientPacketSend(index, &frame, static_cast<int>(sizeof(frame)));
    }
}

int MapClass::FindPath(PathSearchKind kind, int startX, int startY, int targetX, int targetY, PathRecord& path)
{
    // One finder per map, used in place: searches from different threads must not share it.
    CsLock lock(WorldLock());
    if (m_Grid == nullptr)
        return 0;
    return m_PathFinder->FindPath(kind, startX, startY, targetX, targetY, path) ? 1 : 0;
}

int MapClass::FindMovePath(int startX, int startY, int targetX, int targetY, PathRecord& path)
{
    return FindPath(PathSearchKind::Basic, startX, startY, targetX, targetY, path);
}

int MapClass::FindHerdMovePath(int startX, int startY, int targetX, int targetY, PathRecord& path)
{
    return FindPath(PathSearchKind::Herd, startX, startY, targetX, targetY, path);
}

int MapClass::FindStrictMovePath(int startX, int startY, int targetX, int targetY, PathRecord& path)
{
    return FindPath(PathSearchKind::Strict, startX, startY, targetX, targetY, path);
}
