// The ticket tables of "\\Items\\LuckyItem\\LuckyItemInfo_*.xml": up to five tickets a file, each with its
// equipment list, level, option, set and smelting draws.
#include "common/log.h"
#include "platform/path.h"
#include "world/crafting/lucky_item_system.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/xml_list.h"

#include <pugixml.hpp>

#include <vector>

namespace
{
int Int(const pugi::xml_node& node, const char* name)
{
    return node.attribute(name).as_int(0);
}

// The ticket of a draw list's ID (1-5), or null with the log line.
LUCKY_TICKET_INFO* ByNumber(std::vector<LUCKY_TICKET_INFO>& tickets, const pugi::xml_node& list, const char* path)
{
    const int id = Int(list, "ID");
    if (id < 1 || id > LUCKY_TICKETS_PER_FILE || id > static_cast<int>(tickets.size()))
    {
        gLog.LogAdd("Error: %s file - wrong List ID (%d)", path, id);
        return nullptr;
    }
    return &tickets[static_cast<size_t>(id - 1)];
}

// f(element, position) for the first n elements of the list shape under the node.
template <class F>
void Each(const pugi::xml_node& parent, const char* name, int n, F&& f)
{
    int position = 0;
    ForEachElementFrom(parent, name, [&](const pugi::xml_node& node) {
        if (position < n)
            f(node, position);
        ++position;
    });
}

// The equipment of the last ticket whose list id matches; false when no ticket has it.
bool LoadLuckyItemEquipment(int listId, std::vector<LUCKY_TICKET_INFO>& tickets, const pugi::xml_node& list)
{
    LUCKY_TICKET_INFO* ticket = nullptr;
    for (LUCKY_TICKET_INFO& t : tickets)
        if (t.ListID == listId)
            ticket = &t;
    if (ticket == nullptr)
    {
        gLog.LogAdd("Load LuckyItem Script Error ItemType %d", listId);
        return false;
    }
    Each(list, "Item", LUCKY_EQUIPMENT, [&](const pugi::xml_node& node, int position) {
        LUCKY_EQUIPMENT_ENTRY& e = ticket->Equipment[position];
        e.Item = ItemCode(Int(node, "Cat"), Int(node, "Index"));
        e.Skill = Int(node, "Skill");
        e.Luck = Int(node, "Luck");
        e.Option = Int(node, "Option");
        e.Exc = Int(node, "Exc");
        e.CharClass = Int(node, "CharClass");
    });
    return true;
}
} // namespace

void CLuckyItemSystem::LoadLuckyItemInfo(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.LogAdd("%s File Load Error (%s)", path.c_str(), parsed.description());
        return;
    }
    const pugi::xml_node root = doc.child("LuckyItem");
    std::vector<LUCKY_TICKET_INFO> tickets;
    ForEachElementFrom(root.child("TicketSettings"), "Item", [&](const pugi::xml_node& node) {
        const int category = Int(node, "Cat");
        const int index = Int(node, "Index");
        const bool known = category >= 0 && category < 32 && index >= 0 && index < 512 &&
                           ItemAttribute[ItemCode(category, index)].Width != 0 &&
                           ItemAttribute[ItemCode(category, index)].Height != 0;
        if (!known)
        {
            gLog.LogAdd("Error: Wrong Item in %s file (Cat: %d Index: %d)", path.c_str(), category, index);
            return;
        }
        if (tickets.size() >= LUCKY_TICKETS_PER_FILE)
            return;
        LUCKY_TICKET_INFO t;
        t.TicketItem = ItemCode(category, index);
        t.ListID = Int(node, "ListID");
        tickets.push_back(t);
    });

    bool abandoned = false;
    ForEachElementFrom(root.child("TicketItemList"), "List", [&](const pugi::xml_node& list) {
        const int id = Int(list, "ID");
        if (!abandoned && !LoadLuckyItemEquipment(id, tickets, list))
        {
            gLog.LogAdd("Error - (%s) LoadLuckyItemEquipment fail (ListID: %d)", path.c_str(), id);
            abandoned = true;
        }
    });
    if (abandoned)
        return;

    ForEachElementFrom(root.child("ItemLevelDrawSettings"), "List", [&](const pugi::xml_node& list) {
        if (LUCKY_TICKET_INFO* t = ByNumber(tickets, list, path.c_str()))
            Each(list, "Level", LUCKY_LEVELS, [&](const pugi::xml_node& node, int position) {
                t->LevelDraw[position] = {Int(node, "Level"), Int(node, "SuccessRate")};
            });
    });
    ForEachElementFrom(root.child("ItemOptionDrawSettings"), "List", [&](const pugi::xml_node& list) {
        if (LUCKY_TICKET_INFO* t = ByNumber(tickets, list, path.c_str()))
            Each(list, "Option", LUCKY_OPTION_RATES, [&](const pugi::xml_node& node, int position) {
                t->OptionRate[position] = Int(node, "SuccessRate");
            });
    });
    ForEachElementFrom(root.child("SetItemDrawSettings"), "List", [&](const pugi::xml_node& list) {
        if (LUCKY_TICKET_INFO* t = ByNumber(tickets, list, path.c_str()))
        {
            t->TierI = Int(list, "TierI");
            t->TierII = Int(list, "TierII");
        }
    });
    ForEachElementFrom(root.child("SmeltDrawSettings"), "List", [&](const pugi::xml_node& list) {
        if (LUCKY_TICKET_INFO* t = ByNumber(tickets, list, path.c_str()))
            Each(list, "Range", LUCKY_SMELT_RANGES, [&](const pugi::xml_node& node, int position) {
                t->Smelt[position] = {Int(node, "MinDurability"), Int(node, "MaxDurability"), Int(node, "SmeltRate")};
            });
    });
    for (const LUCKY_TICKET_INFO& t : tickets)
        tickets_[t.TicketItem] = t;
}
