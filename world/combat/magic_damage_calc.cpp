// The raw damage of magic and curse hits, and the physical addition of the berserker buffs.
#include "world/combat/attack_common.h"
#include "world/combat/damage_flags.h"
#include "world/combat/damage_terms.h"
#include "world/combat/obj_attack.h"
#include "world/base/script_call.h"
#include "world/data/items/item.h"
#include "world/objects/object_queries.h"
#include "world/data/user_data.h"
#include "world/data/skills/magic_inf.h"
#include "world/skills/master_skill_tree.h"
#include "world/skills/skill_rules.h"
#include "world/skills/skill_use.h"

#include <array>
#include <cstdint>
#include <initializer_list>

using namespace attack;

namespace
{
// The bonus of the charged skills 40 and 392 by the charge stage; stages above 12 count as 0.
constexpr std::array<int, 13> kChargeBonus = {0, 20, 50, 99, 160, 225, 325, 425, 550, 700, 880, 1090, 1320};

bool IsStaff(int code)
{
    return code >= 2560 && code <= 3071;
}

// Group-0 items that count as staffs for the magic power.
bool IsMagicSword(int code)
{
    for (int index : {21, 23, 25, 28, 30, 31, 44, 55})
        if (code == index)
            return true;
    return false;
}

// The percent a staff or book raises both ends by: half its power plus twice its level, less its wear.
int PowerPercent(const CItem& item, int power)
{
    const int u = power / 2 + 2 * item.m_Level;
    return static_cast<int16_t>(u - static_cast<int>(static_cast<float>(u) * item.m_DurabilityPenalty));
}

struct Range
{
    int min = 0;
    int max = 0;

    void Add(int value)
    {
        min += value;
        max += value;
    }
    // A float figure, truncated back at each end.
    void AddFloat(float value)
    {
        min = static_cast<int>(static_cast<float>(min) + value);
        max = static_cast<int>(static_cast<float>(max) + value);
    }
    void RaisePercent(int percent)
    {
        min += min * percent / 100;
        max += max * percent / 100;
    }
};

int ChargeBonus(const DrainSkillState& state)
{
    return state.Stage < kChargeBonus.size() ? kChargeBonus[state.Stage] : 0;
}

void AddBuffValues(OBJECT_DATA& a, Range& r)
{
    r.Add(BuffValue(a, 179) + BuffValue(a, 217) + BuffValue(a, 220));
}

// The buff-92 damage of buffs 217 and 220, once for each that is held.
void AddHeldBuff92(OBJECT_DATA& a, Range& r)
{
    for (int buff : {217, 220})
        if (HasBuff(a, buff))
            r.Add(EffectTotal(a, 92));
}

// Companion options 5, 12, 1, 22 and 8 to both ends, 7 (and with14, 14) to the maximum.
void AddCompanionOptions(OBJECT_DATA& a, OBJECT_DATA& t, Range& r, bool with14)
{
    r.Add(CompanionOption(a, 5) + CompanionOption(a, 12, &t) + CompanionOption(a, 1) + CompanionOption(a, 22) +
          CompanionOption(a, 8));
    r.max += CompanionOption(a, 7) + (with14 ? CompanionOption(a, 14) : 0);
}

int RollDamage(const Range& r, int duel, int defense)
{
    return DuelCut(RollRange(r.min, r.max), duel) - defense;
}

// The critical and excellent rolls of the magic routines: a roll of 10000 against the chance in hundredths.
bool RollsChance(float chance, float resistance)
{
    return chance > 0 && (chance - resistance) * 100 > static_cast<float>(RandomBelow(10000) + 1);
}

int MagicCriticalDamage(OBJECT_DATA& a, const Range& r, int duel, int defense)
{
    return DuelCut(r.max, duel) - defense + a.CriticalDamageAdd + CriticalDamageBonus(a) + BuffValue(a, 5) +
           BuffValue(a, 148) + BuffValue(a, 149);
}

int MagicExcellentDamage(OBJECT_DATA& a, const Range& r, int duel, int defense)
{
    return DuelCut(r.max, duel) - defense + r.max * 20 / 100 + a.ExcellentDamageAdd;
}

int SkillBase(OBJECT_DATA& a, int skill)
{
    int bonus = CSkillSpecialize::CalcBonusValue(&a, skill);
    if (IsMasterSkillNumber(skill))
        bonus = static_cast<int>(static_cast<float>(bonus) + GetSkillAttackDamage(&a, skill));
    return bonus;
}

bool IsCurseSkill(int skill)
{
    return (skill >= 219 && skill <= 225) || skill == 459 || skill == 460;
}
}

