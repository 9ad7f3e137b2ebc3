#pragma once
// The cash shop's balances and stored items of an account (KsCashShopMsg): head 18, C1 or C2 with the
// sub code at byte 3 of a C1 frame and byte 4 of a C2 frame, and head D1, the older balance read. In C1
// requests the object index stands at 4 and the account at 6; in C2 requests at 6 and 8. Integers
// little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsCashShopMsg
{
constexpr uint8_t kHead = 0x18;
constexpr uint8_t kPointHead = 0xD1;
constexpr int kPageEntries = 9;
constexpr uint8_t kOwnBox = 83;
constexpr uint8_t kGiftBox = 71;

#pragma pack(push, 1)
struct C1Account
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char account[11];
};
static_assert(sizeof(C1Account) == 17);

struct C2Account
{
    PWMSG_HEAD2 h;
    uint8_t pad5;
    uint16_t index;
    char account[11];
};
static_assert(sizeof(C2Account) == 19);

struct StoredItem
{
    int32_t baseItemCode;
    int32_t mainItemCode;
    int32_t packageMainIndex;
    int32_t productBaseIndex;
    int32_t productMainIndex;
    uint8_t pad20[4];
    double coinValue; // -1 when missing
    uint8_t productType;
    char giftName[11];
    char giftText[200];
    uint8_t pad244[4];
};
static_assert(sizeof(StoredItem) == 248);

// D1: the balances as floats, QuellP first.
struct DGPointOld
{
    PBMSG_HEAD h;
    uint8_t pad3;
    uint16_t index;
    char account[11];
    uint8_t pad17[3];
    float quellP;
    float quellC;
    float duziriPoint;
};
static_assert(sizeof(DGPointOld) == 32);

struct Balances
{
    int32_t quellC;
    int32_t quellP;
    int32_t duziriPoint;
};
static_assert(sizeof(Balances) == 12);

// 00
struct DGPoint
{
    C1Account a;
    uint8_t result;
    uint8_t pad18[2];
    Balances b;
};
static_assert(sizeof(DGPoint) == 32);

// 01: the purchase's fields at 20 to 40 come back as they were.
struct DGBuy
{
    C1Account a;
    uint8_t result;
    uint8_t pad18[2];
    uint8_t purchase[24];
    Balances b;
    int32_t itemCount;
};
static_assert(sizeof(DGBuy) == 60);
constexpr int kPurchaseSize = 21;

// 02
struct DGGift
{
    C2Account a;
    uint8_t result;
    uint8_t gift[236]; // the request's bytes 20 to 255
    char receiverAccount[11];
    uint8_t pad267;
    Balances b;
    int32_t giftCount;
};
static_assert(sizeof(DGGift) == 284);
constexpr int kGiftRequestSize = 256;

// 03
struct DGList
{
    C2Account a;
    uint8_t result;
    int32_t page;
    uint8_t inventoryType;
    uint8_t pad25[3];
    int32_t rows;
    int32_t entries;
    uint8_t pad36[4];
    StoredItem items[kPageEntries];
};
static_assert(sizeof(DGList) == 2272);

// 04
struct DGUse
{
    C2Account a;
    uint8_t result;
    int32_t baseItemCode;
    int32_t echo24;
    uint16_t echo28;
    uint8_t echo30;
    uint8_t pad31;
    uint8_t item[244];
    uint8_t pad276[4];
};
static_assert(sizeof(DGUse) == 280);

// 05
struct PeriodicTime
{
    uint8_t kind;
    uint8_t unread; // 1: the stored time could not be read, the time is not the item's
    uint8_t pad2[2];
    int32_t serial;
    int32_t time;
};
static_assert(sizeof(PeriodicTime) == 12);

struct DGPeriodicHead
{
    C2Account a;
    uint8_t count;
};
static_assert(sizeof(DGPeriodicHead) == 20);

struct DGPeriodic
{
    DGPeriodicHead head;
    PeriodicTime items[255];
};

// 06
struct DGRefresh
{
    C1Account a;
    uint8_t pad17[3];
    uint8_t echo[12];
    Balances b;
};
static_assert(sizeof(DGRefresh) == 44);

// 30 and 31
struct GDPointChange
{
    C1Account a;
    char otherAccount[11];
    int32_t quellC;
    int32_t quellP;
    int32_t duziriPoint;
};
static_assert(sizeof(GDPointChange) == 40);

// 32
struct GDItemInsert
{
    PWMSG_HEAD2 h;
    uint8_t pad5;
    uint16_t index;
    char account[11];
    char otherAccount[11];
    uint8_t inventoryType;
    uint8_t pad31;
    int32_t packageMainIndex;
    int32_t productBaseIndex;
    int32_t productMainIndex;
    uint8_t pad44[4];
    double coinValue;
    uint8_t productType;
    char giftName[11];
    char giftText[200];
};
static_assert(sizeof(GDItemInsert) == 268);
#pragma pack(pop)
}
