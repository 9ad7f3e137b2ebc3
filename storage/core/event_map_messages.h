#pragma once
// Today's entries of a character into the instanced event maps (KsEventEntryMsg, head EF), the
// play-time event state of an account (KsPlayTimeMsg, head 79) and the blood castle score (head 0F
// sub 3D). C1 frames with the sub code at byte 3; integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsEventMapMsg
{
constexpr uint8_t kHead = 0xEF;
constexpr uint8_t kPlayTimeHead = 0x79;
constexpr int kEvents = 6;

#pragma pack(push, 1)
// EF FB
struct GDCountGet
{
    PBMSG_HEAD2 h;
    int32_t index;
    char name[11];
};
static_assert(sizeof(GDCountGet) == 19);

struct DGCount
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t pad15;
    int32_t index;
    uint8_t counts[kEvents]; // 255 when NULL
    uint8_t pad26[2];
};
static_assert(sizeof(DGCount) == 28);

// EF FC
struct GDCountSet
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t pad15[5];
    uint8_t counts[kEvents];
};
static_assert(sizeof(GDCountSet) == 26);

// EF FE: the request and the relayed notice.
struct BattleNotice
{
    PBMSG_HEAD2 h;
    uint8_t battleType;
    uint8_t battleState;
    uint16_t serverGroup;
};
static_assert(sizeof(BattleNotice) == 8);

// 79 03 (the request ends after the account), its answer, and 79 04.
struct PlayTime
{
    PBMSG_HEAD2 h;
    int32_t index;
    char account[11];
    uint8_t pad19;
    int32_t playTime; // -1 when NULL
    uint8_t grade;    // 255 when NULL
    uint8_t pad25[3];
};
static_assert(sizeof(PlayTime) == 28);
constexpr int kPlayTimeLoadSize = 19;

// 0F 3D
struct GDBloodCastleScore
{
    PBMSG_HEAD2 h;
    uint8_t pad4[13];
    char name[11];
    int32_t score;
};
static_assert(sizeof(GDBloodCastleScore) == 32);
#pragma pack(pop)
}
