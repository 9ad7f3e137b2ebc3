#pragma once
// The conqueror wing mix rates (data folder + "\\Character\\ConquerorWingMixRate.xml"), in 1000.
#include <cstdint>

constexpr int CONQUEROR_WING_RESULT_COUNT = 7;

struct ConquerorWingSettings
{
    int32_t ConquerorWingMixRate[CONQUEROR_WING_RESULT_COUNT] = {};
};
