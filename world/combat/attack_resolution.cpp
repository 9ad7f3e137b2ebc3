// The road of one attack: entry checks, set-up, the hit check, then the preset or the computed road, and the
// consequences where both roads join.
#include "platform/ticks.h"
#include "world/combat/attack_common.h"
#include "world/combat/attack_hit.h"
#include "world/combat/damage_flags.h"
#include "world/combat/dark_spirit.h"
#include "world/combat/hit_terms.h"
#include "world/combat/obj_attack.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/monsters/monster_act_flags.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/data/rule_values.h"
#include "world/objects/target_queries.h"
#include "world/data/user_data.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/skill_rules.h"
#include "world/skills/skill_use.h"
#include "world/social/gens_system.h"

#include <algorithm>

using namespace attack;

namespace
{
constexpr int kAutoAttackSkill = 1;
constexpr int kWeaponProcSkill = 7;
constexpr int kProcWeapon = 1029; // group 2, index 5
constexpr int kIllusionSummon = 707;
constexpr int kElementPatternElementalOnly = 2;
constexpr int kSiegeMap = 30;
constexpr int kSiegeBattleState = 7;

void UseSkill(AttackHit& hit, CMagicInf* skill)
{
    hit.skill = skill;
    hit.skillNumber = skill != nullptr ? skill->m_Skill : 0;
}

bool BothUsers(const AttackHit& hit)
{
    return IsUser(*hit.attacker) && IsUser(*hit.target);
}

bool ShieldSystemBetweenUsers(const AttackHit& hit)
{
    return gConfigArdo.ShieldSystemOn == 1 && BothUsers(hit);
}

// A monster whose pentagram pattern is 2 takes only elemental damage; users carry no pattern.
bool OnlyElementalHurts(const OBJECT_DATA& target)
{
    return !IsUser(target) && target.ElementValues[0] == kElementPatternElementalOnly;
}

// The attacking user of a check between users: the attacker, or the summoner of an attacking summon.
OBJECT_DATA* AttackingUser(OBJECT_DATA& attacker)
{
    if (IsUser(attacker))
        return &attacker;
    OBJECT_DATA* summoner = IsMonster(attacker) ? ObjectAt(attacker.SummonIndex) : nullptr;
    return summoner != nullptr && IsUser(*summoner) ? summoner : nullptr;
}

// The life and shield a hit grants its attacker, one time in two.
void GainOnHit(OBJECT_DATA& a)
{
    if (RandomBelow(2) != 0)
        return;
    const float life = a.StatLifeGainPerHit;
    const float shield = a.StatShieldGainPerHit;
    if (life > 0)
        a.Life = std::min(a.Life + life, a.MaxLife + a.AddLife);
    if (shield > 0)
        a.Shield = std::min(static_cast<int>(a.Shield + shield), a.MaxShield + a.AddShield);
    if (life > 0 || shield > 0)
        GCReFillSend(a.m_Index, static_cast<int>(a.Life), REFILL_CURRENT, 0, a.Shield);
}

}

