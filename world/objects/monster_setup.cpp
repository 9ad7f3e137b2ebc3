#include "world/objects/monster_setup.h"

#include "world/data/monsters/custom_monster_attr.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/data/monsters/monster_attr.h"
#include "world/data/object_data.h"

#include <algorithm>
#include <cstring>

namespace
{
int32_t Scaled(int32_t value, float factor)
{
    return static_cast<int32_t>(static_cast<float>(value) * factor);
}
} // namespace

void gObjCopyMonsterAttribute(OBJECT_DATA& obj, const MONSTER_ATTRIBUTE& attr)
{
    std::memset(obj.Name, 0, sizeof(obj.Name));
    std::memcpy(obj.Name, attr.Name, strnlen(attr.Name, 10));
    obj.Level = static_cast<int16_t>(attr.Level);
    obj.Life = obj.MaxLife = attr.HP;
    obj.Mana = obj.MaxMana = attr.MP;
    obj.DamageMin = attr.DamageMin;
    obj.DamageMax = attr.DamageMax;
    obj.Defense = attr.Defense;
    obj.MagicDefense = attr.MagicDefense;
    obj.AttackRate = attr.AttackRate;
    obj.BlockRate = attr.BlockRate;
    obj.MoveRange = static_cast<int16_t>(attr.MoveRange);
    obj.AttackRange = static_cast<int16_t>(attr.AttackRange);
    obj.AttackType = static_cast<int16_t>(attr.AttackType);
    obj.ViewRange = static_cast<int16_t>(attr.ViewRange);
    obj.AttackSpeed = attr.AttackSpeed;
    obj.Attribute = static_cast<int16_t>(attr.Attribute);
    obj.ItemDropRate = static_cast<int16_t>(attr.ItemDropRate);
    obj.MoneyDropRate = static_cast<int16_t>(attr.MoneyDropRate);
    obj.MoveDelay = static_cast<int16_t>(attr.MoveSpeed);
    obj.RegenDelay = attr.RegenTime * 1000;
    std::copy(std::begin(attr.Resistance), std::end(attr.Resistance), std::begin(obj.Resistance));
    obj.BaseHP = attr.BaseHP;
    obj.ElementValues[ELEMENT_PATTERN] = attr.PentagramAttribPattern;
    obj.ElementValues[ELEMENT_DEFENSE] = attr.PentagramDefense;
    obj.ElementValues[ELEMENT_DAMAGE_MIN] = attr.PentagramDamageMin;
    obj.ElementValues[ELEMENT_DAMAGE_MAX] = attr.PentagramDamageMax;
    obj.ElementValues[ELEMENT_ATTACK_RATE] = attr.PentagramAttackRate;
    obj.ElementValues[ELEMENT_DEFENSE_RATE] = attr.PentagramDefenseRate;
    obj.ElementValues[ELEMENT_EXP_LEVEL] = attr.MonsterExpLevel;
}

void gObjApplyMonsterMultipliers(OBJECT_DATA& obj, const MONSTER_STAT_MULTIPLIERS& factors)
{
    obj.Life *= factors.HP;
    obj.MaxLife *= factors.HP;
    obj.DamageMin = Scaled(obj.DamageMin, factors.Damage);
    obj.DamageMax = Scaled(obj.DamageMax, factors.Damage);
    obj.Defense = Scaled(obj.Defense, factors.Defense);
    obj.MagicDefense = Scaled(obj.MagicDefense, factors.Defense);
    obj.AttackRate = Scaled(obj.AttackRate, factors.AttackRate);
    obj.BlockRate = Scaled(obj.BlockRate, factors.DefenseRate);
    // The elemental figures are scaled after they were copied.
    obj.ElementValues[ELEMENT_DAMAGE_MIN] = Scaled(obj.ElementValues[ELEMENT_DAMAGE_MIN], factors.PentagramDamage);
    obj.ElementValues[ELEMENT_DAMAGE_MAX] = Scaled(obj.ElementValues[ELEMENT_DAMAGE_MAX], factors.PentagramDamage);
    obj.ElementValues[ELEMENT_DEFENSE] = Scaled(obj.ElementValues[ELEMENT_DEFENSE], factors.PentagramDefense);
    obj.ElementValues[ELEMENT_ATTACK_RATE] =
        Scaled(obj.ElementValues[ELEMENT_ATTACK_RATE], factors.PentagramAttackRate);
    obj.ElementValues[ELEMENT_DEFENSE_RATE] =
        Scaled(obj.ElementValues[ELEMENT_DEFENSE_RATE], factors.PentagramDefenseRate);
}

void gObjResetMonsterAI(OBJECT_DATA& obj, int aiUnit)
{
    obj.BasicAI = obj.CurrentAI = aiUnit;
    obj.AIState = 0;
    obj.AIGroupNumber = 0;
    obj.AIGroupGuid = -1;
    obj.AIRegenType = 0;
    obj.AILastTransitionTick = 0;
    if (obj.AgroTable != nullptr)
        obj.AgroTable->Reset();
}
