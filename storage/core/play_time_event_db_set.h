#pragma once
// The play-time event's storage on its connection of the storage service.
#include <cstdint>

class CQuery;

class CPlayTimeEventDBSet
{
public:
    // Stores an account's play time and reward grade; 0 when it could not be stored.
    static int setPlayTimeEventInfo(CQuery& query, const char* account, uint8_t grade, int32_t playTime);
};
