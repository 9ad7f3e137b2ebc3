#include "world/events/world/invasion_spawn_rows.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/crt_random.h"
#include "world/objects/scheduled_event.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

namespace
{
constexpr int kMapLimit = 117;
constexpr int kMapDraws = 100;
// The free-cell search of a box has no end of its own: ten rounds of 100 cells bound it.
constexpr int kBoxSearches = 10;
}

InvasionSpawnTable ReadInvasionSpawnRows(const pugi::xml_node& parent)
{
    InvasionSpawnTable table;
    for (const pugi::xml_node& row : event_xml::Rows(parent, "Spawn"))
    {
        ATTACK_EVENT_SPAWN s;
        s.Class = static_cast<uint16_t>(event_xml::Int(row, "Index"));
        const char* maps[4] = {"MapNumber1", "MapNumber2", "MapNumber3", "MapNumber4"};
        for (int i = 0; i < 4; ++i)
            s.MapNumber[i] = static_cast<uint8_t>(event_xml::Int(row, maps[i]));
        s.Distance = static_cast<uint8_t>(event_xml::Int(row, "Distance"));
        s.StartX = static_cast<uint8_t>(event_xml::Int(row, "StartX"));
        s.StartY = static_cast<uint8_t>(event_xml::Int(row, "StartY"));
        s.EndX = static_cast<uint8_t>(event_xml::Int(row, "EndX"));
        s.EndY = static_cast<uint8_t>(event_xml::Int(row, "EndY"));
        s.Dir = static_cast<uint8_t>(event_xml::Int(row, "Dir"));
        s.Count = static_cast<uint16_t>(event_xml::Int(row, "Count"));
        table[s.Class] = s;
    }
    return table;
}

int ChooseInvasionMap(const ATTACK_EVENT_SPAWN& row)
{
    for (int draw = 0; draw < kMapDraws; ++draw)
    {
        const uint8_t map = row.MapNumber[platform::rand() % 4];
        if (map != 255)
            return map;
    }
    return row.MapNumber[0];
}

bool InvasionMapHosted(int map)
{
    return map >= 0 && map < kMapLimit && g_MapServerManager.IsMapServedHere(map);
}

int InvasionMonsterSet::Place(const ATTACK_EVENT_SPAWN& row, int map, int x1, int y1, int x2, int y2, int searches,
                              const char* opName)
{
    const int index = gObjAddMonster(map);
    if (index < 0)
    {
        gLog.LogAddColor(LOG_RED, "%s result == -1", opName);
        return INVASION_NO_SLOT;
    }
    OBJECT_DATA& o = gObj[index];
    o.MapNumber = static_cast<uint16_t>(map);
    int16_t x = 0;
    int16_t y = 0;
    bool found = false;
    for (int search = 0; search < searches && !found; ++search)
        found = GetRandomFreePositionInBox(map, x1, y1, x2, y2, x, y);
    if (!found)
    {
        gLog.LogAdd("%s no free cell on map %d in (%d,%d)-(%d,%d)", opName, map, x1, y1, x2, y2);
        gObjDel(index);
        return -2;
    }
    o.PosNum = -1;
    o.X = o.TX = o.MoveTargetX = x;
    o.Y = o.TY = o.MoveTargetY = y;
    o.StartX = o.RegenMapX = static_cast<uint8_t>(x);
    o.StartY = o.RegenMapY = static_cast<uint8_t>(y);
    o.Dir = row.Dir == 255 ? static_cast<uint8_t>(platform::rand() % 8) : row.Dir;
    if (gObjInitMonsterByClass(index, row.Class) == 0)
    {
        gObjDel(index);
        return -1;
    }
    indexes_.insert(index);
    return index;
}

int InvasionMonsterSet::PlaceInBox(const ATTACK_EVENT_SPAWN& row, int map, const char* opName)
{
    return Place(row, map, row.StartX, row.StartY, row.EndX, row.EndY, kBoxSearches, opName);
}

int InvasionMonsterSet::PlaceNear(const ATTACK_EVENT_SPAWN& row, int map, int x, int y, int reach, const char* opName)
{
    return Place(row, map, x - reach, y - reach, x + reach, y + reach, 1, opName);
}

void InvasionMonsterSet::Clear()
{
    for (const int index : indexes_)
        if (gObjIndexInRange(index))
            gObjDel(index);
    indexes_.clear();
}

int InvasionMonsterSet::MoveDistance(const InvasionSpawnTable& table, int index) const
{
    if (!Holds(index) || !gObjIndexInRange(index))
        return 0;
    const auto row = table.find(gObj[index].Class);
    return row != table.end() ? row->second.Distance : 0;
}
