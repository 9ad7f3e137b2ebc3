#include "world/objects/monster_set_base.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/crt_random.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/data/moments.h"
#include "world/data/monsters/monster_xml.h"
#include "world/objects/map.h"
#include "world/data/object_data.h"

#include <algorithm>

CMonsterSetBase gMSetBase;

namespace
{
constexpr int kMaxMap = 116;
constexpr int kCellTries = 100;
constexpr int kNearReach = 3;
constexpr uint8_t kRandomDir = 255;
constexpr int kSkippedClass = 65535;

bool IsNear(uint8_t type)
{
    return type == SPOT_NEAR || type == SPOT_NEAR_ELEMENT;
}

bool IsArea(uint8_t type)
{
    return type == SPOT_AREA || type == SPOT_AREA_ELEMENT;
}

uint8_t Byte(const pugi::xml_node& node, const char* name)
{
    return static_cast<uint8_t>(node.attribute(name).as_int(0));
}

// The load-time shift of a near spot: -3 to +3 from the shared sequence, wrapping as a byte.
uint8_t Spread(uint8_t value)
{
    return static_cast<uint8_t>(value + static_cast<int>(LargeRandomNext() % 7) - 3);
}

bool AcceptableCell(int map, int x, int y)
{
    if (x < 0 || x > 255 || y < 0 || y > 255 || !IsValidMapNumber(map))
        return false;
    const MapClass& grid = MapC[map];
    if (x >= grid.Width() || y >= grid.Height())
        return false;
    // An occupied cell will do; safe zones, walls and void never.
    return (grid.GetCellAttribute(x, y) & (MAP_ATTR_SAFE | MAP_ATTR_WALL | MAP_ATTR_VOID)) == 0;
}
} // namespace

void CMonsterSetBase::AllocSpawnTable(int count)
{
    m_Spot.assign(static_cast<size_t>(count > 0 ? count : 0), MonsterSpawnSpot{});
    m_Count = 0;
}

void CMonsterSetBase::FreeSpawnTable()
{
    m_Spot.clear();
    m_Spot.shrink_to_fit();
    m_Count = 0;
}

void CMonsterSetBase::Append(const MonsterSpawnSpot& spot)
{
    if (m_Count >= Capacity() || spot.Map < 0 || spot.Map > kMaxMap || !g_MapServerManager.IsMapServedHere(spot.Map))
        return;
    m_Spot[static_cast<size_t>(m_Count++)] = spot;
}

void CMonsterSetBase::LoadSpawnList(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = LoadMonsterXml(doc, path);
    if (!parsed)
    {
        gLog.MsgBox("file open error %s (%s)", path.c_str(), parsed.description());
        return;
    }
    m_Count = 0;
    const int limit = gConfigread.MonsterCount - 1;
    ForEachElementFrom(doc.child("MonsterSpawn").child("Map"), [&](const pugi::xml_node& block) {
        const int map = block.attribute("Number").as_int(0);
        if (static_cast<uint16_t>(map) > kMaxMap)
            return;
        MonsterSpawnSpot staging{};
        ForEachElementFrom(block.child("Spot"), [&](const pugi::xml_node& spot) {
            const int type = spot.attribute("Type").as_int(0);
            if (type < 0 || type > MAX_SPOT_TYPE)
            {
                gLog.MsgBox("Error in %s file: Wrong Spot Type: %d", path.c_str(), type);
                return;
            }
            ForEachElementFrom(spot.child("Spawn"), [&](const pugi::xml_node& row) {
                const int monsterClass = row.attribute("Index").as_int(0);
                if (monsterClass == kSkippedClass)
                    return;
                staging.SpotType = static_cast<uint8_t>(type);
                staging.Class = monsterClass;
                staging.Map = map;
                staging.Distance = Byte(row, "Distance");
                staging.X = Byte(row, "StartX");
                staging.Y = Byte(row, "StartY");
                staging.EndX = IsArea(staging.SpotType) ? Byte(row, "EndX") : 0;
                staging.EndY = IsArea(staging.SpotType) ? Byte(row, "EndY") : 0;
                if (IsNear(staging.SpotType))
                {
                    staging.X = Spread(staging.X);
                    staging.Y = Spread(staging.Y);
                }
                staging.Dir = Byte(row, "Dir");
                if (staging.Dir == kRandomDir)
                    staging.Dir = static_cast<uint8_t>(platform::rand() % 8);
                staging.Element = type == SPOT_AREA_ELEMENT || type == SPOT_NEAR_ELEMENT
                                      ? row.attribute("Element").as_int(0)
                                      : 0;
                if (!IsArea(staging.SpotType))
                {
                    Append(staging);
                    return;
                }
                const int count = row.attribute("Count").as_int(0);
                if (count > limit)
                {
                    // Only this row is refused: the rest of the file and the castle spots still load.
                    gLog.MsgBox("Monster attribute max over %d (%s %d)", count, "MonsterSetBase.cpp", 246);
                    return;
                }
                for (int i = 0; i < count; ++i)
                    Append(staging);
            });
        });
    });
    AddBloodCastleSpots();
}

void CMonsterSetBase::AddBloodCastleSpots()
{
    std::vector<MonsterSpawnSpot> spots;
    gMomentEventSpawnSpots.Raise(spots);
    for (const MonsterSpawnSpot& spot : spots)
        Append(spot);
}

const MonsterSpawnSpot* CMonsterSetBase::Spot(int spawnIndex) const
{
    return spawnIndex >= 0 && spawnIndex < m_Count ? &m_Spot[static_cast<size_t>(spawnIndex)] : nullptr;
}

const MonsterSpawnSpot* gObjSpawnSpot(const OBJECT_DATA& o)
{
    return o.PosInRaklionList == 0 ? gMSetBase.Spot(o.PosNum) : nullptr;
}

int CMonsterSetBase::PickSpawnCell(int spawnIndex, int map, int16_t& x, int16_t& y) const
{
    const MonsterSpawnSpot* spot = Spot(spawnIndex);
    if (spot == nullptr)
        return 0;
    switch (spot->SpotType)
    {
    case SPOT_FIXED:
    case SPOT_FIXED_EVENT:
        x = spot->X;
        y = spot->Y;
        return 1;
    case SPOT_AREA:
    case SPOT_AREA_ELEMENT:
        for (int i = 0; i < kCellTries; ++i)
        {
            const uint32_t r1 = LargeRandomNext();
            const uint32_t r2 = LargeRandomNext();
            const int cx = spot->X + static_cast<int>(r1 % static_cast<uint32_t>(std::max(1, spot->EndX - spot->X)));
            const int cy = spot->Y + static_cast<int>(r2 % static_cast<uint32_t>(std::max(1, spot->EndY - spot->Y)));
            if (AcceptableCell(map, cx, cy))
            {
                x = static_cast<int16_t>(cx);
                y = static_cast<int16_t>(cy);
                return 1;
            }
        }
        return 0;
    case SPOT_NEAR:
    case SPOT_NEAR_ELEMENT:
        for (int i = 0; i < kCellTries; ++i)
        {
            const int cx = spot->X - kNearReach + platform::rand() % 7;
            const int cy = spot->Y - kNearReach + platform::rand() % 7;
            if (AcceptableCell(map, cx, cy))
            {
                x = static_cast<int16_t>(cx);
                y = static_cast<int16_t>(cy);
                return 1;
            }
        }
        return 0;
    default:
        return 0;
    }
}
