#pragma once
// The warehouse (KsWarehouseMsg), gift (KsGiftMsg) and option-data (KsOptionDataMsg) families of
// the storage service. Offsets count from the frame's first byte; integers are little-endian; a
// text field holds at most 10 characters and its end.
#include "common/packet_frame.h"

#include <cstddef>
#include <cstdint>

namespace KsWarehouseMsg
{
constexpr uint8_t kWarehouseList = 0x08;
constexpr uint8_t kWarehouseSave = 0x09;
constexpr uint8_t kNoWarehouse = 0x10;
constexpr uint8_t kWarehouseMoney = 0x12;

constexpr int kWarehouseItems = 240;
constexpr int kItemsSize = kWarehouseItems * 32; // 7680

#pragma pack(push, 1)
struct GDWarehouseList // C1, 16
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t zero;
    uint16_t index;
};
static_assert(sizeof(GDWarehouseList) == 16);

struct DGWarehouseList // C2, 7708; also the save (head 0x09), whose index is not read
{
    PWMSG_HEAD h;
    char account[10];
    uint8_t zero1;
    uint8_t pad;
    uint16_t index;
    uint8_t zero2[2];
    int32_t money;
    uint8_t items[kItemsSize];
    uint16_t password;
    uint8_t zero3[2];
};
static_assert(sizeof(DGWarehouseList) == 7708);
static_assert(offsetof(DGWarehouseList, money) == 20 && offsetof(DGWarehouseList, password) == 7704);

struct DGNoWarehouse // C1, 16
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t zero;
    uint16_t index;
};
static_assert(sizeof(DGNoWarehouse) == 16);

struct GDWarehouseMoney // C1, 20
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t pad[3];
    int32_t money;
};
static_assert(sizeof(GDWarehouseMoney) == 20);
#pragma pack(pop)
}

namespace KsGiftMsg
{
constexpr uint8_t kHead = 0x0F;
constexpr uint8_t kGiftCount = 0x00;
constexpr uint8_t kClassChangeCount = 0x02;
constexpr uint8_t kAutoQuery = 0x10;

#pragma pack(push, 1)
struct GDCommandCount // C1, 18 (subs 00 and 02)
{
    PBMSG_HEAD2 h;
    uint16_t index;
    char text[11]; // account (00) or character name (02)
    uint8_t pad;
};
static_assert(sizeof(GDCommandCount) == 18);

struct DGCommandCount // C1, 8
{
    PBMSG_HEAD2 h;
    uint16_t index;
    uint8_t count;
    uint8_t zero;
};
static_assert(sizeof(DGCommandCount) == 8);

struct GDAutoQuery // C1, 8
{
    PBMSG_HEAD2 h;
    int32_t number;
};
static_assert(sizeof(GDAutoQuery) == 8);
#pragma pack(pop)
}

namespace KsOptionDataMsg
{
constexpr uint8_t kOptionSave = 0x60;
constexpr uint8_t kHelperData = 0x17;
constexpr uint8_t kHelperSave = 0x1F;
constexpr uint8_t kSnsSave = 0xDF;
constexpr uint8_t kVault = 0xEA;
constexpr uint8_t kVaultNumber = 0x04;

constexpr int kHelperDataSize = 511;
constexpr uint8_t kHelperNone = 1;   // the answer's noData: nothing stored
constexpr uint8_t kHelperUnread = 2; // the answer's noData: the stored settings could not be read
constexpr int kSnsDataSize = 255;

#pragma pack(push, 1)
struct GDOptionSave // C1, 56
{
    PBMSG_HEAD h;
    char name[11];
    uint8_t skillKey[20];
    uint8_t gameOption;
    uint8_t qKey;
    uint8_t wKey;
    uint8_t eKey;
    uint8_t chatWindow;
    uint8_t rKey;
    int32_t qwerLevel;
    uint8_t enableChangeMode;
    uint8_t pad1;
    int16_t playGuideLevel;
    int8_t playGuideCheck;
    uint8_t pad2[7];
};
static_assert(sizeof(GDOptionSave) == 56);
static_assert(offsetof(GDOptionSave, qwerLevel) == 40 && offsetof(GDOptionSave, playGuideCheck) == 48);

struct HelperData // C2, 544: the request, the answer and the save
{
    PWMSG_HEAD h;
    int32_t index;
    char account[11];
    char name[11];
    uint8_t noData; // answer: 0 found, 1 none, 2 could not be read
    uint8_t data[kHelperDataSize];
    uint8_t zero[2];
};
static_assert(sizeof(HelperData) == 544);
static_assert(offsetof(HelperData, name) == 19 && offsetof(HelperData, data) == 31);

struct GDSnsSave // C2, 284
{
    PWMSG_HEAD h;
    uint8_t unused[13];
    char name[11];
    uint8_t data[kSnsDataSize];
    uint8_t pad;
};
static_assert(sizeof(GDSnsSave) == 284);
static_assert(offsetof(GDSnsSave, name) == 17 && offsetof(GDSnsSave, data) == 28);

struct GDVaultNumber // C1, 20
{
    PBMSG_HEAD2 h;
    int32_t index;
    char account[10];
    uint8_t pad;
    uint8_t number;
};
static_assert(sizeof(GDVaultNumber) == 20);

struct DGVaultNumber // C1, 12
{
    PBMSG_HEAD2 h;
    int32_t index;
    uint8_t zero[4];
};
static_assert(sizeof(DGVaultNumber) == 12);
#pragma pack(pop)
}
