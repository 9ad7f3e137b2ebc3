#pragma once
// The reward bag file that the common, event and monster bags share: a money range, the Ruud, coin and set-item
// chances, an excellent-option pool and weighted groups of item rows; its loader, the choice of a row and the
// roll of one outcome (money or one item with all its attributes). What each road does with the outcome, and
// for whom, is the openers' business.
#include "world/drops/drop_rolls.h"
#include "world/base/random_pickers.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct OBJECT_DATA;

constexpr int32_t ITEMBAG_RATE_SCALE = 10000;
constexpr int32_t ITEMBAG_MONEY_CAP = 2000000000;
constexpr size_t ITEMBAG_NAME_MAX = 254;

struct ITEMBAG_ITEM
{
    int32_t ItemCode = -1; // Cat * 512 + Index; -1 outside 0-16383 (a row that gives nothing)
    uint8_t MinLvl = 0;
    uint8_t MaxLvl = 0;
    uint8_t Durability = 0; // 0: the item's full durability
    uint8_t Skill = 0;      // 0 none, 1 always, 2 one in two
    uint8_t Luck = 0;
    uint8_t Option = 0; // non-zero rolls one
    int32_t MethodExc = 0;
    int16_t MaxExcRated = 0; // method 2: the most options
    int16_t ExcRate = 0;     // method 2: chance out of 100 of any
    uint8_t MinExc = 0;      // method 1: the range of the option count
    uint8_t MaxExc = 0;
    uint8_t Exc[DROP_EXC_BYTES] = {255, 255, 255, 255, 255, 255, 255, 255, 255}; // method 4
    uint8_t Ancient = 0;
    uint8_t SocketCount = 0;
    uint8_t ElementType = 0; // 0 and 255 random
    int32_t PeriodItem = 0;  // seconds; 0 permanent
    uint8_t PexiEvolutionCat = 0;
    int32_t PexiEvolutionIndex = 0;
};

struct ITEMBAG_DROP
{
    int32_t Rate = 0;
    int32_t Total = 0; // this Rate plus the total of the group before
    std::vector<ITEMBAG_ITEM> Items;
};

// The three roots of the one file format, and the index that lists each kind's bag files.
struct ItemBagKind
{
    const char* root;
    const char* prefix;          // of every message and log line
    bool nameInSettings;         // Settings > name, else the root's child Name
    bool readsPentagramBeginner; // IsPentagramBeginner on the root
    bool readsSetItemDropRate;   // SetItemDropRate on the root (a monster bag's comes from its index)
    const char* indexFile;       // under the data folder
    const char* indexRoot;
    const char* indexList;
    const char* indexEntry;
};

extern const ItemBagKind COMMON_BAG_KIND;
extern const ItemBagKind EVENT_BAG_KIND;
extern const ItemBagKind MONSTER_BAG_KIND;

// How one road's roll differs from the common one.
struct ItemBagRollRules
{
    bool moneyOutcome = true;        // a roll above the last group's total is money
    bool socketsOneToCount = false;  // 1 + (n mod SocketCount) sockets instead of SocketCount (255: 0-5)
    bool anyValueSkillLuck = false;  // any non-zero skill gives it, any non-zero luck one in two
    bool companionEvolution = true;  // a companion item carries its evolution code in two socket bytes
};

struct ItemBagRolledItem
{
    const ITEMBAG_ITEM* row = nullptr;
    int code = -1;
    int level = 0;
    int skill = 0;
    int luck = 0;
    int option = 0;
    int excellent = 0;
    int setType = 0;
    uint8_t sockets[DROP_SOCKET_BYTES] = {DROP_NO_SOCKET, DROP_NO_SOCKET, DROP_NO_SOCKET, DROP_NO_SOCKET,
                                          DROP_NO_SOCKET};
    uint8_t element = 0;
};

enum class ItemBagOutcome
{
    Nothing,
    Money,
    Item,
};

// Where the set-item chance is drawn from.
enum class SetItemRoll
{
    SharedSequence, // the shared Mersenne Twister modulo 10000
    CLibrary,       // the C generator modulo 10000
};

// The log lines of an opener's reward steps.
struct ItemBagRewardLines
{
    std::function<void(const OBJECT_DATA& user)> setItem;
    std::function<void(const OBJECT_DATA& user, int32_t amount)> ruud;
    std::function<void(const OBJECT_DATA& user, int32_t amount)> coin;
};

class ItemBagBase
{
public:
    virtual ~ItemBagBase() = default;

    // Empty name and path, no groups, an empty pool, not loaded; the index fields stay.
    void ClearContents();
    // Reads one bag file of the kind; failures are shown in a box and leave the bag not loaded.
    void LoadContents(const std::string& path, const ItemBagKind& kind);
    // Roll 0-9999: the group whose window holds it and one of its rows, or none.
    const ITEMBAG_ITEM* PickItem(int32_t roll) const;
    // One outcome by the road's rules: money (with its amount) or an item; nothing from a bag that is not loaded,
    // has no groups, or draws a row that gives nothing.
    ItemBagOutcome Roll(const ItemBagRollRules& rules, int32_t& money, ItemBagRolledItem& item) const;

