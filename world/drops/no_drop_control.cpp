// The chain of drop managers and special cases that may keep a death from its ordinary drop.
#include "common/log.h"
#include "world/drops/appoint_item_drop.h"
#include "world/drops/drop_rolls.h"
#include "world/drops/item_drop.h"
#include "world/drops/item_drop_control.h"
#include "world/drops/set_item_drop.h"
#include "world/data/moments.h"
#include "world/base/config_read.h"
#include "world/items/pentagram_item.h"
#include "world/wire/links/monster_kill_count.h"
#include "world/data/object_data.h"
#include "world/objects/object_life_cycle.h"
#include "world/data/rule_values.h"
#include "world/objects/buff_operations.h"
#include "world/social/new_pvp.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

namespace
{
constexpr int kNoDropBuff = 120;

struct ClassRange
{
    int low;
    int high;
};

bool InRanges(int value, std::initializer_list<ClassRange> ranges)
{
    return std::any_of(ranges.begin(), ranges.end(), [&](const ClassRange& r) { return value >= r.low && value <= r.high; });
}

bool OneOf(int value, std::initializer_list<int> values)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The drop managers that run for every death the buff and the map let through; true when one dropped.
bool ManagerDropped(OBJECT_DATA* monster, OBJECT_DATA* killer)
{
    GDReqMonsterKillCountSave(monster->Class, killer);
    gMomentKillCoinDue.Raise(monster->m_Index);
    return gMomentQuestItemDrop.Ask(monster->m_Index, killer->m_Index) ||
           g_AppointItemDrop.DropItem(killer, monster) == 1 ||
           gPentagramSystem.DropPentagramItem(monster->m_Index) == 1 || gSetItemDrop.DropItem(monster, killer) ||
           ItemDrop.DropItem(killer, monster);
}

// The maps, classes and worlds whose deaths never get the ordinary drop; some hand out their own reward.
bool SpecialCaseClaims(OBJECT_DATA* monster, OBJECT_DATA* killer)
{
    const int map = monster->MapNumber;
    const int monsterClass = monster->Class;
    if ((map >= 82 && map <= 90) || map == 116)
        return true;
    if (OneOf(monsterClass, {481, 483, 485, 488, 491}) && g_NewPVP.IsVulcanusNoDropUser(killer->m_Index))
        return true;
    if (map == 97 && gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
    {
        gMomentArenaMonsterReward.Raise(monster->m_Index, killer->m_Index);
        gObjDel(monster->m_Index);
        return true;
    }
    if ((map >= 18 && map <= 23) || map == 53)
    {
        gMomentCastleMapMonsterReward.Raise(map, monster->m_Index, killer->m_Index);
        gObjDel(monster->m_Index);
        return true;
    }
    if (monsterClass >= 627 && monsterClass <= 631)
    {
        OBJECT_DATA* top = drops::TopDamageDealer(*monster);
        OBJECT_DATA* destroyer = top != nullptr ? top : killer;
        gLog.LogAdd("[AcheronGuardianEvent] BossName: %s, CharacterName: %s", monster->Name, destroyer->Name);
        gMomentGuardianObeliskDestroyed.Raise(*destroyer);
        return true;
    }
    if (rules::IsCastleSiegeServer() && monster->CsNpcType == 1)
        return true;
    if (OneOf(monsterClass, {247, 249, 717, 718, 735, 747}) || OneOf(killer->Class, {247, 249}))
        return true;
    if (monster->SummonIndex >= 0)
        return true;
    return InRanges(monsterClass, {{131, 134}, {460, 462}, {504, 511}, {523, 528}, {598, 602}, {605, 607}});
}
} // namespace

int gObjMonster_NoDropControl(OBJECT_DATA* monster, OBJECT_DATA* killer)
{
    // Copied first: a special case may remove the monster.
    const std::string name(monster->Name, strnlen(monster->Name, sizeof(monster->Name)));
    const bool claimed = gObjHasBuffEffect(killer, kNoDropBuff) || monster->MapNumber == 102 ||
                         ManagerDropped(monster, killer) || SpecialCaseClaims(monster, killer);
    if (!claimed)
        return 0;
    // Said only of the deaths it keeps from the ordinary drop.
    gLog.LogAddColor(RGB(255, 255, 255), "[gObjMonster_NoDropControl] Function Work! No Drop, Monster. Name [%s]",
                     name.c_str());
    return 1;
}
