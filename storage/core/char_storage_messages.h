#pragma once
// The character family of the storage service (KsCharacterMsg): list, creation, deletion, load
// with its option-data answer, save, the joint save of two characters, the answered save of a move
// to another world server, the confirmation of an account's saves, inventory save and the
// delete-temporary-user order. Offsets
// count from the frame's first byte; integers are little-endian; names are 10-byte fields that
// hold 10 characters without a terminator.
#include "common/packet_frame.h"

#include <cstddef>
#include <cstdint>

namespace KsCharacterMsg
{
constexpr uint8_t kCharList = 0x01;
constexpr uint8_t kCharCreate = 0x04;
constexpr uint8_t kCharDelete = 0x05;
constexpr uint8_t kCharLoad = 0x06;
constexpr uint8_t kCharSave = 0x07;
constexpr uint8_t kCharSavePair = 0x0A;
constexpr uint8_t kCharMoveSave = 0x0C;
constexpr uint8_t kSavesConfirm = 0x0D;
constexpr uint8_t kInventorySave = 0x11;
constexpr uint8_t kOptionData = 0x60;
constexpr uint8_t kDeleteTempUser = 0xCE;

constexpr int kNameSize = 10;
constexpr int kStoredItemSize = 32;
constexpr int kInventoryItems = 237;
constexpr int kInventorySize = kInventoryItems * kStoredItemSize; // 7584
constexpr int kMagicListSize = 450;
constexpr int kQuestSize = 100;
constexpr int kPreviewItems = 12;
constexpr int kMaxListEntries = 5;
constexpr int kSkillKeySize = 20;

#pragma pack(push, 1)
struct GDCharList // C1, 20
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t zero;
    uint16_t index;
    uint32_t battlefield; // 1 when the asking world server is the cross-server battlefield world
};
static_assert(sizeof(GDCharList) == 20);

struct DGCharListHead // C2, 32, then n entries
{
    PWMSG_HEAD h;
    uint16_t index;
    uint8_t count;
    uint8_t zero1[5];
    uint32_t secCode;
    uint8_t extClass;
    char account[10];
    uint8_t zero2;
    uint8_t moveCnt;
    uint8_t zero3;
    uint8_t warehouseExpansion;
    uint8_t zero4;
};
static_assert(sizeof(DGCharListHead) == 32);

struct DGCharListEntry // 84
{
    uint8_t position; // slot 0-4 (GameID1 is 0)
    char name[10];
    uint8_t zero1;
    char realName[11]; // the battlefield's real name, else the name again
    uint8_t zero2;
    uint16_t serverCode; // the battlefield's home server, else 0
    uint16_t level;
    uint8_t charClass;
    uint8_t ctlCode;
    uint8_t preview[kPreviewItems * 4]; // CharPreviewRecord: bytes 0, 1, 7, 9 of a stored item
    uint8_t guildStatus;                // 255 in no guild
    uint8_t zero3;
    uint16_t resets;
    uint8_t zero4[2];
};
static_assert(sizeof(DGCharListEntry) == 84);
static_assert(offsetof(DGCharListEntry, preview) == 30 && offsetof(DGCharListEntry, resets) == 80);

struct GDCharCreate // C1, 40
{
    PBMSG_HEAD h;
    uint8_t unused1[9];
    uint16_t index;
    char account[10];
    uint8_t unused2;
    char name[10];
    uint8_t unused3;
    uint8_t classByte; // class in the high four bits
    uint8_t unused4[3];
};
static_assert(sizeof(GDCharCreate) == 40);
static_assert(offsetof(GDCharCreate, index) == 12 && offsetof(GDCharCreate, name) == 25);

struct DGCharCreateResult // C1, 56
{
    PBMSG_HEAD h;
    uint8_t result; // 0 name refused, 2 no free slot, else YX_CreateCharacter's value (1 created)
    uint16_t index;
    char account[10];
    uint8_t zero1;
    char name[10];
    uint8_t zero2;
    uint8_t position;
    uint8_t classByte;
    uint8_t equipment[24];
    uint16_t level;
};
static_assert(sizeof(DGCharCreateResult) == 56);

struct GDCharDelete // C1, 38
{
    PBMSG_HEAD h;
    uint8_t unused1;
    uint16_t index;
    char account[10];
    uint8_t zero;
    char name[10];
    uint8_t worldOwn[11]; // the world server's, not read here
};
static_assert(sizeof(GDCharDelete) == 38);

struct DGCharDeleteResult // C1, 18
{
    PBMSG_HEAD h;
    uint8_t result;
    uint16_t index;
    char account[10];
    uint8_t zero[2];
};
static_assert(sizeof(DGCharDeleteResult) == 18);