int CObjAttack::SummonerBerserkerAttackDamage(OBJECT_DATA* attacker, int& minAdd, int& maxAdd, int buff)
{
    minAdd = maxAdd = 0;
    if (attacker == nullptr)
        return 1;
    OBJECT_DATA& a = *attacker;
    int minPercent = 0;
    int maxPercent = 0;
    CallFormulaScript(CObjUseSkill::SkillScript(), "SummonerBerserkerAttackDamage", "ii>ii",
                      std::make_tuple(StrengthTotal(a), DexterityTotal(a)), minPercent, maxPercent);
    const int v = BuffValue(a, buff);
    minAdd = v * minPercent / 100;
    maxAdd = v * maxPercent / 100;
    const float bonus = a.MasterEffects.Buff152Addition;
    if (bonus > 0)
    {
        minAdd = static_cast<int>(static_cast<float>(minAdd) + static_cast<float>(minAdd) * bonus / 100);
        maxAdd = static_cast<int>(static_cast<float>(maxAdd) + static_cast<float>(maxAdd) * bonus / 100);
    }
    return 1;
}

int CObjAttack::CalcMagicDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, int defense, CMagicInf* skill, int& kind,
                                int duel)
{
    if (attacker == nullptr || target == nullptr || skill == nullptr)
        return 0;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    const int skillAdd = SkillDamageAddition(a);
    const int number = skill->m_Skill;
    Range r;
    if ((number == 40 || number == 392) && a.lpUserData != nullptr)
    {
        const DrainSkillState& stage = number == 40 ? a.lpUserData->DrainSkillA : a.lpUserData->DrainSkillB;
        const int base = ChargeBonus(stage) + StrengthTotal(a) / 2;
        r.min = a.MagicDamageMin + skillAdd + base;
        r.max = a.MagicDamageMax + skillAdd + base;
        if (number == 392)
        {
            AddCompanionOptions(a, t, r, true);
            r.Add(ElementSkillBonus(a, number));
            AddBuffValues(a, r);
        }
        else
        {
            AddBuffValues(a, r);
            AddCompanionOptions(a, t, r, false);
        }
    }
    else
    {
        const int base = SkillBase(a, number);
        r.min = base + a.MagicDamageMin + skill->m_DamageMin + skillAdd;
        r.max = base + a.MagicDamageMax + skill->m_DamageMax + skillAdd;
        AddBuffValues(a, r);
        AddCompanionOptions(a, t, r, false);
    }
    if (number != 392)
    {
        r.max += CompanionOption(a, 14);
        r.Add(ElementSkillBonus(a, number));
    }
    r.Add(DamageAddition(a) + EngravingBonus(a, number));
    if (a.Class == 0 && gObjCalDistance(&a, &t) > 3)
        r.AddFloat(a.MasterEffects.MasterEffect641);
    AddHeldBuff92(a, r);
    const CItem& right = Item(a, kPositionRightHand);
    if ((IsStaff(right.m_Code) || IsMagicSword(right.m_Code)) && right.m_Valid != 0)
        r.RaisePercent(PowerPercent(right, right.m_MagicPower));

    int damage = RollDamage(r, duel, defense);
    float critical = static_cast<float>(a.CriticalDamageRate) + a.MasterEffects.Effect366;
    if (HasBuff(a, 139))
        critical += a.MasterEffects.Buff139Bonus;
    if (RollsChance(critical, CriticalResistanceOf(t)))
    {
        damage = MagicCriticalDamage(a, r, duel, defense);
        kind = DAMAGE_FLAG_CRITICAL;
    }
    const float excellent = static_cast<float>(a.ExcellentDamageRate) + a.MasterEffects.Effect369;
    if (RollsChance(excellent, ExcellentResistanceOf(t)))
    {
        damage = MagicExcellentDamage(a, r, duel, defense);
        kind = DAMAGE_FLAG_EXCELLENT;
    }
    return damage + EffectTotal(a, 2) + EffectTotal(a, 15) + (a.SpecialPotionFlag != 0 ? 10 : 0);
}

