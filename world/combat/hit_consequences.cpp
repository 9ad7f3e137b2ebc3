// What a dealt hit does, in its fixed order: the monster learns of it, self-defence rights, holding buffs,
// fleeing monsters, the knock-back flag, skill packets, returned damage, the combo bonus, follow-up debuffs,
// doubling and tripling, the target's blocks, the life check and its bonus strike, the elemental part, the
// death of an attacker by a returned hit, stuns and push-backs.
#include "common/log.h"
#include "platform/ticks.h"
#include "world/combat/attack_common.h"
#include "world/combat/attack_hit.h"
#include "world/combat/attack_steps.h"
#include "world/combat/damage_flags.h"
#include "world/combat/dark_spirit.h"
#include "world/combat/hit_terms.h"
#include "world/combat/obj_attack.h"
#include "world/crafting/lucky_item_system.h"
#include "world/data/moments.h"
#include "world/data/world_state.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/objects/death_penalty.h"
#include "world/objects/item_wear.h"
#include "world/objects/object_death.h"
#include "world/objects/object_messages.h"
#include "world/objects/object_moves.h"
#include "world/objects/object_queries.h"
#include "world/objects/push_back.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/wire/client/combat_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_hit_effects.h"
#include "world/skills/skill_use.h"
#include "world/social/gens_system.h"
#include "world/wire/client/party.h"
#include "world/objects/target_queries.h"
#include "world/objects/inventory_pets.h"
#include "world/objects/guild_war_summons.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

using namespace attack;

