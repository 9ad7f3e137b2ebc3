#include "world/events/world/attack_event.h"

#include "common/log.h"
#include "world/objects/scheduled_event.h"
#include "world/data/object_table.h"

#include <pugixml.hpp>

std::unique_ptr<CAttackEvent> AttackEvent;

namespace
{
constexpr int kFollowerReach = 4;
constexpr const char* kOp = "CAttackEvent::Active";
}

void CAttackEvent::LoadData(const std::string& path)
{
    spawns_.clear();
    pugi::xml_document doc;
    if (!event_xml::LoadLogged(doc, path, "%s file load fail (%s)"))
        return;
    spawns_ = ReadInvasionSpawnRows(doc.child("AttackEvent"));
}

void CAttackEvent::ClearMonsters()
{
    monsters_.Clear();
}

void CAttackEvent::Active()
{
    if (PlaceBosses(53, 0) && PlaceFollowers(54, 0) && PlaceBosses(55, 1))
        PlaceFollowers(56, 1);
}

bool CAttackEvent::PlaceBosses(int bossClass, int slot)
{
    const auto row = spawns_.find(bossClass);
    if (row == spawns_.end())
        return false;
    for (int n = 0; n < row->second.Count; ++n)
    {
        const int map = ChooseInvasionMap(row->second);
        if (!InvasionMapHosted(map))
            return false;
        const int index = monsters_.PlaceInBox(row->second, map, kOp);
        if (index < 0)
            return false;
        const OBJECT_DATA& o = gObj[index];
        BossMap[slot] = map;
        BossX[slot] = o.X;
        BossY[slot] = o.Y;
        gLog.LogAdd("[AttackEvent] Create Boss %d: %d %d %d create ", bossClass, map, o.X.Value(), o.Y.Value());
    }
    return true;
}

bool CAttackEvent::PlaceFollowers(int followerClass, int slot)
{
    const auto row = spawns_.find(followerClass);
    if (row == spawns_.end() || BossMap[slot] < 0)
        return false;
    // No monster slot left ends the run; a follower without a free cell is only left out.
    for (int n = 0; n < row->second.Count; ++n)
        if (monsters_.PlaceNear(row->second, BossMap[slot], BossX[slot], BossY[slot], kFollowerReach, kOp) ==
            INVASION_NO_SLOT)
            return false;
    return true;
}

bool CAttackEvent::IsEventMonster(int index) const
{
    return monsters_.Holds(index);
}

int CAttackEvent::GetMoveDistance(int index) const
{
    return monsters_.MoveDistance(spawns_, index);
}

std::optional<int> AttackEventRoamDistance(OBJECT_DATA& obj)
{
    if (AttackEvent && AttackEvent->IsEventMonster(obj.m_Index))
        return AttackEvent->GetMoveDistance(obj.m_Index);
    return std::nullopt;
}
