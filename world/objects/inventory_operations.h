#pragma once
// Small operations on a player's inventory and items: counts, searches and deletions by code, stacking a
// picked-up item, random set items, pet experience, weapon wear on a hit, timed potions, the serial check of
// item actions and the zen cap. Searches and deletions walk positions 0-203.
#include <cstdint>

struct OBJECT_DATA;
class CItem;
class CMapItem;

// 1 when Money + amount (in 64 bits) stays at most 2,000,000,000; otherwise the user is told (text 142).
int gObjCheckMoneyCapacity(int index, int32_t amount);
// Positions holding category x 512 + index, and that level unless it is -1.
int gObjCountItemsByTypeLevel(int index, int category, int itemIndex, int level);
int gObjCountItemsByCode(int index, int code);
// 1 when the inventory holds at least one of each devil square key item (7185 and 7186).
int gUserFindDevilSquareKeyEyes(int index);
// 1 with at least ten event chips (7189).
int gObjCheckRenaCount(int index);
// Deletes event chips in position order; 1 after the tenth, 0 when there were fewer (all deleted).
int gObjDeleteRenas(int index);
// Deletes items of category x 512 + index in position order until count were deleted (at least one).
void gObjDeleteItemsByType(int index, int category, int itemIndex, int count);
// the inventory position of a mana potion (7172-7174), -1 none
int gObjFindManaPotionSlot(int index);
// the first bag position (12-203) holding the code at level 0 with room below the stack maximum, -1 none
int gObjFindStackSlot(int index, int maxStack, int code);
// Merges a stackable ground item into the user's stacks; the position that takes the rest, -1 none.
int gObjStackPickedItem(CMapItem* groundItem, int map, int mapItemIndex, int index, int maxStack, int code);
// A random set item at the user's own place, or on the ground of a map (x = y = 0: the user's cell).
void MakeRandomSetItem(int index);
void DropRandomSetItem(int index, int x, int y, int map);
// A share of the experience to the dark lord's horse and raven.
void gObjGivePetItemExperience(int index, uint64_t experience);
// One durability step of the weapons of an object that hit.
void gObjWearDownWeapons(OBJECT_DATA* lpObj);
// The timed special potion of a type (the item level of a drink); the potion timer message, the character refresh
// and a recalculation.
void gObjSpecialPotionStart(OBJECT_DATA* lpObj, int type);
// The castle-siege potion of level 0 (buff 10) or 1 (buff 11 and the potion timer).
void gObjUseSiegePotion(int index, int level);
// 1 when an action on the item is to be refused: a serial-0 item while the serial check is on, except the
// codes that carry no serial by design.
int IsSerialZeroItemBlocked(const CItem& item);
