#pragma once
// The item attribute table: everything that is the same for every piece of an item code, filled from
// "\\Items\\ItemList.xml".
#include <cstdint>
#include <string>

constexpr int MAX_ITEM_CODE = 16384;        // codes 0..16383
constexpr int MAX_ITEM_CATEGORY = 32;       // code / 512
constexpr int MAX_ITEM_INDEX = 512;         // code % 512
constexpr int MAX_ITEM_LIST_CODE = 8703;    // the file defines categories 0-16 only
constexpr int ITEM_CLASS_COUNT = 8;
constexpr int ITEM_RESISTANCE_COUNT = 7;

constexpr int ItemCode(int category, int index)
{
    return category * MAX_ITEM_INDEX + index;
}
constexpr int ItemCategory(int code)
{
    return code / MAX_ITEM_INDEX;
}
constexpr int ItemIndex(int code)
{
    return code % MAX_ITEM_INDEX;
}
constexpr bool IsValidItemCode(int code)
{
    return code >= 0 && code < MAX_ITEM_CODE;
}

// Attribute Type values that carry a rule in the item code.
enum ItemAttributeType : int32_t
{
    ITEM_TYPE_SOCKET = 2,
    ITEM_TYPE_380 = 3,
    ITEM_TYPE_NO_PRICE = 5,
    ITEM_TYPE_8 = 8,
};

struct ITEM_ATTRIBUTE
{
    char Name[96];
    uint8_t Loaded;
    uint8_t TwoHand;
    uint8_t Level; // 255 for codes the file did not define
    uint8_t Width;
    uint8_t Height;
    uint8_t Serial;
    uint8_t OptionFlag;
    uint8_t Drop;
    uint8_t AttackSpeed;
    uint8_t WalkSpeed;
    uint16_t DamageMin;
    uint16_t DamageMax;
    uint8_t SuccessfulBlocking;
    int32_t Defense;
    int32_t MagicDefense;
    uint8_t Durability;
    uint8_t MagicDurability;
    uint16_t RequireStrength;
    uint16_t RequireDexterity;
    uint16_t RequireEnergy;
    uint16_t RequireLevel;
    uint16_t Value; // Money of section 14
    uint8_t ClassPermission[ITEM_CLASS_COUNT];
    uint8_t Resistance[ITEM_RESISTANCE_COUNT];
    uint16_t RequireVitality;
    int32_t Money; // Money of sections 12 and 15: the fixed buy price
    int32_t MagicPower;
    uint8_t SetAttribute;
    uint8_t ResistanceKind; // 255: none
    int32_t Slot;
    int32_t SkillIndex;
    int32_t RequireCommand;
    int32_t Type;
    char ModelPath[32];
    char ModelFile[32];
    uint8_t Dump;
    uint8_t Transaction;
    uint8_t PersonalStore;
    uint8_t StoreWarehouse;
    uint8_t SellToNPC;
    uint8_t Repair;
    uint8_t KindA;
    uint8_t KindB;
    uint8_t Overlap;
    // Not from the file: set at start-up for the codes the quest scripts register; kept across reloads.
    uint8_t QuestItem;
};

extern ITEM_ATTRIBUTE ItemAttribute[MAX_ITEM_CODE];
// One more than the highest index the file defined per category; never lowered by a reload.
extern int32_t ItemCategoryIndexCount[MAX_ITEM_CATEGORY];

// 1 when the whole file was read, 0 when it could not be parsed (the table is then unchanged).
int OpenItemScript(const std::string& path);
int MakeItemCodeChecked(int category, int index);
int GetItemOverlap(int code);
// The cells an item of the code takes in a box grid; 0 x 0 for a code the table does not know.
void ItemArea(int code, int& width, int& height);
int GetItemKindA(int code);
// Mastery weapons and sets (kind A 14-17): their extra options live in the socket bytes.
bool IsMasteryItemCode(int code);
bool IsItemAttributeType5(int code);
int GetDropItemLevel(int category, int index, int monsterLevel);
