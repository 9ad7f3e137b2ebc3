#include "world/drops/item_drop_control.h"

ItemDropControl g_ItemDropControl;

void ItemDropControl::LoadDropRates(const std::string& /*path*/)
{
    // TODO(build): ItemDropControl::LoadDropRates comes with the drops and item bags.
}

void ItemDropControl::LoadSetItemMonsterDrop(const std::string& /*path*/)
{
    // TODO(build): ItemDropControl::LoadSetItemMonsterDrop comes with the drops and item bags.
}

void ItemDropControl::LoadAllMonsterDrop(const std::string& /*path*/)
{
    // TODO(build): ItemDropControl::LoadAllMonsterDrop comes with the drops and item bags.
}

void ItemDropControl::LoadEventItemMonsterDrop(const std::string& /*path*/)
{
    // TODO(build): ItemDropControl::LoadEventItemMonsterDrop comes with the drops and item bags.
}

void ItemDropControl::LoadEachMonsterMapDrop(const std::string& /*path*/)
{
    // TODO(build): ItemDropControl::LoadEachMonsterMapDrop comes with the drops and item bags.
}

void ItemDropControl::LoadEachMonsterMapBags()
{
    // TODO(build): ItemDropControl::LoadEachMonsterMapBags comes with the drops and item bags.
}
