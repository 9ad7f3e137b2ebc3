#pragma once
// The cross-server battlefield of the storage service (KsBattleCoreMsg): head F3 (C1, sub at byte 3)
// and head F4 (C2), with their answers. Every answer starts with the object index at byte 4. Integers
// little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsBattleCoreMsg
{
constexpr uint8_t kHead = 0xF3;
constexpr uint8_t kPetHead = 0xF4;

#pragma pack(push, 1)
// 01: is the character registered?
struct GDCheckJoined
{
    PBMSG_HEAD2 h;
    int32_t index;
    char account[11];
    char name[11];
    uint8_t pad30[2];
    int32_t group;
    int32_t further;
    uint8_t battlefieldFlag; // echoed
};
static_assert(sizeof(GDCheckJoined) == 41);

// result: 0 not registered, 1 registered (the state and date below), kJoinedUnread the registration could not be
// read.
constexpr uint8_t kJoinedUnread = 2;

struct DGCheckJoined
{
    PBMSG_HEAD2 h;
    int32_t index;
    uint8_t result;
    uint8_t registerState;
    uint8_t registerMonth;
    uint8_t registerDay;
    uint8_t battlefieldFlag;
    uint8_t pad13[3];
};
static_assert(sizeof(DGCheckJoined) == 16);

// 02: register.
struct GDJoin
{
    PBMSG_HEAD2 h;
    char account[11];
    char name[11];
    char nameAgain[11];
    uint8_t pad37[3];
    int32_t index;
    uint16_t group;
    uint8_t one;
    uint8_t month;
    uint8_t day;
};
static_assert(sizeof(GDJoin) == 49);

// Answers 02, 03, 05, 07: a result or two at 8, a 16-bit value at 10.
struct DGResult
{
    PBMSG_HEAD2 h;
    int32_t index;
    uint8_t result;
    uint8_t second;
    int16_t value;
};
static_assert(sizeof(DGResult) == 12);

// 03: copy the character.
struct GDCopy
{
    PBMSG_HEAD2 h;
    int32_t index;
    char account[11];
    char name[11];
    uint16_t group;
    uint8_t promotion;
};
static_assert(sizeof(GDCopy) == 33);

// 05: the reward of a kind was taken.
struct GDSetGainReward
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t group;
    char account[11];
    char name[11];
    uint8_t pad34;
    uint8_t kind;
};
static_assert(sizeof(GDSetGainReward) == 36);

// 06: the rewards owed.
struct GDGetReward
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t group;
    uint8_t kind;
    char account[11];
    char name[11];
};
static_assert(sizeof(GDGetReward) == 35);

struct DGGetReward
{
    PBMSG_HEAD2 h;
    int32_t index;
    uint8_t kind;
    uint8_t any;
    uint8_t stageFlags[3];
    uint8_t counts[3][2]; // per stage: reward type 0, reward type 1
    uint8_t pad19;
};
static_assert(sizeof(DGGetReward) == 20);

// 07: cancel the registration.
struct GDCancel
{
    PBMSG_HEAD2 h;
    char account[11];
    char name[11];
    uint8_t pad26[2];
    int32_t index;
    uint16_t group;
};
static_assert(sizeof(GDCancel) == 34);

// 08: the character a battlefield copy stands for (the name up to its NUL).
struct GDRealName
{
    PBMSG_HEAD2 h;
    int32_t index;
    char name[1];
};
static_assert(sizeof(GDRealName) == 9);

struct DGRealName
{
    PBMSG_HEAD2 h;
    int32_t index;
    char name[11];
    char realName[11];
    uint8_t pad30[2];
    int32_t serverCode;
    uint8_t pad36[4];
};
static_assert(sizeof(DGRealName) == 40);

// C2 F4: the pets of a copied character; entry i's serial stands at 40 + 16 i (the world server's
// entries begin at 32 with the position and seven unused bytes before the serial).
struct GDCopyPetsHead
{
    PWMSG_HEAD h;
    char account[11];
    uint8_t pad15;
    int32_t index;
    uint8_t count;
    uint8_t pad21[3];
    int32_t battlefield;
    int32_t number; // the server group
};
static_assert(sizeof(GDCopyPetsHead) == 32);
constexpr int kPetEntry = 16;
constexpr int kPetSerialAt = 40;
#pragma pack(pop)
}
