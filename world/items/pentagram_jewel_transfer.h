#pragma once
// The errtel jewel records of a pentagram item follow the item to its new owner (trade, personal shop sale).
#include <cstdint>

class CItem;
struct OBJECT_DATA;

#pragma pack(push, 1)
// One record of a user's errtel table of the inventory (17 bytes).
struct PentagramJewelRecord
{
    uint8_t Box;
    uint8_t JewelIndex; // 255: a free record
    uint8_t MainAttribute;
    uint8_t ItemType;
    uint16_t ItemIndex;
    uint8_t JewelLevel;
    uint8_t Ranks[10]; // rank 1 number, rank 1 level, ... rank 5 number, rank 5 level
};
#pragma pack(pop)
static_assert(sizeof(PentagramJewelRecord) == 17);

constexpr uint8_t PENTAGRAM_JEWEL_FREE = 255;

// The record at a slot (0-254) of the user's inventory errtel table, and its write-back.
PentagramJewelRecord ReadPentagramJewel(const OBJECT_DATA& obj, int slot);
void WritePentagramJewel(OBJECT_DATA& obj, int slot, const PentagramJewelRecord& record);
PentagramJewelRecord FreePentagramJewel();

// 1 when the item has no filled socket or the user's inventory table has an unused jewel index, else 0.
int CheckPentagramJewelIndexSpace(int index, const CItem& item);
// Moves the records of the item's filled sockets from the old owner's table to the new owner's, writing the new
// indexes into the item at the new owner's position; result: the number of records moved. Always answers 0.
int TransPentagramJewelInfo(int newOwner, int position, int oldOwner, const CItem& item, int& result);