namespace
{
constexpr int kAttackedMessage = 0;
constexpr int kFleeMessage = 4;
constexpr int kReturnDamageMessage = 10;
constexpr int kReturnHitMessage = 12;
constexpr int kComboSkill = 59;
constexpr int kFleeAction = 126;
constexpr int kSiegeBattleState = 7;
constexpr int kGreatWingsFirst = 6424;
constexpr int kGreatWingsLast = 6426;

bool In(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool OnChaosCastleMaps(int map)
{
    return (map >= 18 && map <= 23) || map == 53;
}

bool OnTempleMaps(int map)
{
    return map >= 45 && map <= 50;
}

bool IsElementalMonster(const OBJECT_DATA& o)
{
    return !IsUser(o) && o.ElementNumber > 0;
}

bool EnteredLastManStanding(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr && o.lpUserData->LastManStandingEntry == 1;
}

bool SpreadsItsHit(int skill)
{
    return skill == 78 || skill == 520 || gMasterLevelSkillTreeSystem.IsMasterSkill(skill) == 518;
}

bool GreatWings(const CItem& wings, int bit)
{
    return wings.m_Code >= kGreatWingsFirst && wings.m_Code <= kGreatWingsLast && (wings.m_Excellent & bit) != 0;
}

// Step 3 a-c: whether the attacker earns the owner's self-defence right.
int SelfDefenseRight(AttackHit& hit, const OBJECT_DATA& owner)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (BothUsers(a, t))
    {
        int s = gConfigread.ServerType == SERVER_TYPE_OBELISK_WAR ? 0 : 1;
        if (gObjAreDuelPartners(&a, &t) != 0 ||
            (EnteredLastManStanding(a) && EnteredLastManStanding(t) &&
             a.MapNumber == gWorldState.lastManStanding.MapNumber) ||
            (gMomentPlaysTeamFight.Ask(a.m_Index).value_or(0) != 0 &&
             gMomentPlaysTeamFight.Ask(t.m_Index).value_or(0) != 0) ||
            OnChaosCastleMaps(a.MapNumber) || OnChaosCastleMaps(t.MapNumber) || a.MapNumber == 97 ||
            t.MapNumber == 97 || OnTempleMaps(a.MapNumber) || OnTempleMaps(t.MapNumber))
        {
            s = 0;
        }
        else if (g_GensSystem.IsMapBattleZone(a.MapNumber) && g_GensSystem.IsMapBattleZone(t.MapNumber))
        {
            s = 0;
            if (hit.isFollowUpHit == 0 && a.lpUserData != nullptr)
                a.lpUserData->GensAttackTick = GetTickCount();
        }
        if (gObjQueryUnionRelation(&a, &t) == 2)
            s = 0;
        if (rules::IsCastleSiegeServer() && gWorldState.castleSiege.State == kSiegeBattleState &&
            a.CastleSide != 0)
            s = 0;
        return s;
    }
    if (IsUser(a) && &owner != &t)
        return OnTempleMaps(a.MapNumber) || t.Class == 680 ? 0 : 1;
    return 0;
}

// Step 3 d: a rage skill wears one armour piece of a user target.
void SkillArmourWear(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (hit.skillNumber != 333 || !(RandomBelow(100) < SkillMasterValue(hit.skill)))
        return;
    if (a.CastleSide != 0 && a.CastleSide == t.CastleSide)
        return;
    const int position = RandomBelow(5) + 2;
    CItem& item = Item(t, position);
    if (!item.IsItem())
        return;
    float z = 1;
    if (t.MasterEffects.MasterEffect300 > 0)
    {
        z = static_cast<float>(t.MasterEffects.MasterEffect300Level) / 5;
        if (z <= 0)
            z = 1;
    }
    if (!HasBuff(t, 100) && !g_LuckyItemSystem.IsLuckyEquipment(item.m_Code))
        item.m_Durability = std::max(
            static_cast<float>(static_cast<int>(item.m_Durability - item.m_MaxDurability / 100 * (10 - z))), 0.0f);
    GCItemDurabilityChangeSend(t.m_Index, static_cast<uint8_t>(position), static_cast<uint8_t>(item.m_Durability), 0);
}

// Steps 1-3.
void LearnAndRights(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    MonsterLearnsOfHit(hit);
    if (hit.damage < 1)
        return;
    if (IsUser(t))
    {
        gObjWearDownArmor(&t, &a);
        SkillArmourWear(hit);
    }
    if (HasBuff(t, 57))
    {
        gObjCountDownBuff57(&t);
        if (!HasBuff(t, 57))
            GCMagicCancelSend(&t, 51);
    }
    if (HasBuff(t, 72))
        gObjRemoveBuffEffect(&t, 72);
    MarkSelfDefense(hit);
}

// Steps 4-5: fleeing monsters and the knock-back flag.
void FleeAndKnockBack(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (IsMonster(t) && (t.Class == 275 || t.Class == 657))
    {
        if (t.EvadeCount <= 0 && RandomBelow(15) < 1)
        {
            gObjQueueMessage(&t, kFleeMessage, a.m_Index, 100, 0);
            t.EvadeCount = 10;
            GCActionSend(&t, kFleeAction, t.m_Index, a.m_Index);
        }
    }
    else if (IsMonster(t) && t.Class >= 131 && t.Class <= 134)
    {
        gObjQueueMessage(&t, kFleeMessage, a.m_Index, 100, 0);
        gObjRelocate(t.m_Index, t.X, t.Y);
    }
    else if (hit.damage >= 5)
    {
        if (IsMonster(t))
        {
            if (RandomBelow(26) == 0)
                gObjQueueMessage(&t, kFleeMessage, a.m_Index, 100, 0);
        }
        else if (IsUser(t) && RandomBelow(4) == 0 && !gObjHasLiveHelperPet(&t) && gConfigArdo.EffectReflectOff == 0)
        {
            hit.knockBack = 1;
        }
    }
    if (IsMonster(t) && gConfigread.DisableMSBEffect_Monster == 1)
        hit.knockBack = 0;
    else if (IsUser(t) && gObjIsRidingFenrir(&t) && gConfigread.DisableMSBEffect_Character_Fenrir == 1)
        hit.knockBack = 0;
    else if (IsUser(t) && !gObjIsRidingFenrir(&t) && gConfigread.DisableMSBEffect_Character == 1)
        hit.knockBack = 0;
}

// Steps 6-8: skill packets, the level-1 elf log and the doubled and halved blows of 504-511.
void PacketsAndMarks(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (hit.sendSkillMessage != 0)
        GCMagicAttackSend(&a, hit.skillNumber, (hit.firstTarget != nullptr ? *hit.firstTarget : t).m_Index,
                          hit.skillSuccess);
    if (hit.comboAttack != 0)
        GCMagicAttackSend(&a, kComboSkill, t.m_Index, hit.skillSuccess);
    if (IsUser(a) && a.AttackMode == 9)
        GCMagicAttackSend(&a, 3, t.m_Index, 1);
    if (IsUser(a) && a.Class == 2 && a.Level == 1 && hit.damage > 10)
        gLog.LogAdd("error-Level1 : [%s][%s] Str:%d %d %d %d %d %d %d", a.AccountID, a.Name, a.Strength,
                    a.DamageRightMin, a.DamageRightMax, a.DamageLeftMin, a.DamageLeftMax, a.DamageMax, a.DamageMin);
    if (a.Class >= 504 && a.Class <= 511 && !IsUser(a) && HasBuff(a, 81))
        hit.damage *= 2;
    if (t.Class >= 504 && t.Class <= 511 && !IsUser(t) && HasBuff(t, 81))
        hit.damage /= 2;
}

// Step 10: returned damage; true when the full return ended the attack.
bool ReturnDamage(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    const int d = hit.damage;
    ReflectDamage(hit);
    if (IsUser(a) && RandomBelow(100) < a.AttackFigures.FullReturnByte)
        gObjQueueMessage(&t, kReturnDamageMessage, a.m_Index, 10, d);
    if (!IsUser(t))
        return false;
    const int returned = IsUser(a) ? d : a.DamageMax;
    if (t.AttackFigures.ReturnDamageChance != 0 && RandomBelow(100) < t.AttackFigures.ReturnDamageChance)
        gObjQueueMessage(&t, kReturnHitMessage, a.m_Index, 10, returned);
    const float fullReturn = t.MasterEffects.Effect316;
    if (fullReturn > 0 && static_cast<float>(RandomBelow(100)) <= fullReturn)
    {
        gObjQueueMessage(&t, kReturnHitMessage, a.m_Index, 10, returned);
        return true;
    }
    return false;
}

// Step 11: the combo bonus.
void ComboBonus(AttackHit& hit, int& reportedSkill)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (hit.comboAttack == 0)
        return;
    float c = static_cast<float>(hit.energy + hit.dexterity + hit.strength) / gConfigArdo.ComboDivisor;
    const float percent = a.MasterEffects.MasterEffect345;
    if (percent > 0)
        c += c * percent / 100;
    const int bonus = static_cast<int>(c);
    hit.damage += bonus;
    int shield = 0;
    if (BothUsers(a, t))
        shield = gObjGetShieldDamage(&a, &t, bonus);
    t.Shield -= shield;
    hit.shieldDamage += shield;
    LoseLife(t, bonus - shield);
    hit.flags |= DAMAGE_FLAG_COMBO;
    reportedSkill = kComboSkill;
}

