#pragma once
// The equipment positions of the inventory and the access to the item at a position, for the object code and
// the character figure passes alike.
#include "world/data/items/item.h"
#include "world/data/object_data.h"

// Equipment positions.
enum EquipPosition : int
{
    EQUIP_RIGHT_HAND = 0,
    EQUIP_LEFT_HAND = 1,
    EQUIP_HELM = 2,
    EQUIP_ARMOUR = 3,
    EQUIP_PANTS = 4,
    EQUIP_GLOVES = 5,
    EQUIP_BOOTS = 6,
    EQUIP_WINGS = 7,
    EQUIP_PET = 8,
    EQUIP_PENDANT = 9,
    EQUIP_RING1 = 10,
    EQUIP_RING2 = 11,
    EQUIP_COUNT = 12,
    EQUIP_PENTAGRAM = 236,
};

namespace calc
{
// The item at an inventory position; an empty item for a record without inventory.
CItem& Inv(OBJECT_DATA& obj, int position);
const CItem& Inv(const OBJECT_DATA& obj, int position);
}
