#include "world/base/config_ardo.h"
#include "world/base/settings/ini_group.h"

namespace
{
std::vector<IniSetting> CharacterCreateKeys(CharacterCreateSettings& c)
{
    static constexpr const char* kSections[CREATE_VIP_LEVEL_COUNT] = {
        "CharacterCreateFree",     "CharacterCreateVipBronze",   "CharacterCreateVipSilver",
        "CharacterCreateVipGold",  "CharacterCreateVipPlatinum",
    };
    std::vector<IniSetting> rows;
    for (int vip = 0; vip < CREATE_VIP_LEVEL_COUNT; ++vip)
    {
        const char* s = kSections[vip];
        rows.push_back(IniFlag(s, "EnableCreateChar", c.EnableCreateChar[vip], 1));
        rows.push_back(IniInt(s, "SUCreateType", c.SUCreateType[vip], 0));
        rows.push_back(IniInt(s, "RFCreateType", c.RFCreateType[vip], 0));
        rows.push_back(IniInt(s, "GLCreateType", c.GLCreateType[vip], 0));
        rows.push_back(IniInt(s, "MGCreateLevel", c.MGCreateLevel[vip], 0));
        rows.push_back(IniInt(s, "DLCreateLevel", c.DLCreateLevel[vip], 0));
        rows.push_back(IniInt(s, "SUCreateLevel", c.SUCreateLevel[vip], 0));
        rows.push_back(IniInt(s, "RFCreateLevel", c.RFCreateLevel[vip], 0));
        rows.push_back(IniInt(s, "GLCreateLevel", c.GLCreateLevel[vip], 0));
    }
    return rows;
}
}

void CConfigArdo::LoadCharacterCreate()
{
    LoadIniGroup<CharacterCreateSettings>(*this, ".//Data//CharacterCreate.ini", CharacterCreateKeys);
}
