#include "world/economy/item_value.h"

CItemValue g_ItemValue;

void CItemValue::LoadItemPrice(const std::string& /*path*/)
{
    // TODO(build): CItemValue::LoadItemPrice comes with the economy and player services.
}