// The stamina-drain chance: the circle shield's own rate under buff 216, the master buff's under 221 or 222, the
// greater when both are held; no roll at all without any of them.
std::optional<float> DrainChance(OBJECT_DATA& a)
{
    std::optional<float> chance;
    if (HasBuff(a, 216))
        chance = a.CircleShieldRate;
    if (HasBuff(a, 221) || HasBuff(a, 222))
        chance = std::max(chance.value_or(a.BuffChanceRate), a.BuffChanceRate);
    return chance;
}

// Steps 12-13: the attacker's buffs hand their debuffs on and drain stamina.
void FollowUpBuffs(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (HasBuff(a, 166))
    {
        if (RandomBelow(100) < 10)
            gObjAddBuffEffect(&t, 137, 18, 200, 0, 0, 10, 0, kNoCaster);
        t.LastAttacker = &a;
    }
    else if (HasBuff(a, 167))
    {
        const int v = BuffValue(a, 167);
        if (RandomBelow(100) < 10 + v)
            gObjAddBuffEffect(&t, 137, 18, static_cast<int>(v / 100.0 * 200 + 200), 0, 0, 10, 0, kNoCaster);
        t.LastAttacker = &a;
    }
    const std::optional<float> chance = DrainChance(a);
    if (chance && static_cast<float>(RandomBelow(100)) < *chance)
    {
        const int drain = EffectTotal(a, 89);
        t.BP = std::max(t.BP - drain, 0);
        if (HasBuff(a, 216))
            t.BP = std::max(t.BP - drain, 0);
    }
}

