#include "world/drops/appoint_item_drop.h"

#include "common/log.h"
#include "world/drops/drop_rolls.h"
#include "world/base/config_read.h"
#include "world/base/random.h"
#include "world/items/excellent_options.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/object_data.h"

#include <algorithm>

CAppointItemDrop g_AppointItemDrop;

namespace
{
APPOINT_DROP_ITEM ReadItem(const pugi::xml_node& n, int32_t group)
{
    using drops::XmlInt;
    return APPOINT_DROP_ITEM{group,
                             XmlInt(n, "Cat"),
                             XmlInt(n, "Index"),
                             XmlInt(n, "MinLevel"),
                             XmlInt(n, "MaxLevel"),
                             XmlInt(n, "Skill"),
                             XmlInt(n, "Luck"),
                             XmlInt(n, "Option"),
                             XmlInt(n, "Exc"),
                             XmlInt(n, "DropRate")};
}
} // namespace

void CAppointItemDrop::LoadData()
{
    const std::string path = gConfigread.BuildDataPath("\\Monsters\\AppointItemDrop.xml");
    pugi::xml_document doc;
    if (!drops::LoadDropXml(doc, path, "Error loading %s file (%s)"))
        return;
    enabled_ = 0;
    links_.clear();
    groups_.clear();
    const pugi::xml_node root = doc.child("AppointItemDrop");
    ForEachElementFrom(root.child("MonsterList").child("Monster"), [&](const pugi::xml_node& n) {
        const APPOINT_DROP_LINK link{drops::XmlInt(n, "ID"), drops::XmlInt(n, "DropGroup")};
        if (!links_.emplace(link.MonsterID, link).second)
            gLog.MsgBox("[AppointItemDrop.xml] Error - link already exists (%d) (%d)", link.MonsterID, link.DropGroup);
    });
    ForEachElementFrom(root.child("ItemDrop").child("DropGroup"), [&](const pugi::xml_node& n) {
        APPOINT_DROP_GROUP group;
        group.ID = drops::XmlInt(n, "ID");
        group.Denominator = drops::XmlInt(n, "Denominator");
        // One group without a denominator is left out; the other groups still drop.
        if (group.Denominator < 1)
        {
            gLog.MsgBox("[AppointItemDrop.xml] Error - Denominator is ZERO (Group:%d)", group.ID);
            return;
        }
        ForEachElementFrom(n.child("Item"), [&](const pugi::xml_node& itemNode) {
            const APPOINT_DROP_ITEM item = ReadItem(itemNode, group.ID);
            if (MakeItemCodeChecked(item.Cat, item.Index) < 0)
                gLog.MsgBox("[ !! ERROR !! ]  at 'AppointItemDrop.xml' Wrong Item Index Found Type:%d, Index:%d",
                            item.Cat, item.Index);
            group.RateSum += std::max(item.DropRate, 0);
            group.Items.push_back(item);
        });
        groups_.emplace(group.ID, std::move(group));
    });
    enabled_ = 1;
}

int CAppointItemDrop::DropItem(OBJECT_DATA* killer, OBJECT_DATA* monster)
{
    if (enabled_ == 0)
        return 0;
    const auto link = links_.find(monster->Class);
    if (link == links_.end())
        return 0;
    const auto found = groups_.find(link->second.DropGroup);
    if (found == groups_.end())
        return 0;
    const APPOINT_DROP_GROUP& group = found->second;
    const uint32_t r = LargeRandomNext() % static_cast<uint32_t>(group.Denominator);
    if (r >= static_cast<uint32_t>(group.RateSum))
        return 0;
    std::vector<int32_t> weights;
    for (const APPOINT_DROP_ITEM& item : group.Items)
        weights.push_back(item.DropRate);
    const int chosen = drops::WeightedIndex(weights, r);
    if (chosen < 0)
        return 0;
    const APPOINT_DROP_ITEM& entry = group.Items[static_cast<size_t>(chosen)];

    const int code = MakeItemCodeChecked(entry.Cat, entry.Index);
    const int level = drops::RangeLevel(entry.MinLevel, entry.MaxLevel);
    drops::DropItemRequest item = drops::ItemAt(*killer, code, level, drops::IndexOf(drops::TopDamageDealer(*monster)));
    item.durability = CalcItemDurability(item.code, item.level, entry.Exc != 0 ? 1 : 0, 0, nullptr);
    item.option = entry.Option != 0 ? drops::RolledOptionLevel() : 0;
    if (entry.Exc != 0)
        item.excellent = drops::RollExcellentByKind(item.code, item.sockets, std::nullopt);
    item.skill = entry.Skill;
    item.luck = entry.Luck;
    drops::CreateDropItem(item);
    return 1;
}