struct GDCharLoad // C1, 28
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t zero;
    char name[10];
    uint8_t unused[2];
    uint16_t index;
};
static_assert(sizeof(GDCharLoad) == 28);

struct DGCharLoad // C2, 8384; every byte not named is 0
{
    PWMSG_HEAD h;
    uint8_t result;
    uint8_t pad1;
    uint16_t index;
    char account[10];
    uint8_t pad2;
    char name[10];
    uint8_t pad3;
    uint8_t charClass;
    uint8_t pad4;
    uint16_t level;
    uint16_t masterLevel;
    int32_t levelUpPoint;
    int32_t masterPoint;
    uint8_t pad5[4];
    int64_t experience;
    uint8_t pad6[8];
    int64_t masterExperience;
    int64_t masterNextExp;
    int32_t money;
    uint16_t strength;
    uint16_t dexterity;
    uint16_t vitality;
    uint16_t energy;
    int32_t life;
    int32_t maxLife;
    int32_t mana;
    int32_t maxMana;
    uint8_t inventory[kInventorySize];
    uint8_t magicList[kMagicListSize];
    uint16_t mapNumber;
    uint8_t mapX;
    uint8_t mapY;
    uint8_t mapDir;
    uint8_t pad7;
    int32_t pkCount;
    int32_t pkLevel;
    int32_t pkTime;
    uint8_t ctlCode;
    uint8_t pad8[3];
    int32_t authorityMask;
    uint16_t gmDays;
    uint8_t pad9;
    uint8_t quest[kQuestSize];
    uint8_t pad10;
    uint16_t leadership;
    uint16_t chatLimitTime;
    uint16_t fruitAddPoint;
    uint16_t fruitSubPoint;
    int32_t resets;
    char marryName[10];
    uint8_t pad11;
    uint8_t married;
    uint8_t inventoryExpansion;
    uint8_t warehouseExpansion;
    uint8_t pad12[2];
    int32_t winDuels;
    int32_t loseDuels;
    int32_t ruud;
    uint8_t playGuide;
    uint8_t pad13[7];
    int64_t blockChatTime;
    int32_t penaltyMask;
    int32_t grandResets;
    int32_t bonusStr;
    int32_t bonusAgi;
    int32_t bonusHp;
    int32_t bonusMp;
    int32_t bonusCmd;
    int32_t customQuest;
    int32_t giftItem;
    int32_t autoReset;
    int32_t questIndex;
    int32_t questState;
    int32_t questVar;
    uint8_t pad14[4];
};
static_assert(sizeof(DGCharLoad) == 8384);
static_assert(offsetof(DGCharLoad, inventory) == 108 && offsetof(DGCharLoad, magicList) == 7692);
static_assert(offsetof(DGCharLoad, mapNumber) == 8142 && offsetof(DGCharLoad, ctlCode) == 8160);
static_assert(offsetof(DGCharLoad, quest) == 8171 && offsetof(DGCharLoad, leadership) == 8272);
static_assert(offsetof(DGCharLoad, marryName) == 8284 && offsetof(DGCharLoad, warehouseExpansion) == 8297);
static_assert(offsetof(DGCharLoad, ruud) == 8308 && offsetof(DGCharLoad, blockChatTime) == 8320);
static_assert(offsetof(DGCharLoad, grandResets) == 8332 && offsetof(DGCharLoad, questVar) == 8376);

struct DGOptionData // C1, 60
{
    PBMSG_HEAD h;
    uint8_t failed; // 1: the stored options could not be read (the name is set, the values are not)
    int32_t index;
    char name[10];
    uint8_t pad1;
    uint8_t skillKey[kSkillKeySize];
    uint8_t gameOption;
    uint8_t qKey;
    uint8_t wKey;
    uint8_t eKey;
    uint8_t chatWindow;
    uint8_t rKey;
    uint8_t pad2[3];
    int32_t qwerLevel;
    uint8_t enableChangeMode;
    uint8_t pad3;
    uint16_t playGuideLevel;
    uint8_t playGuideCheck;
    uint8_t pad4[3];
};
static_assert(sizeof(DGOptionData) == 60);
static_assert(offsetof(DGOptionData, skillKey) == 19 && offsetof(DGOptionData, qwerLevel) == 48);

