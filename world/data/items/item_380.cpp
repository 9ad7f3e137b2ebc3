#include "world/data/items/item_380.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/world_lock.h"
#include "world/data/inventory_grid.h"
#include "world/data/items/item.h"
#include "world/data/items/xml_list.h"
#include "world/data/object_data.h"

#include <pugixml.hpp>

CItemSystemFor380 gItemSystemFor380;

namespace
{
void AddByType(Item380OptionSums& sums, int type, int value)
{
    if (type < 1 || type > ITEM_380_OPTION_TYPES)
        return;
    int16_t& sum = sums.Value[type - 1];
    sum = static_cast<int16_t>(sum + (type == 7 ? 1 : value));
}
}

CItemSystemFor380::CItemSystemFor380() : entries_(std::make_unique<std::array<Item380OptionEntry, MAX_ITEM_CODE>>())
{
}

CItemSystemFor380::~CItemSystemFor380() = default;

void CItemSystemFor380::LoadScript(const std::string& path)
{
    auto entries = std::make_unique<std::array<Item380OptionEntry, MAX_ITEM_CODE>>();
    Item380MixSettings mix;
    mix.MixEnable = mix_.MixEnable;

    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
        gLog.MsgBox("Failed to load %s file (%s)", path.c_str(), result.description());
    else
    {
        const pugi::xml_node root = doc.child("Item380Option");
        const pugi::xml_node m = root.child("Mix");
        mix.MixEnable = m.attribute("Enable").as_bool() ? 1 : 0;
        mix.JewelOfHarmonyCount = m.attribute("JewelOfHarmonyCount").as_int();
        mix.JewelOfGuardianCount = m.attribute("JewelOfGuardianCount").as_int();
        mix.ReqMoney = m.attribute("ReqMoney").as_int();
        const pugi::xml_node rates = m.child("SuccessRate");
        mix.Grade1Rate = rates.attribute("Grade1").as_int();
        mix.Grade2Rate = rates.attribute("Grade2").as_int();
        mix.Grade3Rate = rates.attribute("Grade3").as_int();
        mix.Grade4Rate = rates.attribute("Grade4").as_int();
        ForEachListElement(root.child("ItemOption"), "Item", [&](const pugi::xml_node& node) {
            const int cat = node.attribute("Cat").as_int();
            const int index = node.attribute("Index").as_int();
            if (cat < 0 || cat >= MAX_ITEM_CATEGORY || index < 0 || index >= MAX_ITEM_INDEX)
            {
                gLog.LogAdd("[380Item] %s: item %d,%d skipped", path.c_str(), cat, index);
                return;
            }
            Item380OptionEntry& e = (*entries)[static_cast<size_t>(ItemCode(cat, index))];
            e.Present = 1;
            e.Cat = static_cast<int16_t>(cat);
            e.Index = static_cast<uint8_t>(index);
            e.Option1 = static_cast<uint8_t>(node.attribute("Option1").as_int());
            e.Value1 = static_cast<uint16_t>(node.attribute("Value1").as_int());
            e.Option2 = static_cast<uint8_t>(node.attribute("Option2").as_int());
            e.Value2 = static_cast<uint16_t>(node.attribute("Value2").as_int());
        });
    }

    CsLock lock(WorldLock());
    entries_ = std::move(entries);
    mix_ = mix;
}

const Item380OptionEntry* CItemSystemFor380::GetEntry(int code) const
{
    return IsValidItemCode(code) ? &(*entries_)[static_cast<size_t>(code)] : nullptr;
}

int CItemSystemFor380::Is380Item(const CItem& item) const
{
    const int code = static_cast<uint16_t>(item.m_Code);
    if (code > MAX_ITEM_CODE - 1)
    {
        gLog.LogAdd("[380Item] OptionItem Check error: (iItemNum:%d)", code);
        return 0;
    }
    return ItemAttribute[code].Type == ITEM_TYPE_380 && (*entries_)[static_cast<size_t>(code)].Present == 1 ? 1 : 0;
}

int CItemSystemFor380::ApplyItem380Options(const CItem* equipment, Item380OptionSums& sums, int32_t& maxLifeBonus,
                                           int32_t& maxShieldBonus) const
{
    sums = Item380OptionSums{};
    for (int position = 0; equipment != nullptr && position < EQUIPMENT_POSITIONS; ++position)
    {
        const CItem& item = equipment[position];
        if (!item.IsItem() || item.m_Valid == 0 || Is380Item(item) == 0 || (item.m_Option380 & ITEM_380_BIT) == 0)
            continue;
        const Item380OptionEntry& e = (*entries_)[static_cast<size_t>(item.m_Code)];
        AddByType(sums, e.Option1, e.Value1);
        AddByType(sums, e.Option2, e.Value2);
    }
    maxLifeBonus += sums.Sum(5);
    maxShieldBonus += sums.Sum(6);
    return 1;
}

int CItemSystemFor380::ApplyItem380Options(OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr)
        return 1;
    return ApplyItem380Options(lpObj->pInventory, lpObj->Item380OptionSums, lpObj->AddLife, lpObj->AddShield);
}
