#include "world/data/lucky_item_table.h"

std::map<int, LUCKY_TICKET_INFO> LuckyItemTable::tickets_;
constinit const LuckyItemTable gLuckyItemTable{};

bool LuckyItemTable::IsLuckyTicket(int code) const
{
    return tickets_.count(code) != 0;
}

bool LuckyItemTable::IsLuckyEquipment(int code) const
{
    if (code < 0)
        return false;
    for (const auto& [ticket, info] : tickets_)
        for (const LUCKY_EQUIPMENT_ENTRY& e : info.Equipment)
            if (e.Item == code)
                return true;
    return false;
}
