#pragma once
// The reward storage of a player.
#include <cstdint>

class CVuziruvCase
{
public:
    // Asks the storage service for a reward-storage entry of the bare item code (level, options and sockets 0),
    // kept for the days.
    static void GDReqAddItemToStorage(int index, uint8_t storageType, uint16_t rewardSource, int code, int days);
};
