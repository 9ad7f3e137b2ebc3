#pragma once
// The two extra item boxes of a character in the storage service, each one binary column of 32-byte
// stored item records: the companion inventory (KsPexiMsg, heads F1 load and F2 save) and the event
// inventory (KsEventInventoryMsg, heads E6 load and E7 save, the save a dispatcher step).
#include "common/packet_frame.h"

#include <cstdint>

namespace KsItemBoxMsg
{
constexpr uint8_t kPexiLoadHead = 0xF1;
constexpr uint8_t kPexiSaveHead = 0xF2;
constexpr uint8_t kEventLoadHead = 0xE6;
constexpr int kItemRecord = 32;
constexpr int kPexiBox = 102 * kItemRecord;
constexpr int kEventBox = 32 * kItemRecord;

#pragma pack(push, 1)
// F1 and E6
struct GDLoad
{
    PBMSG_HEAD h;
    char account[11];
    char name[11];
    uint8_t pad25;
    int16_t index;
};
static_assert(sizeof(GDLoad) == 28);

struct DGPexiBox
{
    PWMSG_HEAD h;
    uint8_t items[kPexiBox];
    uint8_t subEquip; // 255 when it could not be read
    uint8_t pad3269;
    int16_t index;
};
static_assert(sizeof(DGPexiBox) == 3272);

struct DGEventBox
{
    PWMSG_HEAD h;
    uint8_t items[kEventBox];
    int16_t index;
};
static_assert(sizeof(DGEventBox) == 1030);

// F2: the name fills up to ten bytes and is ended here.
struct GDPexiSave
{
    PWMSG_HEAD h;
    char account[11];
    char name[10];
    uint8_t pad25;
    uint8_t items[kPexiBox];
};
static_assert(sizeof(GDPexiSave) == 26 + kPexiBox);
#pragma pack(pop)
}
