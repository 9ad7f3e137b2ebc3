#pragma once
// The rates group (".//Data//ValdorRates.ini"): Fenrir wear and repair, the surprise treasure box.
#include <cstdint>

struct RateSettings
{
    int32_t HiddenTreasureBoxOfflineRate = 0;
    int32_t FenrirRepairRate = 0;
    int32_t FenrirDefaultMaxDurSmall = 0;
    int32_t FenrirElfMaxDurSmall = 0;
};
