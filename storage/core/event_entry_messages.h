#pragma once
// Three small counter families of the storage service: today's event entries (head EE), the best
// evolving-monster score (KsEvoMonMsg, head 3E) and the account's lucky coins (KsLuckyCoinMsg, head 1A,
// C1 or C2; the field offsets are those of the C1 form). Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsEventEntryMsg
{
constexpr uint8_t kEntryHead = 0xEE;
constexpr uint8_t kEvoHead = 0x3E;
constexpr uint8_t kCoinHead = 0x1A;
constexpr int kEntryTypes = 6;

#pragma pack(push, 1)
// EE 00 and 3E 00
struct GDCharacter
{
    PBMSG_HEAD2 h;
    int32_t index;
    char name[11];
};
static_assert(sizeof(GDCharacter) == 19);

struct DGEntryCounts
{
    PBMSG_HEAD2 h;
    int32_t index;
    uint8_t counts[kEntryTypes]; // 255 when unread
    uint8_t pad14[2];
};
static_assert(sizeof(DGEntryCounts) == 16);

struct DGBestScore
{
    PBMSG_HEAD2 h;
    int32_t index;
    int32_t score; // -1 when there is none
};
static_assert(sizeof(DGBestScore) == 12);

// 3E 01
struct GDScoreSave
{
    PBMSG_HEAD2 h;
    uint8_t pad4[4];
    char name[11];
    uint8_t pad19;
    int32_t score;
    int32_t damage;
};
static_assert(sizeof(GDScoreSave) == 28);

// 1A 00, 01, 02 (01 with a byte echoed at 17, 02 with a value echoed at 20)
struct GDCoins
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char account[11];
};
static_assert(sizeof(GDCoins) == 17);

struct DGCoins
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char account[11];
    uint8_t error;
    uint8_t echo;
    uint8_t pad19;
    int32_t coins;
};
static_assert(sizeof(DGCoins) == 24);

struct DGCoinExchange
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char account[11];
    uint8_t error;
    uint8_t pad18[2];
    int32_t echo;
    int32_t coins;
};
static_assert(sizeof(DGCoinExchange) == 28);

// 1A 30 add, 31 subtract
struct GDCoinChange
{
    PBMSG_HEAD2 h;
    uint8_t pad4[2];
    char account[11];
    uint8_t pad17[3];
    uint32_t amount; // signed for an addition
};
static_assert(sizeof(GDCoinChange) == 24);
#pragma pack(pop)
}
