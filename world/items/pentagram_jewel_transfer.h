#pragma once
// The errtel jewel records of a pentagram item follow the item to its new owner (trade, personal shop sale).
#include "world/items/pentagram_records.h"

#include <cstdint>

class CItem;
struct OBJECT_DATA;


// The record at a slot (0-254) of the user's inventory errtel table, and its write-back.
PentagramJewelRecord ReadPentagramJewel(const OBJECT_DATA& obj, int slot);
void WritePentagramJewel(OBJECT_DATA& obj, int slot, const PentagramJewelRecord& record);
PentagramJewelRecord FreePentagramJewel();

// 1 when the item has no filled socket or the user's inventory table has an unused jewel index, else 0 (also
// while that table is not read from storage yet).
int CheckPentagramJewelIndexSpace(int index, const CItem& item);
// Moves the records of the item's filled sockets from the old owner's table to the new owner's, writing the new
// indexes into the item at the new owner's position (a socket only once its record moved). Always answers 0, and
// result is set to 0.
int TransPentagramJewelInfo(int newOwner, int position, int oldOwner, const CItem& item, int& result);
