// The raw damage of a physical or weapon-skill hit, and the choice of the base routine of a computed hit.
#include "common/log.h"
#include "world/combat/attack_common.h"
#include "world/combat/attack_hit.h"
#include "world/combat/damage_flags.h"
#include "world/combat/damage_terms.h"
#include "world/combat/obj_attack.h"
#include "world/base/config_ardo.h"
#include "world/data/items/item.h"
#include "world/data/items/item_class.h"
#include "world/objects/item_wear.h"
#include "world/objects/object_queries.h"
#include "world/data/skills/magic_damage.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_rules.h"

#include <algorithm>
#include <initializer_list>

using namespace attack;

namespace
{
constexpr int kMonsterFullHit = 28;
constexpr int kDarkHorse = 6660; // group 13, index 4

bool In(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

enum class Routine : uint8_t
{
    Physical,             // with the last argument 0
    PhysicalWithKind,     // with the monster attack kind
    Skill76,
    Magic,
    Summoner,
};

// The choice of routine, in the order its conditions are tested.
Routine ChooseRoutine(const OBJECT_DATA& attacker, int skill, bool hasSkill)
{
    if (In(skill, {19, 20, 21, 23, 41, 42, 43, 44, 47, 49, 55, 56, 57, 74}))
        return Routine::Physical;
    if (In(gMasterLevelSkillTreeSystem.IsMasterSkill(skill), {330, 331, 336, 481, 482, 490}))
        return Routine::Physical;
    if (In(skill, {232, 235, 236, 238, 326, 327, 328, 329, 332, 333, 337, 344, 346, 431, 479, 492, 493, 494, 411, 523,
                   731, 732}))
        return Routine::Physical;
    if (skill == 76 && IsUser(attacker))
        return Routine::Skill76;
    if (hasSkill && (attacker.Class == 0 || attacker.Class == 3))
        return Routine::Magic;
    if (hasSkill && attacker.Class == 5)
        return Routine::Summoner;
    if (hasSkill && (attacker.Class == 6 || attacker.Class == 7))
        return Routine::Physical;
    return Routine::PhysicalWithKind;
}

using MW = MasterFigureValues;

// The per-weapon-kind bonus of one hand: the strengthening master value of kinds 1, 2, 3, 11 and 12, and the
// second bonus of kind 3.
float WeaponKindBonus(const MasterFigureValues& m, int kind)
{
    switch (kind)
    {
    case 1:
        return m.Weapon(MW::W349);
    case 2:
        return m.Weapon(MW::W350);
    case 3:
        return m.Weapon(MW::W351) + m.MasterEffect702;
    case 11:
        return m.Weapon(MW::W527);
    case 12:
        return m.Weapon(MW::W568);
    default:
        return 0.0f;
    }
}

struct DamagePairs
{
    int rightMin = 0;
    int rightMax = 0;
    int leftMin = 0;
    int leftMax = 0;

    void AddAll(int value)
    {
        rightMin += value;
        rightMax += value;
        leftMin += value;
        leftMax += value;
    }
    void AddMaxima(int value)
    {
        rightMax += value;
        leftMax += value;
    }
};

// The skill's own part of the four damage values.
DamagePairs SkillPairs(OBJECT_DATA& a, OBJECT_DATA& t, CMagicInf& skill, int skillNumber, bool dual)
{
    const MasterFigureValues& m = a.MasterEffects;
    const int skillAdd = SkillDamageAddition(a);
    const CMagicInf* source = &skill;
    if ((skillNumber == 60 || skillNumber == 509) && a.RightHandSkill66 != 0)
        if (const CMagicInf* entry = gMagicDamage.GetDefaultSkillEntry(66))
            source = entry;
    int common = CSkillSpecialize::CalcBonusValue(&a, skillNumber);
    if (IsMasterSkillNumber(skillNumber))
        common = static_cast<int>(static_cast<float>(common) + GetSkillAttackDamage(&a, skillNumber));
    DamagePairs p;
    p.rightMin = source->m_DamageMin + common + skillAdd;
    p.rightMax = source->m_DamageMax + common + skillAdd;
    p.leftMin = dual ? skillAdd : p.rightMin;
    p.leftMax = dual ? skillAdd : p.rightMax;

    int extra = BuffValue(a, 179) + CompanionOption(a, 5) + CompanionOption(a, 12, &t);
    if (a.Class == 2 && gObjCalDistance(&a, &t) > 3)
        extra = static_cast<int>(static_cast<float>(extra) + m.MasterEffect650);
    extra += BuffValue(a, 217) + BuffValue(a, 220) + ElementSkillBonus(a, skillNumber) + DamageAddition(a);
    p.AddAll(extra);

    const int S = StrengthTotal(a);
    const int E = EnergyTotal(a);
    const int L = LeadershipTotal(a);
    if (skillNumber == 65 || skillNumber == 519)
    {
        p.AddAll(L / 10 + 50 * gObjAttack.CountNearbyPartyMembers(&a));
    }
    else if (gMasterLevelSkillTreeSystem.IsMasterSkill(skillNumber) == 512 || skillNumber == 516 || skillNumber == 62)
    {
        const CItem& mount = Item(a, a.RidePetSlot);
        if (a.RidePetSlot != 0 && mount.m_Code == kDarkHorse)
            p.AddAll(static_cast<int>(static_cast<float>(L / 5 + S / 10 + 10 * mount.m_PetLevel) *
                                      gConfigArdo.DarkHorseDamageMultiplier / 100));
    }
    else if (a.Class == 4)
    {
        p.AddAll(skillNumber == 238 || skillNumber == 523 ? E / 55 + S / 30 : S / 25 + E / 50);
    }
    return p;
}

int MonsterRoll(OBJECT_DATA& a, int monsterAttackKind)
{
    const int roll = monsterAttackKind == kMonsterFullHit
                         ? (a.DamageMax + (a.ElementNumber > 0 ? a.ElementValues[3] : 0)) * 120 / 100
                         : RollRange(a.DamageMin, a.DamageMax);
    // The attack modifier of a monster skill element, while it lasts.
    return a.ElementAttackModTime > 0 ? std::max(roll + a.ElementAttackMod, 0) : roll;
}
}

int CObjAttack::CalcAttackDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, int defense, int& kind, int duel,
                                 CMagicInf* skill, int monsterAttackKind)
{
    if (attacker == nullptr || target == nullptr)
        return 0;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    const MasterFigureValues& m = a.MasterEffects;
    const CItem& right = Item(a, kPositionRightHand);
    const CItem& left = Item(a, kPositionLeftHand);
    const bool user = !(a.Type == OBJ_MONSTER || a.Type == OBJ_NPC);
    bool dual = false;
    int rightRoll = 0;
    int leftRoll = 0;

    if (!user)
    {
        if (a.DamageMax < a.DamageMin)
        {
            gLog.LogAdd("Monster Class [%d] Damage is 0, check files configuration", a.Class);
            return 0;
        }
        rightRoll = leftRoll = MonsterRoll(a, monsterAttackKind);
    }
    else
    {
        if (In(a.Class, {1, 3, 4, 6}) && right.IsItem() && left.IsItem() && right.m_Code <= 2047 &&
            left.m_Code <= 2047 && right.m_Valid != 0)
            dual = left.m_Valid != 0;
        const int skillNumber = skill != nullptr ? skill->m_Skill : 0;
        DamagePairs s;
        if (skill != nullptr)
            s = SkillPairs(a, t, *skill, skillNumber, dual);
        if (a.Class == 1 && gObjCalDistance(&a, &t) <= 2)
            s.AddAll(static_cast<int>(m.MasterEffect630));

        float critical = static_cast<float>(a.CriticalDamageRate);
        if (a.MasterEffects.Effect366 > 0)
            critical += a.MasterEffects.Effect366;
        float excellent = static_cast<float>(a.ExcellentDamageRate) + a.MasterEffects.Effect369;
        if (HasBuff(a, 149))
            excellent += static_cast<float>(a.CriticalBuffExtraValue);
        const CItem& wings = Item(a, kPositionWings);
        if (wings.m_Code >= 6424 && wings.m_Code <= 6426 && (wings.m_Excellent & 2) != 0)
            excellent += 14;
        if (skill != nullptr)
            s.AddAll(EngravingBonus(a, skillNumber));
        critical -= CriticalResistanceOf(t);
        excellent -= ExcellentResistanceOf(t);
        if (critical > 0 && static_cast<float>(RandomBelow(100)) < critical)
            kind = DAMAGE_FLAG_CRITICAL;
        if (excellent > 0 && static_cast<float>(RandomBelow(100)) < excellent)
            kind = DAMAGE_FLAG_EXCELLENT;

        int berserkerMin = 0;
        int berserkerMax = 0;
        for (int buff : {81, 150, 151, 152})
            if (HasBuff(a, buff))
                SummonerBerserkerAttackDamage(&a, berserkerMin, berserkerMax, buff);

        auto cut = [dual](int value) { return dual ? value * 65 / 100 : value; };
        s.AddAll(cut(CompanionOption(a, 1)) + cut(CompanionOption(a, 22)) + cut(CompanionOption(a, 8)));
        s.AddMaxima(cut(CompanionOption(a, 7)) + cut(CompanionOption(a, 14)));

        const int rightTop = a.DamageRightMax + berserkerMax + s.rightMax;
        const int leftTop = a.DamageLeftMax + berserkerMax + s.leftMax;
        rightRoll = RollRange(a.DamageRightMin + berserkerMin + s.rightMin, rightTop);
        leftRoll = RollRange(a.DamageLeftMin + berserkerMin + s.leftMin, leftTop);
        a.AttackFigures.LastRollRight = rightRoll;
        a.AttackFigures.LastRollLeft = leftRoll;
        if (kind == DAMAGE_FLAG_CRITICAL || kind == DAMAGE_FLAG_EXCELLENT)
        {
            const int criticalTop =
                a.CriticalDamageAdd + CriticalDamageBonus(a) + BuffValue(a, 5) + BuffValue(a, 148);
            rightRoll = rightTop + criticalTop;
            leftRoll = leftTop + criticalTop;
            if (kind == DAMAGE_FLAG_EXCELLENT)
            {
                rightRoll += (s.rightMax + a.DamageRightMax) * 20 / 100 + a.ExcellentDamageAdd;
                leftRoll += (s.leftMax + a.DamageLeftMax) * 20 / 100 + a.ExcellentDamageAdd;
            }
        }
    }

    // The common end.
    const int rightKind = right.GetWeaponKind();
    const int leftKind = left.GetWeaponKind();
    int damage = 0;
    if (dual)
    {
        damage = DuelCut(rightRoll + leftRoll, duel) - defense - a.CriticalDamageAdd;
    }
    else if (rightKind == 7 || rightKind == 8)
    {
        damage = DuelCut(rightRoll, duel) - defense;
        // The bow and the crossbow strengthening, each held only while its weapon is in hand.
        for (float bonus : {m.Weapon(MW::W435), m.Weapon(MW::W436)})
            if (bonus > 0)
                damage = static_cast<int>(static_cast<float>(damage) + bonus);
    }
    else if (rightKind > 0 && leftKind > 0)
    {
        const bool useLeft = (right.m_Code >= 2048 && right.m_Code <= 2559) || right.m_Code >= 3072;
        damage = DuelCut(useLeft ? leftRoll : rightRoll, duel) - defense;
    }
    else
    {
        damage = DuelCut(rightRoll, duel) - defense;
        if (m.Weapon(MW::W348) > 0)
            damage = static_cast<int>(static_cast<float>(damage) + m.Weapon(MW::W348));
    }
    // The two-handed damage percent of the set options.
    damage += damage * a.SetOption183 / 100;
    const AttackOptionFigures& f = a.AttackFigures;
    if (a.SpecialPotionFlag != 0)
        damage += 15;
    if (f.DamageAddCount > 0)
        damage = std::max(damage + f.DamageAddValue, 0);
    damage += EffectTotal(a, 2) + EffectTotal(a, 14) + BuffValue(a, 182);
    damage -= damage * BuffValue(a, 76) / 100;
    damage -= damage * BuffValue(a, 162) / 100;
    if (user)
    {
        for (int handKind : {leftKind, rightKind})
        {
            const float bonus = WeaponKindBonus(m, handKind);
            damage = static_cast<int>(static_cast<float>(damage) + (dual ? bonus / 2 : bonus));
        }
        if (In(a.Class, {1, 3, 4, 6, 7}))
            damage = static_cast<int>(static_cast<float>(damage) + m.MasterEffect335);
        if (a.Class == 2)
            damage = static_cast<int>(static_cast<float>(damage) + m.MasterEffect421);
        const float divisor = m.Weapon(MW::W533);
        if (divisor > 0 && (leftKind == 11 || rightKind == 11))
            damage = static_cast<int>(static_cast<float>(damage) + static_cast<float>(LeadershipTotal(a)) / divisor);
        const CItem& wings = Item(a, kPositionWings);
        if (wings.IsItem() && GetItemWingGrade(wings.m_Code) == 13 && wings.m_Valid != 0 && a.Class >= 1 &&
            a.Class <= 7 && a.Class != 5)
            damage = static_cast<int>(static_cast<float>(damage) + m.Wing);
    }
    return std::max(damage, 0);
}

