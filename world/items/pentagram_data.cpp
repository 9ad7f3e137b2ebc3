// The data files of the pentagram system: PentagramOption.xml, PentagramJewelOutRate.xml and
// PentagramItemDropRate.xml.
#include "common/log.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_xml.h"

#include <cstring>

using pentagram_xml::ForEachRow;
using pentagram_xml::Int;

namespace
{
constexpr size_t kItemOptionRows = 50;
constexpr size_t kOptionSettingRows = 60;
constexpr size_t kSocketRateRows = 3;
constexpr size_t kJewelOutRows = 55;
constexpr size_t kElementRows = 14;
constexpr size_t kDropSocketRows = 13;
constexpr size_t kMonsterDropRows = 50;

void CopyName(char (&out)[64], const pugi::xml_node& node)
{
    std::strncpy(out, node.attribute("Name").as_string(""), sizeof out - 1);
    out[sizeof out - 1] = 0;
}

// Rows past a table's size are left out with a log line.
template <class Row>
bool Room(std::vector<Row>& rows, size_t limit, const char* file)
{
    if (rows.size() < limit)
        return true;
    gLog.LogAdd("[PentagramSystem] %s holds more than %zu rows; the rest is left out", file, limit);
    return false;
}
} // namespace

void CPentagramSystem::LoadPentagramOption(const std::string& path)
{
    itemOptions_.clear();
    optionSettings_.clear();
    socketRates_.clear();
    pugi::xml_document doc;
    if (!pentagram_xml::Load(doc, path,
                             "[PentagramSystem] PentagramSystem PentagramOption Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("PentagramSystem");
    bool more = true;
    ForEachRow(root.child("OptionList"), "Pentagram", [&](const pugi::xml_node& n) {
        if (!more || !(more = Room(itemOptions_, kItemOptionRows, "PentagramOption.xml")))
            return;
        PentagramItemOption& r = itemOptions_.emplace_back();
        r.ItemCat = Int(n, "ItemCat");
        r.ItemIndex = Int(n, "ItemIndex");
        CopyName(r.Name, n);
        r.Grade = Int(n, "Grade");
        for (int k = 0; k < 7; ++k)
            r.OptionNum[k] = Int(n, "OptionNum", k + 1);
    });
    more = true;
    ForEachRow(root.child("OptionSetting"), "Errtel", [&](const pugi::xml_node& n) {
        if (!more || !(more = Room(optionSettings_, kOptionSettingRows, "PentagramOption.xml")))
            return;
        ErrtelOptionSetting& r = optionSettings_.emplace_back();
        r.OptionNum = Int(n, "OptionNum");
        CopyName(r.Name, n);
        for (int k = 0; k < 5; ++k)
        {
            r.Type[k] = Int(n, "Type", k + 1);
            r.Rank[k] = Int(n, "Rank", k + 1);
            r.Level[k] = Int(n, "Level", k + 1);
        }
    });
    more = true;
    ForEachRow(root.child("SocketProbabilityRate"), "Socket", [&](const pugi::xml_node& n) {
        if (!more || !(more = Room(socketRates_, kSocketRateRows, "PentagramOption.xml")))
            return;
        PentagramSocketRate& r = socketRates_.emplace_back();
        r.Grade = Int(n, "Grade");
        for (int k = 0; k < 5; ++k)
            r.Rate[k] = Int(n, "Rate", k + 1);
    });
}

void CPentagramSystem::LoadJewelOutRate(const std::string& path)
{
    jewelOutRates_.clear();
    pugi::xml_document doc;
    if (!pentagram_xml::Load(doc, path,
                             "[PentagramSystem] PentagramSystem JewelOutRate Script file Load failed. (%s) (%s)"))
        return;
    bool more = true;
    ForEachRow(doc.child("PentagramSystem"), "Errtel", [&](const pugi::xml_node& n) {
        if (!more || !(more = Room(jewelOutRates_, kJewelOutRows, "PentagramJewelOutRate.xml")))
            return;
        jewelOutRates_.push_back({Int(n, "ID"), Int(n, "Rank"), Int(n, "Level"), Int(n, "Rate")});
    });
}

void CPentagramSystem::LoadItemDropRate(const std::string& path)
{
    elementRates_.clear();
    dropSockets_.clear();
    monsterDrops_.clear();
    pugi::xml_document doc;
    if (!pentagram_xml::Load(doc, path,
                             "[PentagramSystem] PentagramSystem Drop Script file Load failed. (%s) (%s)"))
        return;
    const pugi::xml_node root = doc.child("PentagramItemDrop");
    bool more = true;
    ForEachRow(root.child("ServerElementRate"), "Server", [&](const pugi::xml_node& n) {
        if (!more || !(more = Room(elementRates_, kElementRows, "PentagramItemDropRate.xml")))
            return;
        // kept in the order fire, water, wind, earth, dark
        elementRates_.push_back({Int(n, "Code"),
                                 {Int(n, "FireDrop"), Int(n, "WaterDrop"), Int(n, "WindDrop"), Int(n, "EarthDrop"),
                                  Int(n, "DarknessDrop")}});
    });
    more = true;
    ForEachRow(root.child("SocketRate"), "Socket", [&](const pugi::xml_node& n) {
        if (!more || !(more = Room(dropSockets_, kDropSocketRows, "PentagramItemDropRate.xml")))
            return;
        PentagramDropSocketRate& r = dropSockets_.emplace_back();
        r.Count = Int(n, "Count");
        r.OpenRate = Int(n, "OpenRate");
        r.OpenSet = Int(n, "OpenSet");
        for (int k = 0; k < 5; ++k)
            r.SlotRate[k] = Int(n, "SlotRate", k + 1);
    });
    more = true;
    ForEachRow(root.child("ItemDropRate"), "Monster", [&](const pugi::xml_node& n) {
        if (!more || !(more = Room(monsterDrops_, kMonsterDropRows, "PentagramItemDropRate.xml")))
            return;
        PentagramMonsterDrop& r = monsterDrops_.emplace_back();
        r.Index = Int(n, "Index");
        for (int k = 0; k < 6; ++k)
        {
            r.ItemCat[k] = Int(n, "ItemCat", k + 1);
            r.ItemIndex[k] = Int(n, "ItemIndex", k + 1);
            r.DropRate[k] = Int(n, "DropRate", k + 1);
            r.SocketCount[k] = Int(n, "SocketCount", k + 1);
        }
    });
}

const PentagramItemOption* CPentagramSystem::FindItemOption(int code) const
{
    for (const PentagramItemOption& r : itemOptions_)
        if (ItemCode(r.ItemCat, r.ItemIndex) == code)
            return &r;
    return nullptr;
}

const ErrtelOptionSetting* CPentagramSystem::FindOptionSetting(int optionNum) const
{
    for (const ErrtelOptionSetting& r : optionSettings_)
        if (r.OptionNum == optionNum)
            return &r;
    return nullptr;
}

const PentagramJewelOutRate* CPentagramSystem::FindJewelOutRate(int rank, int level) const
{
    for (const PentagramJewelOutRate& r : jewelOutRates_)
        if (r.Rank == rank && r.Level == level)
            return &r;
    return nullptr;
}
