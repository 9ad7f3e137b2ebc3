#include "world/events/world/invasion_manager.h"

#include "common/log.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/base/random.h"
#include "world/objects/monster_hit_damage.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/base/data_text.h"
#include "world/data/moments.h"

#include <pugixml.hpp>

#include <algorithm>

CInvasionManager g_InvasionManager;

namespace
{
bool ValidObject(int index)
{
    return gObjIndexInRange(index);
}

// A row's invasion number, or -1 (logged) outside 0-299.
int InvasionOf(const pugi::xml_node& row, const char* list)
{
    const int index = event_xml::Int(row, "Index");
    if (index < 0 || index >= INVASION_COUNT)
    {
        gLog.LogAdd("[NewInvasionManager] %s row with invasion %d outside 0-%d left out", list, index,
                    INVASION_COUNT - 1);
        return -1;
    }
    return index;
}
} // namespace

CInvasionManager::CInvasionManager() : invasions_(INVASION_COUNT)
{
    for (int k = 0; k < INVASION_COUNT; ++k)
        invasions_[static_cast<size_t>(k)].Index = k;
}

void CInvasionManager::LoadData(const std::string& path)
{
    pugi::xml_document doc;
    if (!event_xml::Load(doc, path, "%s file load fail (%s)"))
        return;
    const pugi::xml_node root = doc.child("InvasionManager");
    fileEnable_ = root ? (event_xml::Flag(root, "Enable") ? 1 : 0) : 0;
    Enable = root ? event_xml::Enabled(root, EVENT_SWITCH_INVASION_MANAGER) : 0;
    for (INVASION_DATA& invasion : invasions_)
    {
        invasion.RespawnMessage = invasion.DespawnMessage = invasion.BossIndex = invasion.BossMessage = -1;
        invasion.Duration = 0;
        invasion.Schedule.clear();
        for (auto& maps : invasion.RespawnMaps)
            maps.clear();
        invasion.MonsterGroups.clear();
    }
    spots_.fill(INVASION_SPOT{});
    spotCount_ = 0;

    for (const pugi::xml_node& row : event_xml::Rows(root.child("Schedule"), "Time"))
    {
        const int k = InvasionOf(row, "Schedule");
        if (k < 0)
            continue;
        if (const auto entry = event_xml::ScheduleRow(row, "[NewInvasionManager]"))
            invasions_[static_cast<size_t>(k)].Schedule.push_back(*entry);
    }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("Invasion"), "Info"))
    {
        const int k = InvasionOf(row, "Invasion");
        if (k < 0)
            continue;
        INVASION_DATA& invasion = invasions_[static_cast<size_t>(k)];
        invasion.RespawnMessage = event_xml::Int(row, "RespawnMessage");
        invasion.DespawnMessage = event_xml::Int(row, "DespawnMessage");
        invasion.BossIndex = event_xml::Int(row, "BossIndex");
        invasion.BossMessage = event_xml::Int(row, "BossMessage");
        invasion.Duration = event_xml::Int(row, "InvasionTime");
    }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("RespawnInfo"), "Info"))
    {
        const int k = InvasionOf(row, "RespawnInfo");
        const int group = event_xml::Int(row, "Group");
        if (k < 0)
            continue;
        if (group < 0 || group >= INVASION_GROUPS)
        {
            gLog.LogAdd("[NewInvasionManager] RespawnInfo row with group %d outside 0-%d left out", group,
                        INVASION_GROUPS - 1);
            continue;
        }
        invasions_[static_cast<size_t>(k)].RespawnMaps[static_cast<size_t>(group)].push_back(
            {group, event_xml::Int(row, "MapID")});
    }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("MonsterGroup"), "Info"))
    {
        const int k = InvasionOf(row, "MonsterGroup");
        if (k < 0)
            continue;
        invasions_[static_cast<size_t>(k)].MonsterGroups.push_back(
            {event_xml::Int(row, "Group"), event_xml::Int(row, "MonsterClass"), event_xml::Int(row, "RegenType"),
             event_xml::Int(row, "RegenTime")});
    }
    for (const pugi::xml_node& row : event_xml::Rows(root.child("MonsterList"), "Info"))
    {
        if (spotCount_ >= INVASION_SPOTS)
        {
            gLog.LogAdd("[NewInvasionManager] more than %d MonsterList rows: the rest left out", INVASION_SPOTS);
            break;
        }
        INVASION_SPOT& spot = spots_[static_cast<size_t>(spotCount_++)];
        spot.Class = static_cast<int16_t>(event_xml::Int(row, "Class"));
        spot.MapID = static_cast<uint8_t>(event_xml::Int(row, "MapID"));
        spot.Distance = static_cast<uint8_t>(event_xml::Int(row, "Distance"));
        spot.StartX = static_cast<uint8_t>(event_xml::Int(row, "StartX"));
        spot.StartY = static_cast<uint8_t>(event_xml::Int(row, "StartY"));
        spot.Life = event_xml::Int(row, "Life");
    }
}

void CInvasionManager::Init()
{
    Enable = fileEnable_ != 0 && EventSwitchOn(EVENT_SWITCH_INVASION_MANAGER) ? 1 : 0;
    for (INVASION_DATA& invasion : invasions_)
    {
        if (Enable == 0)
        {
            invasion.State = 0;
            continue;
        }
        invasion.State = 1;
        DeleteMonsters(invasion);
        SyncStartTime(invasion);
    }
}

