#include "world/base/config_ardo.h"
#include "world/base/settings/ini_group.h"

namespace
{
std::vector<IniSetting> RateKeys(RateSettings& r)
{
    const char* s = "ValdorRate";
    return {
        IniInt(s, "FenrirRepairRate", r.FenrirRepairRate, 4000),
        IniInt(s, "FenrirDefaultMaxDurSmall", r.FenrirDefaultMaxDurSmall, 200),
        IniInt(s, "FenrirElfMaxDurSmall", r.FenrirElfMaxDurSmall, 160),
        IniInt(s, "HiddenTreasureBoxOfflineRate", r.HiddenTreasureBoxOfflineRate, 0),
    };
}
}

void CConfigArdo::LoadValdorRates()
{
    LoadIniGroup<RateSettings>(*this, ".//Data//ValdorRates.ini", RateKeys);
}
