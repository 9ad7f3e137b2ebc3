#include "world/events/world/eledorado_event.h"

#include "common/log.h"
#include "world/objects/scheduled_event.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/base/data_text.h"
#include "world/wire/client/notice_senders.h"
#include "world/data/moments.h"

#include <pugixml.hpp>

CEledoradoEvent gEledoradoEvent;

namespace
{
constexpr int kDercon = 79;
constexpr int kDerconNotice = 64;
constexpr uint8_t kDerconEvent = 3;

// The kinds without followers, after the first five, in their order.
struct Kind
{
    int monsterClass;
    const char* op;
    const char* line;
};
constexpr Kind kLaterKinds[] = {
    {502, "CEledoradoEvent::RegenRabbit", "[Eledorado Event] Respawn Golden Rabbit : %d, %d,%d"},
    {493, "CEledoradoEvent::RegenDarkKnight", "[Eledorado Event] Respawn Golden Dark Knight : %d, %d,%d"},
    {494, "CEledoradoEvent::RegenDevil", "[Eledorado Event] Respawn Golden Devil : %d, %d,%d"},
    {495, "CEledoradoEvent::RegenDarkKnightAida", "[Eledorado Event] Respawn Golden Dark Knight : %d, %d,%d"},
    {496, "CEledoradoEvent::RegenCrust", "[Eledorado Event] Respawn Golden Crust : %d, %d,%d"},
    {497, "CEledoradoEvent::RegenSatiros", "[Eledorado Event] Respawn Golden Satiros : %d, %d,%d"},
    {498, "CEledoradoEvent::RegenTwinTail", "[Eledorado Event] Respawn Golden TwinTail : %d, %d,%d"},
    {499, "CEledoradoEvent::RegenIronKnight", "[Eledorado Event] Respawn Golden Iron Knight : %d, %d,%d"},
    {500, "CEledoradoEvent::RegenNeipin", "[Eledorado Event] Respawn Golden Neipin : %d, %d,%d"},
    {501, "CEledoradoEvent::RegenGreatDragon", "[Eledorado Event] Respawn Golden GreatDragon : %d, %d,%d"},
};
} // namespace

CEledoradoEvent::CEledoradoEvent()
{
    for (int32_t& map : DerconMap)
        map = -1;
}

void CEledoradoEvent::LoadData()
{
    LoadFrom(gConfigread.BuildDataPath("\\Events\\GoldenInvasion.xml"));
}

void CEledoradoEvent::LoadFrom(const std::string& path)
{
    ClearMonsters();
    spawns_.clear();
    pugi::xml_document doc;
    if (!event_xml::LoadLogged(doc, path, "%s load fail (%s)"))
        return;
    spawns_ = ReadInvasionSpawnRows(doc.child("GoldenInvasion").child("Spot"));
}

void CEledoradoEvent::ClearMonsters()
{
    monsters_.Clear();
    derconSlots_.clear();
}

void CEledoradoEvent::StartInvasion()
{
    TableFlag = 1;
    ClearMonsters();
    gLog.LogAdd("[Event Management] [Start] Eledorado Event!");
    RegenKind(78, "CEledoradoEvent::RegenGoldGoblen", "[Eledorado Event] Respawn Golden Duziri : %d, %d,%d");
    Cell titan, lizardKing, tantalos;
    RegenKind(53, "CEledoradoEvent::RegenTitan", "[Eledorado Event] Respawn Golden Titan : %d, %d,%d", &titan);
    RegenFollowers(54, titan, 4, "CEledoradoEvent::RegenTitan");
    RegenGoldDercon();
    RegenKind(80, "CEledoradoEvent::RegenDevilLizardKing", "[Eledorado Event] Respawn Golden LizardKing : %d, %d,%d",
              &lizardKing);
    RegenFollowers(81, lizardKing, 4, "CEledoradoEvent::RegenDevilLizardKing");
    RegenKind(82, "CEledoradoEvent::RegenKantur", "[Eledorado Event] Respawn Golden Tantalos : %d, %d,%d", &tantalos);
    RegenFollowers(83, tantalos, 10, "CEledoradoEvent::RegenKantur");
    for (const Kind& kind : kLaterKinds)
        RegenKind(kind.monsterClass, kind.op, kind.line);
}

