#include "world/events/world/event_mon_set_base.h"

#include "common/log.h"
#include "common/map_server_table.h"
#include "platform/crt_random.h"
#include "platform/local_time.h"
#include "platform/path.h"
#include "world/objects/scheduled_event.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

#include <cstdlib>

CEventMonSetBase g_EventMonSetBase;

namespace
{
constexpr int kMapLimit = 117;
constexpr uint32_t kSetColour = 0x800080;

void LogError(int line)
{
    gLog.LogAdd("error : %s %d", "EventMonSetBase", line);
}

// A free cell in the spot's box into the object's current, start, old and target cells.
bool PlaceInBox(OBJECT_DATA& o, const EVENT_SPAWN_SPOT& spot)
{
    int16_t x = 0;
    int16_t y = 0;
    if (!GetRandomFreePositionInBox(spot.MapNumber, spot.StartX, spot.StartY, spot.EndX, spot.EndY, x, y))
        return false;
    o.X = o.TX = o.MoveTargetX = x;
    o.Y = o.TY = o.MoveTargetY = y;
    o.StartX = o.RegenMapX = static_cast<uint8_t>(x);
    o.StartY = o.RegenMapY = static_cast<uint8_t>(y);
    return true;
}
} // namespace

void CEventMonSetBase::DeleteAllMonsters()
{
    for (const auto& [index, monster] : monsters_)
    {
        if (gObjIndexInRange(index))
        {
            const OBJECT_DATA& o = gObj[index];
            gLog.LogAdd("[Event Spawn] Delete Monster (%d)(%d) (%d)(%d)(%d)", index, o.Class, o.MapNumber.Value(),
                        o.X.Value(), o.Y.Value());
            gObjDel(index);
        }
    }
    monsters_.clear();
    gLog.LogAdd("[Event Spawn] Delete All Monster");
}

void CEventMonSetBase::LoadData(const std::string& path)
{
    DeleteAllMonsters();
    spots_.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.LogAdd("%s file load fail (%s)", path.c_str(), result.description());
        gLog.LogAdd("[Event Spawn] Load %d spots", 0);
        return;
    }
    int number = 0;
    for (const pugi::xml_node& spot : event_xml::Rows(doc.child("MonsterSpawnEvent"), "Spot"))
    {
        if (!event_xml::Flag(spot, "Enable"))
            continue;
        for (const pugi::xml_node& row : event_xml::Rows(spot, "Spawn"))
        {
            const int count = event_xml::Int(row, "Count");
            for (int copy = 0; copy < count; ++copy)
            {
                auto s = std::make_shared<EVENT_SPAWN_SPOT>();
                s->Class = static_cast<uint16_t>(event_xml::Int(row, "Index"));
                s->MapNumber = static_cast<uint8_t>(event_xml::Int(row, "MapNumber"));
                s->Distance = static_cast<uint8_t>(event_xml::Int(row, "Distance"));
                s->StartX = static_cast<uint8_t>(event_xml::Int(row, "StartX"));
                s->StartY = static_cast<uint8_t>(event_xml::Int(row, "StartY"));
                s->EndX = static_cast<uint8_t>(event_xml::Int(row, "EndX"));
                s->EndY = static_cast<uint8_t>(event_xml::Int(row, "EndY"));
                s->Dir = static_cast<uint8_t>(event_xml::Int(row, "Dir"));
                s->StartDay = static_cast<uint8_t>(event_xml::Int(spot, "StartDay"));
                s->EndDay = static_cast<uint8_t>(event_xml::Int(spot, "EndDay"));
                s->StartHour = static_cast<uint8_t>(event_xml::Int(spot, "StartHour"));
                s->EndHour = static_cast<uint8_t>(event_xml::Int(spot, "EndHour"));
                spots_.emplace(number++, std::move(s));
            }
        }
    }
    gLog.LogAdd("[Event Spawn] Load %d spots", static_cast<int>(spots_.size()));
}

