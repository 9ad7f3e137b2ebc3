#pragma once
// Inventory and item operations of an object.
// TODO(build): the bodies come with the inventory operations of the world objects.

// the inventory position of a mana potion, -1 none
int gObjFindManaPotionSlot(int index);
