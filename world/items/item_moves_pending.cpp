// What the item moves, pick-up and drop ask of item parts that are not built yet: the harmony options.
#include "world/items/harmony_option.h"

bool CJewelOfHarmonySystem::CanReceiveHarmony(const CItem& /*item*/) const
{
    // TODO(build): the harmony items come with the harmony options of the item crafting.
    return false;
}
