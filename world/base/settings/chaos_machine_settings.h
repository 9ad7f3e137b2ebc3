#pragma once
// The chaos machine group (".//Data//ChaosMachine.ini" and ".//Data//VipChaosMix.ini").
#include <cstdint>

constexpr int CHAOS_VIP_LEVEL_COUNT = 5; // 0 free, 1-4 VIP

// The item upgrade mix for one VIP level.
struct ChaosUpgradeRecord
{
    uint8_t PlusItemLevelMixRate[6] = {}; // +10 to +15
    uint8_t PlusItemMix15ResultNotice = 0;
    uint8_t PlusItemMix15ResultNotice_Enhanced = 0;
    uint8_t PlusItemMix15ResultNotice_Socket = 0;
    uint8_t PlusItemMix15ResultNotice_Pentagram = 0;
    uint8_t MixAddLuckRate = 0;
};
static_assert(sizeof(ChaosUpgradeRecord) == 11);

struct ChaosMachineSettings
{
    ChaosUpgradeRecord VipUpgradeMix[4] = {}; // VIP levels 1 to 4
    uint8_t CreateWeaponChaosMixRate = 0;
    uint8_t Wing1MixMaxRate = 0;
    uint8_t Wing2MixMaxRate = 0;
    int32_t Wing2MixRateOptLuck = 0;
    uint8_t Wing25MixMaxRate = 0;
    uint8_t CapeLordMixMaxRate = 0;
    int32_t Wing3MixRateOptLuck = 0;
    uint8_t Wing3MixMaxRate = 0;
    uint8_t FeatherOfCondorMaxRate = 0;
    uint8_t DQChaosSuccessRateLevel[7] = {};
    int32_t ElpisRefinGemstoneRateVip = 0;
    int32_t ElpisRefinGemstoneRateFree = 0;
    int32_t InvisibilityCloack[7] = {};
    int32_t CostInvisibilityCloack[7] = {};
    ChaosUpgradeRecord UpgradeMix = {}; // VIP level 0 and any level outside 1-4
    int32_t FruitMixRateVip[CHAOS_VIP_LEVEL_COUNT] = {};
    int32_t FruitMultiMixRateVip[CHAOS_VIP_LEVEL_COUNT] = {};
    int32_t FenrirMixRateLvl[3] = {};
    int32_t ShieldPotionLv1MixSuccessRate = 0;
    int32_t ShieldPotionLv1MixMoney = 0;
    int32_t ShieldPotionLv2MixSuccessRate = 0;
    int32_t ShieldPotionLv2MixMoney = 0;
    int32_t ShieldPotionLv3MixSuccessRate = 0;
    int32_t ShieldPotionLv3MixMoney = 0;
    int32_t HammerArchangelMixSuccessRate = 0;
    int32_t HammerArchangelMixMoney = 0;
    int32_t AbsoluteArchangelMixSuccessRate = 0;
    int32_t AbsoluteArchangelMixMoney = 0;
    int32_t AbsoluteArchangelClearItems = 0;

    // The upgrade record of a VIP level: 1-4 their own, any other level the free one.
    const ChaosUpgradeRecord& UpgradeRecordForVip(int vipLevel) const
    {
        return vipLevel >= 1 && vipLevel <= 4 ? VipUpgradeMix[vipLevel - 1] : UpgradeMix;
    }
};
