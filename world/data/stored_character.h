#pragma once
// The character as the storage service returns it when the client selects it (the character-load answer,
// C2 8384 bytes, head 0x06). The set-up of the playing object reads it and writes some corrected values
// back, because the answer handler builds the client's messages from it.
#include "common/packet_frame.h"

#include <cstddef>
#include <cstdint>

constexpr int STORED_INVENTORY_BYTES = 7584; // 237 stored item records of 32 bytes
constexpr int STORED_MAGIC_BYTES = 450;      // 150 skill entries of 3 bytes
constexpr int STORED_QUEST_BYTES = 100;

#pragma pack(push, 1)
struct StoredCharacterRecord
{
    PWMSG_HEAD h;
    uint8_t result; // 0: no character data
    uint8_t gap5;
    int16_t index;
    char AccountID[10];
    uint8_t accountEnd;
    char Name[10];
    uint8_t nameEnd;
    uint8_t Class;
    uint8_t gap31;
    int16_t cLevel;
    int16_t mLevel;
    int32_t LevelUpPoint;
    int32_t mlPoint;
    uint8_t gap44[4];
    int64_t Experience;
    uint8_t gap56[8];
    int64_t mlExperience;
    int64_t mlNextExp;
    int32_t Money;
    uint16_t Strength;
    uint16_t Dexterity;
    uint16_t Vitality;
    uint16_t Energy;
    int32_t Life;
    int32_t MaxLife;
    int32_t Mana;
    int32_t MaxMana;
    uint8_t Inventory[STORED_INVENTORY_BYTES];
    uint8_t MagicList[STORED_MAGIC_BYTES];
    uint16_t MapNumber;
    uint8_t MapPosX;
    uint8_t MapPosY;
    uint8_t MapDir;
    uint8_t gap8147;
    int32_t PkCount;
    int32_t PkLevel;
    int32_t PkTime;
    uint8_t CtlCode; // bit 0: blocked
    uint8_t gap8161[3];
    int32_t GmAuthorityMask;
    int16_t GmDaysLeft;
    uint8_t gap8170;
    uint8_t Quest[STORED_QUEST_BYTES];
    uint8_t gap8271;
    uint16_t Leadership;
    uint16_t ChatLimitTime;
    uint16_t FruitAddPoint;
    uint16_t FruitSubPoint;
    int32_t Resets;
    char MarryName[10];
    uint8_t marryNameEnd;
    uint8_t Married;
    uint8_t InventoryExpansion;
    uint8_t WarehouseExpansion;
    uint8_t gap8298[2];
    int32_t WinDuels;
    int32_t LoseDuels;
    int32_t Ruud;
    uint8_t PlayGuide;
    uint8_t gap8313[7];
    int64_t BlockChatTime;
    int32_t PenaltyMask;
    int32_t GrandResets;
    int32_t GrandResetBonus[5];
    int32_t CustomQuest;
    int32_t GiftItem;
    int32_t AutoReset;
    // The three quest columns; the character save writes them back from the same object fields.
    int32_t QuestIndex;
    int32_t QuestState;
    int32_t QuestVar;
    uint8_t tail[4];
};
#pragma pack(pop)
static_assert(sizeof(StoredCharacterRecord) == 8384);
static_assert(offsetof(StoredCharacterRecord, Inventory) == 108 && offsetof(StoredCharacterRecord, MagicList) == 7692);
static_assert(offsetof(StoredCharacterRecord, MapNumber) == 8142 && offsetof(StoredCharacterRecord, CtlCode) == 8160);
static_assert(offsetof(StoredCharacterRecord, Quest) == 8171 && offsetof(StoredCharacterRecord, Leadership) == 8272);
static_assert(offsetof(StoredCharacterRecord, WinDuels) == 8300 &&
              offsetof(StoredCharacterRecord, BlockChatTime) == 8320);
static_assert(offsetof(StoredCharacterRecord, QuestIndex) == 8368 && offsetof(StoredCharacterRecord, QuestVar) == 8376);