void CEledoradoEvent::RegenKind(int monsterClass, const char* opName, const char* logLine, Cell* leader)
{
    const auto row = spawns_.find(monsterClass);
    if (row == spawns_.end())
        return;
    for (int n = 0; n < row->second.Count; ++n)
    {
        const int map = ChooseInvasionMap(row->second);
        if (!InvasionMapHosted(map))
            return;
        const int index = monsters_.PlaceInBox(row->second, map, opName);
        if (index < 0)
            return;
        const OBJECT_DATA& o = gObj[index];
        if (leader != nullptr)
            *leader = {map, o.X, o.Y};
        gLog.LogAdd(logLine, map, o.X.Value(), o.Y.Value());
    }
}

void CEledoradoEvent::RegenFollowers(int followerClass, const Cell& leader, int reach, const char* opName)
{
    const auto row = spawns_.find(followerClass);
    if (row == spawns_.end() || leader.map < 0)
        return;
    // No monster slot left ends this kind's followers.
    for (int n = 0; n < row->second.Count; ++n)
        if (monsters_.PlaceNear(row->second, leader.map, leader.x, leader.y, reach, opName) == INVASION_NO_SLOT)
            return;
}

void CEledoradoEvent::RegenGoldDercon()
{
    const auto row = spawns_.find(kDercon);
    if (row == spawns_.end())
        return;
    int map = -1;
    int placed = 0;
    for (int n = 0; n < row->second.Count; ++n)
    {
        const int drawn = ChooseInvasionMap(row->second);
        if (!InvasionMapHosted(drawn))
            break;
        if (map < 0)
            map = drawn;
        if (n >= 4)
        {
            gLog.LogAdd("[Eledorado Event] golden Dercon %d left out: four map slots", n + 1);
            break;
        }
        const int index = monsters_.PlaceInBox(row->second, map, "CEledoradoEvent::RegenGoldDercon");
        if (index < 0)
            break;
        DerconMap[n] = map;
        derconSlots_[index] = n;
        ++placed;
        const OBJECT_DATA& o = gObj[index];
        gLog.LogAdd("[Eledorado Event] Respawn Golden Dragon : %d, %d,%d", map, o.X.Value(), o.Y.Value());
    }
    if (placed > 0)
    {
        DerconActive = 1;
        EventNoticeTextToAll(FillDataText(gLanguage.GetText(kDerconNotice), {gLanguage.GetMapName(map)}));
    }
    SendGoldDerconMapState(placed > 0 ? map : -1);
}

void CEledoradoEvent::ReleaseGoldDercon(int monsterIndex)
{
    const auto slot = derconSlots_.find(monsterIndex);
    if (slot == derconSlots_.end())
        return;
    DerconMap[slot->second] = -1;
    derconSlots_.erase(slot);
}

void CEledoradoEvent::SendGoldDerconMapState(int map)
{
    if (DerconActive == 0)
        return;
    bool found = false;
    int other = -1;
    for (const int32_t held : DerconMap)
    {
        if (held == map)
            found = true;
        else if (held != -1)
            other = held;
    }
    if (other != -1)
        GCMapEventStateSend(other, 0, kDerconEvent);
    GCMapEventStateSend(map, found ? 1 : 0, kDerconEvent);
}

bool CEledoradoEvent::IsEventMonster(int index) const
{
    return monsters_.Holds(index);
}

int CEledoradoEvent::GetMoveDistance(int index) const
{
    return monsters_.MoveDistance(spawns_, index);
}

void EledoradoOnMonsterDies(Death& death)
{
    const OBJECT_DATA& v = death.victim;
    if (v.Class == 79 && v.Type != OBJ_USER)
    {
        gEledoradoEvent.ReleaseGoldDercon(v.m_Index);
        gEledoradoEvent.SendGoldDerconMapState(death.killer.MapNumber);
    }
}

void EledoradoOnArrival(OBJECT_DATA& obj, int /*index*/)
{
    EledoradoEventOnLogIn(obj);
}

void EledoradoEventOnLogIn(OBJECT_DATA& obj)
{
    gEledoradoEvent.SendGoldDerconMapState(obj.MapNumber);
}

std::optional<int> EledoradoRoamDistance(OBJECT_DATA& obj)
{
    if (gEledoradoEvent.IsEventMonster(obj.m_Index))
        return gEledoradoEvent.GetMoveDistance(obj.m_Index);
    return std::nullopt;
}
