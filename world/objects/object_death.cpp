// gObjLifeCheck: the hit display while the victim lives, and the death in its fixed order. The order of the
// steps is part of the behaviour: events, penalties and experience see each other's effects; a monster's
// death runs the list of its moment.
#include "world/objects/object_death.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/objects/monster_hit_damage.h"
#include "world/data/experience.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/object_messages.h"
#include "world/data/object_predicates.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/objects/object_state.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/data/value_ranges.h"

#include <initializer_list>

namespace
{
constexpr const char* kSource = "object_death";
constexpr int kDamageTypeStrikeMarks = 0x10 | 0x20;
constexpr int kDamageTypeFirstMark = 0x10;
constexpr int kDamageTypeSecondMark = 0x20;
constexpr int kDamageTypeFixed5 = 5;
constexpr int kDamageTypeFixed6 = 6;
constexpr int kBuffFieldAttribute = 65;

using rules::IsBot;

// The damage of a hit to the victim player alone: C1 08 F3 07, damage and shield damage high byte first.
void SendVictimDamage(const OBJECT_DATA& victim, int damage, int shieldDamage)
{
    uint8_t frame[8] = {0xC1, 0x08, 0xF3, 0x07};
    PutBE16(frame + 4, damage & 0xFFFF);
    PutBE16(frame + 6, shieldDamage & 0xFFFF);
    ClientPacketSend(victim.m_Index, frame, sizeof(frame));
}

struct Hit
{
    OBJECT_DATA& victim;
    OBJECT_DATA& attacker;
    OBJECT_DATA& killer; // the credited killer
    int damage;
    int damageKind;
    int damageFlag;
    int damageType;
    int skill;
    int shieldDamage;
    int elemental;
};

void ShowHit(const Hit& h)
{
    const int k = h.killer.m_Index;
    const int v = h.victim.m_Index;
    switch (h.damageKind)
    {
    case DAMAGE_KIND_NORMAL:
        if (h.elemental != 0)
            GCElementalDamageSend(k, v, h.damage, static_cast<uint8_t>(h.damageType), 0);
        else
            GCDamageSend(k, v, h.damage, h.damageFlag, h.damageType, h.shieldDamage, 0);
        break;
    case DAMAGE_KIND_VICTIM_ONLY:
        if (h.victim.Type == OBJ_USER)
            SendVictimDamage(h.victim, h.damage, h.shieldDamage);
        break;
    case DAMAGE_KIND_FIXED_5:
        GCDamageSend(k, v, h.damage, h.damageFlag, kDamageTypeFixed5, h.shieldDamage, 0);
        break;
    case DAMAGE_KIND_FIXED_6:
        GCDamageSend(k, v, h.damage, h.damageFlag, kDamageTypeFixed6, h.shieldDamage, 0);
        break;
    case DAMAGE_KIND_BOTH:
        if (h.elemental != 0)
            GCElementalDamageSend(k, v, h.damage, static_cast<uint8_t>(h.damageType), 1);
        GCDamageSend(k, v, h.damage, h.damageFlag, h.damageType, h.shieldDamage, 1);
        break;
    default:
        break;
    }
}

// The life of a monster to the credited killer and its viewers, and the killer's hunting record.
void CommonTail(const Hit& h, bool huntingCounted)
{
    OBJECT_DATA& v = h.victim;
    if (v.Type != OBJ_MONSTER)
        return;
    GCMonsterStatusSend(&h.killer, &v);
    const int maxLife = static_cast<int>(v.MaxLife + v.AddLife);
    auto tell = [&](const VIEWPORT_ENTRY* list) {
        if (list == nullptr)
            return;
        for (int i = 0; i < MAX_VIEWPORT; ++i)
            if (list[i].state != VIEWPORT_FREE && list[i].type == OBJ_USER && gObjIndexInRange(list[i].index))
                GCMonsterLifeSend(list[i].index, v.m_Index, maxLife, static_cast<int>(v.Life));
    };
    tell(v.SightList);
    if (v.Class == 746)
        tell(v.WatcherList);
    if (h.killer.Type == OBJ_USER && !huntingCounted)
        gMomentHuntAttackDamage.Raise(h.killer.m_Index, v.m_Index, h.damage);
}

// The killing blow; true when the hunting record got the damage already.
bool ShowKillingBlow(const Hit& h, int& damageType)
{
    const int k = h.killer.m_Index;
    const int v = h.victim.m_Index;
    if ((damageType & kDamageTypeStrikeMarks) != 0)
    {
        damageType = (damageType & ~kDamageTypeFirstMark) | kDamageTypeSecondMark;
        if (h.elemental != 0)
            GCElementalDamageSend(k, v, h.damage, static_cast<uint8_t>(damageType), 0);
        else
            GCDamageSend(k, v, h.damage, h.damageFlag, damageType, h.shieldDamage, 0);
        return false;
    }
    if (h.elemental != 0)
    {
        GCElementalDamageSend(k, v, h.damage, static_cast<uint8_t>(damageType), 0);
        return false;
    }
    if (h.victim.Type == OBJ_MONSTER && h.damage >= 1 && h.killer.Type == OBJ_USER)
    {
        gMomentHuntAttackDamage.Raise(k, v, h.damage);
        return true;
    }
    return false;
}

// The kinds of victims whose death ends before experience and the tail.
bool EndsBeforeExperience(OBJECT_DATA& v, OBJECT_DATA& a)
{
    if (v.Type != OBJ_USER)
    {
        if (v.SummonIndex >= 0)
            return true;
        if (IsAnyOf(v.Class, {275, 286, 287, 295, 340, 348, 349, 412, 524, 525, 527, 528}))
            return true;
        const bool siege = rules::IsCastleSiegeServer();
        if ((siege && v.Class == 288) || (!siege && IsInRange(v.Class, 361, 363)))
            return true;
        if (v.Class == 681 || v.Class == 690)
            gMomentEvolvingMonsterDies.Raise(v, a);
    }
    return IsInRange(v.MapNumber, 102, 106);
}

void ExperienceStep(OBJECT_DATA& v, OBJECT_DATA& k, int damage, int damageFlag)
{
    if (k.Type != OBJ_USER || v.Type != OBJ_MONSTER)
        return;
    if (gObjMonsterExpLevel(v) > 0)
        gObjShareLevelExperience(&v, &k, damage);
    if (k.PartyNumber >= 0)
        gObjPartyExperience(&k, &v, damage, damageFlag);
    else
        gObjSoloExperience(&v, &k, damage, damageFlag);
}

void Die(Hit& h)
{
    OBJECT_DATA& v = h.victim;
    OBJECT_DATA& a = h.attacker;
    OBJECT_DATA& k = h.killer;
    int damageType = h.damageType;

    const bool huntingCounted = ShowKillingBlow(h, damageType);
    const int experienceDamage = h.elemental != 0 ? 0 : h.damage;

    if (k.Type == OBJ_MONSTER)
    {
        gObjQueueKillMessage(&k, v.m_Index);
        gObjSetViewFrustum(k.X, k.Y, k.m_Index);
        v.KillerType = KILLER_TYPE_MONSTER;
    }
    if (k.Type == OBJ_USER && !IsBot(k))
    {
        gMomentRavenTargetGone.Raise(k.m_Index, v.m_Index);
        gMomentAttackTargetsDropped.Raise(k);
        if (v.Type == OBJ_USER)
            gObjSetKillCounter(k.m_Index, 1);
    }
    Death death{v, a, k, experienceDamage, h.damageFlag, damageType, h.skill};
    if (v.Type == OBJ_USER)
    {
        gMomentPlayerDies.Raise(death);
        return;
    }
    if (gMomentMonsterDies.Ask(death))
        return;
    if (v.IsInHerd != 0 && v.Herd != nullptr)
        gMomentHerdMemberDies.Raise(v);
    CommonTail(h, huntingCounted);
}
} // namespace