void CInvasionManager::SyncStartTime(INVASION_DATA& invasion)
{
    invasion.SyncStartTime();
}

void CInvasionManager::Run()
{
    for (INVASION_DATA& invasion : invasions_)
    {
        switch (invasion.TickState())
        {
        case 1:
            if (invasion.SecondsLeft <= 0)
            {
                if (invasion.RespawnMessage != -1)
                    EventNoticeToAll(invasion.RespawnMessage);
                invasion.State = 2;
                StartInvasion(invasion);
            }
            break;
        case 2:
            EndInvasion(invasion);
            break;
        default:
            break;
        }
    }
}

void CInvasionManager::StartInvasion(INVASION_DATA& invasion)
{
    for (const auto& maps : invasion.RespawnMaps)
    {
        if (maps.empty())
            continue;
        const INVASION_MAP& map = maps[LargeRandomNext() % maps.size()];
        for (const INVASION_MONSTER_GROUP& group : invasion.MonsterGroups)
            if (group.Group == map.Group)
                SpawnGroupMonsters(invasion, map, group);
    }
    invasion.Arm(invasion.Duration * 60);
}

void CInvasionManager::SpawnGroupMonsters(INVASION_DATA& invasion, const INVASION_MAP& map,
                                          const INVASION_MONSTER_GROUP& group)
{
    for (int i = 0; i < spotCount_; ++i)
    {
        const INVASION_SPOT& spot = spots_[static_cast<size_t>(i)];
        if (spot.Class != group.MonsterClass || spot.MapID != map.MapID)
            continue;
        const int index = PutUpEventObject({map.MapID, spot.StartX, spot.StartY, spot.StartX, spot.StartY, 0,
                                            group.MonsterClass});
        if (index < 0)
            continue;
        OBJECT_DATA& o = gObj[index];
        // Not the ordinary spawn table's spot: the monster comes back at its own cell (IsInvasionMonster).
        o.PosNum = -1;
        o.RegenDelay = group.RegenType != 0 ? group.RegenTime : invasion.Duration * 1000;
        o.MoveRange = spot.Distance;
        o.Life = o.MaxLife = spot.Life;
        auto& list = invasion.MonsterIndex;
        if (std::find(list.begin(), list.end(), index) != list.end())
        {
            gObjDel(index);
            continue;
        }
        const auto free = std::find_if(list.begin(), list.end(), [](int v) { return v < 0 || !ValidObject(v); });
        if (free == list.end())
        {
            gObjDel(index);
            continue;
        }
        *free = index;
    }
}

void CInvasionManager::EndInvasion(INVASION_DATA& invasion)
{
    if (invasion.SecondsLeft > 0)
        return;
    if (invasion.DespawnMessage != -1)
        EventNoticeToAll(invasion.DespawnMessage);
    invasion.State = 1;
    DeleteMonsters(invasion);
    SyncStartTime(invasion);
}

void CInvasionManager::DeleteMonsters(INVASION_DATA& invasion)
{
    for (HeldObject& index : invasion.MonsterIndex)
        DeleteEventObject(index);
}

bool CInvasionManager::IsInvasionMonster(int index) const
{
    if (Enable == 0 || !ValidObject(index))
        return false;
    for (const INVASION_DATA& invasion : invasions_)
        if (invasion.State == 2 &&
            std::find(invasion.MonsterIndex.begin(), invasion.MonsterIndex.end(), index) != invasion.MonsterIndex.end())
            return true;
    return false;
}

void CInvasionManager::MonsterDie(OBJECT_DATA* monster, OBJECT_DATA* killer)
{
    if (monster == nullptr || Enable == 0)
        return;
    const int top = gObjMonsterGetTopHitDamageUser(monster);
    if (ValidObject(top))
        killer = &gObj[top];
    for (const INVASION_DATA& invasion : invasions_)
    {
        if (invasion.State != 2 || std::find(invasion.MonsterIndex.begin(), invasion.MonsterIndex.end(),
                                             monster->m_Index) == invasion.MonsterIndex.end())
            continue;
        if (monster->Class == invasion.BossIndex && invasion.BossMessage != -1)
            EventNoticeTextToAll(
                FillDataText(gLanguage.GetText(invasion.BossMessage), {killer != nullptr ? killer->Name : ""}));
    }
}

void InvasionOnMonsterDies(Death& death)
{
    g_InvasionManager.MonsterDie(&death.victim, &death.killer);
}

std::optional<SecondPassed> InvasionOnMonsterSecond(OBJECT_DATA& obj, int index, uint32_t now)
{
    constexpr uint32_t kGoldMonsterMs = 1800000;
    const int cls = obj.Class;
    if (!rules::InRange(cls, 653, 657) || g_InvasionManager.Enable == 1 || obj.Live == 0 ||
        now - obj.SpawnTick <= kGoldMonsterMs)
        return std::nullopt;
    gObjKillByTimeLimit(obj);
    obj.SpawnTick = 0;
    gLog.LogAdd("[ColossusEvent][GoldMonsterTimeout] MonsterClass : [%d], MonsterIndex : [%d], Map[%d], X[%d], "
                "Y[%d]",
                cls, index, obj.MapNumber.Value(), obj.X.Value(), obj.Y.Value());
    gObjDel(index);
    return SecondPassed::ObjectDone;
}
