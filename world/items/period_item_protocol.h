#pragma once
// The messages of the time-limited items: head D0 with the storage server, head D2 to the client.
#include "common/packet_frame.h"

#include <cstddef>
#include <cstdint>

constexpr uint8_t PERIOD_ITEM_HEAD = 0xD0;
constexpr uint8_t PERIOD_ITEM_CLIENT_HEAD = 0xD2;
constexpr int PERIOD_EXPIRED_LIST_MAX = 90;

enum PeriodItemStorageSub : uint8_t
{
    PERIOD_SUB_INSERT = 0x01,
    PERIOD_SUB_DELETE = 0x02,
    PERIOD_SUB_LIST = 0x03, // the list request; the C2 answer of expired items
    PERIOD_SUB_LIST_END = 0x04,
    PERIOD_SUB_LIST_ENTRY = 0x05,
};

#pragma pack(push, 1)
// C1 D0 01: store one record.
struct PeriodItemInsertRequest
{
    PBMSG_HEAD2 h;
    uint32_t DBNumber;
    uint16_t ObjectIndex;
    char Name[11];
    uint8_t Type;
    uint16_t ItemCode;
    uint8_t EffectCategory;
    uint8_t EffectType1;
    uint8_t EffectType2;
    uint8_t Reserved1[5];
    uint64_t Serial;
    uint32_t Duration;
    uint8_t Reserved2[4];
    int64_t SetDate;
    int64_t ExpiryDate;
};
static_assert(sizeof(PeriodItemInsertRequest) == 64);
static_assert(offsetof(PeriodItemInsertRequest, Serial) == 32 && offsetof(PeriodItemInsertRequest, SetDate) == 48);

// C1 D0 02: drop one record.
struct PeriodItemDeleteRequest
{
    PBMSG_HEAD2 h;
    uint32_t DBNumber;
    uint16_t ObjectIndex;
    uint8_t Reserved1[6];
    uint64_t Serial;
    uint16_t ItemCode;
    uint8_t Type;
    char Name[11];
    uint8_t Reserved2[2];
};
static_assert(sizeof(PeriodItemDeleteRequest) == 40);
static_assert(offsetof(PeriodItemDeleteRequest, Serial) == 16 && offsetof(PeriodItemDeleteRequest, Name) == 27);

// C1 D0 03: the records of a character, sent by the character loading.
struct PeriodItemListRequest
{
    PBMSG_HEAD2 h;
    uint32_t DBNumber;
    uint16_t ObjectIndex;
    char Name[11];
    uint8_t Reserved[3];
};
static_assert(sizeof(PeriodItemListRequest) == 24);

// C1 D0 01 answer.
struct PeriodItemInsertAnswer
{
    PBMSG_HEAD2 h;
    uint8_t Reserved1[4];
    uint16_t ObjectIndex;
    uint8_t Result; // 0 stored
    uint8_t Type;
    uint16_t ItemCode;
    uint8_t Reserved2[10];
    uint64_t Serial;
    int32_t Duration;
};
static_assert(sizeof(PeriodItemInsertAnswer) == 36);
static_assert(offsetof(PeriodItemInsertAnswer, Serial) == 24);

// C2 D0 03 answer: the expired items of a character.
struct PeriodItemExpiredList
{
    PWMSG_HEAD2 h;
    uint8_t Reserved1;
    uint16_t ObjectIndex;
    uint8_t Count;
    uint8_t Reserved2;
    uint16_t ItemCode[PERIOD_EXPIRED_LIST_MAX];
    uint8_t Reserved3[2];
    uint64_t Serial[PERIOD_EXPIRED_LIST_MAX];
};
static_assert(sizeof(PeriodItemExpiredList) == 912);
static_assert(offsetof(PeriodItemExpiredList, Serial) == 192);

// C1 D0 05 answer: one stored record.
struct PeriodItemListEntry
{
    PBMSG_HEAD2 h;
    uint32_t DBNumber;
    uint16_t ObjectIndex;
    uint8_t Reserved1;
    uint8_t Type;
    uint8_t Reserved2[4];
    uint64_t Serial;
    uint8_t Reserved3[8];
    int64_t ExpiryDate;
    uint16_t ItemCode;
    uint8_t Reserved4[6];
};
static_assert(sizeof(PeriodItemListEntry) == 48);
static_assert(offsetof(PeriodItemListEntry, ExpiryDate) == 32 && offsetof(PeriodItemListEntry, ItemCode) == 40);

// C1 D0 04 answer: the end of the list.
struct PeriodItemListEnd
{
    PBMSG_HEAD2 h;
    uint16_t ObjectIndex;
    uint8_t Failed; // 1: the storage service could not read the list, which is then not the whole one
    uint8_t Count;
    uint32_t DBNumber;
};
static_assert(sizeof(PeriodItemListEnd) == 12);

// C1 05 D2 11: the start of the client's period list.
struct PeriodItemListStart
{
    PBMSG_HEAD2 h;
    uint8_t Count;
};
static_assert(sizeof(PeriodItemListStart) == 5);

// C1 0C D2 12: one item's expiry.
struct PeriodItemInfo
{
    PBMSG_HEAD2 h;
    uint16_t ItemCode;
    uint16_t Position; // 0xFFFF when the item is not found
    uint32_t ExpiryDate; // low 32 bits
};
static_assert(sizeof(PeriodItemInfo) == 12);
#pragma pack(pop)
