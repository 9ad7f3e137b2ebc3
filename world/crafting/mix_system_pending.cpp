#include "world/crafting/mix_system.h"

// TODO(build): the angel, archangel, shield, book, set, dragon ball and companion egg recipes and the custom
// combinations come with the later crafting combinations (issue 55); until then such a combination does nothing.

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

void CMixSystem::CustomMixCombination(int /*index*/, int /*number*/)
{
}
