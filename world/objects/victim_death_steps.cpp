// The steps of a death that depend on the victim: a monster's death message and the kill hooks of the
// events, and a player's penalties and player-kill rules. Each list runs in its fixed order.
#include "common/log.h"
#include "platform/crt_random.h"
#include "world/economy/hunting_record.h"
#include "world/economy/pexi_system.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/instanced/devil_square_final.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/instanced/event_map_integration.h"
#include "world/events/instanced/illusion_temple.h"
#include "world/events/siege/arca_battle.h"
#include "world/events/siege/castle_deep_event.h"
#include "world/events/siege/crywolf.h"
#include "world/events/world/core_magriffi.h"
#include "world/events/world/invasion_manager.h"
#include "world/events/world/kanturu.h"
#include "world/events/world/kethotum_event.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/links/chat_relay_requests.h"
#include "world/links/item_create_answer.h"
#include "world/monsters/monster_bosses.h"
#include "world/monsters/monster_hit_damage.h"
#include "world/objects/death_penalty.h"
#include "world/objects/experience.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/map_server_world.h"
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
constexpr int kCastleBossAttribute = 62;
constexpr int kObeliskOwnerAttribute = 100;
constexpr int kCastleRewardItem = 7181;
constexpr int kObeliskWarState = 7;
constexpr int kSurvivalMap = 97;
constexpr int kQuestAskChaosCastlePlayerKill = 64;
constexpr int kQuestAskChaosCastleMonsterKill = 65;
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
    if (IsSiegeServer())
    {
        g_Crywolf.MonsterDie(v.m_Index, k.m_Index);
        return;
    }
    if (gConfigArdo.BossMonsterKillNotice != 1)
        return;
    if (v.Class == 476 || v.Class == 466 || (immediate && v.MapNumber != 116))
        AnnounceBossKill(v, k);
}

void CastleMapBossSteps(OBJECT_DATA& v, OBJECT_DATA& k)
{
    const bool playing = IsPlayingUser(k);
    if (v.Class == 295)
    {
        if (playing)
            gLog.LogAdd("[CastleDeep Event] [%s][%s] Boss Monster Killed : %s", k.AccountID, k.Name, v.Name);
        else
            gLog.LogAdd("[CastleDeep Event] Boss Monster Killed : %s", v.Name);
        GCNoticeSendAllType((playing ? FillTextNames(218, {k.Name}) : FillTextNames(219, {})).c_str(), 0);
    }
    else if (IsInRange(v.Class, 300, 303))
    {
        const bool reward = g_CastleDeepEvent.RewardSwitches[0] != 0 && g_CastleDeepEvent.RewardSwitches[1] != 0;
        ItemCreate(k.m_Index, k.MapNumber, k.X, k.Y, reward ? kCastleRewardItem : -1, 0, 0, 0, 0, 0, k.m_Index, 0, 0,
                   0, nullptr, 0);
        GCNoticeSendAllType((playing ? FillTextNames(216, {k.Name}) : FillTextNames(217, {})).c_str(), 0);
    }
}

int OwnGroup()
{
    return g_MapServerManager.OwnRecord() != nullptr ? g_MapServerManager.GetMapSvrGroup() : -1;
}

// False when an obelisk-war error ends the death here.
bool EventMapSteps(OBJECT_DATA& v, OBJECT_DATA& a, OBJECT_DATA& k)
{
    if (IsInRange(v.MapNumber, 11, 17) || v.MapNumber == 52)
        g_BloodCastle.MonsterDied(&v, &k);
    if (v.MapNumber == 116 && g_KethotumEvent.RewardOn != 0)
        g_KethotumEvent.GiveKillReward(&v, &k);
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && g_ArcaBattle.State == kObeliskWarState)
    {
        g_ArcaBattle.IsOccupyObelisk(&k, v.Class);
        if (IsInRange(v.Class, 592, 596) || IsInRange(v.Class, 611, 615))
            g_ArcaBattle.AddContributePoint(&k, &v);
        g_ArcaBattle.AddKillPoint(&k, &v);
        if (a.Attribute == kObeliskOwnerAttribute &&
            !(gObjIndexInRange(a.SummonIndex) && gObj[a.SummonIndex].Type == OBJ_USER))
        {
            gLog.LogAdd("[ArcaBattle] Error gObjLifeCheck()");
            return false;
        }
    }
    return true;
}

