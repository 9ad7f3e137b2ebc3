#pragma once
// The chaos-machine mixes: the recipes of the combination numbers and the custom mixes (Custom\\CustomMix.xml).
#include <array>
#include <cstdint>
#include <string>

class CItem;

constexpr int MAX_CUSTOM_MIX = 300;

// One material of "Custom\\CustomMix.xml".
struct CUSTOM_MIX_MATERIAL
{
    int32_t ID = -1;
    int32_t Cat = -1;
    int32_t Index = -1;
    int32_t MinLvl = 0;
    int32_t MaxLvl = 0;
    int32_t Option = 0;       // lowest add-option (1-7); 0 or less none; above 7 fits nothing
    int32_t Dur = 0;          // above 0: the exact durability
    int32_t ItemCategory = -1; // 1 excellent, 2 set, 3 an empty socket; other values no requirement
};

// One custom recipe; its materials by position in the material table.
struct CUSTOM_MIX_RECIPE
{
    int32_t HeadCode = -1;
    int32_t Cat = -1;
    int32_t Index = -1;
    int32_t Lvl = 0;
    int32_t KeepOpt = 0;
    int32_t Rate = 0;
    int32_t Material[6] = {};
    int32_t Cnt[6] = {};
    int32_t CostMixZen = 0;
};

class CMixSystem
{
public:
    virtual ~CMixSystem() = default;

    // "Custom\\CustomMix.xml": clears both tables, then reads the file into them.
    void LoadCustomMix(const std::string& path);
    void ClearCustomMix();
    const std::array<CUSTOM_MIX_MATERIAL, MAX_CUSTOM_MIX>& CustomMaterials() const { return m_CustomMaterial; }
    const std::array<CUSTOM_MIX_RECIPE, MAX_CUSTOM_MIX>& CustomRecipes() const { return m_CustomRecipe; }