    // The reward steps every opener runs before the item rolls.
    void RewardSetItem(const OBJECT_DATA& user, SetItemRoll source, int map, int x, int y,
                       const ItemBagRewardLines& lines) const;
    void RewardRuud(OBJECT_DATA& user, const ItemBagRewardLines& lines) const;
    void RewardCoin(const OBJECT_DATA& user, const ItemBagRewardLines& lines) const;

    uint8_t Loaded = 0;
    std::string Name;
    std::string FilePath;
    int32_t MinZen = 0;
    int32_t MaxZen = 0;
    int32_t IsPentagramBeginner = 0; // common bags only
    int32_t SetItemDropRate = 0;     // out of 10000
    int32_t RuudRate = 0;
    int32_t MinRuud = 0;
    int32_t MaxRuud = 0;
    int32_t CoinRate = 0;
    int32_t CoinType = 0;
    int32_t MinCoin = 0;
    int32_t MaxCoin = 0;
    std::array<int32_t, 6> ExcOptionWeights{}; // of the bits 1, 2, 4, 8, 16, 32
    TRandomPoolMgr ExcOptionPool;
    std::vector<ITEMBAG_DROP> Drops;

private:
    int RollExcellent(const ITEMBAG_ITEM& row, int code, uint8_t (&sockets)[DROP_SOCKET_BYTES]) const;
    int DrawPoolBits(int count) const;
};

// The row of the groups' windows that a roll 0-9999 lands in: groups from the last to the first, group k taking
// 10000 - total(k) to 10000 - total(k - 1) - 1, the first group every roll that reaches it; groups without rows
// are passed over; a uniform row of the group. Shared with the custom quest reward.
template <class Group>
const auto* PickBagRow(const std::vector<Group>& groups, int32_t roll)
{
    using Row = typename decltype(Group::Items)::value_type;
    for (size_t k = groups.size(); k-- > 0;)
    {
        const Group& group = groups[k];
        if (group.Items.empty())
            continue;
        const bool takes = k == 0 || (ITEMBAG_RATE_SCALE - group.Total <= roll &&
                                      roll < ITEMBAG_RATE_SCALE - groups[k - 1].Total);
        if (takes)
            return &group.Items[static_cast<size_t>(drops::CrtBelow(static_cast<int32_t>(group.Items.size())))];
    }
    return static_cast<const Row*>(nullptr);
}

// The cell of a roll: none for destination 255, else the given cell, or the user's own when both are 0.
void ItemBagCell(const OBJECT_DATA& user, int destination, int& x, int& y);
// The item creation request of a rolled item: the row's durability and lifetime, the given creator, place and
// loot owner.
drops::DropItemRequest ItemBagRequest(const ItemBagRolledItem& item, int creator, int destination, int x, int y,
                                      int lootOwner);
// "[account][name] <tag> Item:(...)" with the five socket bytes apart: the line of the common and monster bags.
void LogItemBagItem(const char* tag, const OBJECT_DATA& who, const drops::DropItemRequest& item);

// Visits the entries of a kind's index (its root > list > the first entry element and every element after it)
// with the bag file each names: the data folder + "ItemBagManager\\" + the element's text. A file that cannot be
// read is shown in a box and visits nothing.
void ForEachBagIndexEntry(const std::string& path, const ItemBagKind& kind,
                          const std::function<void(const pugi::xml_node& entry, std::string file)>& visit);

// Appends one cleared bag per index entry, its index fields read by readEntry(bag, entry).
template <class Bag, class ReadEntry>
void ReadBagIndex(const std::string& path, const ItemBagKind& kind, std::vector<Bag>& bags, ReadEntry readEntry)
{
    ForEachBagIndexEntry(path, kind, [&](const pugi::xml_node& entry, std::string file) {
        Bag bag;
        bag.Clear();
        readEntry(bag, entry);
        bag.FilePath = std::move(file);
        bags.push_back(bag);
    });
}

// Reads every bag's file, in list order.
template <class Bag>
void LoadBagFiles(std::vector<Bag>& bags)
{
    for (Bag& bag : bags)
        bag.LoadFile(bag.FilePath);
}

// min + a C-library number modulo (max - min + 1); min when that span is empty or negative.
int32_t RandomInRange(int32_t min, int32_t max);
// One to maxCount (clamped to 1-6) distinct bits of 1, 2, 4, 8, 16, 32, each alike.
int32_t RandomExcellentMask(int32_t maxCount);
// money + amount, kept within 0 to the game's money cap.
int32_t AddMoneyCapped(int32_t money, int64_t amount);
// The balance + amount, kept within the 32-bit range.
int32_t AddSaturated(int32_t balance, int64_t amount);
