#include "world/base/settings/potion_settings.h"

PotionRates PotionRatesFor(const PotionSettings& p, int itemCode)
{
    switch (itemCode)
    {
    case POTION_APPLE: return {p.ApplePotionRate, 0, 0};
    case POTION_SMALL_LIFE: return {p.SmallLifePotionRate, 0, 0};
    case POTION_MIDLE_LIFE: return {p.MidleLifePotionRate, 0, 0};
    case POTION_LARGE_LIFE: return {p.LargeLifePotionRate, 0, 0};
    case POTION_SMALL_MANA: return {0, p.SmallManaPotionRate, 0};
    case POTION_MIDLE_MANA: return {0, p.MidleManaPotionRate, 0};
    case POTION_LARGE_MANA: return {0, p.LargeManaPotionRate, 0};
    case POTION_SMALL_SHIELD: return {0, 0, p.SmallShieldPotionRate};
    case POTION_MIDLE_SHIELD: return {0, 0, p.MidleShieldPotionRate};
    case POTION_LARGE_SHIELD: return {0, 0, p.LargeShieldPotionRate};
    case POTION_SMALL_COMPOUND: return {p.SmallCompoundPotionRate1, 0, p.SmallCompoundPotionRate2};
    case POTION_MIDLE_COMPOUND: return {p.MidleCompoundPotionRate1, 0, p.MidleCompoundPotionRate2};
    case POTION_LARGE_COMPOUND: return {p.LargeCompoundPotionRate1, 0, p.LargeCompoundPotionRate2};
    case POTION_ELITE_LIFE: return {p.EliteLifePotionRate, 0, 0};
    case POTION_ELITE_MANA: return {0, p.EliteManaPotionRate, 0};
    case POTION_ELITE_SHIELD: return {0, 0, p.EliteShieldPotionRate};
    default: return {};
    }
}