    // The recipes of the combination machine (the box of the user); each answers the combination result.
    void ChaosItemMix(int index);
    void DevilSquareMix(int index);
    void DinorantMix(int index);
    void FruitMix(int index);
    void WingChaosMix(int index);
    void BloodCastleMix(int index);
    void Wing1Mix(int index);
    void SetItemMix(int index);
    void BlessPotionMix(int index);
    void SoulPotionMix(int index);
    void JewelSetStoneMix(int index);
    void CastleSpecialMix(int index);
    void HiddenTreasureBoxMix(int index);
    void JewelOfHarmonyItemPurityMix(int index);
    void CondorFlameMix(int index);
    void FeatherOfCondorMix(int index);
    void Wing3Mix(int index);
    void ChaosCardMix(int index);
    void CherryBlossomMix(int index);
    void ImperialGuardianTicketMix(int index);
    void PremiumBoxMix(int index);
    void SummonsMix(int index);
    void MonsterWingMix(int index);
    void SocketWeaponMix(int index);
    void ChaosCastleSurvivalRewardMix(int index);
    void DSFRewardMix(int index);
    void ArmourTokenMix(int index);
    void BloodAngelMix(int index);
    void BloodAngelPlus11Mix(int index);
    void DarkAngelWeaponMix(int index);
    void DarkAngelSetMix(int index);
    void HolyAngelSetMix(int index);
    void ConversionOrderAttackElfMix(int index);
    void ConversionOrderSupportElfMix(int index);
    void ConversionOrderAttackMagicMix(int index);
    void ConversionOrderSupportMagicMix(int index);
    void AbsoluteWeaponSourceMix(int index);
    void AbsoluteWeaponUpgradeMix(int index);
    void JewelCapsuleMix(int index);
    void NewWingMix(int index);
    void CreationJewelSuperiorMix(int index);
    void GarudaFeatherMix(int index);
    void HolyAngelWeaponMix(int index);
    void MithosBoneBladeMix(int index);
    void AwakeningWeaponMix(int index);
    void BlueEyeWeaponMix(int index);
    void SilverHeartWeaponMix(int index);
    void ManticoreWeaponMix(int index);
    void BrilliantWeaponMix(int index);
    void UpgradeBloodAngelSetMix(int index);
    void UpgradeDarkAngelSetMix(int index);
    void UpgradeHolyAngelSetMix(int index);
    void UpgradeAwakeningSetMix(int index);
    void UpgradeBlueEyeSetMix(int index);
    void UpgradeSilverHeartSetMix(int index);
    void UpgradeManticoreSetMix(int index);
    void UpgradeBrilliantSetMix(int index);
    void DarkAngelShieldMix(int index);
    void DragonBallSetMix(int index);
    void HolyAngelShieldMix(int index);
    void AwakeningShieldMix(int index);
    void BlueEyeShieldMix(int index);
    void SilverHeartShieldMix(int index);
    void ManticoreShieldMix(int index);
    void BrilliantShieldMix(int index);
    void DarkAngelBookMix(int index);
    void HolyAngelBookMix(int index);
    void AwakeningBookMix(int index);
    void BlueEyeBookMix(int index);
    void SilverHeartBookMix(int index);
    void ManticoreBookMix(int index);
    void BrilliantBookMix(int index);
    void DragonBallCompleteMix(int index);
    void PexiBlueEggMix(int index);
    // the mass forms, with the count of the request
    void DevilSquareMassMix(int index, int count);
    void DinorantMassMix(int index, int count);
    void FruitMassMix(int index, int count);
    void BloodCastleMassMix(int index, int count);
    void BlessPotionMassMix(int index, int count);
    void SoulPotionMassMix(int index, int count);
    void JewelOfHarmonyItemPurityMassMix(int index, int count);
    void PremiumBoxMassMix(int index, int count);
    // the item level upgrade, kind 0-5 to levels 10-15
    void PlusItemLevelMix(int index, int kind);
    // kind 0 the dark horse, 1 the dark raven
    void PetMix(int index, int kind);
    // levels 1-4
    void FenrirMix(int index, int level);
    // levels 1-3, one or the count of the mass form
    void ShieldPotionMix(int index, int level);
    void ShieldPotionMassMix(int index, int level, int count);
    // the custom recipes of "Custom\\CustomMix.xml" with the requested number 150-255
    void CustomMixCombination(int index, int number);
    // true for a code of the custom mix item list (300 entries of category and index)
    bool IsCustomMixItem(int code) const;
    // Empties the user's combination box (every position code -1, every grid cell free); false when the user has
    // no box.
    bool ClearChaosBox(int index);

    // The combination answer C1 11 86: the item (twelve bytes of 255 without one) and its box position; it ends
    // the running combination (ChaosLock 0).
    void ChaosMixResultMsg(int index, uint8_t code, const CItem* item = nullptr, uint8_t position = 0);
    // Adds the summed whole durability of the box's chaos charms (14,53), or of the errtel charms (14,189), to the
    // rate; true while that sum is at most 10 (the sum is added either way).
    bool AddChaosCharmRate(int index, int& rate);
    bool AddErtelCharmRate(int index, int& rate);
    // Keeps only the item at the position, at level 0 with its durability scaled to the level-0 maximum.
    void ChaosBoxKeepOnly(int index, int position);
    // Every item of the box goes to level 0 and the jewels, charms and amulets of the recipes leave it.
    void ChaosBoxDropMaterials(int index);

private:
    std::array<CUSTOM_MIX_MATERIAL, MAX_CUSTOM_MIX> m_CustomMaterial{};
    std::array<CUSTOM_MIX_RECIPE, MAX_CUSTOM_MIX> m_CustomRecipe{};
};

// C1 11 86 as it is: the code, the item (twelve bytes of 255 without one) and its box position.
void SendChaosMixResult(int index, uint8_t code, const CItem* item, uint8_t position);

extern CMixSystem g_MixSystem;
