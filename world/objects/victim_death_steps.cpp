// The object's own steps of a death that depend on the victim: a monster's credit and death message, and a
// player's penalties and player-kill rules.
#include "common/log.h"
#include "world/data/moments.h"
#include "platform/crt_random.h"
#include "world/economy/hunting_record.h"
#include "world/economy/pexi_system.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/monsters/monster_bosses.h"
#include "world/monsters/monster_hit_damage.h"
#include "world/objects/death_penalty.h"
#include "world/objects/experience.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/object_death.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_queries.h"
#include "world/objects/target_queries.h"
#include "world/objects/object_table.h"
#include "world/objects/user_data.h"
#include "world/objects/world_texts.h"
#include "world/protocol/notice_senders.h"
#include "world/quests/custom_quest.h"
#include "world/quests/quest_exp_prog_mng.h"
#include "world/quests/quest_system.h"
#include "world/objects/value_ranges.h"

#include <initializer_list>
#include <string>

namespace
{
constexpr int kDeathMessageDelayMs = 800;
constexpr int kKillRecoveryDelayMs = 2000;
constexpr int kSurvivalMap = 97;
constexpr int kQuestAskChaosCastlePlayerKill = 64;
constexpr int kQuestAskPlayerKill = 262;

bool IsPlayingUser(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING;
}

bool IsSiegeServer()
{
    return gConfigread.ServerType == SERVER_TYPE_CASTLE_SIEGE;
}

// The monster's own death message: at once for the bosses and event monsters listed, 800 ms later else.
bool TakesImmediateDeathMessage(const OBJECT_DATA& v)
{
    const int cls = v.Class;
    if (IsAnyOf(cls, {275, 295, 561, 43, 44}) || IsInRange(cls, 53, 56) || IsInRange(cls, 78, 83) ||
        IsInRange(cls, 493, 502))
        return true;
    if (IsSiegeServer())
        return v.MapNumber == 34 || v.MapNumber == 58;
    return IsInRange(cls, 627, 631) || IsAnyOf(cls, {459, 673, 135});
}

void AnnounceBossKill(const OBJECT_DATA& v, const OBJECT_DATA& k)
{
    const int top = gObjMonsterGetTopHitDamageUser(const_cast<OBJECT_DATA*>(&v));
    const OBJECT_DATA& dealer = gObjIndexInRange(top) ? gObj[top] : k;
    GCNoticeSendAll(FillTextNames(581, {v.Name, dealer.Name}).c_str());
}

void DeathMessage(OBJECT_DATA& v, OBJECT_DATA& k)
{
    const bool immediate = TakesImmediateDeathMessage(v);
    if (immediate)
        gObjSetDeathMessage(&v, k.m_Index, 0);
    else
        gObjQueueMessage(&v, 1, k.m_Index, kDeathMessageDelayMs, 0);
    // no boss notice on the siege world: its defence counts the death
    if (IsSiegeServer())
        return;
    if (gConfigArdo.BossMonsterKillNotice != 1)
        return;
    if (v.Class == 476 || v.Class == 466 || (immediate && v.MapNumber != 116))
        AnnounceBossKill(v, k);
}

void ChaosCastlePlayerSteps(OBJECT_DATA& v, OBJECT_DATA& a, OBJECT_DATA& k)
{
    if (IsChaosCastleMap(v.MapNumber))
    {
        const int castle = g_ChaosCastle.GetCastleIndexByMap(v.MapNumber);
        g_ChaosCastle.SetUserDead(castle, v.m_Index);
        if (k.Type == OBJ_USER && IsChaosCastleMap(k.MapNumber))
        {
            const int kills = g_ChaosCastle.AddUserKill(k.m_Index);
            if (a.Type == OBJ_USER && gObjIsMasterLevel(a))
            {
                const int32_t points = g_EventMapPointIntegration.ChaosCastlePlayerKillPoint;
                a.EventMapPoints += points;
                gLog.LogAdd("[EventMap_INTGRTN][CC][PCKill] ACC:%s, Name:%s ,AllPoint:%d , AddPoint :%d ",
                            a.AccountID, a.Name, a.EventMapPoints, points);
            }
            g_QuestExpProgMng.UpdateEventMapAsk(kQuestAskChaosCastlePlayerKill, &a, castle, kills);
        }
        g_ChaosCastle.RewardDeadUser(castle, v.m_Index);
        gLog.LogAdd("[Chaos Castle] (%d) [%s][%s] User Dead In Chaos Castle : Killed by [%s][%s]", castle + 1,
                    v.AccountID, v.Name, k.AccountID, k.Name);
        return;
    }
    if (v.MapNumber != kSurvivalMap)
        return;
    g_ChaosCastleFinal.SetUserDead(v.m_Index);
    if (k.MapNumber == kSurvivalMap && IsPlayingUser(a) && gObjIsUserNotClosing(a.m_Index))
        g_ChaosCastleFinal.AddUserKill(k.m_Index);
    g_ChaosCastleFinal.SendDeadUserResult(v.m_Index);
    gLog.LogAdd("[Chaos Castle Survival] [%s][%s] User Dead In Chaos Castle Survival : Killed by [%s][%s]",
                v.AccountID, v.Name, k.AccountID, k.Name);
    gLog.LogAdd("[Chaos Castle Survival] [gObjLifeCheck] NAME :%s, Index :%d ", v.Name, v.m_Index);
}
} // namespace

