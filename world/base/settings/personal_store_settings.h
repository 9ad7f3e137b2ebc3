#pragma once
// The personal store map flags (data folder + "\\Character\\PersonalStore.xml").
#include <cstdint>

constexpr int PERSONAL_STORE_MAP_COUNT = 117; // maps 0 to 116

struct PersonalStoreSettings
{
    uint8_t PersonalStoreMapEnable[PERSONAL_STORE_MAP_COUNT] = {};

    bool IsPersonalStoreMap(int map) const
    {
        return map >= 0 && map < PERSONAL_STORE_MAP_COUNT && PersonalStoreMapEnable[map] != 0;
    }
};
