#include "world/economy/cash_shop.h"

#include "common/log.h"
#include "world/base/mem_script.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"

#include <cstring>
#include <string_view>

CCashShop g_CashShop;

namespace
{
struct CodeRange
{
    int first;
    int last;
};

constexpr CodeRange Range(int category, int first, int last)
{
    return {ItemCode(category, first), ItemCode(category, last)};
}

constexpr CodeRange kCashItems[] = {
    Range(13, 43, 48),   Range(13, 54, 63), Range(13, 81, 94), Range(13, 103, 107), Range(13, 180, 181),
    Range(14, 53, 54),   Range(14, 58, 62), Range(14, 72, 83), Range(14, 94, 94),   Range(14, 96, 98),
    Range(14, 133, 133), Range(14, 140, 140),
};

constexpr CodeRange kNoRepairCashItems[] = {
    Range(13, 64, 65),   Range(13, 76, 78), Range(13, 80, 80), Range(13, 122, 123),
    Range(13, 163, 166), Range(14, 53, 54), Range(14, 96, 96),
};

template <size_t N>
bool InRanges(const CodeRange (&ranges)[N], int code)
{
    for (const CodeRange& r : ranges)
        if (code >= r.first && code <= r.last)
            return true;
    return false;
}

// Reads rows of N numbers until "end" or the end of the file. False when the file could not be opened (the
// old table stays); a row cut short ends the load with the rows read so far.
template <class Row>
bool LoadRows(const std::string& path, std::vector<Row>& table)
{
    constexpr int kFields = static_cast<int>(sizeof(Row) / sizeof(int32_t));
    CMemScript script;
    if (!script.LoadFile(path))
    {
        gLog.MsgBox("%s", script.GetError());
        return false;
    }
    std::vector<Row> rows;
    int count = 0;
    for (;;)
    {
        const MemScriptToken first = script.NextToken();
        if (first == TOKEN_END || (first == TOKEN_STRING && std::string_view(script.GetString()) == "end"))
            break;
        int32_t fields[kFields] = {};
        bool whole = first == TOKEN_NUMBER;
        fields[0] = static_cast<int32_t>(script.GetNumber());
        for (int i = 1; whole && i < kFields; ++i)
        {
            whole = script.NextToken() == TOKEN_NUMBER;
            fields[i] = static_cast<int32_t>(script.GetNumber());
        }
        if (!whole)
        {
            gLog.MsgBox("[%s] The file were not configured correctly", path.c_str());
            break;
        }
        if (count < CASHSHOP_MAX_ROWS)
        {
            Row row;
            std::memcpy(&row, fields, sizeof(row));
            rows.push_back(row);
        }
        ++count;
    }
    // One swap: a request in flight sees the old table or the new one, never a half-read one.
    table.swap(rows);
    return true;
}
} // namespace

void CCashShop::LoadPackageList(const std::string& path)
{
    LoadRows(path, packages_);
}

void CCashShop::LoadProductList(const std::string& path)
{
    LoadRows(path, products_);
}

const CASHSHOP_PACKAGE* CCashShop::FindPackageByMainIndex(int mainIndex) const
{
    for (const CASHSHOP_PACKAGE& p : packages_)
        if (p.MainIndex == mainIndex)
            return &p;
    return nullptr;
}

const CASHSHOP_PRODUCT* CCashShop::FindProductByMainIndex(int mainIndex) const
{
    for (const CASHSHOP_PRODUCT& p : products_)
        if (p.MainIndex == mainIndex)
            return &p;
    return nullptr;
}

const CASHSHOP_PRODUCT* CCashShop::ResolvePackageSlot(const CASHSHOP_PACKAGE& package, int slot) const
{
    if (slot < 0 || slot >= CASHSHOP_PACKAGE_SLOTS)
        return nullptr;
    if (package.ProductMainIndex[slot] != 0)
        return FindProductByMainIndex(package.ProductMainIndex[slot]);
    for (const CASHSHOP_PRODUCT& p : products_)
        if (p.BaseIndex == package.ProductBaseIndex[slot])
            return &p;
    return nullptr;
}

int CCashShop::CountPackageItems(const CASHSHOP_PACKAGE& package)
{
    int count = 0;
    for (int base : package.ProductBaseIndex)
        count += base != 0 ? 1 : 0;
    return count;
}

bool CCashShop::CheckItemRequirement(const OBJECT_DATA* lpObj, int code)
{
    if (lpObj == nullptr)
        return false;
    if (code == ItemCode(14, 91))
        return (lpObj->ClassCreateFlags & 0x01) == 0;
    if (code == ItemCode(14, 169))
        return (lpObj->ClassCreateFlags & 0x08) == 0;
    if (code == ItemCode(14, 162))
        return lpObj->InventoryExpansion < 2;
    if (code == ItemCode(14, 163))
        return lpObj->WarehouseExpansion == 0;
    const bool stageTwo = code == ItemCode(13, 93) || code == ItemCode(13, 94) || code == ItemCode(13, 181) ||
                          (code >= ItemCode(14, 225) && code <= ItemCode(14, 232)) || code == ItemCode(14, 235);
    if (stageTwo)
        return lpObj->ChangeUp == 2;
    return true;
}

bool CCashShop::IsCashItem(int code)
{
    return InRanges(kCashItems, code);
}

bool CCashShop::IsNoRepairCashItem(int code)
{
    return InRanges(kNoRepairCashItems, code);
}
