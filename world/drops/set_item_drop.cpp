#include "world/drops/set_item_drop.h"

CSetItemDrop gSetItemDrop;

void CSetItemDrop::LoadData(const std::string& /*path*/)
{
    // TODO(build): CSetItemDrop::LoadData comes with the drops and item bags.
}
