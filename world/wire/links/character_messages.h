#pragma once
// The character family of the storage protocol as the world server speaks it (character list, creation,
// deletion, load and save, the answered save of a move, the confirmation of saves), and the client messages that
// carry the answers on to the user.
#include "common/packet_frame.h"
#include "world/wire/appearance_sizes.h"
#include "world/data/stored_character.h"

#include <cstddef>
#include <cstdint>

namespace KsCharacterLinkMsg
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
constexpr int kMaxListEntries = 5;
constexpr int kEquipmentRecords = 9; // of the twelve compact records, right hand to pet

#pragma pack(push, 1)
// C1 14 01, the character-list request.
struct CharListRequest
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t zero13;
    uint16_t index;
    uint32_t battlefield;
};
static_assert(sizeof(CharListRequest) == 20);

// C2 01, the head of the character-list answer; n entries of 84 bytes follow.
struct CharListAnswer
{
    PWMSG_HEAD h;
    int16_t index;
    uint8_t count;
    uint8_t gap7[5];
    uint32_t securityCode;
    uint8_t classFlags;
    char account[10];
    uint8_t gap27;
    uint8_t moveCount;
    uint8_t gap29;
    uint8_t warehouseExpansion;
    uint8_t gap31;
};
static_assert(sizeof(CharListAnswer) == 32);

struct CharListEntry
{
    uint8_t slot;
    char name[10];
    uint8_t gap11;
    char displayName[10];
    uint8_t gap22[2];
    int16_t homeServer;
    uint16_t level;
    uint8_t classByte;
    uint8_t controlCode;
    uint8_t equipment[12][CHAR_PREVIEW_RECORD_SIZE];
    uint8_t guildStatus;
    uint8_t gap79;
    uint16_t resets;
    uint8_t further;
    uint8_t gap83;
};
static_assert(sizeof(CharListEntry) == 84);

// C1 38 04, the creation answer.
struct CharCreateAnswer
{
    PBMSG_HEAD h;
    uint8_t result;
    int16_t index;
    char account[10];
    uint8_t accountEnd;
    char name[10];
    uint8_t nameEnd;
    uint8_t slot;
    uint8_t classByte;
    uint8_t equipment[24];
    uint16_t level;
};
static_assert(sizeof(CharCreateAnswer) == 56);

// C1 12 05, the deletion answer.
struct CharDeleteAnswer
{
    PBMSG_HEAD h;
    uint8_t result;
    int16_t index;
    char account[10];
    uint8_t accountEnd;
    uint8_t tail;
};
static_assert(sizeof(CharDeleteAnswer) == 18);

// C2 20A8 07, the character save.
struct CharacterSave
{
    PWMSG_HEAD h;
    char account[10];
    uint8_t zero14;
    char name[10];
    uint8_t nameEnd;
    int16_t level;
    int16_t masterLevel;
    uint8_t classByte;
    uint8_t zero31;
    int32_t levelUpPoint;
    int32_t masterLevelUpPoint;
    uint64_t experience;
    int64_t masterExperience;
    uint64_t nextExperience;
    int64_t masterNextExperience;
    int32_t money;
    uint16_t strength;
    uint16_t dexterity;
    uint16_t vitality;
    uint16_t energy;
    uint32_t life;
    uint32_t maxLife;
    uint32_t mana;
    uint32_t maxMana;
    uint8_t inventory[STORED_INVENTORY_BYTES];
    uint8_t magicList[STORED_MAGIC_BYTES];
    uint16_t map;
    uint8_t x;
    uint8_t y;
    uint8_t dir;
    uint8_t zero8139;
    int32_t pkCount;
    int32_t pkLevel;
    int32_t pkTime;
    uint8_t quest[STORED_QUEST_BYTES];
    uint8_t nameRecord;
    uint8_t zero8253;
    uint16_t leadership;
    int16_t chatLimitTime;
    uint16_t fruitAddPoint;
    uint16_t fruitSubPoint;
    uint16_t zero8262;
    int32_t resets;
    char marryName[11];
    uint8_t married;
    int32_t winDuels;
    int32_t loseDuels;
    int64_t blockChatTime;
    int32_t penaltyMask;
    int32_t ruud;
    uint8_t playGuide;
    uint8_t zero8305[3];
    int32_t grandResets;
    int32_t grandResetBonus[5];
    int32_t customQuest;
    int32_t giftItem;
    int32_t autoReset;
    int32_t dailyQuestNumber; // the character's QuestIndex column
    int32_t dailyQuestState;  // QuestState
    int32_t dailyQuestKills;  // QuestVar
    int32_t dailyQuestKillsCopy;
};
static_assert(sizeof(CharacterSave) == 8360);
static_assert(offsetof(CharacterSave, inventory) == 100 && offsetof(CharacterSave, map) == 8134);
static_assert(offsetof(CharacterSave, quest) == 8152 && offsetof(CharacterSave, resets) == 8264);
static_assert(offsetof(CharacterSave, ruud) == 8300 && offsetof(CharacterSave, grandResets) == 8308);