// The chance that a user's hit is doubled.
float DoubleDamageChance(OBJECT_DATA& a, const OBJECT_DATA& t)
{
    const CItem& wings = Item(a, kPositionWings);
    const MasterFigureValues& m = a.MasterEffects;
    float chance = static_cast<float>(a.SocketSetSum44) + m.Effect355 + m.Effect370;
    if (a.Class == 6)
        chance += m.MasterEffect571;
    if (GreatWings(wings, 1))
        chance += 14;
    if (wings.m_Code == 6411)
        chance += 4;
    if (Item(a, kPositionRightHand).GetWeaponKind() == 3)
        chance += m.Effect705;
    if (IsUser(t))
        chance -= t.AttackFigures.DoubleDamageResistance;
    return chance;
}

// Steps 14-16: doubled, quadrupled and tripled hits.
void MultipliedHits(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (IsUser(a) && static_cast<float>(RandomBelow(100)) < DoubleDamageChance(a, t))
    {
        if (SpreadsItsHit(hit.skillNumber))
            CObjUseSkill::FireScreamExplosion(
                &a, &t, hit.damage, hit.skillNumber == 520 ? static_cast<int>(SkillMasterValue(hit.skill)) : 0);
        if (BothUsers(a, t))
            DealBetweenUsers(hit, hit.damage, true);
        else
            LoseLife(t, hit.damage);
        hit.damage *= 2;
        hit.flags |= DAMAGE_FLAG_DOUBLED;
    }
    if (gObjAttack.CheckWingQuadDamage(&a, hit.damage) != 0)
        hit.flags |= DAMAGE_FLAG_TRIPLED;
    const float triple = a.MasterEffects.Effect373;
    if (triple > 0 && (hit.flags & (DAMAGE_FLAG_DOUBLED | 0x01)) == 0 && static_cast<float>(RandomBelow(100)) < triple)
    {
        const int x = 2 * hit.damage;
        if (SpreadsItsHit(hit.skillNumber))
            CObjUseSkill::FireScreamExplosion(
                &a, &t, hit.damage, hit.skillNumber == 520 ? static_cast<int>(SkillMasterValue(hit.skill)) : 0);
        if (BothUsers(a, t))
        {
            if (In(hit.skillNumber, {564, 565, 566}) && RandomBelow(100) < hit.energy / 100 + 10)
            {
                const int broken = t.Shield * std::min(hit.energy / 30 + 10, 100) / 100;
                t.Shield -= broken;
                hit.shieldDamage += broken;
                LoseLife(t, x);
            }
            else
            {
                const int shield = gObjGetShieldDamage(&a, &t, x);
                t.Shield -= shield;
                hit.shieldDamage += shield;
                LoseLife(t, x - shield);
            }
        }
        else
        {
            LoseLife(t, x);
        }
        hit.damage += x;
        hit.flags |= DAMAGE_FLAG_TRIPLED;
    }
}

// Step 18: the strike marks of skills 723-739.
void StrikeMarks(AttackHit& hit)
{
    const int skill = hit.skillNumber;
    if (skill < 723 || skill > 739)
        return;
    if (skill == 725 || skill == 728)
        hit.flags |= hit.hitCount == 1 ? DAMAGE_FLAG_STRIKE_EVEN : DAMAGE_FLAG_STRIKE_ODD;
    else
        hit.flags |= hit.hitCount == 2 ? DAMAGE_FLAG_STRIKE_EVEN : DAMAGE_FLAG_STRIKE_ODD;
}

