#pragma once
// A character's chat block list (KsChatBlockMsg, head 6E, C1 with the sub code at byte 3; the list
// answer is C2). Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsChatBlockMsg
{
constexpr uint8_t kHead = 0x6E;
constexpr int kSlots = 20;

#pragma pack(push, 1)
struct Entry
{
    uint8_t inUse;
    int8_t slotNum;
    char name[11];
};
static_assert(sizeof(Entry) == 13);

// 00 (ends after the name), 01 and 02.
struct GDBlock
{
    PBMSG_HEAD2 h;
    int32_t index;
    char name[11];
    Entry entry; // its in-use byte is not read
};
static_assert(sizeof(GDBlock) == 32);
constexpr int kLoadSize = 19;

struct DGList
{
    PWMSG_HEAD2 h;
    uint8_t pad5[3];
    int32_t index;
    uint8_t failed; // 1: the list could not be read, it is not the character's
    uint8_t pad13[10];
    uint8_t count;
    Entry entries[kSlots];
};
static_assert(sizeof(DGList) == 284);
#pragma pack(pop)
}
