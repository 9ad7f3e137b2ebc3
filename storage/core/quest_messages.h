#pragma once
// The quest system's current quest with its kill counters (KsQuestMsg, heads 13 and 14, C1 without a
// sub code) and the custom quest chain's step (KsCustomQuestMsg, head B8, C1 with the sub code at
// byte 3). Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsQuestMsg
{
constexpr uint8_t kLoadHead = 0x13;
constexpr uint8_t kStateHead = 0x14;
constexpr int kValues = 11; // the quest and five monster/kill pairs

#pragma pack(push, 1)
struct GDLoad
{
    PBMSG_HEAD h;
    uint8_t pad3;
    int32_t index;
    char name[10];
};
static_assert(sizeof(GDLoad) == 18);

// The save (head 14) and the load's answer (head 14) share the layout; the save leaves index unread.
struct QuestState
{
    PBMSG_HEAD h;
    uint8_t pad3;
    int32_t index;
    char name[10];
    uint8_t pad18[2];
    int32_t values[kValues];
};
static_assert(sizeof(QuestState) == 64);
#pragma pack(pop)
}

namespace KsCustomQuestMsg
{
constexpr uint8_t kHead = 0xB8;

#pragma pack(push, 1)
struct GDStep
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char name[11];
    uint8_t pad17[3];
    int32_t step;
};
static_assert(sizeof(GDStep) == 24);

using DGStep = GDStep;
constexpr int kLoadSize = 17; // 01 ends after the name
constexpr int32_t kStepUnread = -1; // the answer's step when the stored one could not be read
#pragma pack(pop)
}
