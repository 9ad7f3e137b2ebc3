#include "world/crafting/pentagram_mix_system.h"

CPentagramMixSystem g_PentagramMixSystem;

void CPentagramMixSystem::LoadJewelOptionValue(const std::string& /*path*/)
{
    // TODO(build): CPentagramMixSystem::LoadJewelOptionValue comes with the item crafting.
}

void CPentagramMixSystem::LoadMixNeedSource(const std::string& /*path*/)
{
    // TODO(build): CPentagramMixSystem::LoadMixNeedSource comes with the item crafting.
}
