#pragma once
// Inventory and item operations of an object.
// TODO(build): the bodies come with the inventory operations of the world objects.
#include <cstdint>

// the inventory position of a mana potion, -1 none
int gObjFindManaPotionSlot(int index);
// A share of the experience for the user's horse and raven.
void gObjGivePetItemExperience(int index, uint64_t experience);
// A random set item on the ground of a map (x = y = 0: the user's cell), the user its creator and loot owner.
void DropRandomSetItem(int index, int x, int y, int map);
