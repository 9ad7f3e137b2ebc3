#include "world/crafting/mix_system.h"

// TODO(build): every recipe below comes with the combinations of the item crafting; until then a dispatched
// combination does nothing.

void CMixSystem::ChaosItemMix(int /*index*/)
{
}

void CMixSystem::DevilSquareMix(int /*index*/)
{
}

void CMixSystem::DinorantMix(int /*index*/)
{
}

void CMixSystem::FruitMix(int /*index*/)
{
}

void CMixSystem::WingChaosMix(int /*index*/)
{
}

void CMixSystem::BloodCastleMix(int /*index*/)
{
}

void CMixSystem::Wing1Mix(int /*index*/)
{
}

void CMixSystem::SetItemMix(int /*index*/)
{
}

void CMixSystem::BlessPotionMix(int /*index*/)
{
}

void CMixSystem::SoulPotionMix(int /*index*/)
{
}

void CMixSystem::JewelSetStoneMix(int /*index*/)
{
}

void CMixSystem::CastleSpecialMix(int /*index*/)
{
}

void CMixSystem::HiddenTreasureBoxMix(int /*index*/)
{
}

void CMixSystem::JewelOfHarmonyItemPurityMix(int /*index*/)
{
}

void CMixSystem::CondorFlameMix(int /*index*/)
{
}

void CMixSystem::FeatherOfCondorMix(int /*index*/)
{
}

void CMixSystem::Wing3Mix(int /*index*/)
{
}

void CMixSystem::ChaosCardMix(int /*index*/)
{
}

void CMixSystem::CherryBlossomMix(int /*index*/)
{
}

void CMixSystem::ImperialGuardianTicketMix(int /*index*/)
{
}

void CMixSystem::PremiumBoxMix(int /*index*/)
{
}

void CMixSystem::SummonsMix(int /*index*/)
{
}

void CMixSystem::MonsterWingMix(int /*index*/)
{
}

void CMixSystem::SocketWeaponMix(int /*index*/)
{
}

void CMixSystem::ChaosCastleSurvivalRewardMix(int /*index*/)
{
}

void CMixSystem::DSFRewardMix(int /*index*/)
{
}

void CMixSystem::ArmourTokenMix(int /*index*/)
{
}

void CMixSystem::BloodAngelMix(int /*index*/)
{
}

void CMixSystem::BloodAngelPlus11Mix(int /*index*/)
{
}

void CMixSystem::DarkAngelWeaponMix(int /*index*/)
{
}

void CMixSystem::DarkAngelSetMix(int /*index*/)
{
}

void CMixSystem::HolyAngelSetMix(int /*index*/)
{
}

void CMixSystem::ConversionOrderAttackElfMix(int /*index*/)
{
}

void CMixSystem::ConversionOrderSupportElfMix(int /*index*/)
{
}

void CMixSystem::ConversionOrderAttackMagicMix(int /*index*/)
{
}

void CMixSystem::ConversionOrderSupportMagicMix(int /*index*/)
{
}

void CMixSystem::AbsoluteWeaponSourceMix(int /*index*/)
{
}

void CMixSystem::AbsoluteWeaponUpgradeMix(int /*index*/)
{
}

void CMixSystem::JewelCapsuleMix(int /*index*/)
{
}

void CMixSystem::NewWingMix(int /*index*/)
{
}

void CMixSystem::CreationJewelSuperiorMix(int /*index*/)
{
}

void CMixSystem::GarudaFeatherMix(int /*index*/)
{
}

void CMixSystem::HolyAngelWeaponMix(int /*index*/)
{
}

void CMixSystem::MithosBoneBladeMix(int /*index*/)
{
}

void CMixSystem::AwakeningWeaponMix(int /*index*/)
{
}

void CMixSystem::BlueEyeWeaponMix(int /*index*/)
{
}

void CMixSystem::SilverHeartWeaponMix(int /*index*/)
{
}

void CMixSystem::ManticoreWeaponMix(int /*index*/)
{
}

void CMixSystem::BrilliantWeaponMix(int /*index*/)
{
}

void CMixSystem::UpgradeBloodAngelSetMix(int /*index*/)
{
}

void CMixSystem::UpgradeDarkAngelSetMix(int /*index*/)
{
}

void CMixSystem::UpgradeHolyAngelSetMix(int /*index*/)
{
}

void CMixSystem::UpgradeAwakeningSetMix(int /*index*/)
{
}

void CMixSystem::UpgradeBlueEyeSetMix(int /*index*/)
{
}

void CMixSystem::UpgradeSilverHeartSetMix(int /*index*/)
{
}

void CMixSystem::UpgradeManticoreSetMix(int /*index*/)
{
}

void CMixSystem::UpgradeBrilliantSetMix(int /*index*/)
{
}

void CMixSystem::DarkAngelShieldMix(int /*index*/)
{
}

void CMixSystem::DragonBallSetMix(int /*index*/)
{
}

void CMixSystem::HolyAngelShieldMix(int /*index*/)
{
}

void CMixSystem::AwakeningShieldMix(int /*index*/)
{
}

void CMixSystem::BlueEyeShieldMix(int /*index*/)
{
}

void CMixSystem::SilverHeartShieldMix(int /*index*/)
{
}

void CMixSystem::ManticoreShieldMix(int /*index*/)
{
}

void CMixSystem::BrilliantShieldMix(int /*index*/)
{
}

void CMixSystem::DarkAngelBookMix(int /*index*/)
{
}

void CMixSystem::HolyAngelBookMix(int /*index*/)
{
}

void CMixSystem::AwakeningBookMix(int /*index*/)
{
}

void CMixSystem::BlueEyeBookMix(int /*index*/)
{
}

void CMixSystem::SilverHeartBookMix(int /*index*/)
{
}

void CMixSystem::ManticoreBookMix(int /*index*/)
{
}

void CMixSystem::BrilliantBookMix(int /*index*/)
{
}

void CMixSystem::DragonBallCompleteMix(int /*index*/)
{
}

void CMixSystem::PexiBlueEggMix(int /*index*/)
{
}

void CMixSystem::DevilSquareMassMix(int /*index*/, int /*count*/)
{
}

void CMixSystem::DinorantMassMix(int /*index*/, int /*count*/)
{
}

void CMixSystem::FruitMassMix(int /*index*/, int /*count*/)
{
}

void CMixSystem::BloodCastleMassMix(int /*index*/, int /*count*/)
{
}

void CMixSystem::BlessPotionMassMix(int /*index*/, int /*count*/)
{
}

void CMixSystem::SoulPotionMassMix(int /*index*/, int /*count*/)
{
}

void CMixSystem::JewelOfHarmonyItemPurityMassMix(int /*index*/, int /*count*/)
{
}

void CMixSystem::PremiumBoxMassMix(int /*index*/, int /*count*/)
{
}

void CMixSystem::PlusItemLevelMix(int /*index*/, int /*kind*/)
{
}

void CMixSystem::PetMix(int /*index*/, int /*kind*/)
{
}

void CMixSystem::FenrirMix(int /*index*/, int /*level*/)
{
}

void CMixSystem::ShieldPotionMix(int /*index*/, int /*level*/)
{
}

void CMixSystem::ShieldPotionMassMix(int /*index*/, int /*level*/, int /*count*/)
{
}

void CMixSystem::CustomMixCombination(int /*index*/, int /*number*/)
{
}

void CMixSystem::ClearChaosBox(int /*index*/)
{
    // TODO(build): CMixSystem::ClearChaosBox comes with the chaos box of the item crafting.
}
