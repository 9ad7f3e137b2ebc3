#pragma once
// The unfinished mining record of the storage service (KsMineMsg, head 4C, C1 with the sub code at byte
// 3). Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsMineMsg
{
constexpr uint8_t kHead = 0x4C;

#pragma pack(push, 1)
// 00: store (mode 0) or delete (mode 1) the record.
struct GDModify
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char name[11];
    uint8_t pad17;
    uint16_t twinkleType;
    int32_t stage;
    uint8_t mode;
};
static_assert(sizeof(GDModify) == 25);

struct DGModify
{
    PBMSG_HEAD2 h;
    uint16_t index;
    uint8_t mode;
    uint8_t one;
};
static_assert(sizeof(DGModify) == 8);

// 01: the record of a character that connects.
struct GDCheck
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char name[11];
};
static_assert(sizeof(GDCheck) == 17);

// exists: 0 no record, 1 the record below, kCheckUnread the record could not be read (the name is the asker's).
constexpr uint8_t kCheckUnread = 2;

struct DGCheck
{
    PBMSG_HEAD2 h;
    uint16_t index;
    uint8_t exists;
    char name[11];
    int16_t twinkleType;
    int32_t stage;
};
static_assert(sizeof(DGCheck) == 24);
#pragma pack(pop)
}