// Step 19: the target's blocks; true when one ended the attack.
bool Blocked(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    const CItem& left = Item(t, kPositionLeftHand);
    const CItem& right = Item(t, kPositionRightHand);
    const bool shield = left.IsItem() && left.GetWeaponKind() == 6 && left.m_Durability > 0.0f;
    const auto roll = [](float chance) { return chance > 0 && static_cast<float>(RandomBelow(10000)) < chance * 100; };
    const auto end = [&](int code) {
        GCDamageSend(a.m_Index, t.m_Index, 0, 0, hit.flags | code, 0, 0);
        return true;
    };
    const MasterFigureValues& m = t.MasterEffects;
    if (shield && roll(m.Effect623))
    {
        hit.damage -= 10 * left.m_Level;
        if (hit.damage <= 0)
            return end(DAMAGE_FLAG_SHIELD_ABSORBED);
    }
    const bool noSkillType =
        hit.skill == nullptr || hit.skillNumber == 0 || gMagicDamage.GetSkillType(hit.skillNumber) <= 0;
    if (noSkillType && right.IsItem() && right.m_Durability > 0.0f && roll(m.Effect624))
        return end(DAMAGE_FLAG_WEAPON_PARRY);
    if (shield && roll(m.Effect625))
        return end(DAMAGE_FLAG_SHIELD_BLOCK);
    return false;
}

// Step 20: the life check, the bonus strike and the shield log between players.
void LifeCheck(AttackHit& hit, int reportedSkill)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    gObjLifeCheck(&t, &a, hit.damage, 0, hit.knockBack, hit.flags, reportedSkill, hit.shieldDamage, 0);
    if (hit.skill != nullptr && gMagicDamage.GetSkillAddDamageOpt(hit.skillNumber) == 1 && RandomBelow(100) < 5)
    {
        LoseLife(t, hit.damage);
        gObjLifeCheck(&t, &a, hit.damage, 4, hit.knockBack, hit.flags, reportedSkill, 0, 0);
    }
    if (hit.shieldDamage >= 1)
        gLog.LogAdd("[PvP System] Victim:[%s][%s], Attacker:[%s][%s] - SD[%d] HP[%f] -> SD[%d] HP[%f]", t.AccountID,
                    t.Name, a.AccountID, a.Name, t.Shield + hit.shieldDamage, t.Life + hit.damage, t.Shield, t.Life);
}

// Steps 22-26: after the hit: a killed attacker, stuns, push-backs and the knock-back stamp.
void Aftermath(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    DieByTarget(hit);
    const bool mace =
        Item(a, kPositionRightHand).GetWeaponKind() == 2 || Item(a, kPositionLeftHand).GetWeaponKind() == 2;
    const float maceChance = a.MasterEffects.Effect354;
    if (mace && gConfigArdo.StunMaceEffect == 0 && maceChance > 0 && !IsStunProof(t) &&
        static_cast<float>(RandomBelow(100)) < maceChance - static_cast<float>(StunResistanceOf(t)))
        StunUnlessResisted(a, t, 2, kNoCaster);
    if (hit.skillNumber == 332 || hit.skillNumber == 494)
    {
        const float v = SkillMasterValue(hit.skill);
        if (v > 0 && static_cast<float>(RandomBelow(100)) < v)
            gObjPushBackDistance(&t, &a, 2);
    }
    if (hit.skill != nullptr)
        CObjUseSkill::CheckFireScreamExplosion(&a, &t, hit.skill, hit.damage);
    if (t.Class == 718 && !IsUser(t) && hit.skill != nullptr)
    {
        if (In(hit.skillNumber, {219, 394, 431, 454, 463, 514, 516, 566}))
        {
            gObjApplySkillHitEffects(&a, &t, hit.skill);
        }
        else
        {
            const CItem& book = Item(a, kPositionLeftHand);
            const float chance = a.MasterEffects.MasterEffect452;
            if (a.Class == 5 && hit.skillNumber < 800 && book.IsItem() && book.GetWeaponKind() == 10 &&
                book.m_SpecialOption[0] == hit.skillNumber && gMagicDamage.GetSkillElement(hit.skillNumber) == 5 &&
                chance > 0 && !IsStunProof(t) &&
                static_cast<float>(RandomBelow(10000)) < (chance - static_cast<float>(StunResistanceOf(t))) * 100)
                StunUnlessResisted(a, t, 3, a.m_Index);
        }
    }
    if (gConfigArdo.EnableAntiRefCheckTime != 0 && hit.knockBack == 1 && IsUser(t) && t.lpUserData != nullptr)
        t.lpUserData->KnockBackTick = GetTickCount();
}
}