void gObjDeathShown(Death& death)
{
    OBJECT_DATA& v = death.victim;
    OBJECT_DATA& k = death.killer;
    v.Live = 0;
    v.STATE = OBJ_STATE_DYING;
    v.DieRegen = 1;
    v.DieTick = GetTickCount();
    v.PathCount = 0;
    gObjClearSkillElements(v);
    if (gObjIsGuildWarOpponent(&v, &k))
        v.KillerType = KILLER_TYPE_GUILD_WAR;
    if (gObjAreDuelPartners(&v, &k) != 0)
    {
        v.KillerType = KILLER_TYPE_DUEL;
        gMomentDuelKill.Raise(k, v);
    }
    if (v.Teleport == 1)
        v.Teleport = 0;

    GCObjectDieSend(&v, v.m_Index, death.skill, k.m_Index);
}

std::optional<DeathEndsHere> gObjKillExperience(Death& death)
{
    if (EndsBeforeExperience(death.victim, death.attacker))
        return DeathEndsHere{};
    ExperienceStep(death.victim, death.killer, death.damage, death.damageFlag);
    return std::nullopt;
}

OBJECT_DATA* gObjCreditedKiller(OBJECT_DATA* lpAttacker)
{
    if (lpAttacker == nullptr)
        return nullptr;
    OBJECT_DATA* killer = lpAttacker;
    if (lpAttacker->Type == OBJ_MONSTER && gObjIndexInRange(lpAttacker->SummonIndex))
        killer = &gObj[lpAttacker->SummonIndex];
    // A buff field credits the user who placed it; that wins over a summon's owner.
    if (lpAttacker->Type == OBJ_MONSTER && lpAttacker->Attribute == kBuffFieldAttribute &&
        gObjIndexInRange(lpAttacker->BuffFieldOwner))
        killer = &gObj[lpAttacker->BuffFieldOwner];
    return killer;
}

void gObjLifeCheck(OBJECT_DATA* lpVictim, OBJECT_DATA* lpAttacker, int damage, int damageKind, int damageFlag,
                   int damageType, int skill, int shieldDamage, int elemental)
{
    if (lpVictim == nullptr || lpAttacker == nullptr || !gObjIndexInRange(lpVictim->m_Index) ||
        !gObjIndexInRange(lpAttacker->m_Index))
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return;
    }
    OBJECT_DATA& v = *lpVictim;
    OBJECT_DATA& a = *lpAttacker;
    if (a.Connected < PLAYER_PLAYING)
        return;
    if (IsInRange(a.Attribute, 51, 58) || IsInRange(v.Attribute, 51, 58) || a.Class == 689)
        return;
    OBJECT_DATA& k = *gObjCreditedKiller(lpAttacker);

    if (damage != 0 && v.Type == OBJ_MONSTER)
    {
        if (gObjIndexInRange(v.SummonIndex) && v.MaxLife >= 1)
            GCSummonLifePercentSend(v.SummonIndex, static_cast<int>(v.MaxLife + v.AddLife), static_cast<int>(v.Life));
        gObjMonsterSetHitDamage(&v, k.m_Index, damage);
    }

    Hit h{v, a, k, damage, damageKind, damageFlag, damageType, skill, shieldDamage, elemental};
    if (v.Life > 0 || v.Live == 0)
    {
        if (v.Type != OBJ_USER && v.Live != 0)
            gMomentBossHitLives.Raise(v);
        ShowHit(h);
        CommonTail(h, false);
        return;
    }
    Die(h);
}
