#include "world/drops/item_bag_renewall.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/config_read.h"
#include "world/base/settings/xml_settings.h"
#include "world/data/items/item_attribute.h"

#include <pugixml.hpp>

#include <algorithm>

CItemBagRenewall g_ItemBagRenewall;

namespace
{
constexpr size_t kFileNameMax = 79;
constexpr const char* kLoadFail = "File %s load fail. Error: %s";

int32_t CodeOf(int32_t category, int32_t index)
{
    const int64_t code = static_cast<int64_t>(category) * MAX_ITEM_INDEX + index;
    return code >= 0 && code < MAX_ITEM_CODE ? static_cast<int32_t>(code) : -1;
}

ITEMBAG_EX_ITEM ReadItem(const pugi::xml_node& n)
{
    using drops::XmlInt;
    ITEMBAG_EX_ITEM item;
    item.ItemCode = CodeOf(XmlInt(n, "Cat"), XmlInt(n, "Index"));
    item.MinLvl = static_cast<uint8_t>(XmlInt(n, "MinLvl"));
    item.MaxLvl = static_cast<uint8_t>(XmlInt(n, "MaxLvl"));
    item.Durability = static_cast<uint8_t>(XmlInt(n, "Durability"));
    item.Skill = static_cast<uint8_t>(XmlInt(n, "Skill"));
    item.Luck = static_cast<uint8_t>(XmlInt(n, "Luck"));
    item.Option = static_cast<uint8_t>(XmlInt(n, "Option"));
    drops::XmlExcList(n, "Exc", item.Exc);
    item.Ancient = static_cast<uint8_t>(XmlInt(n, "Ancient"));
    item.SocketCount = static_cast<uint8_t>(XmlInt(n, "SocketCount"));
    item.ElementType = static_cast<uint8_t>(XmlInt(n, "ElementType"));
    item.PexiEvolutionCat = static_cast<uint8_t>(XmlInt(n, "PexiEvolutionCat"));
    item.PexiEvolutionIndex = XmlInt(n, "PexiEvolutionIndex");
    item.PeriodItem = XmlInt(n, "PeriodItem");
    return item;
}
} // namespace

void CItemBagEx::LoadFile(const std::string& fileName)
{
    const std::string path = gConfigread.BuildDataPath("ItemBagManager\\ItemBagRenewall\\" + fileName);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox(kLoadFail, path.c_str(), parsed.description());
        return;
    }
    Areas.clear();
    Items.clear();
    const pugi::xml_node root = doc.child("ItemBag");
    const pugi::xml_node config = root.child("BagConfig");
    ItemRate = drops::XmlInt(config, "ItemRate");
    MoneyDrop = drops::XmlInt(config, "MoneyDrop");
    BagUseEffect = drops::XmlInt(config, "BagUseEffect");
    const pugi::xml_node reward = root.child("Reward");
    RewardType = drops::XmlInt(reward, "Type");
    QuellC = drops::XmlInt(reward, "QuellC");
    QuellP = drops::XmlInt(reward, "QuellP");
    DuziriPoint = drops::XmlInt(reward, "DuziriPoint");

    int32_t areaNumber = 0;
    int32_t dropNumber = 0;
    ForEachElementFrom(root.child("DropAllow"), [&](const pugi::xml_node& a) {
        ITEMBAG_EX_AREA area;
        area.AreaIndex = areaNumber;
        area.MapNumber = drops::XmlInt(a, "MapNumber");
        area.BagUseRate = drops::XmlInt(a, "BagUseRate");
        ForEachElementFrom(a.child("Drop"), [&](const pugi::xml_node& d) {
            ITEMBAG_EX_DROP drop;
            drop.AreaIndex = areaNumber;
            drop.DropIndex = dropNumber;
            drop.Rate = drops::XmlInt(d, "Rate");
            drop.Count = drops::XmlInt(d, "Count");
            drop.DW = drops::XmlInt(a, "DW");
            drop.DK = drops::XmlInt(a, "DK");
            drop.FE = drops::XmlInt(a, "FE");
            drop.MG = drops::XmlInt(a, "MG");
            drop.DL = drops::XmlInt(a, "DL");
            drop.SUM = drops::XmlInt(a, "SUM");
            drop.RF = drops::XmlInt(a, "RF");
            drop.GL = drops::XmlInt(a, "GL");
            std::vector<ITEMBAG_EX_ITEM>& rows = Items[dropNumber];
            ForEachElementFrom(d.child("Item"), [&](const pugi::xml_node& i) { rows.push_back(ReadItem(i)); });
            area.Drops.push_back(drop);
            ++dropNumber;
        });
        Areas.emplace(areaNumber, std::move(area));
        ++areaNumber;
    });
}

void CItemBagRenewall::LoadBags(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox(kLoadFail, path.c_str(), parsed.description());
        return;
    }
    entries_.clear();
    int32_t number = 0;
    ForEachElementFrom(doc.child("ItemBagRenewall").child("Bag"), [&](const pugi::xml_node& n) {
        ITEMBAG_EX_ENTRY entry;
        entry.ItemCode = CodeOf(drops::XmlInt(n, "ItemCat"), drops::XmlInt(n, "ItemIndex"));
        entry.ItemLevel = drops::XmlInt(n, "ItemLevel");
        entry.MonsterIndex = drops::XmlInt(n, "MonsterIndex");
        entry.EventIndex = drops::XmlInt(n, "EventIndex");
        entry.FileName = n.attribute("FileName").value();
        entry.FileName.resize(std::min(entry.FileName.size(), kFileNameMax));
        entry.Bag.LoadFile(entry.FileName);
        entries_.emplace(number++, std::move(entry));
    });
}
