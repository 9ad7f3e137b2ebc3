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

void CConfigArdo::LoadPotionSystem()
{
    LoadIniGroup<PotionSettings>(*this, gConfigread.BuildDataPath("\\Custom\\PotionSystem.ini"), PotionKeys);
    gLog.LogAdd("[PotionSystem] Load successfull");
}
