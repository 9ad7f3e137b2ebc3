#pragma once
// The item stack table: per item code the size of a full stack and the item a full stack turns into.
#include <cstdint>
#include <map>
#include <string>

struct ItemStackRow
{
    int32_t Code = 0;
    int32_t MaxStack = 0; // 0 or less: the code does not stack
    int32_t ResultCode = -1;
};

class CItemStack
{
public:
    virtual ~CItemStack() = default;

    void LoadScript(const std::string& path);
    // The code's row, or null.
    const ItemStackRow* Find(int code) const;
    // The row's max stack, 0 when the code has no row.
    int GetMaxStack(int code) const;
    // The row's result code, -1 when the code has no row.
    int GetResultItem(int code) const;

private:
    std::map<int32_t, ItemStackRow> rows_;
};

extern CItemStack gItemStack;
