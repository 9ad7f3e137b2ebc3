#include "world/events/world/dragon_event.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/ticks.h"
#include "world/objects/scheduled_event.h"
#include "world/base/language_system.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/map_senders.h"
#include "world/wire/client/notice_senders.h"

#include <pugixml.hpp>

std::unique_ptr<CDragonEvent> DragonEvent;

namespace
{
constexpr int kDragon = 44;
constexpr int kStartNotice = 63;
constexpr uint8_t kDragonEventCode = 1;
constexpr uint64_t kAnnounceMs = 3000;
constexpr uint64_t kRunMs = 300000;
constexpr const char* kOp = "CDragonEvent::DragonActive";
}

void CDragonEvent::LoadData(const std::string& path)
{
    ClearMonsters();
    spawns_.clear();
    pugi::xml_document doc;
    if (!event_xml::LoadLogged(doc, path, "%s load fail (%s)"))
        return;
    for (const pugi::xml_node& monster : event_xml::Rows(doc.child("DragonEvent"), "Monster"))
    {
        DRAGON_EVENT_SPAWN row;
        row.Class = static_cast<uint16_t>(event_xml::Int(monster, "Index"));
        row.Distance = static_cast<uint8_t>(event_xml::Int(monster, "Distance"));
        row.Count = static_cast<uint8_t>(event_xml::Int(monster, "Count"));
        for (const pugi::xml_node& map : event_xml::Rows(monster, "Map"))
        {
            DRAGON_EVENT_MAP entry;
            entry.Number = static_cast<uint8_t>(event_xml::Int(map, "Number"));
            for (const pugi::xml_node& box : event_xml::Rows(map, "Spawn"))
                entry.Boxes.push_back(static_cast<uint32_t>(event_xml::Int(box, "StartX") & 0xFF) |
                                      static_cast<uint32_t>(event_xml::Int(box, "StartY") & 0xFF) << 8 |
                                      static_cast<uint32_t>(event_xml::Int(box, "EndX") & 0xFF) << 16 |
                                      static_cast<uint32_t>(event_xml::Int(box, "EndY") & 0xFF) << 24);
            if (entry.Boxes.empty())
                gLog.LogAdd("[Red Dragon] map %d of class %d has no Spawn box: left out", entry.Number, row.Class);
            else
                row.Maps.push_back(std::move(entry));
        }
        spawns_[row.Class] = std::move(row);
    }
}

void CDragonEvent::Start()
{
    if (State != 0)
        return;
    StartTick = 0;
    MapNumber = 0;
    TableFlag = 0;
    ClearMonsters();
    const auto row = spawns_.find(kDragon);
    if (row == spawns_.end() || row->second.Maps.empty())
        return;
    MapNumber = row->second.Maps[static_cast<size_t>(platform::rand()) % row->second.Maps.size()].Number;
    State = 1;
    const std::string text = std::string(gLanguage.GetMapName(MapNumber)) + ", " + gLanguage.GetText(kStartNotice);
    GCNoticeSendAll(text.c_str());
    StartTick = GetTickCount64();
}

void CDragonEvent::Run()
{
    if (TableFlag != 0)
        return;
    const uint64_t now = GetTickCount64();
    if (State == 1 && now - StartTick > kAnnounceMs)
    {
        State = 2;
        GCMapEventStateSend(MapNumber, 1, kDragonEventCode);
        gLog.LogAdd("[Red Dragon] Event Start");
        DragonActive();
        StartTick = now;
    }
    else if (State == 2 && now - StartTick > kRunMs)
        End();
}

void CDragonEvent::End()
{
    GCMapEventStateSend(MapNumber, 0, kDragonEventCode);
    gLog.LogAdd("[Red Dragon] Event End");
    State = 0;
    ClearMonsters();
}

void CDragonEvent::DragonActive()
{
    const auto row = spawns_.find(kDragon);
    if (row == spawns_.end())
        return;
    const DRAGON_EVENT_SPAWN& dragons = row->second;
    for (int n = 0; n < dragons.Count; ++n)
    {
        if (!InvasionMapHosted(MapNumber))
            return;
        const DRAGON_EVENT_MAP* entry = nullptr;
        for (const DRAGON_EVENT_MAP& map : dragons.Maps)
            if (map.Number == MapNumber)
                entry = &map;
        if (entry == nullptr)
        {
            gLog.LogAddColor(LOG_RED, "%s bSpawnFind == false", kOp);
            return;
        }
        const uint32_t box = entry->Boxes[static_cast<size_t>(platform::rand()) % entry->Boxes.size()];
        ATTACK_EVENT_SPAWN placement;
        placement.Class = dragons.Class;
        placement.Dir = dragons.Dir;
        placement.StartX = static_cast<uint8_t>(box);
        placement.StartY = static_cast<uint8_t>(box >> 8);
        placement.EndX = static_cast<uint8_t>(box >> 16);
        placement.EndY = static_cast<uint8_t>(box >> 24);
        if (monsters_.PlaceInBox(placement, MapNumber, kOp) < 0)
            return;
    }
}

void CDragonEvent::ClearMonsters()
{
    monsters_.Clear();
}

bool CDragonEvent::IsRunningOnMap(int map) const
{
    return (State == 1 || State == 2) && map == MapNumber;
}

bool CDragonEvent::IsEventMonster(int index) const
{
    return monsters_.Holds(index);
}

int CDragonEvent::GetMoveDistance(int index) const
{
    if (!monsters_.Holds(index) || !gObjIndexInRange(index))
        return 0;
    const auto row = spawns_.find(gObj[index].Class);
    return row != spawns_.end() ? row->second.Distance : 0;
}

void DragonEventOnLogIn(OBJECT_DATA& obj)
{
    if (DragonEvent && DragonEvent->IsRunningOnMap(obj.MapNumber))
        GCMapEventStateSend(obj.MapNumber, 1, 1);
}

void DragonEventOnArrival(OBJECT_DATA& obj, int /*index*/)
{
    DragonEventOnLogIn(obj);
}

std::optional<int> DragonEventRoamDistance(OBJECT_DATA& obj)
{
    if (DragonEvent && DragonEvent->IsEventMonster(obj.m_Index))
        return DragonEvent->GetMoveDistance(obj.m_Index);
    return std::nullopt;
}
