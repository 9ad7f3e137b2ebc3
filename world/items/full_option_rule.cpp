#include "world/items/full_option_rule.h"

#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"

namespace
{
bool SocketsUsed(const CItem& item, int count)
{
    for (int i = 0; i < count; ++i)
        if (item.m_Socket[i] == 255)
            return false;
    return true;
}
} // namespace

const char* FullOptionBlockedText(const CItem& item, bool store)
{
    if (!item.IsItem() || !IsValidItemCode(item.m_Code))
        return nullptr;
    switch (ItemAttribute[item.m_Code].KindA)
    {
    case 14:
    case 16:
        if (item.m_Excellent == 39 && SocketsUsed(item, 2))
            return store ? "Weapon`s Mastery Full Opt is Blocked in Store" : "Weapon`s Mastery Full Opt is Blocked in Trade";
        return nullptr;
    case 15:
    case 17:
        if (item.m_Excellent == 6 && SocketsUsed(item, 4))
            return store ? "Set Mastery Full Opt is Blocked in Store" : "Set Mastery Full Opt is Blocked in Trade";
        return nullptr;
    default:
        return item.m_Excellent > 62 ? (store ? "Item Full Opt is Blocked in Store" : "Item Full Opt is Blocked in Trade")
                                     : nullptr;
    }
}
