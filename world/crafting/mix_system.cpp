#include "world/crafting/mix_system.h"

CMixSystem g_MixSystem;

void CMixSystem::LoadCustomMix(const std::string& /*path*/)
{
    // TODO(build): CMixSystem::LoadCustomMix comes with the item crafting.
}
