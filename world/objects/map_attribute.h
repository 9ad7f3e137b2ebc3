#pragma once
// The per-map rules of "\\Maps\\MapAttribute.xml": player-versus-player, experience bonuses, VIP level,
// entry blocks and the play-helper switches.
#include "world/objects/map.h"

#include <array>
#include <cstdint>

struct MapAttributeRow
{
    int32_t Number = 0;
    int32_t PvPConfig = 0;
    int32_t ItemDropRateBonus = 0;
    float ExpBonus = 0;
    float MasterExpBonus = 0;
    int32_t VipLevel = 0;
    int32_t PvMConfig = 0;
    int32_t PkLevelIncrease = 0; // 1 for a listed map without the attribute
    int32_t Gens = -1;
    int32_t RegenOnSamePlace = 0;
    int32_t BlockEntry = 0;
    bool VyrHelperOn = false;
    bool VyrHelperOnVip = false;
    bool MapNonPK = false;
};

class MapAttribute
{
public:
    // Resets the table, then fills it from the file.
    void LoadFile(const char* path);
    // The row of a map; a number outside 0-116 reads the reset row.
    const MapAttributeRow& Get(int map) const;

    std::array<MapAttributeRow, MAX_NUMBER_MAP> m_Rows{};

private:
    MapAttributeRow empty_{};
};

extern MapAttribute gMapAttribute;