AttackVerdict AttackSetUp(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    const uint32_t now = GetTickCount();
    if (IsUser(a) && (a.lpUserData == nullptr || a.lpUserData->IsBot == 0))
    {
        if (a.Connected != PLAYER_PLAYING || a.CloseCount > 0)
            return AttackVerdict::Refuse;
        if (a.AttackMode == 8)
        {
            UseSkill(hit, gMagicDamage.GetDefaultSkillEntry(kAutoAttackSkill));
            hit.sendSkillMessage = 1;
        }
        if (CDarkSpirit* raven = gObjDarkSpirit(a.m_Index))
            raven->SetTarget(hit.target->m_Index);
        gMomentAttackTargetTaken.Raise(a, hit.target->m_Index);
    }
    OBJECT_DATA& t = *hit.target;
    if (IsUser(t))
    {
        if (t.Connected != PLAYER_PLAYING)
            return AttackVerdict::Refuse;
        if (HasBuff(t, 133))
            return AttackVerdict::Swallow;
    }
    if (IsUser(a) && a.SummonIndex == t.m_Index)
        return AttackVerdict::Refuse;
    if (gObjIsAttackableTarget(&t) == 0)
        return AttackVerdict::Refuse;
    if (gConfigArdo.EnableAttackBlockInSafeZone == 1 && IsSafeCell(a.MapNumber, a.X, a.Y) &&
        (hit.skill == nullptr || !CSkillSafeZoneUse::CanUseSkill(&a, hit.skill)))
        return AttackVerdict::Refuse;

    // Summons take sides.
    if (IsUser(a) && ObjectAt(a.SummonIndex) != nullptr)
        gMomentSummonTakesSides.Raise(a, t.m_Index);
    if (IsUser(t) && ObjectAt(t.SummonIndex) != nullptr)
        gMomentSummonTakesSides.Raise(t, a.m_Index);
    if (t.Class == kIllusionSummon)
    {
        t.TargetNumber = static_cast<int16_t>(a.m_Index);
        t.ActionFlags = (t.ActionFlags & ~MONSTER_ACT_MOOD_MASK) | MONSTER_ACT_ATTACKING;
        t.MoodCounter = 30;
    }
    ++a.AttackCount;

    if (hit.presetDamage <= 0 && hit.skillNumber != 76 && !HasBuff(a, 6) && !HasBuff(a, 143) &&
        gObjAttack.ConsumeArrow(&a) == 0)
        return AttackVerdict::Refuse;
    if (gObjAttack.CheckAttackArea(&a, &t) == 0)
        return AttackVerdict::Refuse;
    if (!g_GensSystem.IsMapBattleZone(a.MapNumber))
    {
        OBJECT_DATA* user = AttackingUser(a);
        if (user != nullptr && gObjAttack.CheckPvpAllowed(user, &t) == 0)
            return AttackVerdict::Refuse;
    }
    hit.strength = StrengthTotal(a);
    hit.dexterity = DexterityTotal(a);
    hit.vitality = VitalityTotal(a);
    hit.energy = EnergyTotal(a);
    hit.duel = gObjAreDuelPartners(&a, &t);
    if (hit.duel != 0)
        a.DuelActivityTick = t.DuelActivityTick = now;

    // The weapon proc: a rare free skill 7.
    const CItem& right = Item(a, kPositionRightHand);
    const CItem& procWeapon = right.m_Code == kProcWeapon ? right : Item(a, kPositionLeftHand);
    if (procWeapon.m_Code == kProcWeapon && procWeapon.m_SkillFlag != 0 && RandomBelow(20) == 0)
    {
        UseSkill(hit, gMagicDamage.GetDefaultSkillEntry(kWeaponProcSkill));
        hit.sendSkillMessage = 1;
    }
    hit.skillSuccess = static_cast<uint8_t>(gObjAttack.ApplySkillEffect(&a, &t, hit.skillNumber));
    if (hit.skillNumber == 51 || hit.skillNumber == 424)
        hit.skillSuccess = 0;
    if (HasBuff(a, 18) && (a.Authority & 32) == 0)
        gObjRemoveAttackBreakBuff(a.m_Index);
    return AttackVerdict::GoOn;
}

int CObjAttack::ResolveAttack(OBJECT_DATA* attacker, OBJECT_DATA* target, CMagicInf* skill, int sendSkillMessage,
                              uint8_t /*extraFlag*/, int presetDamage, int comboAttack, uint8_t hitCount,
                              uint8_t isFollowUpHit, int monsterAttackKind)
{
    if (attacker == nullptr || target == nullptr)
        return 0;
    AttackHit hit;
    hit.attacker = attacker;
    hit.target = target;
    hit.firstTarget = target;
    UseSkill(hit, skill);
    hit.sendSkillMessage = sendSkillMessage;
    hit.presetDamage = presetDamage;
    hit.comboAttack = comboAttack;
    hit.hitCount = hitCount;
    hit.isFollowUpHit = isFollowUpHit;
    hit.monsterAttackKind = monsterAttackKind;

    for (AttackVerdict (*step)(AttackHit&) : {AttackEntryChecks, AttackSetUp})
    {
        const AttackVerdict verdict = step(hit);
        if (verdict == AttackVerdict::Refuse)
            return 0;
        if (verdict == AttackVerdict::Swallow)
            return 1;
    }
    if (hit.presetDamage > 0 || OnlyElementalHurts(*hit.target))
        return ResolvePresetHit(hit);
    if (hit.presetDamage < 0)
    {
        // Nothing is dealt: only the consequences of a hit below 1 run.
        hit.damage = 0;
        return ApplyHitConsequences(hit);
    }
    return ResolveComputedHit(hit);
}

