#include "world/crafting/lucky_item_system.h"

bool CLuckyItemSystem::IsLuckyEquipment(int /*code*/) const
{
    // TODO(build): CLuckyItemSystem::IsLuckyEquipment comes with the lucky items of item crafting.
    return false;
}
