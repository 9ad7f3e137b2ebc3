#pragma once
// The restorable items (sold items a character may buy back, KsRestoreItemMsg, head 6F, C2 with the sub
// code at byte 4) and the reward storage (KsVuziruvCaseMsg, head 4F, C1 with the sub code at byte 3)
// of the storage service. Integers little-endian.
#include "common/packet_frame.h"

#include <cstdint>

namespace KsRestoreItemMsg
{
constexpr uint8_t kHead = 0x6F;
constexpr uint8_t kSubSave = 0x00;
constexpr uint8_t kSubLoad = 0x01;
constexpr uint8_t kSubAnswer = 0x00;
// Five buy-back records of 46 bytes: force-expire and expired marks, price, expiry, the 32-byte item.
constexpr int kRecords = 5;
constexpr int kRecordSize = 46;
constexpr int kRecordItemAt = 14;
constexpr int kItemSize = 32;
constexpr int kListSize = kRecords * kRecordSize;
constexpr int kListVersion = 3; // records with 32-byte items

#pragma pack(push, 1)
struct Prefix
{
    PWMSG_HEAD2 h;
    uint8_t pad5[3];
    int32_t index;
    char account[11];
    char name[11];
};
static_assert(sizeof(Prefix) == 34);

// 01: the list of a character.
struct GDLoad
{
    Prefix p;
    uint8_t pad34[2];
};
static_assert(sizeof(GDLoad) == 36);

// 00: the list stored.
struct GDSave
{
    Prefix p;
    uint8_t list[kListSize];
};
static_assert(sizeof(GDSave) == 34 + kListSize);

// The answer, sub 00: result 0 loaded, 1 the list could not be read, 4 the version query failed, 5 no
// version row.
struct DGLoad
{
    PWMSG_HEAD2 h;
    uint8_t pad5[3];
    int32_t index;
    uint8_t result;
    uint8_t list[kListSize];
    uint8_t dbVersion; // 255 when NULL
};
static_assert(sizeof(DGLoad) == 14 + kListSize);
#pragma pack(pop)
}

namespace KsVuziruvCaseMsg
{
constexpr uint8_t kHead = 0x4F;
constexpr int kItemsMax = 203;

#pragma pack(push, 1)
struct Prefix
{
    PBMSG_HEAD2 h;
    int32_t index;
    char account[11];
    char name[11];
};
static_assert(sizeof(Prefix) == 30);

struct ItemRecord
{
    uint8_t storageType;
    uint8_t rewardSource;
    uint8_t itemGuid;
    uint8_t pad3;
    uint16_t itemCode;
    uint8_t level;
    uint8_t durability;
    uint8_t option1;
    uint8_t option2;
    uint8_t option3;
    uint8_t excellent;
    uint8_t setOption;
    uint8_t socketCount;
    uint8_t mainAttribute;
    uint8_t pad15;
    uint16_t evolutionType;
    uint8_t evolutionIndex;
    uint8_t pad19;
    int32_t authCode;
    int64_t receiveDate;
    int64_t expireDate;
};
static_assert(sizeof(ItemRecord) == 40);

// C2 4F 00: the list.
struct DGListHead
{
    PWMSG_HEAD2 h;
    uint8_t pad5[3];
    int32_t index;
    char account[11];
    char name[11];
    uint8_t failed;
    uint8_t count;
};
static_assert(sizeof(DGListHead) == 36);

// 01: an item added (its GUID and authentication code are the storage's).
struct GDAdd
{
    Prefix p;
    uint8_t pad30[2];
    ItemRecord item;
};
static_assert(sizeof(GDAdd) == 72);

struct DGAdd
{
    Prefix p;
    uint8_t result; // 0 stored, 1 failed
    uint8_t pad31;
    ItemRecord item;
};
static_assert(sizeof(DGAdd) == 72);

// 02: may the item be used?
struct GDCheckUse
{
    Prefix p;
    uint16_t itemCode;
    uint32_t itemGuid;
    int32_t authCode;
};
static_assert(sizeof(GDCheckUse) == 40);

struct DGCheckUse
{
    Prefix p;
    uint8_t resultCode;
    uint8_t pad31;
    uint16_t itemCode;
    uint8_t pad34[2];
    uint32_t itemGuid;
    int32_t authCode;
};
static_assert(sizeof(DGCheckUse) == 44);
#pragma pack(pop)
}
