#pragma once
// The experience potion group (data folder + "\\Character\\ExpPotionManager.xml").
#include <cstdint>

struct ExpPotionSettings
{
    uint8_t EnableNormalExpPotion = 0;
    uint8_t EnableMasterExpPotion = 0;
    int32_t NormalExpPotion[4] = {}; // items 7437-7440
    int32_t MasterExpPotion[6] = {}; // items 7441-7444, 7447, 7448
};
