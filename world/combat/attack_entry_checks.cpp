// The entry checks of attack resolution, in their order: each may refuse the attack (result 0) or swallow it
// (result 1) before anything is set up.
#include "common/log.h"
#include "common/named_log_file.h"
#include "platform/ticks.h"
#include "world/combat/attack_common.h"
#include "world/combat/attack_hit.h"
#include "world/combat/attack_steps.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/drops/item_monster_spawner.h"
#include "world/base/common_server_cfg.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/topic_logs.h"
#include "world/objects/battle_ground.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/wire/client/combat_senders.h"
#include "world/data/skills/magic_damage.h"
#include "world/social/gens_system.h"
#include "world/social/guild_class.h"
#include "world/social/new_pvp.h"
#include "world/wire/client/party.h"

#include <algorithm>
#include <initializer_list>

using namespace attack;

namespace
{
constexpr int kAuthorityAdmin = 2;
constexpr int kAuthorityEventMaster = 32;
constexpr int kEventBuff = 18;
constexpr int kDuelBuff = 98;
constexpr int kCrywolfMap = 34;
constexpr int kSoccerBall = 200;
constexpr int kIllusionSummon = 707;
constexpr int kSummonInterceptChance = 30;

bool In(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool Inside(const OBJECT_DATA& o, int x1, int y1, int x2, int y2)
{
    return o.X >= x1 && o.X <= x2 && o.Y >= y1 && o.Y <= y2;
}

using rules::IsBot;

bool BothUsers(const AttackHit& hit)
{
    return IsUser(*hit.attacker) && IsUser(*hit.target);
}

// The skill table's Type column of the hit's skill; -1 without skill or outside the table.
int SkillType(const AttackHit& hit)
{
    return hit.skill != nullptr && hit.skillNumber >= 0 && hit.skillNumber < 800
               ? gMagicDamage.GetSkillType(hit.skillNumber)
               : -1;
}

// Steps 1-3: monsters that belong to someone, offline levelling and the worm trainer's zones.
AttackVerdict ProtectedTargets(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    ItemMonsterSpawner& spawner = ItemMonsterSpawner::GetInstance();
    if (spawner.IsSpotMonster(t.m_Index) && spawner.CheckPrivateAttack(a.m_Index, t.m_Index))
        return AttackVerdict::Refuse;
    if (gMomentOfflineUsersImmortal.Ask() && BothUsers(hit) && t.OffLevel == 1)
    {
        gObjSendFormattedNotice(a.m_Index, "[Offline Level] Player Inmortal Mode!");
        return AttackVerdict::Refuse;
    }
    if (IsUser(a) && IsMonster(t) && gMomentMonsterProtected.Ask(t.Class, t.MapNumber, t.X, t.Y))
    {
        gObjSendFormattedNotice(a.m_Index, "[Worm Trainer] Inmortal Mode!");
        return AttackVerdict::Refuse;
    }
    return AttackVerdict::GoOn;
}

// Steps 4-11: authorities, classes that take no part, macros, bots, maps.
AttackVerdict Participants(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if ((a.Authority & kAuthorityAdmin) != 0 || (t.Authority & kAuthorityAdmin) != 0)
        return AttackVerdict::Refuse;
    if (((a.Authority & kAuthorityEventMaster) != 0 || (t.Authority & kAuthorityEventMaster) != 0) &&
        (HasBuff(a, kEventBuff) || HasBuff(t, kEventBuff)))
        return AttackVerdict::Refuse;
    if (In(a.Class, {704, 705}) || In(t.Class, {704, 705, 708}))
        return AttackVerdict::Refuse;
    if (a.MacroActive != 0 && BothUsers(hit))
    {
        const int skill = hit.skill != nullptr ? hit.skillNumber : -1;
        if (a.PartyNumber >= 0 && a.PartyNumber == t.PartyNumber)
        {
            gLog.LogAdd("[Macro used] Not the same party attack [%s][%s], class: %d, skill: %d, [%s][%s], class: %d",
                        a.AccountID, a.Name, a.Class, skill, t.AccountID, t.Name, t.Class);
            return AttackVerdict::Refuse;
        }
        if (&a == &t)
        {
            gLog.LogAdd("[Macro used] Not the same User Self attack [%s][%s], class: %d, skill: %d, [%s][%s], class: "
                        "%d",
                        a.AccountID, a.Name, a.Class, skill, t.AccountID, t.Name, t.Class);
            return AttackVerdict::Refuse;
        }
    }
    if (IsUser(t) && IsBot(t))
        return AttackVerdict::Refuse;
    if (a.MapNumber != t.MapNumber)
        return AttackVerdict::Refuse;
    if (t.Class >= 605 && t.Class <= 607)
    {
        gLog.LogAddColor(LOG_RED, "[Anti-Hack] [%d][%s][%s] Attempt to attack Pandora Twinkle", a.m_Index,
                         a.AccountID, a.Name);
        if (gAntiHackLog)
            gAntiHackLog->Output("[Anti-Hack] [%d][%s][%s] Attempt to attack Pandora Twinkle", a.m_Index,
                                 a.AccountID, a.Name);
        return AttackVerdict::Refuse;
    }
    if (In(t.Class, {104, 105, 106, 523, 689}))
        return AttackVerdict::Refuse;
    const bool crywolfHolds = gWorldState.crywolf.EventState == 3 || gWorldState.crywolf.EventState == 5;
    if (rules::IsCastleSiegeServer() && crywolfHolds && IsMonster(t) &&
        t.MapNumber == kCrywolfMap)
        return AttackVerdict::Refuse;
    return AttackVerdict::GoOn;
}

// Steps 12-16: event and arena rules of a user attacker.
AttackVerdict EventRules(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (IsUser(a))
    {
        const bool bothEntered = IsUser(t) && a.lpUserData != nullptr && t.lpUserData != nullptr &&
                                 a.lpUserData->LastManStandingEntry != 0 && t.lpUserData->LastManStandingEntry != 0;
        if (bothEntered && a.MapNumber == gWorldState.lastManStanding.MapNumber &&
            gMomentUserRoomState.Ask(a.m_Index).value_or(0) == 2)
            return AttackVerdict::Refuse;
        if (hit.isFollowUpHit == 0 && gConfigArdo.EnableAntiRefCheckTime != 0 && a.lpUserData != nullptr &&
            GetTickCount() - a.lpUserData->KnockBackTick < static_cast<uint32_t>(gConfigArdo.AntiRefCheckTimeMSEC))
            return AttackVerdict::Refuse;
        if (a.MapNumber == 112 && Inside(t, 20, 106, 48, 140) && gWorldState.fereaBossZone.ZoneState == 1 &&
            !Inside(a, 20, 106, 48, 140))
            return AttackVerdict::Refuse;
        if (a.MapNumber == 113 && Inside(t, 14, 202, 47, 236) && !Inside(a, 14, 202, 47, 236))
            return AttackVerdict::Refuse;
    }
    if (BothUsers(hit))
    {
        if (!g_GensSystem.IsPkEnableInBattleZone(&a, &t))
            return AttackVerdict::Refuse;
        if (a.PartyNumber != -1 && a.PartyNumber == t.PartyNumber)
            return AttackVerdict::Refuse;
        if (gMomentInTeamFight.Ask(a.m_Index).has_value() != gMomentInTeamFight.Ask(t.m_Index).has_value())
            return AttackVerdict::Refuse;
    }
    if (gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR && gWorldState.acheronGuardian.PlayFlag == 0 && IsUser(a))
    {
        if (IsUser(t) && !gMomentMayAttackPlayer.Ask(a.m_Index, t.m_Index))
            return AttackVerdict::Refuse;
        if (IsMonster(t) && !gMomentMayAttackObelisk.Ask(a.m_Index, t.Class))
            return AttackVerdict::Refuse;
    }
    return AttackVerdict::GoOn;
}

// Steps 17-21: duels, the duel buff, evolving monsters, stamps.
AttackVerdict DuelsAndStamps(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (!DuelChannelAllows(t) || !DuelChannelAllows(a))
        return AttackVerdict::Refuse;
    if ((IsUser(t) && HasBuff(t, kDuelBuff)) || (IsUser(a) && HasBuff(a, kDuelBuff)))
        return AttackVerdict::Refuse;
    if (GuardedEvolvingMonster(a, t))
        return AttackVerdict::Refuse;
    const uint32_t now = GetTickCount();
    if (gUseCharacterAutoRecuperationSystem != 0 && a.Level <= gCharacterRecuperationMaxLevel)
    {
        for (OBJECT_DATA* o : {&a, &t})
            if (IsUser(*o))
                o->RecuperationTick = now;
    }
    for (OBJECT_DATA* o : {&a, &t})
        if (IsUser(*o))
            o->LastAttackTick = now;
    if (t.Class >= 605 && t.Class <= 607)
        return AttackVerdict::Refuse;
    return AttackVerdict::GoOn;
}

// The answer to a monster that cannot be hurt now: a hit of 0, swallowed.
AttackVerdict ZeroDamageAnswer(const AttackHit& hit)
{
    GCDamageSend(hit.attacker->m_Index, hit.target->m_Index, 0, 0, 0, 0, 0);
    return AttackVerdict::Swallow;
}

// Steps 22-24: guild wars, the illusion summon of a user target, monsters that cannot be hurt.
AttackVerdict TargetState(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    if (GuildWarSwallows(a, *hit.target))
        return AttackVerdict::Swallow;
    if (IsUser(*hit.target))
    {
        OBJECT_DATA* summon = ObjectAt(hit.target->SummonIndex);
        if (summon != nullptr && summon->Class == kIllusionSummon && RandomBelow(100) < kSummonInterceptChance)
        {
            GCDamageSend(a.m_Index, hit.target->m_Index, 0, 0, 10, 0, 0);
            hit.firstTarget = hit.target;
            hit.target = summon;
        }
    }
    OBJECT_DATA& t = *hit.target;
    if (!IsMonster(t))
        return AttackVerdict::GoOn;
    if (t.EvadeCount > 0 || (t.Class == 716 && t.EventMonsterFlag == 1))
        return AttackVerdict::Swallow;
    if (t.Class == kSoccerBall)
    {
        gMomentMonsterMessage.Raise(t, hit.skill != nullptr ? 7 : 6, a.m_Index, 0);
        if (hit.sendSkillMessage != 0)
            GCMagicAttackSend(&a, hit.skillNumber, t.m_Index, 1);
        return AttackVerdict::Swallow;
    }
    const bool bossClass = In(t.Class, {673, 734, 746});
    if (HasBuff(t, 63))
    {
        if (SkillType(hit) == 1)
        {
            GCMagicAttackSend(&a, hit.skillNumber, t.m_Index, 0);
            return AttackVerdict::Swallow;
        }
        if (bossClass)
            return ZeroDamageAnswer(hit);
    }
    if (HasBuff(t, 64) && !(SkillType(hit) > 0 && !bossClass))
        return ZeroDamageAnswer(hit);
    if (t.ElementImmuneSkillTime > 0 && t.ElementImmuneSkill == hit.skillNumber)
        return AttackVerdict::Swallow;
    if (t.ElementInvincibleTime > 0)
    {
        GCDamageSend(a.m_Index, t.m_Index, 0, 0, 32, 0, 0);
        return AttackVerdict::Swallow;
    }
    if (t.Class == 523)
        return AttackVerdict::Swallow;
    // The statue (526) waits for its zone's monsters like the gates do: it is the zone's last foe and its death
    // rewards the party, so a hit before the zone is cleared would skip the fight; the zone keeps its
    // attackable flag for exactly that.
    if (In(t.Class, {524, 525, 526, 527, 528}) && !gMomentMonsterAttackable.Ask(t.m_Index))
        return AttackVerdict::Swallow;
    return AttackVerdict::GoOn;
}
}

bool attack::DuelChannelAllows(const OBJECT_DATA& o)
{
    if (!IsUser(o) || !gObjIsUserIndex(o.DuelPartner))
        return true;
    const int status = g_NewPVP.FindChannelByName(o.Name);
    return status >= 0 && !(status >= 2 && status <= 5 && status != 3);
}

bool attack::GuardedEvolvingMonster(const OBJECT_DATA& a, const OBJECT_DATA& t)
{
    if (t.Class != 681 && t.Class != 690)
        return false;
    const int owner = gMomentEvolvingMonsterOwner.Ask(t.m_Index).value_or(-1);
    if (owner == -1 || owner == a.m_Index)
        return false;
    for (int slot = 0; slot < 5 && a.PartyNumber >= 0; ++slot)
        if (gParty.GetMemberIndex(a.PartyNumber, slot) == owner)
            return false;
    return true;
}

bool attack::GuildWarSwallows(const OBJECT_DATA& a, const OBJECT_DATA& t)
{
    if (!IsUser(a) || a.lpUserData == nullptr || a.lpUserData->lpGuild == nullptr ||
        a.lpUserData->lpGuild->WarState == 0)
        return false;
    const int warType = a.lpUserData->lpGuild->WarType;
    return (warType == 1 && BattleSoccerBallTouched() == 0) || (warType == 0 && IsMonster(t));
}

AttackVerdict AttackEntryChecks(AttackHit& hit)
{
    for (AttackVerdict (*step)(AttackHit&) : {ProtectedTargets, Participants, EventRules, DuelsAndStamps, TargetState})
    {
        const AttackVerdict verdict = step(hit);
        if (verdict != AttackVerdict::GoOn)
            return verdict;
    }
    return AttackVerdict::GoOn;
}
