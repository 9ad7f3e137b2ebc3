#pragma once
// The custom world group (".//Data//ValdorInfo.ini"): enter and leave messages, points per level, stat caps,
// party bonuses, the shield system, ground item timers and a few switches.
#include <cstdint>

// Tag and colour sets of the enter and leave messages.
enum VipMessageKind : int
{
    VIP_MESSAGE_PLAYER = 0,
    VIP_MESSAGE_ADMIN,
    VIP_MESSAGE_BRONZE,
    VIP_MESSAGE_SILVER,
    VIP_MESSAGE_GOLD,
    VIP_MESSAGE_PLATINUM,
    VIP_MESSAGE_KIND_COUNT
};

struct MessageColor
{
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
};

struct CustomWorldSettings
{
    int32_t ShieldComboMissOptionOn = 0;
    int32_t ShieldGageConstA = 0;
    int32_t ShieldGageConstB = 1; // a divisor: never 0 once loaded
    uint8_t ThirdQuestMonsterCountMsg = 0;
    // The needed count is the only argument: fill it with SubstituteSettingArg, never use as a format.
    char MessageResetThirdQuest[64] = {};
    char MessageGrandResetThirdQuest[64] = {};
    uint8_t IsMultiChannelWhisper = 0;
    int16_t MasterPointPerLevel = 0;
    int32_t MGDLPointPerLevel = 0;
    int32_t NormalPointPerLevel = 0;
    int32_t MGDLPointPerLevelVip = 0;
    int32_t NormalPointPerLevelVip = 0;
    int32_t CheckSumCheck = 0;
    int32_t EnableTrade = 0;
    int32_t EnableChaosMachine = 0;
    int32_t EnableWarehouseLock = 0;
    int32_t ItemDisapearTime = 0; // seconds
    int32_t LootingTime = 0;      // seconds
    uint8_t BossMonsterKillNotice = 0;
    float MoneyAmountDropRate = 0;
    int32_t MoneyDurationTime = 0; // whole seconds
    int32_t MaxStatStrength = 0;
    int32_t MaxStatDexterity = 0;
    int32_t MaxStatVitality = 0;
    int32_t MaxStatEnergy = 0;
    int32_t MaxStatCommand = 0;
    int32_t FruitAddPointMin = 0;
    int32_t FruitAddPointMax = 0;
    int32_t FruitAddPointSuccessRate = 0;
    int32_t FruitSubPointMin = 0;
    int32_t FruitSubPointMax = 0;
    int32_t FruitSubPointSuccessRate = 0;
    int32_t SetPartyExpBonus[4] = {};    // parties of 2 to 5
    int32_t NormalPartyExpBonus[5] = {}; // parties of 1 to 5
    int32_t ShieldSystemOn = 0;
    int32_t DamageDevideToSD = 0;
    float SuccessAttackRateOption = 0; // the file's value / 10000, whole part
    int32_t ShieldAutoRefillOn = 0;
    int32_t ShieldAutoRefilOnSafeZone = 0;
    uint8_t EnterGameMessageEnable = 0;
    MessageColor EnterColor[VIP_MESSAGE_KIND_COUNT] = {};
    uint8_t DisconnectGameMessage = 0;
    MessageColor DCColor[VIP_MESSAGE_KIND_COUNT] = {};
    char MessageEnteredGame[90] = {};
    char MessageDisconnectedGame[90] = {};
    int32_t DelayTimeAFKSelectChar = 0; // milliseconds
    uint8_t UseLvlANDMLonEquipItem = 0;
    int32_t EnableNoticeGensKill = 0;
    int32_t EnableNoticePkKill = 0;
    float BonusExpKuberaMine = 0;
};
