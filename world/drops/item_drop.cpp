#include "world/drops/item_drop.h"

CItemDrop ItemDrop;

void CItemDrop::LoadDropManager(const std::string& /*path*/)
{
    // TODO(build): CItemDrop::LoadDropManager comes with the drops and item bags.
}

void CItemDrop::LoadZenDrop(const std::string& /*path*/)
{
    // TODO(build): CItemDrop::LoadZenDrop comes with the drops and item bags.
}