void attack::MonsterLearnsOfHit(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    if (!IsMonster(t))
        return;
    gObjQueueMessage(&t, kAttackedMessage, a.m_Index, 100, 0);
    t.LastAttacker = &a;
    // Remembered as the second target (the blood castle chase and the Kundun log read it).
    t.SecondTargetIndex = static_cast<int16_t>(a.m_Index);
    if (t.AgroTable != nullptr)
        t.AgroTable->AddAggro(a.m_Index, hit.damage / 50);
}

void attack::MarkSelfDefense(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    OBJECT_DATA* summoner = IsUser(t) ? nullptr : ObjectAt(t.SummonIndex);
    OBJECT_DATA& owner = summoner != nullptr ? *summoner : t;
    const int right = SelfDefenseRight(hit, owner);
    if (right == 1 && !hit.presetKind && !gObjIsGuildWarOpponent(&a, &owner))
    {
        gObjAddSelfDefenseTarget(&a, owner.m_Index);
        if (owner.PartyNumber < 0 || gParty.GetPartyPkLevel(owner.PartyNumber) < 5)
            gObjAddSelfDefenseTarget(&a, owner.m_Index);
    }
}

void attack::ReflectDamage(AttackHit& hit)
{
    OBJECT_DATA& t = *hit.target;
    const int reflect = std::min<int>(t.DamageReflect, gConfigArdo.MaxDamageReflectPercent);
    if (hit.damage * reflect / 100 >= 1)
        gObjQueueMessage(&t, kReturnDamageMessage, hit.attacker->m_Index, 10, hit.damage * reflect / 100);
}

void attack::DieByTarget(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    if (IsUser(a) && a.Life <= 0 && a.DieCountdown <= 0)
    {
        a.DieCountdownKiller = hit.target;
        a.DieCountdownKillerIsUser = IsUser(*hit.target) ? 1 : 0;
        a.DieCountdown = 3;
    }
}

int CObjAttack::CheckWingQuadDamage(OBJECT_DATA* attacker, int& damage)
{
    if (attacker == nullptr || !IsUser(*attacker))
        return 0;
    const CItem& wings = Item(*attacker, kPositionWings);
    if (!GreatWings(wings, 4) || wings.m_Durability <= 0.0f || RandomBelow(100) >= 14)
        return 0;
    damage *= 4;
    return 1;
}

int CObjAttack::ApplyHitConsequences(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    LearnAndRights(hit);
    FleeAndKnockBack(hit);
    PacketsAndMarks(hit);
    if (hit.damage < 1)
    {
        if (!IsElementalMonster(a))
            GCDamageSend(a.m_Index, t.m_Index, 0, 0, hit.flags, 0, 0);
    }
    else
    {
        if (ReturnDamage(hit))
            return 1;
        int reportedSkill = hit.skillNumber;
        ComboBonus(hit, reportedSkill);
        FollowUpBuffs(hit);
        MultipliedHits(hit);
        if (gConfigArdo.ShieldSystemOn == 1)
        {
            if (!hit.shieldBreak)
                hit.damage -= hit.shieldDamage;
        }
        else if (BothUsers(a, t) && OnChaosCastleMaps(a.MapNumber) && OnChaosCastleMaps(t.MapNumber))
        {
            hit.damage /= 2;
        }
        StrikeMarks(hit);
        if (Blocked(hit))
            return 0;
        LifeCheck(hit, reportedSkill);
    }
    if (hit.isFollowUpHit == 0)
        ElementalAttack(&a, &t, hit.knockBack, hit.flags, hit.damage, hit.defenseBefore);
    Aftermath(hit);
    return 1;
}
