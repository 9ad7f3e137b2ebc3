#include "world/crafting/lucky_item_system.h"

bool CLuckyItemSystem::IsLuckyEquipment(int /*code*/) const
{
    // TODO(build): the lucky equipment codes come with the lucky items of the item crafting.
    return false;
}
