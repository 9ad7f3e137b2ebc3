#pragma once
// The event scores of the storage service (KsEventScoreMsg, head BD, on the ranking database): the
// scores of the instanced events and the blood castle entries left. Every request starts with the
// account, the character and the world server's code. Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsEventScoreMsg
{
constexpr uint8_t kHead = 0xBD;

#pragma pack(push, 1)
struct Prefix
{
    PBMSG_HEAD2 h;
    char account[10];
    char name[10];
    int32_t serverCode;
};
static_assert(sizeof(Prefix) == 28);

// BD 01
struct GDDevilSquareScore
{
    Prefix p;
    int32_t score;
    int32_t classCode;
    int32_t square;
};
static_assert(sizeof(GDDevilSquareScore) == 40);

// BD 02 and its answer (the request's fields, then the entries left)
struct GDBloodCastleEnterCount
{
    Prefix p;
    int32_t index;
};
static_assert(sizeof(GDBloodCastleEnterCount) == 32);

struct DGBloodCastleEnterCount
{
    Prefix p;
    int32_t index;
    int32_t leftEnterCount; // -1 when it could not be read
};
static_assert(sizeof(DGBloodCastleEnterCount) == 36);

// BD 03
struct GDBloodCastleScore
{
    Prefix p;
    int32_t score;
    int32_t classCode;
    int32_t bridge;
    int32_t timeLeft;
    int32_t partyAlive;
};
static_assert(sizeof(GDBloodCastleScore) == 48);

// BD 04
struct GDIllusionTempleScore
{
    Prefix p;
    int32_t classCode;
    uint8_t pad32[4];
    int32_t temple;
    int32_t killCount;
    int32_t relics;
    int64_t experience;
    int32_t score;
    uint8_t winner;
};
static_assert(sizeof(GDIllusionTempleScore) == 61);

// BD 05
struct GDChaosCastleScore
{
    Prefix p;
    int32_t classCode;
    int32_t castle;
    int32_t playerKills;
    int32_t monsterKills;
    uint8_t pad44[4];
    int64_t experience;
    uint8_t winner;
};
static_assert(sizeof(GDChaosCastleScore) == 57);
#pragma pack(pop)
}
