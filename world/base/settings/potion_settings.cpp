#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/base/settings/ini_group.h"

namespace
{
std::vector<IniSetting> PotionKeys(PotionSettings& p)
{
    const char* s = "PotionSystem";
    return {
        IniInt(s, "CheckAutoPotionHack", p.CheckAutoPotionHack, 0),
        IniInt(s, "CheckAutoPotionHackTolerance", p.CheckAutoPotionHackTolerance, 0),
        IniInt(s, "ApplePotionRate", p.ApplePotionRate, 0),
        IniInt(s, "SmallLifePotionRate", p.SmallLifePotionRate, 0),
        IniInt(s, "MidleLifePotionRate", p.MidleLifePotionRate, 0),
        IniInt(s, "LargeLifePotionRate", p.LargeLifePotionRate, 0),
        IniInt(s, "SmallManaPotionRate", p.SmallManaPotionRate, 0),
        IniInt(s, "MidleManaPotionRate", p.MidleManaPotionRate, 0),
        IniInt(s, "LargeManaPotionRate", p.LargeManaPotionRate, 0),
        IniInt(s, "SmallShieldPotionRate", p.SmallShieldPotionRate, 0),
        IniInt(s, "MidleShieldPotionRate", p.MidleShieldPotionRate, 0),
        IniInt(s, "LargeShieldPotionRate", p.LargeShieldPotionRate, 0),
        IniInt(s, "SmallCompoundPotionRate1", p.SmallCompoundPotionRate1, 0),
        IniInt(s, "SmallCompoundPotionRate2", p.SmallCompoundPotionRate2, 0),
        IniInt(s, "MidleCompoundPotionRate1", p.MidleCompoundPotionRate1, 0),
        IniInt(s, "MidleCompoundPotionRate2", p.MidleCompoundPotionRate2, 0),
        IniInt(s, "LargeCompoundPotionRate1", p.LargeCompoundPotionRate1, 0),
        IniInt(s, "LargeCompoundPotionRate2", p.LargeCompoundPotionRate2, 0),
        IniInt(s, "EliteLifePotionRate", p.EliteLifePotionRate, 0),
        IniInt(s, "EliteManaPotionRate", p.EliteManaPotionRate, 0),
        IniInt(s, "EliteShieldPotionRate", p.EliteShieldPotionRate, 0),
    };
}
}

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

void CConfigArdo::LoadPotionSystem()
{
    LoadIniGroup<PotionSettings>(*this, gConfigread.BuildDataPath("\\Custom\\PotionSystem.ini"), PotionKeys);
    gLog.LogAdd("[PotionSystem] Load successfull");
}
