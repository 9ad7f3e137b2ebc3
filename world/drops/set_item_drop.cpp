#include "world/drops/set_item_drop.h"

#include "common/log.h"
#include "world/data/items/set_item.h"
#include "world/data/object_data.h"

#include <algorithm>

CSetItemDrop gSetItemDrop;

namespace
{
constexpr uint16_t kAny16 = 65535;
constexpr uint8_t kAnyCategory = 255;

SETITEMDROP_ITEM ReadEntry(const pugi::xml_node& n)
{
    using drops::XmlInt;
    SETITEMDROP_ITEM e;
    e.Cat = static_cast<uint8_t>(XmlInt(n, "Cat"));
    e.MinLevel = static_cast<uint8_t>(XmlInt(n, "MinLevel"));
    e.MaxLevel = static_cast<uint8_t>(XmlInt(n, "MaxLevel"));
    e.Count = static_cast<uint8_t>(XmlInt(n, "Count"));
    e.Skill = static_cast<uint8_t>(XmlInt(n, "Skill"));
    e.Luck = static_cast<uint8_t>(XmlInt(n, "Luck"));
    e.Option = static_cast<uint8_t>(XmlInt(n, "Option"));
    drops::XmlExcList(n, "Exc", e.Exc);
    e.DropRate = XmlInt(n, "DropRate");
    return e;
}

SETITEMDROP_RULE ReadRule(const pugi::xml_node& n)
{
    using drops::XmlInt;
    SETITEMDROP_RULE rule;
    rule.MonsterIndex = static_cast<uint16_t>(XmlInt(n, "MonsterIndex"));
    rule.MonsterMinLevel = static_cast<uint16_t>(XmlInt(n, "MonsterMinLevel"));
    rule.MonsterMaxLevel = static_cast<uint16_t>(XmlInt(n, "MonsterMaxLevel"));
    rule.PlayerMinLevel = static_cast<uint16_t>(XmlInt(n, "PlayerMinLevel"));
    rule.PlayerMaxLevel = static_cast<uint16_t>(drops::XmlPlayerMaxLevel(n));
    rule.MapNumber = static_cast<uint8_t>(XmlInt(n, "MapNumber"));
    ForEachElementFrom(n.child("ItemDrop"), [&](const pugi::xml_node& e) { rule.Items.push_back(ReadEntry(e)); });
    return rule;
}
} // namespace

void CSetItemDrop::LoadData(const std::string& path)
{
    // Emptied first: a file that does not load leaves the manager inactive until a good load.
    dropUseRate_ = 0;
    rules_.clear();
    pugi::xml_document doc;
    if (!drops::LoadDropXml(doc, path, "%s file load fail (%s)"))
        return;
    const pugi::xml_node root = doc.child("SetItemDropManager");
    dropUseRate_ = drops::XmlInt(root, "DropUseRate");
    ForEachElementFrom(root.child("Rule"), [&](const pugi::xml_node& n) { rules_.push_back(ReadRule(n)); });
}

const SETITEMDROP_RULE* CSetItemDrop::SelectRule(OBJECT_DATA* killer, OBJECT_DATA* monster) const
{
    std::vector<const SETITEMDROP_RULE*> qualifying;
    for (const SETITEMDROP_RULE& rule : rules_)
    {
        if ((rule.MonsterIndex == kAny16 || rule.MonsterIndex == monster->Class) &&
            (rule.MapNumber == 255 || rule.MapNumber == monster->MapNumber) &&
            drops::WithinLimits(monster->Level, rule.MonsterMinLevel, rule.MonsterMaxLevel) &&
            drops::WithinLimits(killer->Level, rule.PlayerMinLevel, rule.PlayerMaxLevel))
            qualifying.push_back(&rule);
    }
    if (qualifying.empty())
        return nullptr;
    return qualifying[static_cast<size_t>(drops::CrtBelow(static_cast<int>(qualifying.size())))];
}

bool CSetItemDrop::DropItem(OBJECT_DATA* monster, OBJECT_DATA* killer)
{
    if (!drops::ManagerAsked(killer, monster, dropUseRate_))
        return false;
    const SETITEMDROP_RULE* rule = SelectRule(killer, monster);
    if (rule == nullptr)
        return false;
    std::vector<int32_t> weights;
    int64_t sum = 0;
    for (const SETITEMDROP_ITEM& e : rule->Items)
    {
        weights.push_back(e.DropRate);
        sum += std::max(e.DropRate, 0);
    }
    if (sum <= 0)
        return false;
    const int chosen = drops::WeightedIndex(weights, drops::CrtBelow(static_cast<int32_t>(std::min<int64_t>(sum, INT32_MAX))));
    if (chosen < 0)
        return false;
    const SETITEMDROP_ITEM& entry = rule->Items[static_cast<size_t>(chosen)];

    // A chosen entry takes the death even when it drops nothing (Count 0); an entry without set items stops at
    // once and leaves the death to the ordinary drop, the items already created staying on the ground.
    for (int i = 0; i < entry.Count; ++i)
    {
        const int code = entry.Cat == kAnyCategory ? gSetItemOption.GetRandomSetItemCode()
                                                   : gSetItemOption.GenSetTypeByOptionIndex(entry.Cat);
        drops::DropItemRequest item = drops::ItemAt(*monster, code, 0, killer->m_Index);
        item.setOption = gSetItemOption.GenSetType(code);
        if (item.setOption == 0)
        {
            gLog.LogAddColor(LOG_RED, "ERROR - Set Item Option not found (%d) (Cat:%d) CSetItemDrop::DropItem (%s)(%d)",
                             item.code, entry.Cat, killer->Name, monster->Class);
            return false;
        }
        item.skill = drops::StoredOrRandom(entry.Skill, 2);
        item.luck = drops::StoredOrRandom(entry.Luck, 2);
        item.option = drops::StoredOrRandom(entry.Option, 7);
        item.excellent = drops::ExcellentMaskOf(entry.Exc, item.code, item.sockets);
        item.level = drops::RangeLevel(entry.MinLevel, entry.MaxLevel);
        drops::CreateDropItem(item);
    }
    return true;
}
