#pragma once
// Item decomposition: an excellent, socket, set or pentagram item of the inventory turned into powders, by the
// rules of "\\Items\\ItemDecomposition.xml".
#include <array>
#include <cstdint>
#include <string>

constexpr int ITEM_DECOMPOSITION_ROWS = 6;

struct ItemDecompositionRule
{
    int32_t ItemKind = 0; // 1 excellent or socket, 2 set, 3 pentagram, 0 an empty row
    int32_t AcquisitionCount = 0;
    int32_t RatePowder_Normal = 0;
    int32_t RatePowder_Rare = 0;
    int32_t RatePowder_Epic = 0;
    int32_t NeedMoney_Manual = 0;
    int32_t NeedMoney_Auto = 0;
};

class CItemDecomposition
{
public:
    virtual ~CItemDecomposition() = default;

    void LoadItemDecompositionScript(const std::string& path);
    // 1 done, 0 refused. mode 1 manual, 2 automatic, any other takes no money. resultType -1 and resultCount 0
    // when no powder came of the rolls.
    int DecomposeItem(int index, int position, int mode, int& resultType, int& resultCount);

    const std::array<ItemDecompositionRule, ITEM_DECOMPOSITION_ROWS>& Rules() const { return rules_; }

private:
    std::array<ItemDecompositionRule, ITEM_DECOMPOSITION_ROWS> rules_{};
};

extern CItemDecomposition g_ItemDecomposition;