void CEventMonSetBase::Run()
{
    const std::tm now = platform::LocalNow();
    for (const auto& [number, spot] : spots_)
    {
        const bool open = spot->StartDay <= now.tm_mday && now.tm_mday <= spot->EndDay &&
                          spot->StartHour <= now.tm_hour && now.tm_hour < spot->EndHour;
        if (!open)
            spot->Active = 0;
        else if (spot->Active == 0)
        {
            spot->Active = 1;
            SpawnMonster(spot);
        }
    }
}

void CEventMonSetBase::SpawnMonster(const std::shared_ptr<EVENT_SPAWN_SPOT>& spot)
{
    if (spot->MapNumber >= kMapLimit || !g_MapServerManager.IsMapServedHere(spot->MapNumber))
        return;
    const int index = gObjAddMonster(spot->MapNumber);
    if (index < 0)
        return LogError(__LINE__);
    if (!SetPosition(index, *spot))
    {
        gObjDel(index);
        return LogError(__LINE__);
    }
    // A refused class fill leaves the slot unusable: it is freed rather than kept half made.
    if (gObjInitMonsterByClass(index, spot->Class) == 0)
    {
        gObjDel(index);
        return LogError(__LINE__);
    }
    monsters_[index] = {index, spot};
    const OBJECT_DATA& o = gObj[index];
    gLog.LogAddColor(kSetColour, "[Event Spawn] Set Monster (%d) (%d) (%d)(%d)(%d)", index, o.Class,
                     o.MapNumber.Value(), o.X.Value(), o.Y.Value());
}

bool CEventMonSetBase::SetPosition(int index, const EVENT_SPAWN_SPOT& spot)
{
    if (!gObjIndexInRange(index))
    {
        LogError(__LINE__);
        return false;
    }
    OBJECT_DATA& o = gObj[index];
    o.PosNum = -1;
    o.MapNumber = spot.MapNumber;
    if (!PlaceInBox(o, spot))
        return false;
    o.Dir = spot.Dir == 255 ? static_cast<uint8_t>(platform::rand() % 8) : spot.Dir;
    o.RegenOk = 0;
    o.RegenDelay = 0;
    return true;
}

bool CEventMonSetBase::IsEventMonster(int index) const
{
    return monsters_.count(index) != 0;
}

int CEventMonSetBase::GetMoveDistance(int index) const
{
    const auto it = monsters_.find(index);
    return it != monsters_.end() && it->second.Spot ? it->second.Spot->Distance : 0;
}

void CEventMonSetBase::RegenMonster(int index)
{
    const auto it = monsters_.find(index);
    if (it == monsters_.end() || !gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const EVENT_SPAWN_SPOT& spot = *it->second.Spot;
    if (spot.Active == 0)
    {
        gLog.LogAdd("[Event Spawn] End of Regen Time -> Delete Monster (%d)(%d) (%d)(%d)(%d)", index, o.Class,
                    o.MapNumber.Value(), o.X.Value(), o.Y.Value());
        monsters_.erase(it);
        gObjDel(index);
        return;
    }
    if (PlaceInBox(o, spot))
    {
        gLog.LogAdd("[Event Spawn] Regen Monster (%d)(%d) (%d)(%d)(%d)", index, o.Class, o.MapNumber.Value(),
                    o.X.Value(), o.Y.Value());
        return;
    }
    gLog.LogAdd("[Event Spawn] Failed to find empty space on map -> Delete Monster (%d)(%d) (%d)(%d)(%d)", index,
                o.Class, o.MapNumber.Value(), o.X.Value(), o.Y.Value());
    monsters_.erase(it);
    gObjDel(index);
}

size_t CEventMonSetBase::SpotCount() const
{
    return spots_.size();
}

size_t CEventMonSetBase::MonsterCount() const
{
    return monsters_.size();
}

std::optional<int> EventMonSetBaseRoamDistance(OBJECT_DATA& obj)
{
    if (g_EventMonSetBase.IsEventMonster(obj.m_Index))
        return g_EventMonSetBase.GetMoveDistance(obj.m_Index);
    return std::nullopt;
}