struct GDCharSave // C2, 8360
{
    PWMSG_HEAD h;
    char account[10];
    uint8_t pad1;
    char name[10];
    uint8_t zero;
    int16_t level;
    int16_t masterLevel;
    uint8_t charClass;
    uint8_t pad2;
    int32_t levelUpPoint;
    int32_t masterPoint;
    int64_t experience;
    int64_t masterExperience;
    uint8_t unused1[8];
    int64_t masterNextExp;
    int32_t money;
    uint16_t strength;
    uint16_t dexterity;
    uint16_t vitality;
    uint16_t energy;
    uint32_t life;
    uint32_t maxLife;
    uint32_t mana;
    uint32_t maxMana;
    uint8_t inventory[kInventorySize];
    uint8_t magicList[kMagicListSize];
    uint16_t mapNumber;
    uint8_t mapX;
    uint8_t mapY;
    uint8_t mapDir;
    uint8_t pad3;
    int32_t pkCount;
    int32_t pkLevel;
    int32_t pkTime;
    uint8_t quest[kQuestSize];
    uint8_t nameRecord; // 1 also records the name in T_CurCharName
    uint8_t pad4;
    uint16_t leadership;
    uint16_t chatLimitTime;
    uint16_t fruitAddPoint;
    uint16_t fruitSubPoint;
    uint8_t pad5[2];
    int32_t resets;
    char marryName[10];
    uint8_t pad6;
    int8_t married;
    int32_t winDuels;
    int32_t loseDuels;
    int64_t blockChatTime;
    int32_t penaltyMask;
    int32_t ruud;
    int8_t playGuide;
    uint8_t pad7[3];
    int32_t grandResets;
    int32_t bonusStr;
    int32_t bonusAgi;
    int32_t bonusHp;
    int32_t bonusMp;
    int32_t bonusCmd;
    int32_t customQuest;
    int32_t giftItem;
    int32_t autoReset;
    int32_t questIndex;
    int32_t questState;
    int32_t questVar;
    int32_t dailyKills; // not read
};
static_assert(sizeof(GDCharSave) == 8360);
static_assert(offsetof(GDCharSave, name) == 15 && offsetof(GDCharSave, masterNextExp) == 64);
static_assert(offsetof(GDCharSave, inventory) == 100 && offsetof(GDCharSave, magicList) == 7684);
static_assert(offsetof(GDCharSave, mapNumber) == 8134 && offsetof(GDCharSave, quest) == 8152);
static_assert(offsetof(GDCharSave, nameRecord) == 8252 && offsetof(GDCharSave, resets) == 8264);
static_assert(offsetof(GDCharSave, married) == 8279 && offsetof(GDCharSave, blockChatTime) == 8288);
static_assert(offsetof(GDCharSave, playGuide) == 8304 && offsetof(GDCharSave, questVar) == 8352);

// Two characters an item or money went between (a trade, a personal-shop sale, a pick-up of what another
// dropped): both saves in one frame, stored together or not at all.
struct GDCharSavePair // C2, 16724
{
    PWMSG_HEAD h;
    GDCharSave first;
    GDCharSave second;
};
static_assert(sizeof(GDCharSavePair) == 16724);

// The save of a character that moves to another world server: answered once it ran (C1 0C), so that the client
// is sent on only when the next server will load what was saved. The slot and the move's number come back.
struct GDCharMoveSave // C2, 8372
{
    PWMSG_HEAD h;
    uint16_t index;
    uint8_t pad[2];
    uint32_t ticket;
    GDCharSave save;
};
static_assert(sizeof(GDCharMoveSave) == 8372);

struct DGCharMoveSaveResult // C1, 22
{
    PBMSG_HEAD h;
    uint8_t stored; // 1: the character was written
    uint16_t index;
    uint8_t pad[2];
    uint32_t ticket;
    char name[10];
};
static_assert(sizeof(DGCharMoveSaveResult) == 22);

// Answered, as it came, once what the world server sent before it on the queue of the character saves has run: a
// leave tells the login service that the account is free only then, so that no other world server loads the
// account's characters as they were before their last saves.
struct GDSavesConfirm // C1, 20
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t pad[3];
    uint32_t ticket;
};
static_assert(sizeof(GDSavesConfirm) == 20);

struct GDInventorySave // C2, 7599
{
    PWMSG_HEAD h;
    char name[10];
    uint8_t zero;
    uint8_t inventory[kInventorySize];
};
static_assert(sizeof(GDInventorySave) == 7599);

struct GDDeleteTempUser // C1, 17 read
{
    PBMSG_HEAD h;
    uint8_t unused;
    uint16_t serverCode; // the world server to be told
    char account[10];
    uint8_t value;
};
static_assert(sizeof(GDDeleteTempUser) == 17);

struct DGDeleteTempUser // C1, 14
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t value;
};
static_assert(sizeof(DGDeleteTempUser) == 14);
#pragma pack(pop)
}