// C2 4154 0A: the saves of two characters something went between, stored together or not at all.
struct CharacterSavePair
{
    PWMSG_HEAD h;
    CharacterSave first;
    CharacterSave second;
};
static_assert(sizeof(CharacterSavePair) == 16724);

// C2 20B4 0C: the save of a character that moves to another world server, answered once the storage service ran
// it; the slot and the move's number come back in the answer.
struct CharacterMoveSave
{
    PWMSG_HEAD h;
    uint16_t index;
    uint8_t pad[2];
    uint32_t ticket;
    CharacterSave save;
};
static_assert(sizeof(CharacterMoveSave) == 8372);

// C1 16 0C, its answer.
struct CharacterMoveSaveResult
{
    PBMSG_HEAD h;
    uint8_t stored; // 1: the character was written
    uint16_t index;
    uint8_t pad[2];
    uint32_t ticket;
    char name[10];
};
static_assert(sizeof(CharacterMoveSaveResult) == 22);

// C1 14 0D: answered as it went once the storage service ran what this server sent before it on the queue of the
// character saves; the ticket names the leave that waits for it.
struct SavesConfirm
{
    PBMSG_HEAD h;
    char account[10];
    uint8_t pad[3];
    uint32_t ticket;
};
static_assert(sizeof(SavesConfirm) == 20);

// C2 1DAF 11, the inventory save.
struct InventorySave
{
    PWMSG_HEAD h;
    char name[10];
    uint8_t nameEnd;
    uint8_t inventory[STORED_INVENTORY_BYTES];
};
static_assert(sizeof(InventorySave) == 7599);
#pragma pack(pop)
} // namespace KsCharacterLinkMsg

namespace CharacterClientMsg
{
#pragma pack(push, 1)
// One character of the client's list (C1 F3 00): 36 bytes.
struct ListEntry
{
    uint8_t slot;
    char name[10];
    uint8_t zero11;
    uint16_t level;
    uint8_t controlCode;
    uint8_t appearance[APPEARANCE_SIZE];
    uint8_t guildStatus;
    uint8_t further;
    uint8_t zero35;
};
static_assert(sizeof(ListEntry) == 36);

struct ListHead
{
    PBMSG_HEAD2 h;
    uint8_t classFlags;
    uint8_t moveCount;
    uint8_t count;
    uint8_t constant; // 5
    uint8_t warehouseExpansion;
};
static_assert(sizeof(ListHead) == 9);

// C3 60 F3 03, the character as it enters the world.
struct CharacterInfo
{
    PBMSG_HEAD2 h;
    uint8_t x;
    uint8_t y;
    uint16_t map;
    uint8_t dir;
    uint8_t experience[8];     // most significant byte first
    uint8_t nextExperience[8]; // the same
    uint8_t zero25;
    uint16_t levelUpPoint;
    uint16_t strength;
    uint16_t dexterity;
    uint16_t vitality;
    uint16_t energy;
    uint16_t life;
    uint16_t maxLife;
    uint16_t mana;
    uint16_t maxMana;
    uint16_t shield;
    uint16_t maxShield;
    uint16_t bp;
    uint16_t maxBp;
    uint32_t money;
    uint8_t pkLevel;
    uint8_t controlCode;
    uint16_t fruitAddPoint;
    uint16_t fruitAddLimit;
    uint16_t leadership;
    uint16_t fruitSubPoint;
    uint16_t fruitSubLimit;
    uint8_t inventoryExpansion;
    uint8_t zero69[3];
    int32_t ruud;
    uint32_t life32;
    uint32_t maxLife32;
    uint32_t mana32;
    uint32_t maxMana32;
    uint32_t serverTick;
};
static_assert(sizeof(CharacterInfo) == 96);
static_assert(offsetof(CharacterInfo, money) == 52 && offsetof(CharacterInfo, ruud) == 72);

// C1 B1 FA 10, the coloured announcement.
struct Announcement
{
    PBMSG_HEAD2 h;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    char serverName[50];
    char title[20];
    char name[10];
    char text[90];
};
static_assert(sizeof(Announcement) == 177);
#pragma pack(pop)
} // namespace CharacterClientMsg
