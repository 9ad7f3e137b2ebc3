#pragma once
// The two cross-server tournaments of the storage service: the chaos castle final (KsChaosCastleFinalMsg,
// head F9) and the devil square final (KsDevilSquareFinalMsg, head FD), C1 with the sub code at byte 3,
// and their answers. A devil square final party is two characters, each an account and a name of 11
// bytes. Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsTournamentFinalMsg
{
constexpr uint8_t kChaosHead = 0xF9;
constexpr uint8_t kChaosRankHead = 0xF5;
constexpr uint8_t kDevilHead = 0xFD;
constexpr int kChaosRanksMax = 50;
constexpr int kDevilRanksMax = 102;

#pragma pack(push, 1)
// F9 A2: may the character enter?
struct GDChaosPermission
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t type;
    int32_t index;
};
static_assert(sizeof(GDChaosPermission) == 20);

// F9 A3 answer: the permission (-1 without a row), the object index.
struct DGChaosPermission
{
    PBMSG_HEAD2 h;
    int32_t permission;
    int32_t index;
};
static_assert(sizeof(DGChaosPermission) == 12);

// F9 A3 request: a ranking (list kind 1: the renewed one).
struct GDChaosRanking
{
    PBMSG_HEAD2 h;
    uint8_t type;
    uint8_t pad5[3];
    int32_t listKind;
};
static_assert(sizeof(GDChaosRanking) == 12);

struct ChaosRankEntry
{
    char name[11];
    uint8_t rank;
    int32_t points;
};
static_assert(sizeof(ChaosRankEntry) == 16);

// C2 F5
struct DGChaosRanking
{
    PWMSG_HEAD h;
    uint8_t count;
    uint8_t pad5[3];
    ChaosRankEntry entries[kChaosRanksMax];
};
static_assert(sizeof(DGChaosRanking) == 808);

// F9 A5: a notice for every world server of the group, relayed as F9 A4.
struct GDChaosNotice
{
    PBMSG_HEAD2 h;
    int32_t value;
    int32_t noticeType;
    uint16_t group;
};
static_assert(sizeof(GDChaosNotice) == 14);

struct DGChaosNotice
{
    PBMSG_HEAD2 h;
    int32_t value;
    int32_t noticeType;
};
static_assert(sizeof(DGChaosNotice) == 12);

// FD 00: may the party enter?
struct GDDevilCanEnter
{
    PBMSG_HEAD2 h;
    int32_t index;
    char account1[11];
    char name1[11];
    char account2[11];
    char name2[11];
    uint8_t type;
};
static_assert(sizeof(GDDevilCanEnter) == 53);

struct DGDevilCanEnter
{
    PBMSG_HEAD2 h;
    int32_t index;
    uint8_t enterCount;
    uint8_t result;
    uint8_t pad10[2];
};
static_assert(sizeof(DGDevilCanEnter) == 12);

// FD 02: a party's points.
struct GDDevilSave
{
    PBMSG_HEAD2 h;
    char account1[11];
    char name1[11];
    uint8_t pad26[2];
    int32_t level1;
    char account2[11];
    char name2[11];
    uint8_t pad54[2];
    int32_t level2;
    int32_t type;
    int32_t points;
    uint8_t flag;
};
static_assert(sizeof(GDDevilSave) == 69);

// FD 03 and FD 05: a tournament type.
struct GDDevilType
{
    PBMSG_HEAD2 h;
    uint8_t type;
};
static_assert(sizeof(GDDevilType) == 5);

struct DGDevilRenew
{
    PBMSG_HEAD2 h;
    uint8_t one;
};
static_assert(sizeof(DGDevilRenew) == 5);

struct DevilRankEntry
{
    char name1[11];
    char name2[11];
    int16_t serverCode1;
    int16_t serverCode2;
    uint8_t rank;
    uint8_t type;
    int32_t points;
    int32_t year;
    uint8_t month;
    uint8_t day;
    uint8_t pad38[2];
};
static_assert(sizeof(DevilRankEntry) == 40);

// C2 FD 05: count entries follow.
struct DGDevilRankingHead
{
    PWMSG_HEAD2 h;
    uint8_t count;
    uint8_t type;
};
static_assert(sizeof(DGDevilRankingHead) == 7);

// FD 06: a winner recorded.
struct GDDevilWinner
{
    PBMSG_HEAD2 h;
    char account[11];
    char name[11];
    uint8_t pad26[2];
    int32_t characterClass;
    int32_t type;
    int32_t year;
    uint8_t month;
    uint8_t dayFrom; // the reward days of the month
    uint8_t dayTo;
};
static_assert(sizeof(GDDevilWinner) == 43);

// FD 07: may the winner take the reward of that day?
struct GDDevilGetReward
{
    PBMSG_HEAD2 h;
    char account[11];
    char name[11];
    uint8_t pad26[2];
    int32_t group;
    int32_t index;
    int32_t year;
    uint8_t month;
    uint8_t day;
};
static_assert(sizeof(GDDevilGetReward) == 42);

struct DGDevilGetReward
{
    PBMSG_HEAD2 h;
    int32_t index;
    uint8_t result;
    uint8_t pad9[3];
};
static_assert(sizeof(DGDevilGetReward) == 12);
#pragma pack(pop)
}
