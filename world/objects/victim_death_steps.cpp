// The object's own steps of a death that depend on the victim: a monster's credit and death message, and a
// player's penalties and player-kill rules.
#include "common/log.h"
#include "world/data/moments.h"
#include "platform/crt_random.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/objects/monster_hit_damage.h"
#include "world/objects/death_penalty.h"
#include "world/data/experience.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/object_death.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/notice_senders.h"
#include "world/data/value_ranges.h"

#include <initializer_list>
#include <string>

namespace
{
constexpr int kDeathMessageDelayMs = 800;
constexpr int kKillRecoveryDelayMs = 2000;

// The monster's own death message: at once for the bosses and event monsters listed, 800 ms later else.
bool TakesImmediateDeathMessage(const OBJECT_DATA& v)
{
    const int cls = v.Class;
    if (IsAnyOf(cls, {275, 295, 561, 43, 44}) || IsInRange(cls, 53, 56) || IsInRange(cls, 78, 83) ||
        IsInRange(cls, 493, 502))
        return true;
    if (rules::IsCastleSiegeServer())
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
    if (rules::IsCastleSiegeServer())
        return;
    if (gConfigArdo.BossMonsterKillNotice != 1)
        return;
    if (v.Class == 476 || v.Class == 466 || (immediate && v.MapNumber != 116))
        AnnounceBossKill(v, k);
}

} // namespace

void gObjMonsterKillCredit(Death& death)
{
    OBJECT_DATA& v = death.victim;
    OBJECT_DATA& a = death.attacker;
    OBJECT_DATA& k = death.killer;
    if (k.Type == OBJ_USER)
        gMomentUserKilledMonster.Raise(k, v);
    if (IsInRange(v.Class, 618, 624))
        gLog.LogAdd("[GM Monster] [%s] Die [%s][%s] [%d/%d/%d]", v.Name, a.AccountID, a.Name, v.MapNumber.Value(),
                    v.X.Value(), v.Y.Value());
    DeathMessage(v, k);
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

void gObjPlayerDeathSteps(Death& death)
{
    OBJECT_DATA& v = death.victim;
    OBJECT_DATA& a = death.attacker;
    OBJECT_DATA& k = death.killer;
    v.KillerType = KILLER_TYPE_PLAYER;
    gObjUserDie(&v, &k);
    if (gObjIsGuildWarOpponent(&v, &k))
        gObjGuildWarKillScore(&k, &v);
    else if (gObjAreDuelPartners(&v, &k) == 0 && v.ReflectDeath == 0)
        gObjSetPkKiller(&k, &v, death.damageType);
    v.ReflectDeath = 0;
    if (v.SummonIndex >= 0)
        gObjRemoveSummonedMonster(v.m_Index);
    if (a.Type == OBJ_USER)
        gMomentUserKilledPlayer.Raise(a);
}
