#pragma once
// The steps every classic recipe of the chaos machine shares: the box scan, the zen charge with castle tax, the
// rolls, the failure and the request of the result item.
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace mix
{
constexpr int kChaosJewel = ItemCode(12, 15);
constexpr int kBlessBundle = ItemCode(12, 30);
constexpr int kSoulBundle = ItemCode(12, 31);
constexpr int kBlessJewel = ItemCode(14, 13);
constexpr int kSoulJewel = ItemCode(14, 14);
constexpr int kLifeJewel = ItemCode(14, 16);
constexpr int kCreationJewel = ItemCode(14, 22);
constexpr int kGuardianJewel = ItemCode(14, 31);
constexpr int kChaosCharm = ItemCode(14, 53);
constexpr int kErtelCharm = ItemCode(14, 189);
constexpr int kChaosAmulet = ItemCode(14, 96);
constexpr int kErtelAmulet = ItemCode(14, 190);
constexpr int kMaxCharmSum = 10;
constexpr uint16_t kChaosBoxDestination = 255;
constexpr uint16_t kTrainerBoxDestination = 254;
// The mass answer's bit map: 12 bytes, one bit an attempt.
constexpr int kMassMapBits = 96;

// The answer codes of the combination answer.
enum MixCode : uint8_t
{
    MIX_FAIL = 0,
    MIX_SUCCESS = 1,
    MIX_NO_ZEN = 2,
    MIX_TOO_MANY_ITEMS = 3,
    MIX_LOW_LEVEL = 4,
    MIX_OTHER_ITEMS = 6,
    MIX_WRONG_ITEMS = 7,
    MIX_BAD_TICKET_LEVEL = 8,
    MIX_BELOW_ENTRY_LEVEL = 9,
    MIX_BAD_HALVES = 10,
    MIX_NO_ZEN_MASS = 11,
    MIX_MASS = 16,
    MIX_CHARMS_OVER = 240,
    MIX_NO_ROOM = 241,
};

// The user whose box a recipe works on; null (nothing to do) for an index without a box.
OBJECT_DATA* BoxUser(int index);
// The same user with the box locked for the run (ChaosLock 1); null as BoxUser.
OBJECT_DATA* LockedBoxUser(int index);

// f(position, item) for every filled box position in order.
template <class Box, class F>
void ForEachBoxItem(Box& o, F&& f)
{
    for (int position = 0; position < CHAOS_BOX_SIZE; ++position)
        if (o.pChaosBox[position].IsItem())
            f(position, o.pChaosBox[position]);
}

// Whole durability, as the recipes count stacks and charms.
inline int WholeDurability(const CItem& item)
{
    return static_cast<int>(item.m_Durability);
}

constexpr int kAnyCode = -1;
constexpr int kAnyLevel = -1;

// One row of a box count: an item of the code (any code for kAnyCode) whose level lies in minLevel..maxLevel, and
// that fits when the row has a test, adds to the row's counter: one a piece, or its whole durability. Rows are
// tried in order and the first that takes an item ends its test, as the branches of an else-if chain do.
struct Ingredient
{
    int code;
    int counter;
    int minLevel = INT_MIN;
    int maxLevel = INT_MAX;
    bool byDurability = false;
    bool (*fits)(const CItem&) = nullptr;
};

// What a count found: each counter's sum, the box position of the last item each counter took (-1 for none) and
// how many items no row took.
struct BoxCount
{
    std::vector<int> sum;
    std::vector<int> last;
    int others = 0;

    int operator[](int counter) const
    {
        return counter >= 0 && static_cast<size_t>(counter) < sum.size() ? sum[static_cast<size_t>(counter)] : 0;
    }
    int Last(int counter) const
    {
        return counter >= 0 && static_cast<size_t>(counter) < last.size() ? last[static_cast<size_t>(counter)] : -1;
    }
};

// Counts the box by the rows; other(position, item) is called for each item no row took.
template <class Other>
BoxCount CountBox(const OBJECT_DATA& o, std::span<const Ingredient> rows, Other&& other)
{
    BoxCount c;
    for (const Ingredient& row : rows)
    {
        const size_t need = static_cast<size_t>(row.counter) + 1;
        if (c.sum.size() < need)
        {
            c.sum.resize(need, 0);
            c.last.resize(need, -1);
        }
    }
    ForEachBoxItem(o, [&](int position, const CItem& item) {
        for (const Ingredient& row : rows)
        {
            if ((row.code != kAnyCode && item.m_Code != row.code) || item.m_Level < row.minLevel ||
                item.m_Level > row.maxLevel || (row.fits != nullptr && !row.fits(item)))
                continue;
            const size_t counter = static_cast<size_t>(row.counter);
            c.sum[counter] += row.byDurability ? WholeDurability(item) : 1;
            c.last[counter] = position;
            return;
        }
        ++c.others;
        other(position, item);
    });
    return c;
}

inline BoxCount CountBox(const OBJECT_DATA& o, std::span<const Ingredient> rows)
{
    return CountBox(o, rows, [](int, const CItem&) {});
}

// A material of the recipes that take exactly one of each: the code (any code for kAnyCode) at the level (any level
// for kAnyLevel), and that fits when the material has a test.
struct Material
{
    int code;
    int level = kAnyLevel;
    bool (*fits)(const CItem&) = nullptr;
};

// The count of such a recipe: material m on counter m; other(position, item) for each item no material took.
template <class Other>
BoxCount CountMaterials(const OBJECT_DATA& o, std::span<const Material> materials, Other&& other)
{
    std::vector<Ingredient> rows;
    rows.reserve(materials.size());
    for (const Material& m : materials)
    {
        const bool anyLevel = m.level == kAnyLevel;
        rows.push_back({m.code, static_cast<int>(rows.size()), anyLevel ? INT_MIN : m.level,
                        anyLevel ? INT_MAX : m.level, false, m.fits});
    }
    return CountBox(o, rows, std::forward<Other>(other));
}

// True when the count found each material exactly once.
inline bool OneOfEach(const BoxCount& c, size_t materials)
{
    for (size_t m = 0; m < materials; ++m)
        if (c[static_cast<int>(m)] != 1)
            return false;
    return true;
}

// The user's VIP type (0 for none).
uint8_t VipType(const OBJECT_DATA& o);

// The charge of a base cost: tax = tax rate x cost / 100 (0 when negative), charge = cost + tax.
struct Fee
{
    int64_t charge = 0;
    int64_t tax = 0;
};
Fee MixFee(int index, int64_t cost, bool taxed = true);
// Sets ChaosMoney to the charge; false, with the code answered and the lock released, when the zen is short.
bool CanPay(OBJECT_DATA& o, const Fee& fee, uint8_t shortCode = MIX_NO_ZEN);
// Takes the charge, shows the zen and hands the tax to the castle's tribute.
void Pay(OBJECT_DATA& o, const Fee& fee);

// The combination answer without an item, ending the running combination.
void Refuse(OBJECT_DATA& o, uint8_t code);
// A failed roll: the box emptied, its list sent, code 0.
void FailRoll(OBJECT_DATA& o, bool trainerList = false);

// The Crywolf bonus to the rate while the fortress is held and its benefit is on, else 0.
int CrywolfBonus();

// One draw of each generator modulo 100.
int Rand100();
int Twister100();

// The standard skill, luck and option draws of a result (in this order).
struct Draws
{
    uint8_t skill = 0;
    uint8_t luck = 0;
    uint8_t option = 0;
};
Draws StandardDraws(int rate);
uint8_t StandardOption(int rate);
// The option level of third-level wings and the conqueror's wings: a kind draw (0-3) and a value draw (0-999);
// kind 1 below 120 gives 1, kind 2 up to 59 gives 2, kind 3 below 30 gives 3.
uint8_t ThirdWingOption();
// The add-option of a fresh piece from two draws a (0-99) and b (0-2): b 0 gives 3 below a 4, b 1 gives 2 below 8,
// b 2 gives 1 below 12, else 0.
uint8_t FreshOption(int a, int b);

// The result request: ItemCreate to the box (destination 255 or 254), no sockets.
struct Result
{
    int code = -1;
    uint8_t level = 0;
    uint8_t durability = 0;
    uint8_t skill = 0;
    uint8_t luck = 0;
    uint8_t option = 0;
    uint8_t excellent = 0;
    uint8_t mainAttribute = 255;
    uint16_t destination = kChaosBoxDestination;
};
void AskResult(OBJECT_DATA& o, const Result& r);

// The mass form: one bit an attempt, and the answers that carry the map.
class MassRun
{
public:
    explicit MassRun(OBJECT_DATA& o);
    void Success(int attempt);
    int Successes() const { return successes_; }
    // Code 16 (or the code given) with the map and the attempt count.
    void Send(int count, uint8_t code = MIX_MASS) const;
    // count attempts, each a success below rate on the combination's generator, then the answer.
    void RollAndSend(int count, int rate);
    // With a success: every result asked for (the placements consume the box), the inventory committed.
    void AskResults(const Result& r, bool commit = true);
    // The same with each result made by its own draws.
    void AskResults(const std::function<Result()>& make, bool commit = true);

private:
    OBJECT_DATA& o_;
    uint8_t map_[12] = {};
    int successes_ = 0;
};

// The roll of a fixed recipe: the rate shown, the charge with castle tax (short: code 2), one draw of the C runtime
// generator (or of the shared sequence) below the rate; a failed draw empties the box and answers 0.
enum class Roll : uint8_t
{
    Short,
    Failed,
    Won,
};
Roll PayAndRoll(OBJECT_DATA& o, int rate, int64_t cost, bool twister = false);

// The result asked for and the inventory committed at once.
void AskAndCommit(OBJECT_DATA& o, const Result& r);

// The classic run after the count: the charms added to the rate (above 10 answers 240), the cap, the charge of
// cost + rate x costPerRate with tax (short: 2), the payment and the roll on the generator. True when the roll
// succeeded; otherwise answered (a failed roll empties the box and logs the tag's failure line, when a tag is given).
struct ClassicRun
{
    int rate = 0;
    int cap = 100;
    int64_t cost = 0;
    int64_t costPerRate = 0;
    bool twister = false;
    const char* tag = nullptr;
};
bool RunClassic(OBJECT_DATA& o, ClassicRun run);

// "[tag][Success][%s][%s] - (ChaosSuccessRate: %d, ChaosMoney: %d)" and its failure form.
void LogFrame(const char* tag, bool success, const OBJECT_DATA& o);
} // namespace mix
