#pragma once
// The option figures that attack resolution reads and that have no figure of their own elsewhere on the
// object record; the character recalculation fills them (all 0 until it does).
#include <cstdint>

constexpr int ELEMENT_SKILL_BONUS_COUNT = 7;

struct AttackOptionFigures
{
    // Physical hits.
    int16_t SkillDamageAdd = 0;      // to both ends of a skill's damage
    int16_t CriticalDamageBonus = 0; // beside CriticalDamageAdd
    float LongRangeBonus = 0;        // elves, distance above 3
    float CloseRangeBonus = 0;       // knights, distance at most 2
    float BowDamageBonus = 0;        // weapon kinds 7 and 8
    float BowDamageAdd = 0;
    float OneHandDamageAdd = 0; // any other weapon
    uint8_t DamageIncreasePercent = 0;
    int32_t DamageAddCount = 0; // the damage-addition pair: added while the count is above 0
    int32_t DamageAddValue = 0;
    float WeaponKindBonus1 = 0;
    float WeaponKindBonus2 = 0;
    float WeaponKindBonus3 = 0;
    float WeaponKindBonus3Second = 0;
    float WeaponKindBonus11 = 0;
    float WeaponKindBonus12 = 0;
    float ClassDamageBonus = 0; // classes 1, 3, 4, 6 and 7
    float ElfDamageBonus = 0;
    float LeadershipDivisor = 0; // kind-11 weapons
    float WingDamageBonus = 0;   // wings of grade 13
    // Magic and curse hits.
    float MagicDamageBonus = 0; // both ends
    float MagicMinBonus = 0;
    float MagicMaxBonus = 0;
    float WizardLongRangeBonus = 0;
    float SummonerLongRangeBonus = 0;
    float BerserkerBonusPercent = 0;
    float CurseBerserkerBonus = 0;
    float MagicBerserkerBonus = 0;
    // Per element of a skill (its Element column), to the four damage values.
    uint8_t ElementSkillBonus[ELEMENT_SKILL_BONUS_COUNT] = {};
    // As a target.
    float CriticalResistance = 0;
    float ExcellentResistance = 0;
    // The two hand rolls of the last physical hit.
    int32_t LastRollRight = 0;
    int32_t LastRollLeft = 0;

    // The modifier chain and the consequences of a hit.
    float DamagePercentBonus = 0;         // the whole hit raised by this percent
    int16_t UserDamageAdd = 0;            // a user's flat addition to every hit
    int16_t PlayerDamageAdd = 0;          // and to hits on users
    float PvPDamageAdd[5] = {};           // the five additions of a user against users
    float FullShieldBonus = 0;            // attacker: chance of a full shield refill per hit
    uint8_t DurabilityKeep = 0;           // target: the armour share kept when a skill wears it
    float DurabilityKeepChance = 0;
    float ClassDoubleDamage = 0;          // rage fighters
    float WingDoubleDamage = 0;
    float DoubleDamageResistance = 0;     // as a target
    float TripleDamageRate = 0;
    uint8_t FullReturnByte = 0;           // attacker: chance of returning the whole hit to itself
    uint8_t ReturnDamageChance = 0;       // target: chance of returning the hit as an ordinary blow
    float FullReturnChance = 0;           // target: the same, ending the attack
    float BPDrainChance = 0;
    float ComboBonusPercent = 0;
};
