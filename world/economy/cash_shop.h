#pragma once
// The cash shop lists and the monster coin rewards.
// TODO(build): the loaders below are empty until the economy and player services are built.
#include <string>

class CCashShop
{
public:
    virtual ~CCashShop() = default;

    // "CashShop\\CashShopPackage.txt"
    void LoadPackageList(const std::string& path);
    // "CashShop\\CashShopProduct.txt"
    void LoadProductList(const std::string& path);
    // "CashShop\\Monster_RewardCoin.xml"
    void LoadMonsterRewardCoin(const std::string& path);
    // true for the item codes of the cash shop
    static bool IsCashItem(int code);
    // true for the cash-shop items that may not be repaired
    static bool IsNoRepairCashItem(int code);
    // the coin, goblin points or Ruud of the killed monster's reward row for its top damage dealer
    void GiveMonsterKillCoin(int monsterIndex);
};

extern CCashShop g_CashShop;
