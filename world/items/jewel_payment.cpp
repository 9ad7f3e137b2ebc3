#include "world/items/jewel_payment.h"

#include "common/log.h"
#include "world/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/items/item.h"
#include "world/items/item_attribute.h"
#include "world/links/item_create.h"
#include "world/objects/object_table.h"
#include "world/protocol/life_mana_senders.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kSingles[JEWEL_KINDS] = {ItemCode(14, 13), ItemCode(14, 14), ItemCode(12, 15)};
constexpr int kBundles[JEWEL_KINDS] = {ItemCode(12, 30), ItemCode(12, 31), ItemCode(12, 141)};
constexpr int kBundleLevels = 3; // level 0, 1, 2: 10, 20, 30 jewels
constexpr int kCommissionCap = 50;

// The buyer's items of a kind, by worth: [0] singles, [1] tens, [2] twenties, [3] thirties.
std::array<std::vector<int>, 4> ItemsByWorth(const OBJECT_DATA& o, int kind)
{
    std::array<std::vector<int>, 4> found;
    for (int position = 0; position < INVENTORY_SHOP_START; ++position)
    {
        const CItem& item = o.pInventory[position];
        const int worth = item.IsItem() ? JewelWorth(kind, item.m_Code, item.m_Level) : 0;
        if (worth > 0)
            found[worth == 1 ? 0 : worth / 10].push_back(position);
    }
    return found;
}
} // namespace

int JewelSingleCode(int kind)
{
    return kSingles[kind];
}

int JewelBundleCode(int kind)
{
    return kBundles[kind];
}

int JewelWorth(int kind, int code, int level)
{
    if (code == kSingles[kind])
        return 1;
    if (code == kBundles[kind] && level >= 0 && level < kBundleLevels)
        return 10 * (level + 1);
    return 0;
}

int JewelCommission(int count)
{
    return std::min((count * 3 + 50) / 100, kCommissionCap);
}

JewelCounts gObjCountJewels(int index)
{
    JewelCounts counts{};
    if (!gObjIndexInRange(index) || gObj[index].pInventory == nullptr)
        return counts;
    for (int kind = 0; kind < JEWEL_KINDS; ++kind)
    {
        const auto found = ItemsByWorth(gObj[index], kind);
        counts[kind] = static_cast<int>(found[0].size() + 10 * found[1].size() + 20 * found[2].size() +
                                        30 * found[3].size());
    }
    return counts;
}

int gObjPlanJewelPayment(int buyer, const JewelCounts& counts, JewelPaymentPlan& plan)
{
    plan = {};
    for (int kind = 0; kind < JEWEL_KINDS; ++kind)
    {
        const int count = counts[kind];
        if (count <= 0)
            continue;
        const auto found = ItemsByWorth(gObj[buyer], kind);
        const int singles = static_cast<int>(found[0].size());
        const int tens = static_cast<int>(found[1].size());
        const int twenties = static_cast<int>(found[2].size());
        const int thirties = static_cast<int>(found[3].size());
        // The largest bundles first; the first exact combination wins.
        bool planned = false;
        for (int n30 = std::min(thirties, count / 30); n30 >= 0 && !planned; --n30)
            for (int n20 = std::min(twenties, (count - 30 * n30) / 20); n20 >= 0 && !planned; --n20)
                for (int n10 = std::min(tens, (count - 30 * n30 - 20 * n20) / 10); n10 >= 0 && !planned; --n10)
                {
                    const int rest = count - 30 * n30 - 20 * n20 - 10 * n10;
                    if (rest > singles)
                        break;
                    std::vector<int>& taken = plan.positions[kind];
                    taken.insert(taken.end(), found[3].begin(), found[3].begin() + n30);
                    taken.insert(taken.end(), found[2].begin(), found[2].begin() + n20);
                    taken.insert(taken.end(), found[1].begin(), found[1].begin() + n10);
                    taken.insert(taken.end(), found[0].begin(), found[0].begin() + rest);
                    planned = true;
                }
        if (!planned)
            return 14 + kind;
    }
    return 0;
}

std::vector<std::pair<int, int>> JewelItemsFor(int kind, int count)
{
    std::vector<std::pair<int, int>> items;
    for (int level = kBundleLevels - 1; level >= 0; --level)
        for (; count >= 10 * (level + 1); count -= 10 * (level + 1))
            items.emplace_back(kBundles[kind], level);
    for (; count > 0; --count)
        items.emplace_back(kSingles[kind], 0);
    return items;
}

bool gObjCheckJewelReceiveRoom(int seller, const JewelCounts& counts)
{
    const OBJECT_DATA& o = gObj[seller];
    uint8_t map[INVENTORY_GRID_BYTES];
    std::memcpy(map, o.pInventoryMap, sizeof(map));
    for (int kind = 0; kind < JEWEL_KINDS; ++kind)
    {
        if (counts[kind] <= 0)
            continue;
        for (const auto& [code, level] : JewelItemsFor(kind, counts[kind] - JewelCommission(counts[kind])))
        {
            CItem item;
            item.m_Code = static_cast<int16_t>(code);
            item.m_Level = static_cast<int16_t>(level);
            if (InventoryPlaceOnMap(map, o.InventoryExpansion, item) == GRID_NO_PLACE)
                return false;
        }
    }
    return true;
}

void gObjPayJewels(int buyer, int seller, const JewelCounts& counts, const JewelPaymentPlan& plan)
{
    for (const std::vector<int>& positions : plan.positions)
        for (const int position : positions)
        {
            gObjInventoryDeleteItem(buyer, position);
            GCInventoryItemDeleteSend(buyer, static_cast<uint8_t>(position), 1);
        }
    OBJECT_DATA& s = gObj[seller];
    for (int kind = 0; kind < JEWEL_KINDS; ++kind)
    {
        if (counts[kind] <= 0)
            continue;
        for (const auto& [code, level] : JewelItemsFor(kind, counts[kind] - JewelCommission(counts[kind])))
        {
            ItemCreate(seller, ITEM_CREATE_INVENTORY, 0, 0, code, static_cast<uint8_t>(level), 0, 0, 0, 0, -1, 0, 0,
                       0, nullptr, 0);
            ++s.OffTradeJewelDeliveries;
            gLog.LogAdd("[PShop][Create Jewel Put Seller Inven] - User(ID:%s,Name:%s) Item(Name:%s,Code:%d,level:%d)",
                        s.AccountID, s.Name, ItemAttribute[code].Name, code, level);
        }
    }
}
