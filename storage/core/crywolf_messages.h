#pragma once
// The crywolf family of the storage service (KsCrywolfMsg): the running values relayed to the
// server group (0xB0), and the stored event and occupation states (0xB1 load, 0xB2 save). All
// frames are C1; integers are little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsCrywolfMsg
{
constexpr uint8_t kSync = 0xB0;
constexpr uint8_t kInfoLoad = 0xB1;
constexpr uint8_t kInfoSave = 0xB2;

#pragma pack(push, 1)
struct CrywolfValues
{
    int32_t state;
    int32_t occupation;
    int32_t benefit;
    int32_t penalty;
    int32_t chaosRateBonus;
    int32_t jewelDropPenaltyRate;
    int32_t expPenaltyRate;
    int32_t monsterLifeReductionRate;
    int32_t bossLifeRefill;
};
static_assert(sizeof(CrywolfValues) == 36);

struct GDSync // 44
{
    PBMSG_HEAD h;
    uint8_t pad1;
    uint16_t serverGroup;
    uint8_t pad2[2];
    CrywolfValues values;
};
static_assert(sizeof(GDSync) == 44);

struct DGSync // 40, no group
{
    PBMSG_HEAD2 h; // sub 0x01
    CrywolfValues values;
};
static_assert(sizeof(DGSync) == 40);

struct GDInfoLoad // 6
{
    PBMSG_HEAD h;
    uint8_t pad;
    uint16_t serverGroup;
};
static_assert(sizeof(GDInfoLoad) == 6);

// found: 0 no row (the states are 0), 1 the row below, kInfoUnread the row could not be read.
constexpr uint8_t kInfoUnread = 2;

struct DGInfoLoad // 12
{
    PBMSG_HEAD h;
    uint8_t found;
    int32_t state;
    int32_t occupation;
};
static_assert(sizeof(DGInfoLoad) == 12);

struct GDInfoSave // 16
{
    PBMSG_HEAD h;
    uint8_t pad1;
    uint16_t serverGroup;
    uint8_t pad2[2];
    int32_t state;
    int32_t occupation;
};
static_assert(sizeof(GDInfoSave) == 16);

struct DGInfoSave // 4
{
    PBMSG_HEAD h;
    uint8_t result;
};
static_assert(sizeof(DGInfoSave) == 4);
#pragma pack(pop)
}
