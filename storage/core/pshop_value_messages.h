#pragma once
// The prices of a personal shop's items in the storage service (KsPShopValueMsg): head E9 loads them
// (C1), head EB saves them (the count at byte 4), heads EC and ED (dispatcher steps) delete and move
// one. Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsPShopValueMsg
{
constexpr uint8_t kLoadHead = 0xE9;
constexpr uint8_t kSaveHead = 0xEB;
constexpr int kPricesMax = 32;
// The count of a load whose read failed: never a count of read prices, so the world server keeps what it
// holds unloaded and stores nothing over the stored prices.
constexpr uint8_t kPricesUnread = 0xFF;

#pragma pack(push, 1)
struct PriceRecord
{
    int32_t position;
    uint8_t pad4[4];
    int64_t serial;
    int32_t money;
    int16_t bless;
    int16_t soul;
    int16_t chaos;
    uint8_t pad26[6];
};
static_assert(sizeof(PriceRecord) == 32);

// E9
struct GDLoad
{
    PBMSG_HEAD h;
    char account[11];
    char name[11];
    uint8_t pad25[3];
    int32_t index;
};
static_assert(sizeof(GDLoad) == 32);

// C2 E9
struct DGLoad
{
    PWMSG_HEAD h;
    uint8_t count;
    uint8_t pad5[3];
    int32_t index;
    uint8_t pad12[4];
    PriceRecord prices[kPricesMax];
};
static_assert(sizeof(DGLoad) == 1040);

// EB: count records follow.
struct GDSaveHead
{
    PWMSG_HEAD h;
    uint8_t count;
    char account[11];
    char name[11];
    uint8_t pad27[5];
};
static_assert(sizeof(GDSaveHead) == 32);
#pragma pack(pop)
}
