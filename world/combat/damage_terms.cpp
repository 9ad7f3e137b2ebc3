#include "world/combat/damage_terms.h"

#include "world/combat/attack_common.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/data/skills/magic_damage.h"

namespace attack
{
namespace
{
constexpr int kAuthorityEventMaster = 32;
// The harmony counters of a weapon's critical-damage and skill-damage options.
constexpr int kHarmonyCriticalDamage = 5;
constexpr int kHarmonySkillDamage = 6;
constexpr int kEventMasterRing = 6698; // group 13, index 42

bool IsEngravingPentagram(const CItem& item)
{
    if (!item.IsItem() || item.m_Valid != 1)
        return false;
    const int group = item.m_Code / 512;
    const int index = item.m_Code % 512;
    return (group == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310);
}

int GradeShare(int grade, int constant)
{
    return grade < 1 ? 0 : (5 * grade + constant) / 100;
}
}

int ElementSkillBonus(OBJECT_DATA& attacker, int skill)
{
    if ((attacker.Authority & kAuthorityEventMaster) != 0 &&
        (Item(attacker, kPositionRing1).m_Code == kEventMasterRing ||
         Item(attacker, kPositionRing2).m_Code == kEventMasterRing))
        return 255;
    const int element = gMagicDamage.GetSkillElement(skill);
    if (element < 0 || element >= ELEMENT_SKILL_BONUS_COUNT)
        return 0;
    return attacker.AttackFigures.ElementSkillBonus[element];
}

int EngravingBonus(OBJECT_DATA& attacker, int skill)
{
    if (attacker.ElementNumber <= 0 || attacker.ElementNumber != gMagicDamage.GetSkillElement(skill))
        return 0;
    const CItem& pentagram = Item(attacker, kPositionPentagram);
    if (!IsEngravingPentagram(pentagram))
        return 0;
    const int v = 3 * pentagram.m_Level + 9;
    const int32_t* r = attacker.Pentagram.ElementalGrade;
    const int u = v + v * GradeShare(r[0], 15) + v * GradeShare(r[1], 15) + v * GradeShare(r[2], 15) +
                  v * GradeShare(r[3], 15) + v * GradeShare(r[4], 30);
    return u * gMagicDamage.GetSkillEngravingValue(skill) / 100;
}

int CompanionOption(OBJECT_DATA& attacker, int type, OBJECT_DATA* target)
{
    int value = 0;
    return gMomentHelperOption.Ask(&attacker, type, value, target) ? value : 0;
}

int DamageAddition(const OBJECT_DATA& attacker)
{
    return attacker.SocketSum18 + attacker.AttackDamageBonus;
}

int SkillDamageAddition(const OBJECT_DATA& attacker)
{
    return HarmonySlot(attacker, kHarmonySkillDamage);
}

int CriticalDamageBonus(const OBJECT_DATA& attacker)
{
    return HarmonySlot(attacker, kHarmonyCriticalDamage);
}

float CriticalResistanceOf(const OBJECT_DATA& target)
{
    return IsUser(target) ? target.AttackFigures.CriticalResistance : 0.0f;
}

float ExcellentResistanceOf(const OBJECT_DATA& target)
{
    return IsUser(target) ? target.AttackFigures.ExcellentResistance : 0.0f;
}

bool IsMasterSkillNumber(int skill)
{
    if (skill < 0 || skill > 799)
        return false;
    const int useType = gMagicDamage.GetSkillUseType(skill);
    return useType == 3 || useType == 4;
}
}
