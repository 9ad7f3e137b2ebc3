#pragma once
// The counters of older events in the storage service (KsLegacyEventMsg, head BE): event chips on the
// main database; stones, anniversary serials, offline gifts, lucky coins and santa visits on the event
// database. Requests start with the object index at byte 4 (20 and 21 with the account there); an
// account "to its NUL" is read up to 10 characters. Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsLegacyEventMsg
{
constexpr uint8_t kHead = 0xBE;
constexpr int kSerialPart = 5;
constexpr int kGiftName = 52;

#pragma pack(push, 1)
// 01, 05, 19 ask (the account at 8); 04 and 09 reset; 05 asks the stones.
struct GDAccount
{
    PBMSG_HEAD2 h;
    uint32_t index;
    char account[10];
};
static_assert(sizeof(GDAccount) == 18);

// 02, 06: one chip or stone more.
struct GDRegister
{
    PBMSG_HEAD2 h;
    uint32_t index;
    uint8_t position;
    char account[10];
};
static_assert(sizeof(GDRegister) == 19);

// 07: stones taken.
struct GDDeleteStones
{
    PBMSG_HEAD2 h;
    uint32_t index;
    char account[10];
    uint8_t pad18[2];
    int32_t count;
};
static_assert(sizeof(GDDeleteStones) == 24);

// 08: an anniversary coupon serial in three parts.
struct GDRegSerial
{
    PBMSG_HEAD2 h;
    uint32_t index;
    char account[10];
    uint8_t pad18;
    char part1[kSerialPart];
    char part2[kSerialPart];
    char part3[kSerialPart];
    uint8_t pad34[2];
    uint32_t guid;
};
static_assert(sizeof(GDRegSerial) == 40);

// 15, 16, 17: an offline gift of the character.
struct GDOfflineGift
{
    PBMSG_HEAD2 h;
    uint32_t index;
    char account[10];
    uint8_t pad18[2];
    uint16_t group; // server code / 20
    char name[10];
};
static_assert(sizeof(GDOfflineGift) == 32);

// 18: a lucky coin more, with a byte echoed.
struct GDRegLuckyCoin
{
    PBMSG_HEAD2 h;
    uint32_t index;
    char account[10];
    uint8_t pad18;
    uint8_t echo;
};
static_assert(sizeof(GDRegLuckyCoin) == 20);

// 20, 21: santa visits.
struct GDSanta
{
    PBMSG_HEAD2 h;
    char account[11];
    uint8_t pad15;
    uint16_t serverCode;
    uint8_t pad18[2];
    int32_t index;
};
static_assert(sizeof(GDSanta) == 24);

// Answers 04 and 09 (result 1 when the reset ran), and the head of 01, 05, 07, 08, 19.
struct DGAccountResult
{
    PBMSG_HEAD2 h;
    uint32_t index;
    char account[10];
    uint8_t zero;
    uint8_t result;
};
static_assert(sizeof(DGAccountResult) == 20);

// 05 stones, 07 stones left, 08 the serial's section, 19 coins.
struct DGAccountValue
{
    DGAccountResult r;
    int32_t value;
};
static_assert(sizeof(DGAccountValue) == 24);

// 01: chips and the lottery number.
struct DGEventChipInfo
{
    DGAccountResult r;
    int32_t chips;
    int32_t lotteryNumber;
};
static_assert(sizeof(DGEventChipInfo) == 28);

// 02: the chips after one more.
struct DGRegEventChip
{
    PBMSG_HEAD2 h;
    uint32_t index;
    uint8_t position;
    char account[10];
    uint8_t zero;
    uint8_t result;
    uint8_t pad21;
    int16_t chips;
};
static_assert(sizeof(DGRegEventChip) == 24);

// 06: the stones after one more.
struct DGRegEventStone
{
    PBMSG_HEAD2 h;
    uint32_t index;
    uint8_t position;
    char account[10];
    uint8_t zero;
    uint8_t result;
    uint8_t pad21[3];
    int32_t stones;
};
static_assert(sizeof(DGRegEventStone) == 28);

// 15, 16, 17
struct DGOfflineGift
{
    PBMSG_HEAD2 h;
    uint32_t index;
    char account[10];
    uint8_t pad18[2];
    uint16_t group;
    char name[10];
    uint8_t pad32[4];
    int32_t resultCode;
    char giftName[kGiftName];
};
static_assert(sizeof(DGOfflineGift) == 92);

// 18
struct DGRegLuckyCoin
{
    PBMSG_HEAD2 h;
    uint32_t index;
    char account[10];
    uint8_t pad18;
    uint8_t result;
    uint8_t echo;
    uint8_t pad21[3];
    int32_t coins;
};
static_assert(sizeof(DGRegLuckyCoin) == 28);

// 20, 21: the request's fields, then the result and the visits.
struct DGSanta
{
    GDSanta r;
    int16_t result;
    int16_t visitCount;
};
static_assert(sizeof(DGSanta) == 28);
#pragma pack(pop)
}
