#pragma once
// The play-time event's storage on its connection of the storage service.
#include <cstdint>

class CQuery;

class CPlayTimeEventDBSet
{
public:
    // Stores a character's play-time state; 0 when it could not be stored.
    static int setPlayTimeEventInfo(CQuery& query, const char* name, uint8_t state, int32_t playTime);
};
