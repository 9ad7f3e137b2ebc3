#pragma once
// The union and rival messages of the extended storage service: join (E5), break (E6), kick (EB
// 01), the union list (E9), and the relationship list (E7) and notification (E8) the service
// pushes. Offsets count from the frame's first byte; integers are little-endian; bytes that no
// field covers are zero.
#include "common/packet_frame.h"

#include <cstdint>

namespace QuorinUnionMsg
{
constexpr uint8_t kJoin = 0xE5;
constexpr uint8_t kBreak = 0xE6;
constexpr uint8_t kList = 0xE7;
constexpr uint8_t kNotification = 0xE8;
constexpr uint8_t kUnionList = 0xE9;
constexpr uint8_t kKick = 0xEB;
constexpr uint8_t kKickSub = 0x01;

constexpr int kRelationUnion = 1;
constexpr int kRelationRival = 2;
constexpr uint8_t kResultRefused = 0;
constexpr uint8_t kResultDone = 1;
constexpr uint8_t kResultSiege = 16;
constexpr uint8_t kNotifyChanged = 1;
constexpr uint8_t kNotifyDissolved = 16;
constexpr size_t kMaxListed = 100;

#pragma pack(push, 1)
struct RelationShipReq // C1, 20 (E5 and E6)
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t requestIndex;
    uint16_t targetIndex;
    uint8_t type;
    uint8_t zero9[3];
    int32_t requestNumber;
    int32_t targetNumber;
};
static_assert(sizeof(RelationShipReq) == 20);

struct RelationShipJoinAns // C1, 40 (E6 sends its first 20 bytes)
{
    PBMSG_HEAD h;
    uint8_t flag;
    uint16_t requestIndex;
    uint16_t targetIndex;
    uint8_t result;
    uint8_t type;
    uint8_t zero10[2];
    int32_t requestNumber;
    int32_t targetNumber;
    char requestName[9];
    char targetName[9];
    uint8_t zero38[2];
};
static_assert(sizeof(RelationShipJoinAns) == 40);
constexpr int kBreakAnsSize = 20;

struct UnionKickReq // C1, 23
{
    PBMSG_HEAD2 h;
    uint16_t index;
    uint8_t type;
    char masterName[8];
    char memberName[8];
};
static_assert(sizeof(UnionKickReq) == 23);

struct UnionKickAns // C1, 28
{
    PBMSG_HEAD2 h;
    uint8_t flag;
    uint8_t zero5;
    uint16_t index;
    uint8_t type;
    uint8_t result;
    char masterName[9];
    char memberName[9];
};
static_assert(sizeof(UnionKickAns) == 28);

struct UnionListReq // C1, 12
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    uint8_t zero6[2];
    int32_t masterNumber;
};
static_assert(sizeof(UnionListReq) == 12);

struct RelationShipList // C2, 420
{
    PWMSG_HEAD h;
    uint8_t zero4;
    uint8_t type;
    uint8_t count;
    char masterName[9];
    int32_t masterNumber;
    int32_t numbers[kMaxListed];
};
static_assert(sizeof(RelationShipList) == 420);

struct RelationShipNotification // C2, 408
{
    PWMSG_HEAD h;
    uint8_t zero4;
    uint8_t code;
    uint8_t count;
    uint8_t zero7;
    int32_t numbers[kMaxListed];
};
static_assert(sizeof(RelationShipNotification) == 408);

struct UnionListHead // C2, 16 + 41 x n
{
    PWMSG_HEAD h;
    uint8_t count;
    uint8_t result;
    uint16_t index;
    uint32_t tick;
    uint8_t rivalCount;
    uint8_t unionMemberCount;
    uint8_t zero14[2];
};
static_assert(sizeof(UnionListHead) == 16);

struct UnionListEntry // 41
{
    uint8_t memberCount;
    uint8_t mark[32];
    char name[8];
};
static_assert(sizeof(UnionListEntry) == 41);
#pragma pack(pop)
} // namespace QuorinUnionMsg
