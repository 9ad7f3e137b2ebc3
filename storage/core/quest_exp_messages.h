#pragma once
// The episode-quest progress of the storage service (KsQuestExpMsg): head F6 saves records (C2), head
// F7 loads them (C1), answered by a C2 frame with head F6. Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsQuestExpMsg
{
constexpr uint8_t kSaveHead = 0xF6;
constexpr uint8_t kLoadHead = 0xF7;
constexpr int kSaveMax = 25;
constexpr int kLoadMax = 24; // the world keeps episodes 0-24
constexpr int kBlocks = 3;
constexpr int kBlockSize = 5;
constexpr int kEpisodeMax = 24;
constexpr int kSwitchMax = 255;

#pragma pack(push, 1)
// One episode: key = episode * 65536 + quest switch.
struct EpisodeRecord
{
    uint32_t key;
    int16_t state;
    uint8_t blocks[kBlocks][kBlockSize];
    uint8_t pad21[3];
    int64_t startDate;
    int64_t endDate;
};
static_assert(sizeof(EpisodeRecord) == 40);

// F6: count records follow.
struct GDSaveHead
{
    PWMSG_HEAD h;
    uint8_t count;
    char name[11];
};
static_assert(sizeof(GDSaveHead) == 16);

// F7
struct GDLoad
{
    PBMSG_HEAD h;
    uint8_t pad3;
    int32_t index;
    char name[11];
};
static_assert(sizeof(GDLoad) == 19);

// C2 F6: count records follow.
struct DGLoadHead
{
    PWMSG_HEAD h;
    uint8_t count;
    uint8_t pad5[3];
    int32_t index;
};
static_assert(sizeof(DGLoadHead) == 12);
#pragma pack(pop)
}
