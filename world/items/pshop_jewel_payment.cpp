#include "world/items/pshop_jewel_payment.h"

#include "common/log.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"
#include "world/data/object_predicates.h"
#include "world/data/object_table.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/item_create.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int kLastBagPosition = 203;
constexpr int kCommissionCap = 50;
constexpr int kSingleCodes[PSHOP_JEWEL_KINDS] = {ItemCode(14, 13), ItemCode(14, 14), ItemCode(12, 15)};
constexpr int kBundleCodes[PSHOP_JEWEL_KINDS] = {ItemCode(12, 30), ItemCode(12, 31), ItemCode(12, 141)};
constexpr int kRefusalByKind[PSHOP_JEWEL_KINDS] = {14, 15, 16};

bool IsPlayingUserWithInventory(int index)
{
    return rules::IsPlayingUser(index) && gObj[index].pInventory != nullptr;
}

// What the seller receives of one kind, as items: bundles of 30, 20 and 10 (levels 2, 1, 0), then singles.
struct JewelItems
{
    int bundles30, bundles20, bundles10, singles;
    int Total() const { return bundles30 + bundles20 + bundles10 + singles; }
};

JewelItems SplitJewels(int amount)
{
    const int rest = amount % 30;
    return {amount / 30, rest / 20, rest % 20 / 10, rest % 20 % 10};
}

int SellerReceives(int price)
{
    return price - PShopJewelCommission(price);
}

// The singles still needed after the bundles of 20 and 10 are used on R.
int PlanBelowThirty(int rest, int n20, int n10, int& t20, int& t10)
{
    t20 = std::min(rest / 20, n20);
    t10 = std::min((rest - 20 * t20) / 10, n10);
    return rest - 20 * t20 - 10 * t10;
}

void TakeItem(int index, int position)
{
    gObjInventoryMapUpdate(index, position, GRID_FREE);
    gObj[index].pInventory[position].Clear();
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
}

void CreateForSeller(OBJECT_DATA& seller, int code, int level, int count)
{
    for (int n = 0; n < count; ++n)
    {
        ItemCreate(seller.m_Index, ITEM_CREATE_INVENTORY, static_cast<uint8_t>(seller.X),
                   static_cast<uint8_t>(seller.Y), code, static_cast<uint8_t>(level), 0, 0, 0, 0, -1, 0, 0, 0, nullptr,
                   0);
        ++seller.OffTradeJewelDeliveries;
        gLog.LogAdd("[PShop][Create Jewel Put Seller Inven] - User(ID:%s,Name:%s) Item(Name:%s,Code:%d,level:%d)",
                    seller.AccountID, seller.Name, ItemAttribute[code].Name, code, level);
    }
}
} // namespace

int PShopJewelCommission(int price)
{
    return std::min(static_cast<int>(std::floor(price * 0.03 + 0.5)), kCommissionCap);
}

int PShopCountJewels(int index, PShopJewelCounts& counts)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr)
        return 0;
    counts = PShopJewelCounts{};
    const CItem* inventory = gObj[index].pInventory;
    for (int p = 0; p <= kLastBagPosition; ++p)
    {
        const CItem& item = inventory[p];
        for (int k = 0; k < PSHOP_JEWEL_KINDS; ++k)
        {
            if (item.m_Code == kSingleCodes[k])
                ++counts.Singles[k];
            else if (item.m_Code == kBundleCodes[k] && item.m_Level >= 0 && item.m_Level <= 2)
                ++counts.Bundles[k][item.m_Level];
        }
    }
    return 1;
}

int PShopPlanJewelPayment(int buyer, int seller, const PShopJewelPrices& prices, const PShopJewelCounts& holdings,
                          PShopJewelPlan& plan)
{
    if (!IsPlayingUserWithInventory(buyer) || !IsPlayingUserWithInventory(seller))
        return 0;
    PShopJewelPlan made;
    for (int k = 0; k < PSHOP_JEWEL_KINDS; ++k)
    {
        const int price = prices[k];
        int t30 = std::min(price / 30, holdings.Bundles[k][2]);
        int t20 = 0, t10 = 0;
        int singles = PlanBelowThirty(price - 30 * t30, holdings.Bundles[k][1], holdings.Bundles[k][0], t20, t10);
        // One retry with a bundle of 30 fewer, for a price the smaller bundles and singles can meet.
        if (singles > holdings.Singles[k] && t30 >= 1)
        {
            --t30;
            singles = PlanBelowThirty(price - 30 * t30, holdings.Bundles[k][1], holdings.Bundles[k][0], t20, t10);
        }
        if (singles > holdings.Singles[k])
            return kRefusalByKind[k];
        made.Singles[k] = singles;
        made.Bundles10[k] = t10;
        made.Bundles20[k] = t20;
        made.Bundles30[k] = t30;
    }
    plan = made;
    return 0;
}

int PShopCheckSellerJewelRoom(int buyer, int seller, int blessPrice, int soulPrice, int chaosPrice)
{
    if (!IsPlayingUserWithInventory(buyer) || !IsPlayingUserWithInventory(seller))
        return 0;
    int items = 0;
    for (int price : {blessPrice, soulPrice, chaosPrice})
        items += SplitJewels(SellerReceives(price)).Total();
    return gObjInventoryCountFreeSpots(seller, 1, 1) < items ? 100 : 1;
}

int PShopTransferJewels(int buyer, int seller, const PShopJewelPrices& prices, const PShopJewelPlan& plan)
{
    if (!IsPlayingUserWithInventory(buyer) || !IsPlayingUserWithInventory(seller))
        return 0;
    PShopJewelPlan left = plan;
    CItem* inventory = gObj[buyer].pInventory;
    // Bundles from the largest down, then singles: one pass each over the bag.
    const struct
    {
        int level; // -1: singles
        int* counts;
    } passes[] = {{2, left.Bundles30}, {1, left.Bundles20}, {0, left.Bundles10}, {-1, left.Singles}};
    for (const auto& pass : passes)
    {
        for (int p = 0; p <= kLastBagPosition; ++p)
        {
            const CItem& item = inventory[p];
            for (int k = 0; k < PSHOP_JEWEL_KINDS; ++k)
            {
                const bool match = pass.level < 0 ? item.m_Code == kSingleCodes[k]
                                                  : item.m_Code == kBundleCodes[k] && item.m_Level == pass.level;
                if (match && pass.counts[k] > 0)
                {
                    --pass.counts[k];
                    TakeItem(buyer, p);
                    break;
                }
            }
        }
    }
    OBJECT_DATA& s = gObj[seller];
    for (int k = 0; k < PSHOP_JEWEL_KINDS; ++k)
    {
        const JewelItems made = SplitJewels(SellerReceives(prices[k]));
        CreateForSeller(s, kBundleCodes[k], 2, made.bundles30);
        CreateForSeller(s, kBundleCodes[k], 1, made.bundles20);
        CreateForSeller(s, kBundleCodes[k], 0, made.bundles10);
        CreateForSeller(s, kSingleCodes[k], 0, made.singles);
    }
    return 0;
}
