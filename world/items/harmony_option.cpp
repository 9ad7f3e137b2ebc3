#include "world/items/harmony_option.h"

#include "world/items/item.h"

CJewelOfHarmonySystem gJewelOfHarmonySystem;

bool CJewelOfHarmonySystem::HasHarmonyOption(const CItem& /*item*/) const
{
    // TODO(build): the harmony system (option index of the harmony byte; never socket, pentagram or errtel items)
    return false;
}

int CJewelOfHarmonySystem::GetHarmonyOptionValue(int /*group*/, int /*kind*/, int /*level*/) const
{
    // TODO(build): the harmony option table ("\\Items\\HarmonySystem\\HarmonyItem_Option.xml")
    return 0;
}