int CObjAttack::CalcSummonerDamage(OBJECT_DATA* attacker, OBJECT_DATA* target, int defense, CMagicInf* skill,
                                   int& kind, int duel)
{
    if (attacker == nullptr || target == nullptr || skill == nullptr)
        return 0;
    OBJECT_DATA& a = *attacker;
    OBJECT_DATA& t = *target;
    const MasterFigureValues& m = a.MasterEffects;
    const int number = skill->m_Skill;
    const bool curse = IsCurseSkill(number);
    const char* function = curse ? "SummonerBerserkerCurseDamage" : "SummonerBerserkerMagicDamage";
    const float berserkerBonus = curse ? m.MasterEffect469 : m.MasterEffect470;

    // The berserker additions: buff 81 first, then buffs 150-152, whose answer wins.
    double minAdd = 0;
    double maxAdd = 0;
    const int energy = EnergyTotal(a);
    const int effect31 = EffectTotal(a, 31);
    if (HasBuff(a, 81))
        CallFormulaScript(CObjUseSkill::SkillScript(), function, "ii>dd", std::make_tuple(energy, effect31), minAdd,
                          maxAdd);
    if (HasBuff(a, 150) || HasBuff(a, 151) || HasBuff(a, 152))
    {
        float value = static_cast<float>(effect31);
        if (berserkerBonus > 0)
            value += berserkerBonus;
        if (m.Buff152Addition > 0)
            value += m.Buff152Addition;
        CallFormulaScript(CObjUseSkill::SkillScript(), function, "ii>dd",
                          std::make_tuple(energy, static_cast<int>(value)), minAdd, maxAdd);
    }
    // The summoner's magic damage bonus of both ends, then those of the minimum and the maximum.
    if (!curse)
    {
        minAdd += m.MasterEffect457;
        maxAdd += m.MasterEffect457;
    }
    const int base = SkillBase(a, number);
    const double extraBoth = curse ? m.MasterEffect457 : 0.0;
    Range r;
    r.min = static_cast<int>(base + (curse ? a.CurseDamageMin : a.MagicDamageMin) + minAdd + skill->m_DamageMin +
                             extraBoth + m.MasterEffect471);
    r.max = static_cast<int>(base + (curse ? a.CurseDamageMax : a.MagicDamageMax) + maxAdd + skill->m_DamageMax +
                             extraBoth + m.MasterEffect473);
    AddHeldBuff92(a, r);
    const CItem& weapon = Item(a, curse ? kPositionLeftHand : kPositionRightHand);
    if (IsStaff(weapon.m_Code) && weapon.m_Valid == 1)
        r.RaisePercent(PowerPercent(weapon, curse ? weapon.m_CursePower : weapon.m_MagicPower));
    const int extra = EffectTotal(a, curse ? 27 : 15);

    r.Add(SkillDamageAddition(a) + ElementSkillBonus(a, number) + DamageAddition(a) + BuffValue(a, 179));
    AddCompanionOptions(a, t, r, true);
    if (a.Class == 5 && gObjCalDistance(&a, &t) > 3)
        r.AddFloat(m.MasterEffect660);
    r.Add(EngravingBonus(a, number));

    const int roll = RollRange(0, r.max - r.min);
    int damage = DuelCut(r.min + roll, duel) - defense;
    if (RollsChance(static_cast<float>(a.CriticalDamageRate) + a.MasterEffects.Effect366, CriticalResistanceOf(t)))
    {
        damage = MagicCriticalDamage(a, r, duel, defense);
        kind = DAMAGE_FLAG_CRITICAL;
    }
    float excellent = static_cast<float>(a.ExcellentDamageRate) + a.MasterEffects.Effect369;
    if (HasBuff(a, 149))
        excellent += static_cast<float>(a.CriticalBuffExtraValue);
    if (RollsChance(excellent, ExcellentResistanceOf(t)))
    {
        damage = MagicExcellentDamage(a, r, duel, defense);
        kind = DAMAGE_FLAG_EXCELLENT;
    }
    return damage + extra + EffectTotal(a, 2) + (a.SpecialPotionFlag != 0 ? 10 : 0);
}
