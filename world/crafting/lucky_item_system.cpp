#include "world/crafting/lucky_item_system.h"

CLuckyItemSystem g_LuckyItemSystem;

void CLuckyItemSystem::LoadLuckyItemInfo(const std::string& /*path*/)
{
    // TODO(build): CLuckyItemSystem::LoadLuckyItemInfo comes with the item crafting.
}

void CLuckyItemSystem::DGAnsLuckyItemList(const uint8_t* /*frame*/, int /*size*/)
{
    // TODO(build): the answer and its effect (item crafting)
}
