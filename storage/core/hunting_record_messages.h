#pragma once
// The bomb hunt board of a character (head E8 subs 20-23, beside the card game) and its per-day
// hunting record (KsHuntingRecordMsg, head BC; the list save is a C2 frame, the others C1).
// Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsBombHuntMsg
{
constexpr uint8_t kHead = 0xE8;
constexpr int kTiles = 48;
constexpr uint8_t kBoardUnread = 2;

#pragma pack(push, 1)
// 20, 22, 23 (the log carries a value at 28 and a byte at 32).
struct GDCharacter
{
    PBMSG_HEAD2 h;
    char account[11];
    char name[11];
    uint8_t pad26[2];
    int32_t index;
};
static_assert(sizeof(GDCharacter) == 32);

struct GDSave
{
    GDCharacter c;
    int32_t score;
    uint8_t gameState;
    char tiles[kTiles];
    uint8_t nul;
};
static_assert(sizeof(GDSave) == 86);

struct DGSelect
{
    PBMSG_HEAD2 h;
    int32_t index;
    uint8_t result; // 0 a stored game, 1 none, kBoardUnread: the stored board could not be read
    uint8_t pad9[3];
    int32_t score;
    uint8_t gameState;
    char tiles[kTiles];
    uint8_t nul;
    uint8_t pad66[2];
};
static_assert(sizeof(DGSelect) == 68);
#pragma pack(pop)
}

namespace KsHuntingRecordMsg
{
constexpr uint8_t kHead = 0xBC;
constexpr int kEntriesMax = 60;

#pragma pack(push, 1)
// The figures of a day after its level and seconds, in the entry and in the current-day answer.
struct Totals
{
    int64_t normalDamage;
    int64_t pentagramDamage;
    int32_t healValue;
    int32_t killCount;
    int64_t exp;
    int32_t characterClass;
    int32_t maxNormalDamage;
    int32_t minNormalDamage;
    int32_t maxPentagramDamage;
    int32_t minPentagramDamage;
    int32_t gainedNormalDamage;
    int32_t gainedPentagramDamage;
};
static_assert(sizeof(Totals) == 60);

struct Entry
{
    uint8_t mapIndex;
    uint8_t pad1[3];
    int32_t year;
    uint8_t month;
    uint8_t day;
    uint8_t pad10[2];
    int32_t currentLevel;
    int32_t huntingSeconds;
    uint8_t pad20[4];
    Totals totals;
    uint8_t pad84[4];
};
static_assert(sizeof(Entry) == 88);

// 10, 12, 13, 14, 15: the character and what follows it.
struct GDCharacter
{
    PBMSG_HEAD2 h;
    char account[11];
    char name[11];
    uint8_t pad26[2];
    int32_t index;
};
static_assert(sizeof(GDCharacter) == 32);

struct GDInfo
{
    GDCharacter c;
    uint8_t mapIndex;
    uint8_t echo33;
    uint8_t otherCharacter;
};
static_assert(sizeof(GDInfo) == 35);

struct GDOpenSave
{
    GDCharacter c;
    uint8_t open;
};
static_assert(sizeof(GDOpenSave) == 33);

// 14 and 15: one day of one map (14 also carries a byte to echo at 42).
struct GDDay
{
    GDCharacter c;
    uint8_t mapIndex;
    uint8_t pad33[3];
    int32_t year;
    uint8_t month;
    uint8_t day;
};
static_assert(sizeof(GDDay) == 42);

// 11 (C2): the entries follow the head.
struct GDSaveHead
{
    PWMSG_HEAD2 h;
    uint8_t count;
    char account[11];
    char name[11];
};
static_assert(sizeof(GDSaveHead) == 28);

struct DGInfoHead
{
    PWMSG_HEAD2 h;
    uint8_t pad5;
    uint8_t count;
    uint8_t mapIndex;
    uint8_t echo33;
    uint8_t otherCharacter;
    uint8_t pad10[2];
    int32_t index;
};
static_assert(sizeof(DGInfoHead) == 16);

struct DGInfo
{
    DGInfoHead head;
    Entry entries[kEntriesMax];
};

struct DGOpen
{
    PBMSG_HEAD2 h;
    uint8_t one;
    uint8_t pad5[3];
    int32_t index;
    uint8_t open; // 255 when unread
    uint8_t pad13[3];
};
static_assert(sizeof(DGOpen) == 16);

constexpr uint8_t kRowsUnread = 0xFF;

struct DGCurrent
{
    PWMSG_HEAD2 h;
    uint8_t pad5[3];
    int32_t index;
    uint8_t echo;
    uint8_t rows; // kRowsUnread: the day's record could not be read
    uint8_t mapIndex;
    uint8_t pad15;
    int32_t year;
    uint8_t month;
    uint8_t day;
    uint8_t pad22[2];
    int32_t currentLevel;
    int32_t huntingSeconds;
    Totals totals;
    uint8_t pad92[4];
};
static_assert(sizeof(DGCurrent) == 96);
#pragma pack(pop)
}
