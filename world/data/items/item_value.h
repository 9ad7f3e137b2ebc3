#pragma once
// The item price table (Shops\\ItemPrice.xml): operator-fixed buy and sell values of chosen items, by level
// and excellent byte, that replace the values the item rules compute.
#include <string>
#include <vector>

class CItem;

struct ITEM_PRICE_DATA
{
    int ItemCode = 0;
    int Level = 0; // -1 any level
    int Grade = 0; // the excellent byte the row applies to, -1 any
    int Value = 0; // buy price
    int Sell = 0;  // sell price; 0 or less: Value / 3
};

class CItemValue
{
public:
    virtual ~CItemValue() = default;

    // "Shops\\ItemPrice.xml"; a file that does not parse keeps the table
    void LoadItemPrice(const std::string& path);
    // The first row matching the item's code, level and excellent byte; exact keys are tried before the
    // rows with both keys open. The outputs stay untouched when none matches.
    bool GetItemPrice(const CItem& item, int& value, int& sell) const;

    const std::vector<ITEM_PRICE_DATA>& Rows() const { return rows_; }

private:
    std::vector<ITEM_PRICE_DATA> rows_;
};

extern CItemValue g_ItemValue;
