#pragma once
// The guild messages of the extended storage service: create, destroy, members, member
// information and list, score, notice, guild period buffs, status and type. Offsets count from the
// frame's first byte; integers are little-endian; bytes that no field covers are zero.
#include "common/packet_frame.h"

#include <cstdint>

namespace QuorinGuildMsg
{
constexpr uint8_t kCreate = 0x30;
constexpr uint8_t kDestroy = 0x31;
constexpr uint8_t kMemberAdd = 0x32;
constexpr uint8_t kMemberDel = 0x33;
constexpr uint8_t kMemberInfo = 0x35;
constexpr uint8_t kMemberList = 0x36;
constexpr uint8_t kScore = 0x37;
constexpr uint8_t kNotice = 0x38;
constexpr uint8_t kMemberAddWithoutIndex = 0x39;
constexpr uint8_t kPeriodBuff = 0x53;
constexpr uint8_t kAssignStatus = 0xE1;
constexpr uint8_t kAssignType = 0xE2;
constexpr uint8_t kPeriodBuffInsertSub = 0x01;
constexpr uint8_t kPeriodBuffDeleteSub = 0x02;
// 39 is the 32 request without the object index.
constexpr int kMemberAddWithoutIndexSize = 23;

#pragma pack(push, 1)
struct GuildCreateReq // C1, 58
{
    PBMSG_HEAD h;
    char guildName[9];
    char master[11];
    uint8_t mark[32];
    uint8_t indexH;
    uint8_t indexL;
    uint8_t guildType;
};
static_assert(sizeof(GuildCreateReq) == 58);

struct GuildCreateAns // C1, 68
{
    PBMSG_HEAD h;
    uint8_t result;
    uint8_t flag;
    uint8_t zero5[3];
    int32_t number;
    uint8_t indexH;
    uint8_t indexL;
    char master[11];
    char guildName[9];
    uint8_t mark[32];
    uint8_t zero66[2];
};
static_assert(sizeof(GuildCreateAns) == 68);

struct GuildDestroyReq // C1, 23 (the same layout serves the member removal)
{
    PBMSG_HEAD h;
    uint8_t indexH;
    uint8_t indexL;
    char guildName[8];
    char name[10];
};
static_assert(sizeof(GuildDestroyReq) == 23);

struct GuildDestroyAns // C1, 27 (the same layout serves the member removal)
{
    PBMSG_HEAD h;
    uint8_t result;
    uint8_t flag;
    uint8_t indexH;
    uint8_t indexL;
    char guildName[9];
    char name[11];
};
static_assert(sizeof(GuildDestroyAns) == 27);

struct GuildMemberAddReq // C1, 25 (39 ends after the member name)
{
    PBMSG_HEAD h;
    char guildName[9];
    char member[11];
    uint8_t indexH;
    uint8_t indexL;
};
static_assert(sizeof(GuildMemberAddReq) == 25);

struct GuildMemberAddAns // C1, 30
{
    PBMSG_HEAD h;
    uint8_t result;
    uint8_t flag;
    uint8_t indexH;
    uint8_t indexL;
    char guildName[9];
    char member[11];
    uint8_t zero27;
    uint16_t serverCode;
};
static_assert(sizeof(GuildMemberAddAns) == 30);

struct GuildMemberAddWithoutIndexAns // C1, 30
{
    PBMSG_HEAD h;
    uint8_t result;
    uint8_t flag;
    char guildName[9];
    char member[11];
    uint8_t zero25;
    uint16_t serverCode;
    int16_t memberIndex;
};
static_assert(sizeof(GuildMemberAddWithoutIndexAns) == 30);

struct GuildMemberInfoReq // C1, 15
{
    PBMSG_HEAD h;
    uint8_t indexH; // big-endian: high byte first
    uint8_t indexL;
    char name[10];
};
static_assert(sizeof(GuildMemberInfoReq) == 15);

struct GuildMemberInfoAns // C1, 28
{
    PBMSG_HEAD h;
    char guildName[9];
    char member[11];
    uint8_t status;
    uint8_t guildType;
    uint8_t zero25;
    uint16_t serverCode;
};
static_assert(sizeof(GuildMemberInfoAns) == 28);

struct GuildMemberListHead // C2, 88 + 14 x n
{
    PWMSG_HEAD h;
    int32_t number;
    char guildName[9];
    char master[11];
    uint8_t mark[32];
    int32_t score;
    uint8_t guildType;
    uint8_t zero65[3];
    int32_t unionNumber;
    int32_t rivalNumber;
    char rivalName[9];
    uint8_t count;
    uint8_t zero86[2];
};
static_assert(sizeof(GuildMemberListHead) == 88);

struct GuildMemberListEntry // 14
{
    char name[11];
    uint8_t status;
    uint16_t serverCode;
};
static_assert(sizeof(GuildMemberListEntry) == 14);

struct GuildScore // C1, 16: relayed with its own size
{
    PBMSG_HEAD h;
    char guildName[9];
    int32_t score;
};
static_assert(sizeof(GuildScore) == 16);

struct GuildNotice // C1, 140: relayed as it came
{
    PBMSG_HEAD h;
    char guildName[9];
    uint8_t notice[128];
};
static_assert(sizeof(GuildNotice) == 140);

struct GuildPeriodBuffDeleteHead // C1, 6 + 2 x count guild numbers (uint16)
{
    PBMSG_HEAD2 h;
    int8_t count;
    uint8_t unused5;
};
static_assert(sizeof(GuildPeriodBuffDeleteHead) == 6);

struct GuildPeriodBuffInsert // C1, 32
{
    PBMSG_HEAD2 h;
    char guildName[9];
    uint8_t unused13;
    uint16_t buffIndex;
    int8_t effectType1;
    int8_t effectType2;
    uint8_t unused18[2];
    int32_t duration;
    int64_t expireDate;
};
static_assert(sizeof(GuildPeriodBuffInsert) == 32);

struct GuildAssignStatusReq // C1, 28
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    uint8_t assignType;
    uint8_t status;
    char guildName[9];
    char member[11];
};
static_assert(sizeof(GuildAssignStatusReq) == 28);

struct GuildAssignStatusAns // C1, 30
{
    PBMSG_HEAD h;
    uint8_t flag;
    uint16_t index;
    uint8_t assignType;
    uint8_t result;
    uint8_t status;
    char guildName[9];
    char member[11];
    uint8_t zero29;
};
static_assert(sizeof(GuildAssignStatusAns) == 30);

struct GuildAssignTypeReq // C1, 16
{
    PBMSG_HEAD h;
    uint8_t zero3;
    uint16_t index;
    uint8_t guildType;
    char guildName[9];
};
static_assert(sizeof(GuildAssignTypeReq) == 16);

struct GuildAssignTypeAns // C1, 18
{
    PBMSG_HEAD h;
    uint8_t flag;
    uint16_t index;
    uint8_t guildType;
    uint8_t result;
    char guildName[9];
    uint8_t zero17;
};
static_assert(sizeof(GuildAssignTypeAns) == 18);
#pragma pack(pop)
} // namespace QuorinGuildMsg