int CObjAttack::ResolveComputedHit(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    const bool pvpRoad = ShieldSystemBetweenUsers(hit);
    // Only an elemental monster always hits; a user's element comes from his pentagram.
    const bool elemental = !IsUser(a) && a.ElementNumber > 0;
    int hits = 0;
    if (pvpRoad)
        hits = CheckHitPvP(&a, &t, hit.skillNumber, hit.hitCount);
    else if (elemental)
        hits = 1;
    else
        hits = CheckHit(&a, &t, hit.skillNumber, hit.skillSuccess, hit.sendSkillMessage, hit.lowRate, hit.hitCount);
    if (hits == 0)
    {
        if (elemental && hit.isFollowUpHit == 0)
        {
            int flags = 0;
            if (pvpRoad)
                SetComboDamageFlag(a.Class, hit.skillNumber, flags, hit.hitCount);
            ElementalAttack(&a, &t, 0, flags, 0, 0);
        }
        return 0;
    }
    GainOnHit(a);
    if ((hit.skillNumber == 51 || hit.skillNumber == 424) && hit.skillSuccess == 1)
    {
        gObjAddBuffEffect(&t, 57, 0, 0, 0, 0, 7, 0, a.m_Index);
        t.LastAttacker = &a;
        t.PathCount = 0;
        t.PathWalking = 0;
        gObjRelocate(t.m_Index, t.X, t.Y);
        hit.skillSuccess = 1;
    }
    int ignored = 0;
    hit.defense = GetTargetDefense(&a, &t, ignored, hit.defenseBefore);
    hit.flags = ignored;
    ReduceTargetDefense(hit);
    CalcBaseDamage(hit);
    int result = 0;
    if (!ApplyDamageModifiers(hit, result))
        return result;
    return ApplyHitConsequences(hit);
}

int CObjAttack::ResolvePresetHit(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    int damage = std::max(hit.presetDamage, 0);
    if (rules::IsCastleSiegeServer())
    {
        if (gWorldState.castleSiege.State == kSiegeBattleState)
        {
            if (BothUsers(hit) && a.MapNumber == kSiegeMap && t.MapNumber == kSiegeMap)
            {
                const CastleSiegeWorldState& siege = gWorldState.castleSiege;
                if (a.CastleSide == t.CastleSide)
                    damage = siege.FriendlyFire == 0 ? 0 : damage * siege.SameSideDamageRate / 100;
                else if (gConfigArdo.ShieldSystemOn == 0)
                    damage = damage * siege.OtherSideDamageRate / 100;
            }
        }
        else if (IsUser(a) && IsMonster(t) && (t.Class == 277 || t.Class == 283) && t.MapNumber == kSiegeMap)
        {
            return 0;
        }
    }
    const bool elementalOnly = OnlyElementalHurts(t);
    if (hit.skillNumber == 216)
    {
        int lowRate = 0;
        const int hits = ShieldSystemBetweenUsers(hit) ? CheckHitPvP(&a, &t, hit.skillNumber, hit.hitCount)
                                                       : CheckHit(&a, &t, hit.skillNumber, hit.skillSuccess,
                                                                  hit.sendSkillMessage, lowRate, hit.hitCount);
        if (hits == 0)
            return 0;
    }
    else if (hit.skillNumber != 79 && !elementalOnly)
    {
        hit.flags = DAMAGE_FLAG_PRESET;
        hit.presetKind = true;
    }
    if (hit.skillNumber == 215 || hit.skillNumber == 455)
        hit.comboAttack = 0;

    if (elementalOnly)
        damage = 0;
    if (BothUsers(hit))
        DealBetweenUsers(hit, damage, false);
    else
        LoseLife(t, damage);
    hit.damage = damage;
    return ApplyHitConsequences(hit);
}
