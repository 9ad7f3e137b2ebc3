#include "world/base/config_ardo.h"
#include "world/base/settings/ini_group.h"

#include <cmath>

namespace
{
constexpr const char* kSection = "ValdorInfo";
constexpr const char* kVipNames[VIP_MESSAGE_KIND_COUNT] = {"Player", "Admin", "Bronze", "Silver", "Gold", "Platinum"};

void AddColors(std::vector<IniSetting>& rows, const char* infix, MessageColor (&colors)[VIP_MESSAGE_KIND_COUNT],
               MessageColor value)
{
    for (int k = 0; k < VIP_MESSAGE_KIND_COUNT; ++k)
    {
        std::string prefix = std::string(kVipNames[k]) + infix;
        rows.push_back(IniByte(kSection, prefix + "Red", colors[k].Red, value.Red));
        rows.push_back(IniByte(kSection, prefix + "Green", colors[k].Green, value.Green));
        rows.push_back(IniByte(kSection, prefix + "Blue", colors[k].Blue, value.Blue));
    }
}

std::vector<IniSetting> CustomWorldKeys(CustomWorldSettings& w)
{
    const char* v = kSection;
    std::vector<IniSetting> rows = {
        IniText(v, "MessageEnteredGame", w.MessageEnteredGame, ""),
        IniText(v, "MessageDisconnectedGame", w.MessageDisconnectedGame, ""),
        IniByte(v, "EnterGameMessageEnable", w.EnterGameMessageEnable, 1),
        IniByte(v, "DisconnectGameMessage", w.DisconnectGameMessage, 1),
        IniMillis(v, "DelayTimeAFKSelectChar", w.DelayTimeAFKSelectChar, 15000),
        IniShort(v, "MasterPointPerLevel", w.MasterPointPerLevel, 1),
        IniInt(v, "NormalPointPerLevel", w.NormalPointPerLevel, 5),
        IniInt(v, "MGDLPointPerLevel", w.MGDLPointPerLevel, 7),
        IniInt(v, "NormalPointPerLevelVip", w.NormalPointPerLevelVip, 5),
        IniInt(v, "MGDLPointPerLevelVip", w.MGDLPointPerLevelVip, 7),
        IniFlag(v, "UseLvlANDMLonEquipItem", w.UseLvlANDMLonEquipItem, 0),
        IniInt(v, "MaxStatStrength", w.MaxStatStrength, 65000),
        IniInt(v, "MaxStatDexterity", w.MaxStatDexterity, 65000),
        IniInt(v, "MaxStatVitality", w.MaxStatVitality, 65000),
        IniInt(v, "MaxStatEnergy", w.MaxStatEnergy, 65000),
        IniInt(v, "MaxStatCommand", w.MaxStatCommand, 65000),
        IniInt(v, "FruitAddPointMin", w.FruitAddPointMin, 1),
        IniInt(v, "FruitAddPointMax", w.FruitAddPointMax, 3),
        IniInt(v, "FruitAddPointSuccessRate", w.FruitAddPointSuccessRate, -1),
        IniInt(v, "FruitSubPointMin", w.FruitSubPointMin, 1),
        IniInt(v, "FruitSubPointMax", w.FruitSubPointMax, 9),
        IniInt(v, "FruitSubPointSuccessRate", w.FruitSubPointSuccessRate, -1),
        IniInt(v, "CheckSumCheck", w.CheckSumCheck, 1),
        IniInt(v, "EnableTrade", w.EnableTrade, 1),
        IniInt(v, "EnableChaosMachine", w.EnableChaosMachine, 1),
        IniInt(v, "EnableWarehouseLock", w.EnableWarehouseLock, 1),
        IniFlag(v, "IsMultiChannelWhisper", w.IsMultiChannelWhisper, 0),
        IniInt(v, "ItemDisapearTime", w.ItemDisapearTime, 120),
        IniInt(v, "LootingTime", w.LootingTime, 3),
        IniReal(v, "MoneyAmountDropRate", w.MoneyAmountDropRate, 1.0),
        IniFlag(v, "BossMonsterKillNotice", w.BossMonsterKillNotice, 0),
        IniInt(v, "EnableNoticeGensKill", w.EnableNoticeGensKill, 0),
        IniInt(v, "EnableNoticePkKill", w.EnableNoticePkKill, 0),
        IniReal(v, "BonusExpKuberaMine", w.BonusExpKuberaMine, 0.0),
        IniInt(v, "ShieldSystemOn", w.ShieldSystemOn, 0),
        IniInt(v, "ShieldComboMissOptionOn", w.ShieldComboMissOptionOn, 1),
        IniInt(v, "ShieldGageConstA", w.ShieldGageConstA, 12),
        Divisor(IniInt(v, "ShieldGageConstB", w.ShieldGageConstB, 30)),
        IniInt(v, "DamageDevideToSD", w.DamageDevideToSD, 90),
        IniInt(v, "ShieldAutoRefillOn", w.ShieldAutoRefillOn, 0),
        IniInt(v, "ShieldAutoRefilOnSafeZone", w.ShieldAutoRefilOnSafeZone, 1),
        IniFlag(v, "ThirdQuestMonsterCountMsg", w.ThirdQuestMonsterCountMsg, 0),
        IniText(v, "MessageResetThirdQuest", w.MessageResetThirdQuest, ""),
        IniText(v, "MessageGrandResetThirdQuest", w.MessageGrandResetThirdQuest, ""),
    };
    AddColors(rows, "EnterColor", w.EnterColor, {0, 255, 0});
    AddColors(rows, "DCColor", w.DCColor, {255, 0, 0});
    static constexpr int kSetPartyDefaults[4] = {120, 230, 270, 300};
    for (int i = 0; i < 4; ++i)
        rows.push_back(IniInt(v, "SetParty" + std::to_string(i + 2) + "ExpBonus", w.SetPartyExpBonus[i],
                              kSetPartyDefaults[i]));
    static constexpr int kNormalPartyDefaults[5] = {150, 160, 180, 200, 220};
    for (int i = 0; i < 5; ++i)
        rows.push_back(IniInt(v, "NormalParty" + std::to_string(i + 1) + "ExpBonus", w.NormalPartyExpBonus[i],
                              kNormalPartyDefaults[i]));
    return rows;
}

// The two values whose conversion a key table cannot say.
void ReadConvertedValues(CustomWorldSettings& w, const IniFile& file)
{
    // Whole ten-thousandths: 15000 is 1.0, -15000 is -1.0.
    int32_t success = static_cast<int32_t>(file.GetLong(kSection, "SuccessAttackRateOption", 20000));
    w.SuccessAttackRateOption = static_cast<float>(success / 10000);
    // A decimal number cut to whole seconds.
    float duration = static_cast<float>(file.GetDouble(kSection, "MoneyDurationTime", 30.0));
    w.MoneyDurationTime = std::isfinite(duration) && std::fabs(duration) < 2.0e9f ? static_cast<int32_t>(duration) : 0;
}
}

void CConfigArdo::LoadValdorInfo()
{
    LoadIniGroup<CustomWorldSettings>(*this, ".//Data//ValdorInfo.ini", CustomWorldKeys, ReadConvertedValues);
}
