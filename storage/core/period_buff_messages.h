#pragma once
// The storage messages of period buffs: E4 01-03 with the storage service, 53 01-02 with the extended
// storage service. Numbers little-endian; names with their terminator.
#include "common/packet_frame.h"

#include <cstdint>

#pragma pack(push, 1)
// E4 01: store a character's period buff.
struct SDHP_PERIOD_BUFF_INSERT
{
    PBMSG_HEAD2 h;
    uint16_t Index;
    char Name[11];
    uint8_t Unused17;
    uint16_t BuffIndex;
    uint8_t EffectType1;
    uint8_t EffectType2;
    uint8_t Unused22[2];
    int32_t Duration; // seconds
    uint8_t Unused28[4];
    int64_t ExpireDate; // seconds since 1970
};
static_assert(sizeof(SDHP_PERIOD_BUFF_INSERT) == 40);

// E4 02: delete a character's period buff (index 0 in the by-name form).
struct SDHP_PERIOD_BUFF_DELETE
{
    PBMSG_HEAD2 h;
    uint16_t Index;
    uint16_t BuffIndex;
    char Name[11];
    uint8_t Unused19;
};
static_assert(sizeof(SDHP_PERIOD_BUFF_DELETE) == 20);

// E4 03: ask for a character's period buffs.
struct SDHP_PERIOD_BUFF_SELECT
{
    PBMSG_HEAD2 h;
    uint16_t Index;
    char Name[11];
    uint8_t Unused17;
};
static_assert(sizeof(SDHP_PERIOD_BUFF_SELECT) == 18);

// E4 03 answer: one stored buff that has not expired.
struct SDHP_PERIOD_BUFF_SELECT_ANSWER
{
    PBMSG_HEAD2 h;
    uint16_t Index;
    char Name[11];
    uint8_t Result;
    uint16_t BuffIndex;
    int8_t EffectType1;
    int8_t EffectType2;
    uint8_t Unused22[2];
    int64_t ExpireDate;
};
static_assert(sizeof(SDHP_PERIOD_BUFF_SELECT_ANSWER) == 32);

// 53 01: store a guild-wide period buff.
struct SDHP_GUILD_PERIOD_BUFF_INSERT
{
    PBMSG_HEAD2 h;
    char GuildName[9];
    uint8_t Unused13;
    uint16_t BuffIndex;
    uint8_t EffectType1;
    uint8_t EffectType2;
    uint8_t Unused18[2];
    int32_t Duration;
    int64_t ExpireDate;
};
static_assert(sizeof(SDHP_GUILD_PERIOD_BUFF_INSERT) == 32);

constexpr int MAX_GUILD_PERIOD_BUFF_DELETE = 5;

// 53 02: delete every period buff of up to five guilds.
struct SDHP_GUILD_PERIOD_BUFF_DELETE_ALL
{
    PBMSG_HEAD2 h;
    uint8_t Count;
    uint8_t Unused5;
    uint16_t Numbers[MAX_GUILD_PERIOD_BUFF_DELETE];
};
static_assert(sizeof(SDHP_GUILD_PERIOD_BUFF_DELETE_ALL) == 16);
#pragma pack(pop)
