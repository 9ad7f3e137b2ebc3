#pragma once
// The warehouse family of the storage service as the world server speaks it: the load request and its two
// answers, the save and the money save. Offsets count from the frame's first byte; integers little-endian.
#include "common/packet_frame.h"
#include "world/wire/item_encoding.h"

#include <cstddef>
#include <cstdint>

namespace KsWarehouseLinkMsg
{
constexpr uint8_t kWarehouseList = 0x08;
constexpr uint8_t kWarehouseSave = 0x09;
constexpr uint8_t kNoWarehouse = 0x10;
constexpr uint8_t kWarehouseMoney = 0x12;
constexpr int kPositions = 240;

#pragma pack(push, 1)
// C1 10 08: the request.
struct WarehouseRequest
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t accountEnd;
    uint16_t index;
};
static_assert(sizeof(WarehouseRequest) == 16);

// C2 08 (the answer) and C2 09 (the save): the answer's account field runs to byte 14 with its end.
struct WarehouseList
{
    PWMSG_HEAD h;
    char account[10];
    uint8_t accountEnd;
    uint8_t zero15;
    uint16_t index;
    uint8_t zero18[2];
    int32_t money;
    StoredItemRecord items[kPositions];
    int16_t lockCode;
    uint8_t zero7706[2];
};
static_assert(sizeof(WarehouseList) == 7708);
static_assert(offsetof(WarehouseList, index) == 16 && offsetof(WarehouseList, money) == 20 &&
              offsetof(WarehouseList, items) == 24 && offsetof(WarehouseList, lockCode) == 7704);
// What the answer handler reads: up to the end of the lock code.
constexpr int kWarehouseListRead = 7706;

// C1 10 10: no warehouse is stored yet.
struct NoWarehouse
{
    PBMSG_HEAD h;
    char account[11];
    uint16_t index;
};
static_assert(sizeof(NoWarehouse) == 16);

// C1 14 12: the warehouse money alone.
struct WarehouseMoneySave
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t accountEnd;
    uint16_t index;
    int32_t money;
};
static_assert(sizeof(WarehouseMoneySave) == 20 && offsetof(WarehouseMoneySave, money) == 16);
#pragma pack(pop)
} // namespace KsWarehouseLinkMsg
