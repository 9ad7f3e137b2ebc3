#pragma once
// The time-limited items and lucky items of the storage service (KsPeriodItemMsg): head D0 from the
// world server, answers D0 and the lucky-item list D4. Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsPeriodItemMsg
{
constexpr uint8_t kHead = 0xD0;
constexpr uint8_t kLuckyListHead = 0xD4;
constexpr uint8_t kSubInsert = 0x01;
constexpr uint8_t kSubDelete = 0x02;
constexpr uint8_t kSubList = 0x03;
constexpr uint8_t kSubListEnd = 0x04;
constexpr uint8_t kSubListEntry = 0x05;
constexpr int kExpiredMax = 90;
constexpr int kLuckyMax = 45;

#pragma pack(push, 1)
// D0 01: store one time-limited item or item buff.
struct GDInsert
{
    PBMSG_HEAD2 h;
    uint32_t guid;
    uint16_t index;
    char name[11];
    uint8_t itemType;
    uint16_t itemCode;
    uint8_t effectCategory;
    uint8_t effectType1;
    uint8_t effectType2;
    uint8_t pad27[5];
    uint64_t serial; // 0: a new serial is drawn
    uint32_t duration;
    uint8_t pad44[4];
    int64_t buyDate;
    int64_t expireDate;
};
static_assert(sizeof(GDInsert) == 64);

struct DGInsert
{
    PBMSG_HEAD2 h;
    uint32_t guid;
    uint16_t index;
    uint8_t result; // 0 stored
    uint8_t itemType;
    uint16_t itemCode;
    uint8_t effectCategory;
    uint8_t effectType1;
    uint8_t effectType2;
    uint8_t pad17[7];
    uint64_t serial;
    uint32_t duration;
    uint8_t pad36[4];
    int64_t buyDate;
    int64_t expireDate;
};
static_assert(sizeof(DGInsert) == 56);

// D0 02: drop one record.
struct GDDelete
{
    PBMSG_HEAD2 h;
    uint32_t guid;
    uint16_t index;
    uint8_t pad10[6];
    uint64_t serial;
    uint16_t itemCode;
    uint8_t itemType;
    char name[11];
    uint8_t pad38[2];
};
static_assert(sizeof(GDDelete) == 40);

struct DGDelete
{
    PBMSG_HEAD2 h;
    uint32_t guid;
    uint16_t index;
    uint8_t result; // 0 ran, 1 failed
    uint8_t pad11;
};
static_assert(sizeof(DGDelete) == 12);

// D0 03: the records of a character (the name may fill its ten bytes).
struct GDList
{
    PBMSG_HEAD2 h;
    uint32_t guid;
    uint16_t index;
    char name[10];
};
static_assert(sizeof(GDList) == 20);

// C2 D0 03: its expired items first.
struct DGExpiredList
{
    PWMSG_HEAD2 h;
    uint8_t pad5;
    uint16_t index;
    uint8_t count;
    uint8_t pad9;
    uint16_t itemCode[kExpiredMax];
    uint8_t pad190[2];
    uint64_t serial[kExpiredMax];
};
static_assert(sizeof(DGExpiredList) == 912);

// D0 05: one stored record.
struct DGListEntry
{
    PBMSG_HEAD2 h;
    uint32_t guid;
    uint16_t index;
    uint8_t usedInfo;
    uint8_t itemType;
    uint8_t pad12[4];
    int64_t serial;
    int64_t buyDate;
    int64_t expireDate;
    uint16_t itemCode;
    uint8_t effectCategory;
    uint8_t effectType1;
    uint8_t effectType2;
    uint8_t pad45[3];
};
static_assert(sizeof(DGListEntry) == 48);

// D0 04: the end of the list with the number of D0 05 frames.
struct DGListEnd
{
    PBMSG_HEAD2 h;
    uint16_t index;
    uint8_t failed; // 1: the list could not be read, the entries before it are not the whole list
    uint8_t count;
    uint32_t guid;
};
static_assert(sizeof(DGListEnd) == 12);

// D0 20: the lucky items of a character.
struct GDLuckySelect
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char name[11];
};
static_assert(sizeof(GDLuckySelect) == 17);

struct LuckyEntry
{
    uint16_t itemCode;
    uint8_t pad2[6];
    int64_t serial;
    uint16_t durability;
    uint8_t pad18[6];
};
static_assert(sizeof(LuckyEntry) == 24);

// C2 D4: the list (no sub code).
struct DGLuckyListHead
{
    PWMSG_HEAD h;
    uint16_t index;
    uint8_t pad6;
    uint8_t count;
};
static_assert(sizeof(DGLuckyListHead) == 8);

// D0 24: several lucky items stored at once; count entries follow.
struct GDLuckyInsertManyHead
{
    PBMSG_HEAD2 h;
    uint32_t guid;
    uint8_t count;
    char name[11];
    uint8_t pad20[4];
};
static_assert(sizeof(GDLuckyInsertManyHead) == 24);

// D0 22: one lucky item stored.
struct GDLuckyInsert
{
    PBMSG_HEAD2 h;
    uint32_t guid;
    char name[11];
    uint8_t pad19[5];
    uint16_t itemCode;
    uint8_t pad26[6];
    int64_t serial;
    uint16_t durability;
    uint8_t pad42[6];
};
static_assert(sizeof(GDLuckyInsert) == 48);

// D0 23: one lucky item's record deleted.
struct GDLuckyDelete
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char name[11];
    uint8_t pad17;
    uint16_t itemCode;
    uint8_t pad20[4];
    int64_t serial;
};
static_assert(sizeof(GDLuckyDelete) == 32);

constexpr int kLuckyInsertManyMax = 5;
#pragma pack(pop)
}
