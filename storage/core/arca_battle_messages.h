#pragma once
// The guild obelisk war of the storage service (KsArcaBattleMsg): head F8 (C1, sub at byte 3; the C2
// form with byte 4 FB), head E5, and their answers and relays. Guild names are 9-byte fields,
// character names 11-byte fields. Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsArcaBattleMsg
{
constexpr uint8_t kHead = 0xF8;
constexpr uint8_t kJoinUserHead = 0xE5;
constexpr int kWinnersMax = 5;
constexpr int kGuildsMax = 6;
constexpr int kTopRanks = 6;
constexpr int kAllMarksMax = 250;
constexpr int kJoinUsersMax = 200;

#pragma pack(push, 1)
// 30 guild registration, 32 member registration.
struct GDGuildJoin
{
    PBMSG_HEAD2 h;
    char name[11];
    char guildName[9];
    uint32_t guildNumber;
    uint16_t index;
};
static_assert(sizeof(GDGuildJoin) == 30);

// 31, 33: the result; 35 with the entry request's byte; 2B the top-rank answer.
struct DGResult
{
    PBMSG_HEAD2 h;
    uint8_t result;
    uint8_t echo;
    uint16_t index;
};
static_assert(sizeof(DGResult) == 8);

// 34 entry.
struct GDEnter
{
    PBMSG_HEAD2 h;
    char name[11];
    uint8_t echo;
    uint16_t index;
};
static_assert(sizeof(GDEnter) == 18);

struct WinnerEntry
{
    char guildName[9];
    uint8_t pad9[3];
    int32_t guildNumber;
    int16_t occupiedObelisk;
    int16_t obeliskGroup;
};
static_assert(sizeof(WinnerEntry) == 20);

// 38 winners stored (entries follow).
struct GDWinnersHead
{
    PBMSG_HEAD2 h;
    int8_t count;
    uint8_t pad5;
    uint16_t group;
};
static_assert(sizeof(GDWinnersHead) == 8);

// 3A winners.
struct DGWinners
{
    PBMSG_HEAD2 h;
    uint8_t count;
    uint8_t pad5[3];
    WinnerEntry entries[kWinnersMax];
};
static_assert(sizeof(DGWinners) == 108);

// 3E state stored and relayed, 41 and 47 relays, F0 acheron state: the group at 4.
struct GDGroupState
{
    PBMSG_HEAD2 h;
    uint16_t group;
    uint8_t state;
};
static_assert(sizeof(GDGroupState) == 7);

struct GDGroup
{
    PBMSG_HEAD2 h;
    uint16_t group;
};
static_assert(sizeof(GDGroup) == 6);

// 40 state, F1 acheron state.
struct DGState
{
    PBMSG_HEAD2 h;
    uint8_t state;
};
static_assert(sizeof(DGState) == 5);

// 42 guilds and their registered members.
struct DGMemberUnder
{
    PBMSG_HEAD2 h;
    uint8_t count;
    struct
    {
        uint8_t members;
        char guildName[9];
    } entries[kGuildsMax];
};
static_assert(sizeof(DGMemberUnder) == 65);

// 43 weak guilds removed.
struct GDMemberUnderReq
{
    PBMSG_HEAD2 h;
    uint8_t minimum;
    uint8_t pad5;
    uint16_t group;
};
static_assert(sizeof(GDMemberUnderReq) == 8);

struct DGGuildsRemoved
{
    PBMSG_HEAD2 h;
    uint8_t count;
    char guildNames[kGuildsMax][9];
};
static_assert(sizeof(DGGuildsRemoved) == 59);

// 45, 4D, 51, 54: a guild asked for.
struct GDGuild
{
    PBMSG_HEAD2 h;
    uint16_t index;
    uint8_t pad6[2];
    uint32_t guildNumber;
};
static_assert(sizeof(GDGuild) == 12);

// 46 registered members.
struct DGRegisteredMembers
{
    PBMSG_HEAD2 h;
    uint16_t index;
    uint8_t members;
    uint8_t pad7;
};
static_assert(sizeof(DGRegisteredMembers) == 8);

// 48 relay: the head alone.
struct DGRemoveGuildBuffs
{
    PBMSG_HEAD2 h;
};
static_assert(sizeof(DGRemoveGuildBuffs) == 4);

// 4E marks.
struct DGMarkCount
{
    PBMSG_HEAD2 h;
    uint8_t result; // 1 no marks
    uint8_t pad5;
    uint16_t index;
    uint32_t marks;
};
static_assert(sizeof(DGMarkCount) == 12);

// 4F marks registered.
struct GDMarkReg
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char masterName[11];
    char guildName[9];
    uint8_t pad26[2];
    uint32_t marks;
    uint32_t guildNumber;
};
static_assert(sizeof(GDMarkReg) == 36);

// 50: the registration failed.
struct DGMarkRegError
{
    PBMSG_HEAD2 h;
    uint16_t index;
};
static_assert(sizeof(DGMarkRegError) == 6);

// 52 ranking.
struct DGMarkRank
{
    PBMSG_HEAD2 h;
    uint16_t index;
    uint8_t rank;
    uint8_t pad7;
    uint32_t marks;
    uint8_t count;
    uint8_t pad13[3];
    struct
    {
        uint8_t place;
        char guildName[9];
        uint8_t pad10[2];
        int32_t marks;
    } entries[kTopRanks];
};
static_assert(sizeof(DGMarkRank) == 112);

struct MarkEntry
{
    char guildName[9];
    uint8_t pad9[3];
    int32_t marks;
};
static_assert(sizeof(MarkEntry) == 16);

// C2 F8 FC: all guilds' marks.
struct DGAllMarksHead
{
    PWMSG_HEAD2 h; // sub FC
    uint8_t pad5;
    uint16_t count;
};
static_assert(sizeof(DGAllMarksHead) == 8);

struct JoinUserEntry
{
    char guildName[9];
    uint8_t pad9[3];
    int32_t number;
    char name[11];
    uint8_t pad27;
};
static_assert(sizeof(JoinUserEntry) == 28);

// C2 E5: every registered member.
struct DGAllJoinUsersHead
{
    PWMSG_HEAD h;
    uint8_t count;
    uint8_t pad5[3];
};
static_assert(sizeof(DGAllJoinUsersHead) == 8);
#pragma pack(pop)
}
