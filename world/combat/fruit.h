#pragma once
// Stat fruits: base statistics moved up or down outside the level-up points, within limits that grow with the
// character level and depend on the class.
#include <array>
#include <cstdint>

struct OBJECT_DATA;

constexpr int FRUIT_TABLE_LEVELS = 400;
constexpr int FRUIT_ITEM_CODE = 6671;           // group 13, index 15
constexpr int FRUIT_REDUCTION_FIRST = 6710;     // group 13, indexes 54-58: one per statistic
constexpr int FRUIT_REDUCTION_LAST = 6714;

// Answer codes of a fruit use.
enum FruitResult : uint8_t
{
    FRUIT_ADDED = 0,
    FRUIT_ADD_FAILED = 1,
    FRUIT_ADD_REFUSED = 2,
    FRUIT_SUBTRACTED = 3,
    FRUIT_SUB_FAILED = 4,
    FRUIT_SUB_REFUSED = 5,
    FRUIT_REDUCED = 6,
    FRUIT_EQUIPMENT_WORN = 16,
    FRUIT_ADD_NO_STAT = 33,
    FRUIT_LIMIT_REACHED = 37,
    FRUIT_SUB_NO_STAT = 38,
};

#pragma pack(push, 1)
// C1 08 2C: the answer to every fruit use, to the user alone.
struct FruitResultMessage
{
    uint8_t Head[3];
    uint8_t Result;
    uint16_t Points; // little-endian; 0 when nothing moved
    uint8_t Stat;    // in the item order (0 energy, 1 vitality, 2 dexterity, 3 strength, 4 leadership)
    uint8_t Zero;
};
static_assert(sizeof(FruitResultMessage) == 8);
#pragma pack(pop)

class CFruit
{
public:
    CFruit();
    virtual ~CFruit() = default;

    // Fills the three limit tables; the constructor runs it once.
    void InitPointTables();
    // The entry of the object's class table for its Level; 0 outside 1..400.
    int GetMaxFruitPoint(OBJECT_DATA* lpObj) const;
    // The three uses; true when the item is consumed.
    bool UseAddFruit(OBJECT_DATA* lpObj, int statCode);
    bool UseSubFruit(OBJECT_DATA* lpObj, int statCode);
    bool UseSubFruitAmount(OBJECT_DATA* lpObj, int statCode, int amount);

    // The success chance of a fruit with counter used against the limit; the setting replaces it unless -1.
    static int SuccessChance(int used, int limit, int setting);

    std::array<int32_t, FRUIT_TABLE_LEVELS> GeneralFruitPointTable{};
    std::array<int32_t, FRUIT_TABLE_LEVELS> GladiatorFruitPointTable{};
    std::array<int32_t, FRUIT_TABLE_LEVELS> LordFruitPointTable{};
};

extern CFruit gFruit;

// The statistic code of a fruit item: 3 - level for levels 0-3, the level itself from 4 on.
int FruitStatCode(int itemLevel);
