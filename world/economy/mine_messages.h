#pragma once
// The client messages of the mining (head 4C) and its storage messages. Integers little-endian.
#include <cstdint>

namespace MineMsg
{
constexpr uint8_t kHead = 0x4C;

#pragma pack(push, 1)
// C1 4C 00 (client): mine the twinkle's next stage; C1 4C 01 adds the take byte (1 take the reward, 0 give up).
struct CGMine
{
    uint8_t c, size, head, sub;
    uint16_t user;
    uint16_t twinkle;
    uint16_t type;
    uint8_t map;
};
static_assert(sizeof(CGMine) == 11);

struct CGReward
{
    CGMine mine;
    uint8_t take;
};
static_assert(sizeof(CGReward) == 12);

// C1 4C 03 (client): the twinkle of a failed stage is gone.
struct CGTwinkleGone
{
    uint8_t c, size, head, sub;
    uint8_t unused[2];
    uint16_t twinkle;
    uint8_t map;
};
static_assert(sizeof(CGTwinkleGone) == 9);

// The twinkle part the answers share.
struct TwinkleData
{
    uint16_t miner;
    uint16_t twinkle;
    uint16_t type;
    uint8_t map;
    uint8_t stage;
};
static_assert(sizeof(TwinkleData) == 8);

struct GCMineAnswer
{
    uint8_t c, size, head, sub;
    TwinkleData data;
    int32_t jewelCount;
    int32_t result;
};
static_assert(sizeof(GCMineAnswer) == 20);

struct GCRewardAnswer
{
    uint8_t c, size, head, sub;
    TwinkleData data;
    int32_t result;
};
static_assert(sizeof(GCRewardAnswer) == 16);

struct GCCancelNotice
{
    uint8_t c, size, head, sub;
    TwinkleData data;
};
static_assert(sizeof(GCCancelNotice) == 12);

// To the storage service: keep (request 0) or delete (request 1) the unfinished mining of the character.
struct GDModifyUPTUserInfo
{
    uint8_t c, size, head, sub;
    uint16_t user;
    char name[11];
    uint8_t pad;
    uint16_t type;
    int32_t stage;
    uint8_t request;
    uint8_t pad2[3];
};
static_assert(sizeof(GDModifyUPTUserInfo) == 28);

// Its answer.
struct DGModifyUPTUserInfo
{
    uint8_t c, size, head, sub;
    uint16_t user;
    uint8_t request;
    uint8_t result;
};
static_assert(sizeof(DGModifyUPTUserInfo) == 8);
// The unfinished mining found at log-in: found 0 none, 1 the type and stage below, kCheckUnread the storage
// could not read it (the name is the asker's).
constexpr uint8_t kCheckUnread = 2;

struct DGCheckUPTUserInfo
{
    uint8_t c, size, head, sub;
    uint16_t user;
    uint8_t found;
    char name[11];
    uint16_t type;
    int32_t stage;
};
static_assert(sizeof(DGCheckUPTUserInfo) == 24);
#pragma pack(pop)
} // namespace MineMsg
