#pragma once
// The gens faction messages of the extended storage service (head F8, sub code at byte 3).
// Offsets count from the frame's first byte; integers are little-endian; bytes that no field
// covers are zero.
#include "common/packet_frame.h"

#include <cstdint>

namespace GensMsg
{
constexpr uint8_t kHead = 0xF8;
constexpr int kKillNames = 10;

#pragma pack(push, 1)
struct InfoReq // 01, 17 (also 09)
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t indexH;
    uint8_t indexL;
};
static_assert(sizeof(InfoReq) == 17);

// notRegistered: 0 the record below, 1 no record, kInfoUnread the record could not be read.
constexpr int32_t kInfoUnread = 2;

struct InfoAns // 02, 28
{
    PBMSG_HEAD2 h;
    uint8_t influence;
    uint8_t zero5;
    uint16_t indexH;
    uint16_t indexL;
    uint8_t zero10[2];
    int32_t points;
    int32_t notRegistered;
    int32_t gensClass;
    int32_t rank;
};
static_assert(sizeof(InfoAns) == 28);

struct RegReq // 03, 34
{
    PBMSG_HEAD2 h;
    uint8_t unused4[11];
    char name[11];
    uint8_t influence;
    uint8_t unused27[5];
    uint8_t indexH;
    uint8_t indexL;
};
static_assert(sizeof(RegReq) == 34);

struct RegAns // 04, 8
{
    PBMSG_HEAD2 h;
    uint8_t result;
    uint8_t influence;
    uint8_t indexH;
    uint8_t indexL;
};
static_assert(sizeof(RegAns) == 8);

struct SecedeReq // 05, 22
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t unused15[5];
    uint8_t indexH;
    uint8_t indexL;
};
static_assert(sizeof(SecedeReq) == 22);

struct SecedeAns // 06, 7
{
    PBMSG_HEAD2 h;
    uint8_t result;
    uint8_t indexH;
    uint8_t indexL;
};
static_assert(sizeof(SecedeAns) == 7);

struct SaveReq // 07, 24
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t unused15;
    uint32_t points;
    int32_t gensClass;
};
static_assert(sizeof(SaveReq) == 24);

struct KillListSave // 08, 176
{
    PBMSG_HEAD2 h;
    uint8_t unused4[11];
    char name[11];
    char killNames[kKillNames][11];
    int32_t killCounts[kKillNames];
};
static_assert(sizeof(KillListSave) == 176);

struct KillListAns // 0A, 176
{
    PBMSG_HEAD2 h;
    char name[11];
    char killNames[kKillNames][11];
    uint8_t failed; // 1: the list could not be read, it is not the character's
    uint8_t zero126[6];
    uint8_t indexH;
    uint8_t indexL;
    uint8_t zero134[2];
    int32_t killCounts[kKillNames];
};
static_assert(sizeof(KillListAns) == 176);

struct RewardCheckReq // 0C, 24
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t unused15;
    uint16_t indexH;
    uint16_t indexL;
    int32_t influence;
};
static_assert(sizeof(RewardCheckReq) == 24);

struct RewardCheckAns // 0D, 20
{
    PBMSG_HEAD2 h;
    int32_t result;
    int32_t influence;
    int32_t gensClass;
    uint8_t indexH;
    uint8_t indexL;
    uint8_t zero18[2];
};
static_assert(sizeof(RewardCheckAns) == 20);

struct NameReq // 0E, 15
{
    PBMSG_HEAD2 h;
    char name[11];
};
static_assert(sizeof(NameReq) == 15);

struct MemberCountAns // 10, 12
{
    PBMSG_HEAD2 h;
    int32_t first;
    int32_t second;
};
static_assert(sizeof(MemberCountAns) == 12);

struct RewardDayReq // 13, 6
{
    PBMSG_HEAD2 h;
    uint8_t indexH;
    uint8_t indexL;
};
static_assert(sizeof(RewardDayReq) == 6);

struct RewardDayAns // 14, 12
{
    PBMSG_HEAD2 h;
    uint8_t indexH;
    uint8_t indexL;
    uint8_t zero6[2];
    int32_t rewardDay;
};
static_assert(sizeof(RewardDayAns) == 12);
#pragma pack(pop)
} // namespace GensMsg
