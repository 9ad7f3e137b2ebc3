#pragma once
// Excellent, extended excellent, accessory and special-ring options, the weapon-bound master values and
// the removal of expired period items, as the character recalculation applies them.
#include <vector>

class CItem;
struct OBJECT_DATA;

void gObjCalcAccessoryBonuses(OBJECT_DATA* obj);
void gObjCalcExcellentOptions(OBJECT_DATA* obj);
void gObjApplyMasteryItemOption(OBJECT_DATA* obj, const CItem& item, int kindA, int option);
void gObjApplyJewelryItemBonuses(OBJECT_DATA* obj);
void gObjApplyMasterWeaponPassives(OBJECT_DATA* obj);

// The positions of the expired period items (both period bits set): the bag and boxes 12-236 first, then
// the equipment 0-11. The recalculation removes them once its pass is over.
std::vector<int> gObjFindExpiredPeriodItems(OBJECT_DATA* obj);
// Removes them and tells the user of every removed equipped item.
void gObjRemoveExpiredPeriodItems(OBJECT_DATA* obj, const std::vector<int>& positions);
