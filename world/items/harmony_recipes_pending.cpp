#include "world/items/harmony_option.h"

void CJewelOfHarmonySystem::RefiningStoneMix(int /*index*/)
{
    // TODO(build): the refining-stone combination comes with the harmony options of the item crafting (issue 56).
}

void CJewelOfHarmonySystem::RefiningStoneMassMix(int /*index*/, int /*count*/)
{
    // TODO(build): the refining-stone combination comes with the harmony options of the item crafting (issue 56).
}

void CJewelOfHarmonySystem::RestoreStrengthenItem(int /*index*/)
{
    // TODO(build): the restore combination comes with the harmony options of the item crafting (issue 56).
}

bool gObjTradeHarmonyCheck(int /*index*/)
{
    // TODO(build): the harmony trade rule comes with the harmony options of the item crafting.
    return true;
}

bool CJewelOfHarmonySystem::IsHarmonyUseItem(int /*code*/) const
{
    // TODO(build): the harmony system's two item codes come with the harmony options of the item crafting.
    return false;
}

int CJewelOfHarmonySystem::UseHarmonyItem(int /*index*/, int /*source*/, int /*target*/)
{
    // TODO(build): the harmony smelt and restore rule comes with the harmony options of the item crafting.
    return 0;
}
