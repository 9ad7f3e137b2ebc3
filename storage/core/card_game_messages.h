#pragma once
// The card game of the storage service (KsCardGameMsg, head E8 subs 00-07, C1 with the sub code at byte
// 3): one running game per character, its totals and its cards. Requests start with the account at 4 and
// the character at 15, 11 bytes each.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsCardGameMsg
{
constexpr uint8_t kHead = 0xE8;
constexpr int kOrdinaryCards = 24;
constexpr int kCardsMax = 27;
constexpr int kUpdatesShort = 3;
constexpr int kUpdatesLong = 4;

#pragma pack(push, 1)
struct Prefix
{
    PBMSG_HEAD2 h;
    char account[11];
    char name[11];
};
static_assert(sizeof(Prefix) == 26);

struct Card
{
    uint8_t colour;
    uint8_t number;
    uint8_t position;
    uint8_t sequence;
    uint8_t status;
};
static_assert(sizeof(Card) == 5);

// Three values of one card, given to the update procedure in the order 0, 2, 1.
struct CardUpdate
{
    uint8_t values[3];
};
static_assert(sizeof(CardUpdate) == 3);

// 00
struct GDLoad
{
    Prefix p;
    int16_t index;
};
static_assert(sizeof(GDLoad) == 28);

constexpr uint8_t kGameUnread = 0xFF;

struct DGLoad
{
    PBMSG_HEAD2 h;
    int16_t index;
    int16_t totalScore;
    uint8_t exists; // 0 no game, 1 a game, kGameUnread: the stored game could not be read
    uint8_t gameType;
    uint8_t specialUseCount;
    Card cards[kCardsMax];
};
static_assert(sizeof(DGLoad) == 146);

// 01: a new game; 24 + special cards follow.
struct GDStartHead
{
    Prefix p;
    uint8_t pad26[2];
    uint8_t gameType;
    uint8_t specialCards;
};
static_assert(sizeof(GDStartHead) == 30);

// 02: the totals and three or four cards (four when the flag is 1).
struct GDUpdateHead
{
    Prefix p;
    int16_t totalScore;
    uint8_t gameType;
    uint8_t specialCards;
    uint8_t flag;
};
static_assert(sizeof(GDUpdateHead) == 31);

// 06: the totals and every card.
struct GDUpdateAllHead
{
    Prefix p;
    int16_t totalScore;
    uint8_t gameType;
    uint8_t specialCards;
};
static_assert(sizeof(GDUpdateAllHead) == 30);
#pragma pack(pop)
}
