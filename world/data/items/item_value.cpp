#include "world/data/items/item_value.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/xml_list.h"

#include <pugixml.hpp>

CItemValue g_ItemValue;

void CItemValue::LoadItemPrice(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("[ItemPrice] Script file Load failed. (%s) (%s)", path.c_str(), result.description());
        return;
    }
    rows_.clear();
    // A file without the root or its Manager leaves the table empty: every price falls back to the item rules.
    ForEachElementFrom(doc.child("ItemPrice").child("Manager"), "Item", [&](const pugi::xml_node& n) {
        ITEM_PRICE_DATA row;
        row.ItemCode = n.attribute("Cat").as_int() * MAX_ITEM_INDEX + n.attribute("Index").as_int();
        row.Level = n.attribute("Level").as_int();
        row.Grade = n.attribute("Grade").as_int();
        row.Value = n.attribute("Value").as_int();
        row.Sell = n.attribute("Sell").as_int();
        rows_.push_back(row);
    });
}

bool CItemValue::GetItemPrice(const CItem& item, int& value, int& sell) const
{
    const int level = item.m_Level;
    const int grade = item.m_Excellent;
    const auto exact = [&](const ITEM_PRICE_DATA& r) {
        return (r.Level == level && (r.Grade == grade || r.Grade == -1)) || (r.Level == -1 && r.Grade == grade);
    };
    const auto open = [&](const ITEM_PRICE_DATA& r) {
        return (r.Level == -1 || r.Level == level) && (r.Grade == -1 || r.Grade == grade);
    };
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const ITEM_PRICE_DATA& r : rows_)
        {
            if (r.ItemCode != item.m_Code || !(pass == 0 ? exact(r) : open(r)))
                continue;
            value = r.Value;
            sell = r.Sell;
            return true;
        }
    }
    return false;
}