void CObjAttack::CalcBaseDamage(AttackHit& hit)
{
    OBJECT_DATA& a = *hit.attacker;
    OBJECT_DATA& t = *hit.target;
    int kind = hit.flags;
    int damage = 0;
    switch (ChooseRoutine(a, hit.skillNumber, hit.skill != nullptr))
    {
    case Routine::Physical:
        damage = CalcAttackDamage(&a, &t, hit.defense, kind, hit.duel, hit.skill, 0);
        hit.routine = DamageRoutine::Physical;
        break;
    case Routine::PhysicalWithKind:
        damage = CalcAttackDamage(&a, &t, hit.defense, kind, hit.duel, hit.skill, hit.monsterAttackKind);
        hit.routine = DamageRoutine::Physical;
        break;
    case Routine::Skill76:
        hit.damage = CalcSkill76Damage(hit);
        hit.routine = DamageRoutine::Skill76;
        return; // the skill-76 formula sets its own kind and wears nothing
    case Routine::Magic:
        damage = CalcMagicDamage(&a, &t, hit.defense, hit.skill, kind, hit.duel);
        hit.routine = DamageRoutine::Magic;
        break;
    case Routine::Summoner:
        damage = CalcSummonerDamage(&a, &t, hit.defense, hit.skill, kind, hit.duel);
        hit.routine = DamageRoutine::Magic;
        break;
    }
    // The wear picks the worn hand from what the attacker holds: a staff wears on a magic hit as well.
    if (damage >= 1)
        gObjWearDownWeaponsByDefense(&a, &t);
    hit.damage = damage;
    hit.flags = kind;
}
