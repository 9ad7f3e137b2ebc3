#pragma once
// One NPC shop's goods: an 8 x 15 grid of items and the item list message built while loading.
#include "world/data/items/item.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int SHOP_COLUMNS = 8;
constexpr int SHOP_ROWS = 15;
constexpr int SHOP_POSITIONS = SHOP_COLUMNS * SHOP_ROWS; // 120
constexpr int SHOP_LIST_ENTRY = 13;                      // position and the 12-byte item

class CShop
{
public:
    virtual ~CShop() = default;

    // Empties the shop, then places the file's items.
    void LoadItemFile(const std::string& path);
    // 1 when placed, 0 when refused.
    int InsertItem(int category, int index, int level, int durability, int skill, int luck, int option,
                   int excellent, int setOption, int socketCount, int elemental, int evolutionCategory,
                   int evolutionIndex, int serialFlag);
    // The grid position (column + 8 x row) with its cells marked, or -1.
    int FindFreeSlot(int column, int row, int width, int height);
    void Clear();

    std::array<uint8_t, SHOP_POSITIONS> ItemGrid{};
    int ItemCount = 0;
    std::array<CItem, SHOP_POSITIONS> Items{};
    std::array<uint8_t, SHOP_POSITIONS * SHOP_LIST_ENTRY> ListBuffer{};
    int ListLength = 0;
};
