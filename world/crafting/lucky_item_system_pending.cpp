#include "world/crafting/lucky_item_system.h"

bool CLuckyItemSystem::IsLuckyEquipment(int /*code*/) const
{
    // TODO(build): the lucky equipment codes come with the lucky items of the item crafting (issue 55).
    return false;
}

void CLuckyItemSystem::ExchangeInBox(int /*index*/)
{
    // TODO(build): the lucky ticket exchange comes with the lucky items of the item crafting (issue 55).
}

void CLuckyItemSystem::SmeltInBox(int /*index*/)
{
    // TODO(build): the lucky item smelting comes with the lucky items of the item crafting (issue 55).
}

bool CLuckyItemSystem::RepairLuckyItem(int /*index*/, int /*source*/, int /*target*/)
{
    // TODO(build): the lucky-item repair comes with the lucky items of the item crafting.
    return false;
}
