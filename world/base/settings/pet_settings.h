#pragma once
// The pet and ring block of the main settings store ("\\Custom\\PetSettings.ini"): 16-bit figures each.
#include <cstdint>

struct PetSettings
{
    int16_t RedFenrirAttackRise = 0;
    int16_t RedFenrirDefRise = 0;
    int16_t RedFenrirAddExpPercent = 0;
    int16_t BlackFenrirAttackRise = 0;
    int16_t BlackFenrirDefRise = 0;
    int16_t BlackFenrirAddExpPercent = 0;
    int16_t BlueFenrirAttackRise = 0;
    int16_t BlueFenrirDefRise = 0;
    int16_t BlueFenrirAddExpPercent = 0;
    int16_t GoldFenrirAttackRise = 0;
    int16_t GoldFenrirDefRise = 0;
    int16_t GoldFenrirAddExpPercent = 0;
    int16_t GoldFenrirDurabilityRate = 0; // kept as read: the mount wear limits a gold Fenrir by BlueFenrirDefRise
    int16_t WizardRingAddDamagePercent = 0;
    int16_t WizardRingAddMagicDamagePercent = 0;
    int16_t WizardRingAddAttackSpeed = 0;
    int16_t LethalRingAddDamagePercent = 0;
    int16_t LethalRingAddMagicDamagePercent = 0;
    int16_t LethalRingAddAttackSpeed = 0;
    int16_t UnicornAddDefenseValue = 0;
    int16_t EliteSkeletonPetAddDamagePercent = 0;
    int16_t EliteSkeletonPetAddAttackSpeed = 0;
    int16_t EliteSkeletonRingAddDefensePercent = 0;
    int16_t ChristmasRingAddDamageValue = 0;
    int16_t ChristmasRingAddMagicDamageValue = 0;
    int16_t PandaRingAddDamageValue = 0;
    int16_t BrownPandaRingAddDamageValue = 0;
    int16_t PinkPandaRingAddDamageValue = 0;
    int16_t SkeletonRingAddDamageValue = 0;
    int16_t RobotKnightRingAddDefenseValue = 0;
    int16_t RobotKnightRingAddDamageValue = 0;
    int16_t MiniRobotRingAddAttackSpeed = 0;
    int16_t MiniRobotRingAddDamageValue = 0;
    int16_t MageRingAddDamageValue = 0;
    int16_t DecorationRingAddDamagePercent = 0;
    int16_t DecorationRingAddAttackSpeed = 0;
    int16_t BlessedDecorationRingAddDamagePercent = 0;
    int16_t BlessedDecorationRingAddAttackSpeed = 0;
    int16_t DarkTransformRingAddDamageValue = 0;
    int16_t DarkTransformRingAddAttackSpeed = 0;
    int16_t DarkTransformRingAddDefenseValue = 0;
    int16_t DarkTransformRingAddLifeValue = 0;
    int16_t AngelAddLifeValue = 0;
    int16_t AngelReduceDamagePercent = 0;
    int16_t DemonAddDamagePercent = 0;
    int16_t DemonAddAttackSpeed = 0;
    int16_t GuardianAngelAddLifeValue = 0;
    int16_t GuardianAngelReduceDamagePercent = 0;
    int16_t PandaPetAddDefenseValue = 0;
};
static_assert(sizeof(PetSettings) == 49 * sizeof(int16_t));
