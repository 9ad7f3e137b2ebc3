#pragma once
// The pentagram jewels of the storage service (KsPentagramMsg): heads E0 (list), E1 (write several),
// E2 (delete, a dispatcher step) and E3 (write one), each jewel in a 17-byte record. Integers
// little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsPentagramMsg
{
constexpr uint8_t kListHead = 0xE0;
constexpr int kListMax = 240; // the answer stays within 4096 bytes
// The count of a list whose read failed (no record follows): not an empty list, whose free jewel indexes the
// world server would hand out over the stored jewels.
constexpr uint8_t kListUnread = 0xFF;
constexpr int kRanks = 5;

#pragma pack(push, 1)
struct JewelRecord
{
    uint8_t place; // answers: the place asked for; ignored in E1
    uint8_t jewelIndex;
    uint8_t mainAttribute;
    uint8_t itemType;
    uint16_t itemIndex;
    uint8_t jewelLevel;
    struct
    {
        uint8_t option;
        uint8_t level;
    } ranks[kRanks];
};
static_assert(sizeof(JewelRecord) == 17);

// E0
struct GDList
{
    PBMSG_HEAD h;
    uint8_t pad3;
    uint32_t index;
    uint8_t place;
    uint8_t pad9[3];
    uint32_t guid;
    char account[11];
    char name[11];
};
static_assert(sizeof(GDList) == 38);

// C2 E0: count records follow.
struct DGListHead
{
    PWMSG_HEAD h;
    uint8_t count;
    uint32_t index;
    uint32_t place;
};
static_assert(sizeof(DGListHead) == 13);

// E1: count records follow.
struct GDWriteHead
{
    PBMSG_HEAD h;
    uint8_t pad3[5];
    uint32_t guid;
    char account[11];
    char name[11];
    uint8_t place;
    uint8_t count;
};
static_assert(sizeof(GDWriteHead) == 36);

// E3: one record, its place in its byte 0.
struct GDWriteOne
{
    PBMSG_HEAD h;
    uint8_t pad3;
    uint32_t guid;
    char account[11];
    char name[11];
    JewelRecord record;
};
static_assert(sizeof(GDWriteOne) == 47);
#pragma pack(pop)
}
