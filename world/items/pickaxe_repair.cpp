#include "world/items/pickaxe_repair.h"

#include "common/log.h"
#include "world/data/moments.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"

namespace
{
constexpr int kPickaxe = ItemCode(0, 41);
constexpr int kLastPosition = 204;
constexpr int kFullDurability = 255;
}

int gObjPickaxeBundleRepair(int index, int source, int target)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr || source < 0 || target < 0 ||
        source > kLastPosition || target > kLastPosition)
        return 0;
    OBJECT_DATA& o = gObj[index];
    const CItem& repair = o.pInventory[source];
    CItem& pickaxe = o.pInventory[target];
    if (!repair.IsItem() || pickaxe.m_Code != kPickaxe)
        return 0;
    const int value = gMomentPickaxeRepairValue.Ask(repair.m_Code, repair.m_Level).value_or(-1);
    if (value < 0)
        pickaxe.m_Durability = static_cast<float>(kFullDurability);
    const int durability = static_cast<int>(pickaxe.m_Durability);
    if (value + durability > kFullDurability)
        return 0;
    pickaxe.m_Durability = static_cast<float>(durability + value);
    gLog.LogAdd("[MineSystem][PICKAX][BUNDLE_REPAIR][SUCCESS][%s][%s][Type:%d][Index:%d][Level:%d][Serial:%lld] - "
                "%d/255 (+%d)",
                o.AccountID, o.Name, ItemCategory(repair.m_Code), ItemIndex(repair.m_Code), repair.m_Level,
                static_cast<long long>(repair.m_Serial), static_cast<int>(pickaxe.m_Durability), value);
    return 1;
}
