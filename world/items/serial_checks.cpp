// The serial checks of the further boxes and of the jewel mixes: copies in the event inventory refuse the
// move and close the user; the sweep before a jewel mix deletes every later copy in the inventory.
#include "common/log.h"
#include "world/base/topic_logs.h"
#include "world/data/items/box_grid.h"
#include "world/items/event_inventory.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/serial_checks.h"
#include "world/data/user_data.h"
#include "world/wire/client/join_senders.h"

#include <unordered_set>

namespace
{
constexpr int kJewelMixCase = 3;

const char* ItemName(const CItem& item)
{
    return IsValidItemCode(item.m_Code) ? ItemAttribute[item.m_Code].Name : "";
}

const char* Address(const OBJECT_DATA& user)
{
    return user.lpUserData != nullptr ? user.lpUserData->IpAddress : "";
}

template <class... Args>
void SerialLog(const char* format, Args... args)
{
    if (gSerialCheckLog)
        gSerialCheckLog->Output(format, args...);
}
} // namespace

int gObjEventInventoryCheckSerialDuplicate(int aIndex, uint64_t serial)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    return user != nullptr ? gObjCheckSerialDuplicateIn(aIndex, user->pEventInventory, EVENT_INVENTORY_POSITIONS,
                                                        serial, "InventoryPos")
                           : 1;
}

void gObjItemSerialCheck(int aIndex, int& found)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->Type != OBJ_USER || user->pInventory == nullptr)
        return;
    OBJECT_DATA& o = *user;
    SerialLog("[SERIAL CHECK] Performing Serial Checking due to JewelMixSystem - ACC:[%s], NAME:[%s], case:[%d]",
              o.AccountID, o.Name, kJewelMixCase);

    int all = 0;
    int nonZero = 0;
    for (int position = 0; position < INVENTORY_POSITIONS; ++position)
    {
        const CItem& item = o.pInventory[position];
        if (!item.IsItem())
            continue;
        ++all;
        if (item.m_Serial == 0)
            continue;
        SerialLog("[SERIAL CHECK] Inventory Item Acc:[%s],Name:[%s],SR:[%lld],POS:[%d],LVL:[%d],ItemName:[%s]",
                  o.AccountID, o.Name, static_cast<long long>(item.m_Serial), position, item.m_Level, ItemName(item));
        ++nonZero;
    }
    SerialLog("[SERIAL CHECK] Inventory Item List Complete Acc:[%s],Name:[%s], CNT:[%d] NON-ZERO-CNT:[%d]",
              o.AccountID, o.Name, all, nonZero);

    // The item at the lowest position is the one kept.
    std::unordered_set<uint64_t> seen;
    int deleted = 0;
    for (int position = 0; position < INVENTORY_POSITIONS; ++position)
    {
        const CItem& item = o.pInventory[position];
        // Serial 0 and the all-ones serial are no serials: never copies.
        if (!item.IsItem() || !IsCountedSerial(item.m_Serial) || seen.insert(item.m_Serial).second)
            continue;
        SerialLog("[SERIAL CHECK] ~~~~~~ DUPLICATED ITEM FOUND [INVENTORY] - ITEM WILL BE DELETED ~~~~~~ "
                  "ACC:[%s],Name:[%s],SERIAL:[%lld],POS:[%d],LVL:[%d],ItemName:[%s]",
                  o.AccountID, o.Name, static_cast<long long>(item.m_Serial), position, item.m_Level, ItemName(item));
        gObjInventoryDeleteItem(aIndex, position);
        ++deleted;
    }

    if (deleted == 0)
    {
        SerialLog("[SERIAL CHECK][RESULT] ~~~~~~~ SUCCESS ~~~~~~ ACC : [%s], CharName :[%s], Case : [%d], IP :[%s]",
                  o.AccountID, o.Name, kJewelMixCase, Address(o));
        return;
    }
    if (o.lpUserData != nullptr)
        o.lpUserData->SerialCheckFailed = 1;
    found = 1;
    SerialLog("[SERIAL CHECK][RESULT] ~~~~~~~ FAILED ~~~~~~ ACC : [%s], CharName :[%s], AllCnt:[%d], Case : [%d] "
              "InvenCnt:[%d], IP :[%s]",
              o.AccountID, o.Name, deleted, kJewelMixCase, deleted, Address(o));
    SerialLog("[SERIAL CHECK] ACC:[%s],NAME:[%s],IP:[%s] - DISCONNECT", o.AccountID, o.Name, Address(o));
    gLog.LogAddColor(LOG_RED, "[SERIAL CHECK] ACC:[%s],NAME:[%s],IP:[%s] - DISCONNECT", o.AccountID, o.Name,
                     Address(o));
    GCAntiHackKickSend(aIndex);
}
