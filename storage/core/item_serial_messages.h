#pragma once
// The item serial and pet-item family of the storage service (KsItemSerialMsg): serials for new
// items (heads 0x52 and 0x55) and the levels of the levelling pets (heads 0x56 and 0x57). Offsets
// count from the frame's first byte; integers are little-endian.
#include "common/packet_frame.h"

#include <cstddef>
#include <cstdint>

namespace KsItemSerialMsg
{
constexpr uint8_t kItemSerial = 0x52;
constexpr uint8_t kPetItemSerial = 0x55;
constexpr uint8_t kPetItemInfo = 0x56;
constexpr uint8_t kPetItemSave = 0x57;

#pragma pack(push, 1)
// The item as the world server describes it; the answer carries it back unchanged.
struct SerialItemFields
{
    uint16_t itemCode;
    uint8_t level;
    uint8_t durability;
    uint8_t skill;
    uint8_t luck;
    uint8_t option;
    uint8_t excellent;
    uint32_t objectIndex;
    uint16_t lootIndex;
    uint8_t setOption;
    uint8_t socketCount;
    uint64_t expiry;
    uint8_t sockets[5];
    uint8_t mainAttribute;
};
static_assert(sizeof(SerialItemFields) == 30);

struct GDItemSerial // C1, 40 (heads 0x52 and 0x55)
{
    PBMSG_HEAD h;
    uint8_t x;
    uint8_t y;
    uint8_t unused1;
    uint16_t destination;
    SerialItemFields item;
    uint8_t unused2[2];
};
static_assert(sizeof(GDItemSerial) == 40);
static_assert(offsetof(GDItemSerial, item) + offsetof(SerialItemFields, objectIndex) == 16 &&
              offsetof(GDItemSerial, item) + offsetof(SerialItemFields, expiry) == 24);

struct DGItemSerial // C1, 48 (head 0x52 for both requests)
{
    PBMSG_HEAD h;
    uint8_t x;
    uint8_t y;
    uint8_t zero1;
    uint16_t destination;
    uint64_t serial;
    SerialItemFields item;
    uint8_t zero2[2];
};
static_assert(sizeof(DGItemSerial) == 48);
static_assert(offsetof(DGItemSerial, item) + offsetof(SerialItemFields, objectIndex) == 24 &&
              offsetof(DGItemSerial, item) + offsetof(SerialItemFields, sockets) == 40);

struct GDPetItemInfoHead // C2, 24, then n entries
{
    PWMSG_HEAD h;
    char account[10];
    uint8_t unused[2];
    uint16_t index;
    uint8_t mode; // 0 inventory, 1 warehouse
    uint8_t count;
    uint16_t battlefield;
    uint16_t serverGroup;
};
static_assert(sizeof(GDPetItemInfoHead) == 24);

struct GDPetItemInfoEntry // 16
{
    uint8_t position;
    uint8_t unused[7];
    uint64_t serial;
};
static_assert(sizeof(GDPetItemInfoEntry) == 16);

struct DGPetItemInfoHead // C2, 20, then n entries
{
    PWMSG_HEAD h;
    char account[10];
    uint8_t zero;
    uint8_t pad;
    uint16_t index;
    uint8_t mode;
    uint8_t count;
};
static_assert(sizeof(DGPetItemInfoHead) == 20);

struct DGPetItemInfoEntry // 32
{
    uint8_t position;
    uint8_t pad1[7];
    uint64_t serial;
    uint8_t level;
    uint8_t pad2[7];
    int64_t experience;
};
static_assert(sizeof(DGPetItemInfoEntry) == 32);

struct GDPetItemSaveHead // C2, 10, then n entries
{
    PWMSG_HEAD h;
    uint8_t count;
    uint8_t pad;
    uint16_t battlefield;
    uint16_t serverGroup;
};
static_assert(sizeof(GDPetItemSaveHead) == 10);

struct GDPetItemSaveEntry // 24
{
    uint64_t serial;
    uint8_t level;
    uint8_t pad[7];
    int64_t experience;
};
static_assert(sizeof(GDPetItemSaveEntry) == 24);
#pragma pack(pop)
}
