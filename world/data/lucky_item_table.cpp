#include "world/data/lucky_item_table.h"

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
