#pragma once
// The record of a reward for the reward storage, as the givers fill it and the storage service returns it.
#include <cstdint>

// The reward a giver hands in (and the row the storage service returns).
struct VUZIRUV_CASE_ITEM
{
    uint8_t StorageType = 0; // 1 or 2
    uint8_t RewardSource = 0;
    uint32_t ItemGUID = 0;
    uint16_t ItemID = 0;
    uint8_t Level = 0;
    uint8_t Durability = 0;
    uint8_t Skill = 0;
    uint8_t Luck = 0;
    uint8_t Option = 0;
    uint8_t Excellent = 0;
    uint8_t SetOption = 0;
    uint8_t SocketCount = 0;
    uint8_t SocketBonus = 0; // socket bonus or element
    uint16_t LinkCategory = 0;
    uint8_t LinkIndex = 0;
    int32_t AuthCode = 0;
    int64_t ReceiveTime = 0;
    int64_t ExpireTime = 0;
};
