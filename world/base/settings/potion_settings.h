#pragma once
// The potion group (data folder + "\\Custom\\PotionSystem.ini"): restore rates in percent of the maximum.
#include <cstdint>

struct PotionSettings
{
    int32_t CheckAutoPotionHack = 0;
    int32_t CheckAutoPotionHackTolerance = 0; // milliseconds
    int32_t ApplePotionRate = 0;
    int32_t SmallLifePotionRate = 0;
    int32_t MidleLifePotionRate = 0;
    int32_t LargeLifePotionRate = 0;
    int32_t SmallManaPotionRate = 0;
    int32_t MidleManaPotionRate = 0;
    int32_t LargeManaPotionRate = 0;
    int32_t SmallShieldPotionRate = 0;
    int32_t MidleShieldPotionRate = 0;
    int32_t LargeShieldPotionRate = 0;
    int32_t SmallCompoundPotionRate1 = 0;
    int32_t SmallCompoundPotionRate2 = 0;
    int32_t MidleCompoundPotionRate1 = 0;
    int32_t MidleCompoundPotionRate2 = 0;
    int32_t LargeCompoundPotionRate1 = 0;
    int32_t LargeCompoundPotionRate2 = 0;
    int32_t EliteLifePotionRate = 0;
    int32_t EliteManaPotionRate = 0;
    int32_t EliteShieldPotionRate = 0;
};

// Item codes of the potions (group times 512 plus index).
enum PotionItemCode : int16_t
{
    POTION_APPLE = 7168,
    POTION_SMALL_LIFE = 7169,
    POTION_MIDLE_LIFE = 7170,
    POTION_LARGE_LIFE = 7171,
    POTION_SMALL_MANA = 7172,
    POTION_MIDLE_MANA = 7173,
    POTION_LARGE_MANA = 7174,
    POTION_SMALL_SHIELD = 7203,
    POTION_MIDLE_SHIELD = 7204,
    POTION_LARGE_SHIELD = 7205,
    POTION_SMALL_COMPOUND = 7206,
    POTION_MIDLE_COMPOUND = 7207,
    POTION_LARGE_COMPOUND = 7208,
    POTION_ELITE_LIFE = 7238,
    POTION_ELITE_MANA = 7239,
    POTION_ELITE_SHIELD = 7301,
};

// What one potion restores, in percent of each maximum.
struct PotionRates
{
    int32_t Life = 0;
    int32_t Mana = 0;
    int32_t Shield = 0;
};

// The rates of a potion item code; all 0 for any other code.
PotionRates PotionRatesFor(const PotionSettings& settings, int itemCode);
