#pragma once
// The cash shop: its catalogue of packages and products (two plain-text tables of the data folder), the
// monster coin rows, the lookups of the purchase and use flows and the fixed lists of shop item codes.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct OBJECT_DATA;

constexpr int CASHSHOP_MAX_ROWS = 2000;
constexpr int CASHSHOP_PACKAGE_SLOTS = 10;

// Currencies of a package's price.
enum CashShopCoin : int32_t
{
    CASHSHOP_COIN_QUELLC = 1,
    CASHSHOP_COIN_QUELLP = 2,
    CASHSHOP_COIN_DUZIRIPOINT = 3,
    CASHSHOP_COIN_RUUD = 4,
    CASHSHOP_COIN_ZEN = 5,
};

struct CASHSHOP_PACKAGE
{
    int32_t Category = 0;
    int32_t BaseIndex = 0;
    int32_t MainIndex = 0;
    int32_t ItemIndex = 0;
    int32_t CoinIndex = 0;
    int32_t CoinValue = 0;
    int32_t BonusGP = 0;
    int32_t ProductBaseIndex[CASHSHOP_PACKAGE_SLOTS] = {};
    int32_t ProductMainIndex[CASHSHOP_PACKAGE_SLOTS] = {};
};
static_assert(sizeof(CASHSHOP_PACKAGE) == 27 * sizeof(int32_t));

struct CASHSHOP_PRODUCT
{
    int32_t BaseIndex = 0;
    int32_t MainIndex = 0;
    int32_t CoinValue = 0;
    int32_t ItemIndex = 0;
    int32_t ItemLevel = 0;
    int32_t ItemOption1 = 0;
    int32_t ItemOption2 = 0;
    int32_t ItemOption3 = 0;
    int32_t ItemNewOption = 0;
    int32_t ItemSetOption = 0;
    int32_t ItemHarmonyOption = 0;
    int32_t ItemOptionEx = 0;
    int32_t ItemSocketOption[5] = {};
    int32_t ItemQuantity = 0;
    int32_t ItemDuration = 0;
};
static_assert(sizeof(CASHSHOP_PRODUCT) == 19 * sizeof(int32_t));

struct MONSTER_REWARD_COIN
{
    int16_t Index = 0;
    int16_t MapNumber = 0; // -1 any map
    int16_t CoinValue = 0;
    int16_t CoinType = 0; // 0 QuellC, 1 DuziriPoint, 2 Ruud
};

class CCashShop
{
public:
    virtual ~CCashShop() = default;

    // "CashShop\\CashShopPackage.txt"; a file that cannot be read keeps the old table.
    void LoadPackageList(const std::string& path);
    // "CashShop\\CashShopProduct.txt"
    void LoadProductList(const std::string& path);
    // "CashShop\\Monster_RewardCoin.xml"
    void LoadMonsterRewardCoin(const std::string& path);

    const CASHSHOP_PACKAGE* FindPackageByMainIndex(int mainIndex) const;
    const CASHSHOP_PRODUCT* FindProductByMainIndex(int mainIndex) const;
    // The product of a package slot (0-9): by ProductMainIndex when it is set, else by ProductBaseIndex.
    const CASHSHOP_PRODUCT* ResolvePackageSlot(const CASHSHOP_PACKAGE& package, int slot) const;
    static int CountPackageItems(const CASHSHOP_PACKAGE& package);
    static bool CheckItemRequirement(const OBJECT_DATA* lpObj, int code);

    // true for the item codes of the cash shop
    static bool IsCashItem(int code);
    // true for the cash-shop items that may not be repaired
    static bool IsNoRepairCashItem(int code);

    // The coin, goblin points or Ruud of the killed monster's reward row for its top damage dealer.
    void GiveMonsterKillCoin(int monsterIndex);
    // The event coin reward of "CashShop.xml" (CashShopCoinEvent numbers).
    void AddEventCoinReward(int index, int event);

    // At character load: the shop-enabled message and the script and banner versions.
    void SendShopSettings(int index);
    // Once a second: deletes the expired time-limited items of every playing user. An inventory found without
    // one is looked at again only once such an item may have appeared (gExpiredPeriodWrites moved, or the user's
    // inventory is another array).
    void RemoveExpiredPeriodItems();

    // The time-limited items whose stored time a user's load asked for: unloaded until an answer reads it, and
    // left out of the periodic save until then, so that a save never writes over a time it has not read.
    void AskPeriodTimes(int index, const std::vector<uint64_t>& serials);
    void PeriodTimeLoaded(int index, uint64_t serial);
    bool IsPeriodTimeUnloaded(int index, uint64_t serial) const;

    const std::vector<CASHSHOP_PACKAGE>& Packages() const { return packages_; }
    const std::vector<CASHSHOP_PRODUCT>& Products() const { return products_; }
    const std::vector<MONSTER_REWARD_COIN>& MonsterCoins() const { return monsterCoins_; }

private:
    // Per user slot: the inventory last found without an expired item, and the count of gExpiredPeriodWrites then.
    struct CleanInventory
    {
        const void* inventory = nullptr;
        uint64_t writes = 0;
    };
    std::vector<CleanInventory> cleanInventories_;
    // Per user index: the serials of the items whose time is not loaded.
    std::map<int, std::set<uint64_t>> unloadedPeriodTimes_;

    std::vector<CASHSHOP_PACKAGE> packages_;
    std::vector<CASHSHOP_PRODUCT> products_;
    std::vector<MONSTER_REWARD_COIN> monsterCoins_;
};

extern CCashShop g_CashShop;
