#pragma once
// The character calculation group (".//Data//CalCharacter.ini"): damage rates between classes, divisors,
// raven and dark horse multipliers, caps and the wing formula switches.
#include <cstdint>

constexpr int CAL_CLASS_COUNT = 8; // DW, DK, FE, MG, DL, SU, RF, GL

// The physical damage divisors, in the order of the file's keys.
enum PhysiDamageConst : int
{
    DW_PHYSI_MIN_A = 0,
    DW_PHYSI_MAX_A,
    DK_PHYSI_MIN_A,
    DK_PHYSI_MAX_A,
    FE_PHYSI_MIN_A,
    FE_PHYSI_MAX_A,
    FE_PHYSI_MIN_BOW_A,
    FE_PHYSI_MIN_BOW_B,
    FE_PHYSI_MAX_BOW_A,
    FE_PHYSI_MAX_BOW_B,
    MG_PHYSI_MIN_A,
    MG_PHYSI_MIN_B,
    MG_PHYSI_MAX_A,
    MG_PHYSI_MAX_B,
    DL_PHYSI_MIN_A,
    DL_PHYSI_MIN_B,
    DL_PHYSI_MAX_A,
    DL_PHYSI_MAX_B,
    SU_PHYSI_MIN_A,
    SU_PHYSI_MAX_A,
    RF_PHYSI_MIN_A,
    RF_PHYSI_MIN_B,
    RF_PHYSI_MAX_A,
    RF_PHYSI_MAX_B,
    GL_PHYSI_MIN_A,
    GL_PHYSI_MAX_A,
    GL_PHYSI_MIN_B,
    GL_PHYSI_MAX_B,
    PHYSI_DAMAGE_CONST_COUNT
};

struct CalCharacterSettings
{
    int16_t DarkSpiritPvMDamageRate = 0;
    uint8_t UseDefaultCalc = 0;
    uint8_t EffectReflectOff = 0;
    int16_t MaximumDamageDec = 0;
    float DarkHorseDamageMultiplier = 0;
    float DarkRavenDamageMultiplier = 0;
    int16_t MaxDamageReflectPercent = 0;
    // [owner class][target class]
    int16_t DarkSpiritPvPDmgRate[CAL_CLASS_COUNT][CAL_CLASS_COUNT] = {};
    int32_t GeneralDamageRatePvP = 0;
    int32_t GeneralDamageRatePvM = 0;
    int32_t DamageRatePvP[CAL_CLASS_COUNT] = {};
    int32_t DamageRatePvM[CAL_CLASS_COUNT] = {};
    // [attacker class][target class]
    int32_t DamageRateTo[CAL_CLASS_COUNT][CAL_CLASS_COUNT] = {};
    // Divisors: never 0 once loaded.
    int32_t PhysiDamageConst[PHYSI_DAMAGE_CONST_COUNT] = {};
    int32_t ComboDivisor = 1; // never 0 once loaded
    uint8_t FormulaDefenseElemental = 0;
    int32_t GeneralElementalDamageRatePvP = 0;
    int32_t GeneralElementalDamageRatePvM = 0;
    int32_t ElementalDamageRatePvP[CAL_CLASS_COUNT] = {};
    int32_t ElementalDamageRatePvM[CAL_CLASS_COUNT] = {};
    int32_t ElementalDamageRateTo[CAL_CLASS_COUNT][CAL_CLASS_COUNT] = {};
    int32_t RecoveryManaLevelUp = 0;
    int32_t PunishMaxDamage = 0;
    int32_t UseWingsCalcAbsorb = 0;
    int32_t UseWingsCalcIncAttack = 0;
};
