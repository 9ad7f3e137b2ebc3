#pragma once
// The companions' small records (KsPexiMsg, head 4E, C1 with the sub code at byte 3): the
// sub-equipment slot, the expiry records of time-limited companion items and the option conditions
// of the two companions in use. Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsPexiMsg
{
constexpr uint8_t kHead = 0x4E;
constexpr int kPeriodsMax = 102;
constexpr int kConditions = 2;

#pragma pack(push, 1)
// 20 and 24: the character asking.
struct GDCharacter
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t pad15;
    uint16_t index;
};
static_assert(sizeof(GDCharacter) == 18);

// 21
struct GDPeriodInsert
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char name[11];
    uint8_t pad17;
    uint16_t itemCode;
    uint8_t pad20[4];
    uint64_t serial;
    int32_t firstTime;
    int32_t secondTime;
};
static_assert(sizeof(GDPeriodInsert) == 40);

// 22
struct GDPeriodUpdate
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t pad15;
    uint16_t index;
    uint16_t itemCode;
    uint32_t serial;
    int8_t state;
};
static_assert(sizeof(GDPeriodUpdate) == 25);

struct PeriodRecord
{
    uint16_t itemCode;
    uint8_t pad2[2];
    uint32_t serial;
    int32_t expiry;
};
static_assert(sizeof(PeriodRecord) == 12);

struct DGPeriodsHead
{
    PWMSG_HEAD2 h;
    uint8_t result; // 1 loaded, 0 the load failed
    int16_t index;
    uint8_t count;
    uint8_t pad9;
};
static_assert(sizeof(DGPeriodsHead) == 10);

struct DGPeriods
{
    DGPeriodsHead head;
    PeriodRecord records[kPeriodsMax];
};

struct Condition
{
    uint8_t type;
    uint8_t slotIndex;
    uint16_t value;
};
static_assert(sizeof(Condition) == 4);

// 24: the entry of slot i carries the stored condition of slot i. A load whose read failed has the type
// kConditionUnread in every entry: not a progress of 0, which the world server would save over the stored one.
constexpr uint8_t kConditionUnread = 0xFF;

struct DGConditions
{
    PBMSG_HEAD2 h;
    int16_t index;
    Condition entries[kConditions];
};
static_assert(sizeof(DGConditions) == 14);
#pragma pack(pop)
}