void ChaosCastleMonsterSteps(OBJECT_DATA& v)
{
    if (IsChaosCastleMap(v.MapNumber))
    {
        const int castle = g_ChaosCastle.GetCastleIndexByMap(v.MapNumber);
        if (platform::rand() % 100 < 50)
            g_ChaosCastle.BlowObjects(v.MapNumber, v.X, v.Y);
        g_ChaosCastle.DelMonsterFromList(castle, v.m_Index);
        const int top = gObjMonsterGetTopHitDamageUser(&v);
        if (!gObjIndexInRange(top))
            return;
        OBJECT_DATA& dealer = gObj[top];
        if (!IsChaosCastleMap(dealer.MapNumber) || !IsPlayingUser(dealer))
            return;
        const int kills = g_ChaosCastle.AddMonsterKill(dealer.m_Index);
        if (gObjIsMasterLevel(dealer))
        {
            const int32_t points = g_EventMapPointIntegration.ChaosCastleMonsterKillPoint;
            dealer.EventMapPoints += points;
            gLog.LogAdd("[EventMap_INTGRTN][CC][MobKill] ACC:%s, NAME:%s, AllPnt:%d, AddPnt:%d", dealer.AccountID,
                        dealer.Name, dealer.EventMapPoints, points);
        }
        g_QuestExpProgMng.UpdateEventMapAsk(kQuestAskChaosCastleMonsterKill, &dealer, castle, kills);
        return;
    }
    if (v.MapNumber != kSurvivalMap)
        return;
    if (platform::rand() % 100 < 50)
        g_ChaosCastleFinal.BlowObjects(v.MapNumber, v.X, v.Y);
    g_ChaosCastleFinal.RemoveMonster(v.m_Index);
    const int top = gObjMonsterGetTopHitDamageUser(&v);
    if (gObjIndexInRange(top) && gObj[top].MapNumber == kSurvivalMap && IsPlayingUser(gObj[top]))
        g_ChaosCastleFinal.AddMonsterKill(top);
}

void DoppelgangerMonsterSteps(OBJECT_DATA& v)
{
    if (!IsInRange(v.MapNumber, 82, 90))
        return;
    const int room = v.DoppelgangerRoom;
    const int slot = v.DoppelgangerSlot;
    if (v.Class == 531)
    {
        gLog.LogAdd("[Doppelganger] Iceworker Die");
        g_DoppleganerEvent.IceWalkerDie(room, slot, v.m_Index);
    }
    else if (v.Class == 530)
    {
        gLog.LogAdd("[Doppelganger] Killer Monster Die MiddleTreasureBox Create");
        g_DoppleganerEvent.SetKillerState(room, slot, 4);
        g_DoppleganerEvent.CreateMiddleTreasureBoxes(room, slot, v.X, v.Y);
    }
    else if (v.Class == 529)
    {
        gLog.LogAdd("[Doppelganger] AngerKiller Monster Die MiddleTreasureBox Create");
        g_DoppleganerEvent.SetAngerKillerState(room, slot, 4, v.m_Index);
        g_DoppleganerEvent.CreateMiddleTreasureBoxes(room, slot, v.X, v.Y);
    }
}

void TournamentKillPoints(OBJECT_DATA& v, OBJECT_DATA& a)
{
    if (v.MapNumber != 102 || gConfigread.ServerType != SERVER_TYPE_BATTLEFIELD || a.Type != OBJ_USER)
        return;
    const int points = g_DevilSquareFinal.GetMonsterKillPoint(v.Class);
    g_DevilSquareFinal.AddTeamKillPoint(a.m_Index, points);
    const USER_DATA* user = a.lpUserData;
    gLog.LogAdd("[DSF][MonsterKill][%s][%s][%s][%d] MonsterType:%d, KillPoint:%d", a.AccountID,
                user != nullptr ? user->BattleCoreName : "", a.Name, user != nullptr ? user->BattleCoreServerCode : 0,
                v.Class, points);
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

bool gObjMonsterVictimSteps(OBJECT_DATA& v, OBJECT_DATA& a, OBJECT_DATA& k)
{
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
    if (IsSiegeServer())
    {
        if (v.Attribute == kCastleBossAttribute)
            CastleMapBossSteps(v, k);
    }
    else
    {
        g_KanturuMonsterMng.MonsterDie(v.m_Index);
    }
    if (IsInRange(v.Class, 678, 680))
        LordSilvesterEscortDied(v.SummonIndex, v.m_Index);
    else if (v.Class == 717 || v.Class == 718)
        g_CoreMagriffi.IllusionMonsterDie(&v);
    else if (v.Class == 716)
    {
        GDReqMapSvrMsgMultiCast(OwnGroup(), FillTextNames(789, {a.Name}).c_str());
        g_CoreMagriffi.BossKilled(v.m_Index);
    }
    if (!EventMapSteps(v, a, k))
        return false;
    ChaosCastleMonsterSteps(v);
    DoppelgangerMonsterSteps(v);
    TournamentKillPoints(v, a);
    gObjPkPointsFromHunting(&k, v.Level);
    g_InvasionManager.MonsterDie(&v, &k);
    if (k.Type == OBJ_USER)
        gObjQueueMessage(&k, 3, v.m_Index, kKillRecoveryDelayMs, 0);
    return true;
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
