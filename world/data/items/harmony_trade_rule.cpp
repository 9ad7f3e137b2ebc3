// The harmony items' trade rule: it reads the user's trade box.
#include "world/data/items/harmony_option.h"

#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/object_table.h"

bool CJewelOfHarmonySystem::IsTradeBoxAllowed(int index) const
{
    if (gConfigread.CanTradeHarmonyItem == 1)
        return true;
    if (!gObjIsUserIndex(index) || gObj[index].pTrade == nullptr)
        return true;
    for (int position = 0; position < TRADE_BOX_SIZE; ++position)
        if (HasHarmonyOption(gObj[index].pTrade[position]))
            return false;
    return true;
}
