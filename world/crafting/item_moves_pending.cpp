// What the item moves, wear and pick-up ask of the item crafting before it is built.
#include "world/crafting/lucky_item_system.h"
#include "world/crafting/mix_system.h"

bool CLuckyItemSystem::IsLuckyTicket(int /*code*/) const
{
    // TODO(build): the lucky tickets come with the lucky items of the item crafting.
    return false;
}

void CLuckyItemSystem::SendItemRegister(int /*code*/, int /*serialFlag*/, int /*value*/, int /*index*/)
{
    // TODO(build): C1 30 D3 22 comes with the lucky items of the item crafting.
}

void GDReqLuckyItemDelete(int /*owner*/, int /*code*/, uint64_t /*serial*/)
{
    // TODO(build): the lucky-item delete request comes with the lucky items of the item crafting.
}

bool CMixSystem::IsCustomMixItem(int /*code*/) const
{
    // TODO(build): the custom mix item list comes with the chaos-machine mixes of the item crafting.
    return false;
}
