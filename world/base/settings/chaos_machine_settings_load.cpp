#include "world/base/config_ardo.h"
#include "world/base/settings/ini_group.h"

namespace
{
void AddUpgradeRecord(std::vector<IniSetting>& rows, const char* s, ChaosUpgradeRecord& u)
{
    for (int i = 0; i < 6; ++i)
    {
        std::string key = "PlusItemLevelMix" + std::to_string(10 + i) + "Rate";
        rows.push_back(IniByte(s, key, u.PlusItemLevelMixRate[i], 100));
    }
    rows.push_back(IniByte(s, "MixAddLuckRate", u.MixAddLuckRate, 25));
    rows.push_back(IniByte(s, "PlusItemMix15ResultNotice", u.PlusItemMix15ResultNotice, 1));
    rows.push_back(IniByte(s, "PlusItemMix15ResultNotice_Enhanced", u.PlusItemMix15ResultNotice_Enhanced, 1));
    rows.push_back(IniByte(s, "PlusItemMix15ResultNotice_Socket", u.PlusItemMix15ResultNotice_Socket, 1));
    rows.push_back(IniByte(s, "PlusItemMix15ResultNotice_Pentagram", u.PlusItemMix15ResultNotice_Pentagram, 1));
}

std::vector<IniSetting> ChaosMachineKeys(ChaosMachineSettings& c)
{
    const char* s = "ChaosMachine";
    std::vector<IniSetting> rows = {
        IniInt(s, "HammerArchangelMixSuccessRate", c.HammerArchangelMixSuccessRate, 100),
        IniInt(s, "HammerArchangelMixMoney", c.HammerArchangelMixMoney, 10000000),
        IniInt(s, "AbsoluteArchangelMixSuccessRate", c.AbsoluteArchangelMixSuccessRate, 100),
        IniInt(s, "AbsoluteArchangelMixMoney", c.AbsoluteArchangelMixMoney, 100000000),
        IniInt(s, "AbsoluteArchangelClearItems", c.AbsoluteArchangelClearItems, 0),
        IniInt(s, "ShieldPotionLv1MixSuccessRate", c.ShieldPotionLv1MixSuccessRate, 50),
        IniInt(s, "ShieldPotionLv1MixMoney", c.ShieldPotionLv1MixMoney, 100000),
        IniInt(s, "ShieldPotionLv2MixSuccessRate", c.ShieldPotionLv2MixSuccessRate, 30),
        IniInt(s, "ShieldPotionLv2MixMoney", c.ShieldPotionLv2MixMoney, 500000),
        IniInt(s, "ShieldPotionLv3MixSuccessRate", c.ShieldPotionLv3MixSuccessRate, 30),
        IniInt(s, "ShieldPotionLv3MixMoney", c.ShieldPotionLv3MixMoney, 1000000),
        IniInt(s, "FenrirMixRateLvl1", c.FenrirMixRateLvl[0], 70),
        IniInt(s, "FenrirMixRateLvl2", c.FenrirMixRateLvl[1], 50),
        IniInt(s, "FenrirMixRateLvl3", c.FenrirMixRateLvl[2], 30),
        IniByte(s, "Wing3MixMaxRate", c.Wing3MixMaxRate, 100),
        IniInt(s, "Wing3MixRateOptLuck", c.Wing3MixRateOptLuck, 100),
        IniByte(s, "FeatherOfCondorMaxRate", c.FeatherOfCondorMaxRate, 100),
        IniByte(s, "CreateWeaponChaosMixRate", c.CreateWeaponChaosMixRate, 100),
        IniByte(s, "Wing1MixMaxRate", c.Wing1MixMaxRate, 100),
        IniByte(s, "Wing2MixMaxRate", c.Wing2MixMaxRate, 100),
        IniByte(s, "CapeLordMixMaxRate", c.CapeLordMixMaxRate, 100),
        IniInt(s, "Wing2MixRateOptLuck", c.Wing2MixRateOptLuck, 100),
        IniByte(s, "Wing25MixMaxRate", c.Wing25MixMaxRate, 60),
        IniInt(s, "ElpisRefinGemstoneRateVip", c.ElpisRefinGemstoneRateVip, 100),
        IniInt(s, "ElpisRefinGemstoneRateFree", c.ElpisRefinGemstoneRateFree, 80),
    };
    AddUpgradeRecord(rows, s, c.UpgradeMix);
    static constexpr int kCloakCosts[7] = {50000, 80000, 150000, 250000, 400000, 600000, 850000};
    static constexpr int kDevilSquareRates[7] = {75, 70, 65, 60, 55, 50, 45};
    for (int i = 0; i < 7; ++i)
        rows.push_back(IniInt(s, "InvisibilityCloack" + std::to_string(i + 1), c.InvisibilityCloack[i], 100));
    for (int i = 0; i < 7; ++i)
        rows.push_back(IniInt(s, "CostInvisibilityCloack" + std::to_string(i + 1), c.CostInvisibilityCloack[i],
                              kCloakCosts[i]));
    for (int i = 0; i < 7; ++i)
        rows.push_back(IniByte(s, "DQChaosSuccessRateLevel" + std::to_string(i + 1), c.DQChaosSuccessRateLevel[i],
                               kDevilSquareRates[i]));
    for (int i = 0; i < CHAOS_VIP_LEVEL_COUNT; ++i)
        rows.push_back(IniInt(s, "FruitMixRateVip" + std::to_string(i), c.FruitMixRateVip[i], 100));
    for (int i = 0; i < CHAOS_VIP_LEVEL_COUNT; ++i)
        rows.push_back(IniInt(s, "FruitMultiMixRateVip" + std::to_string(i), c.FruitMultiMixRateVip[i], 100));
    return rows;
}

std::vector<IniSetting> VipChaosMixKeys(ChaosMachineSettings& c)
{
    static constexpr const char* kSections[4] = {"Vip1", "Vip2", "Vip3", "Vip4"};
    std::vector<IniSetting> rows;
    for (int i = 0; i < 4; ++i)
        AddUpgradeRecord(rows, kSections[i], c.VipUpgradeMix[i]);
    return rows;
}
}

// Each file rewrites only its own keys; the copy keeps the other file's values.
void CConfigArdo::LoadChaosMachine()
{
    LoadIniGroup<ChaosMachineSettings>(*this, ".//Data//ChaosMachine.ini", ChaosMachineKeys);
}

void CConfigArdo::LoadVipChaosMix()
{
    LoadIniGroup<ChaosMachineSettings>(*this, ".//Data//VipChaosMix.ini", VipChaosMixKeys);
}
