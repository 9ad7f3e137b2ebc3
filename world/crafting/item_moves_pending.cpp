// What the item moves, wear and pick-up ask of the item crafting before it is built.
#include "world/crafting/jewel_mix_system.h"

bool CJewelMixSystem::IsJewelBundleItem(int /*code*/)
{
    // TODO(build): the jewel-bundle codes come with the jewel mixes of the item crafting.
    return false;
}
