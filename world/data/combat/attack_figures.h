#pragma once
// The option figures that attack resolution reads and that have no figure of their own elsewhere on the
// object record. The other option figures of the attack are the record's own sums (set, socket, 380 and
// harmony options), its buff figures and its master-skill effect values, read where they are kept.
#include <cstdint>

constexpr int ELEMENT_SKILL_BONUS_COUNT = 7;

struct AttackOptionFigures
{
    // Physical hits: the damage-addition pair, added while the count is above 0.
    int32_t DamageAddCount = 0;
    int32_t DamageAddValue = 0;
    // Per element of a skill (its Element column), to the four damage values.
    uint8_t ElementSkillBonus[ELEMENT_SKILL_BONUS_COUNT] = {};
    // As a target.
    float CriticalResistance = 0;
    float ExcellentResistance = 0;
    // The two hand rolls of the last physical hit.
    int32_t LastRollRight = 0;
    int32_t LastRollLeft = 0;

    // The modifier chain and the consequences of a hit.
    float DamagePercentBonus = 0;     // the whole hit raised by this percent
    float DoubleDamageResistance = 0; // as a target
    uint8_t FullReturnByte = 0;       // attacker: chance of returning the whole hit to itself
    uint8_t ReturnDamageChance = 0;   // target: chance of returning the hit as an ordinary blow
};
