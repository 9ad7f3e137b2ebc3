#pragma once
// The companion client messages (head 4E) and the world server's companion storage messages that the
// storage service's own headers do not carry. Integers little-endian unless said.
#include "common/packet_frame.h"

#include <cstdint>

namespace PexiMsg
{
constexpr uint8_t kHead = 0x4E;
constexpr uint8_t kList = 0x02;
constexpr uint8_t kLife = 0x03;
constexpr uint8_t kUseResult = 0x04;
constexpr uint8_t kItemOne = 0x05;
constexpr uint8_t kEquipment = 0x06;
constexpr uint8_t kCondition = 0x07;
constexpr uint8_t kCombatNotice = 0x12;
constexpr uint8_t kShown = 0x14;
constexpr uint8_t kPeriodList = 0x20;
constexpr uint8_t kPeriodInfo = 0x21;
constexpr uint8_t kPeriodDelete = 0x22;
constexpr uint8_t kConditionSave = 0x23;

#pragma pack(push, 1)
// C1 06 4E 03 / 04 / 07: a slot and one byte (life, the emptied mark 1, the condition flag).
struct GCSlotByte
{
    PBMSG_HEAD2 h;
    uint8_t slot;
    uint8_t value;
};
static_assert(sizeof(GCSlotByte) == 6);

// C1 12 4E 05
struct GCItemOne
{
    PBMSG_HEAD2 h;
    uint8_t position;
    uint8_t item[12];
    uint8_t pad17;
};
static_assert(sizeof(GCItemOne) == 18);

// C1 12 4E 06: the object index high byte first.
struct GCEquipment
{
    PBMSG_HEAD2 h;
    uint8_t indexH, indexL;
    uint8_t item[12];
};
static_assert(sizeof(GCEquipment) == 18);

// C1 0A 4E 12: both indexes high byte first.
struct GCCombatNotice
{
    PBMSG_HEAD2 h;
    uint8_t slot;
    uint8_t type;
    uint8_t userH, userL;
    uint8_t targetH, targetL;
};
static_assert(sizeof(GCCombatNotice) == 10);

// C2 0A 4E 14: both fields high byte first.
struct GCShown
{
    PWMSG_HEAD2 h;
    uint8_t one;
    uint8_t indexH, indexL;
    uint8_t codeH, codeL;
};
static_assert(sizeof(GCShown) == 10);

// C1 0C 4E 21
struct GCPeriodInfo
{
    PBMSG_HEAD2 h;
    uint16_t code;
    uint16_t position;
    int32_t expiry;
};
static_assert(sizeof(GCPeriodInfo) == 12);

struct PeriodListRecord
{
    uint16_t code;
    uint8_t pad2[2];
    int32_t expiry;
    uint16_t position;
    uint8_t pad10[2];
};
static_assert(sizeof(PeriodListRecord) == 12);

// C2 4E 20: head, one padding byte, the count; then count records.
struct GCPeriodListHead
{
    PWMSG_HEAD2 h;
    uint8_t pad5;
    uint16_t count;
};
static_assert(sizeof(GCPeriodListHead) == 8);

// C1 1C 4E 22 to the storage service
struct GDPeriodDelete
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t pad15;
    uint16_t index;
    uint16_t code;
    uint32_t serial;
    uint8_t expired;
    uint8_t pad25[3];
};
static_assert(sizeof(GDPeriodDelete) == 28);

struct ConditionRecord
{
    uint8_t type;
    uint8_t slot;
    uint16_t progress;
};
static_assert(sizeof(ConditionRecord) == 4);

// C1 18 4E 23 to the storage service
struct GDConditionSave
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t pad15;
    ConditionRecord records[2];
};
static_assert(sizeof(GDConditionSave) == 24);
#pragma pack(pop)
} // namespace PexiMsg