void gObjMonsterKillCredit(Death& death)
{
    OBJECT_DATA& v = death.victim;
    OBJECT_DATA& a = death.attacker;
    OBJECT_DATA& k = death.killer;
    if (k.Type == OBJ_USER)
    {
        g_PexiSystem.CountMonsterKill(&k, v.Class);
        g_QuestSystem.OnMonsterKill(&k, &v);
        g_CustomQuest.MonsterKilled(&k, v.Class);
    }
    if (IsInRange(v.Class, 618, 624))
        gLog.LogAdd("[GM Monster] [%s] Die [%s][%s] [%d/%d/%d]", v.Name, a.AccountID, a.Name, v.MapNumber.Value(),
                    v.X.Value(), v.Y.Value());
    DeathMessage(v, k);
}

void gObjEscortDied(Death& death)
{
    OBJECT_DATA& v = death.victim;
    if (IsInRange(v.Class, 678, 680))
        LordSilvesterEscortDied(v.SummonIndex, v.m_Index);
}

void gObjHuntingPkPoints(Death& death)
{
    gObjPkPointsFromHunting(&death.killer, death.victim.Level);
}

void gObjKillRecoveryDue(Death& death)
{
    if (death.killer.Type == OBJ_USER)
        gObjQueueMessage(&death.killer, 3, death.victim.m_Index, kKillRecoveryDelayMs, 0);
}

void gObjPlayerVictimSteps(OBJECT_DATA& v, OBJECT_DATA& a, OBJECT_DATA& k, int damageType)
{
    if (IsInRange(v.MapNumber, 45, 50))
        g_IllusionTempleEvent.DropRelicsItem(v.MapNumber, v.m_Index);
    ChaosCastlePlayerSteps(v, a, k);
    v.KillerType = KILLER_TYPE_PLAYER;
    gObjUserDie(&v, &k);
    if (gObjIsGuildWarOpponent(&v, &k))
        gObjGuildWarKillScore(&k, &v);
    else if (gObjAreDuelPartners(&v, &k) == 0 && v.ReflectDeath == 0)
        gObjSetPkKiller(&k, &v, damageType);
    v.ReflectDeath = 0;
    if (v.SummonIndex >= 0)
        gObjRemoveSummonedMonster(v.m_Index);
    if (a.Type == OBJ_USER)
        g_QuestExpProgMng.UpdateEventMapAsk(kQuestAskPlayerKill, &a, a.MapNumber, 1);
}
