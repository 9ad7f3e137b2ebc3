#include "world/items/working_copy_repair.h"

#include "common/log.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"

#include <string>

bool RepairWorkingCopy(int aIndex, const WorkingCopy& box)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    const std::string tag = std::string("[Fix ") + box.kind + "Inv.Ptr] [%s][%s] - ";
    if (user == nullptr || user->Connected != PLAYER_PLAYING)
    {
        // Outside the table there is no slot to take names from.
        gLog.LogAdd((tag + "disconnected").c_str(), user != nullptr ? user->AccountID : "",
                    user != nullptr ? user->Name : "");
        return false;
    }
    CItem*& working = user->*box.working;
    if (working == user->*box.saved)
        return true;
    if (working == user->*box.transaction)
    {
        if (user->pTransaction == TRANSACTION_OPEN)
        {
            gLog.LogAdd((tag + "Transaction == 1, Do not change Pointer").c_str(), user->AccountID, user->Name);
            return false;
        }
        gLog.LogAdd((tag + box.kind + "Inventory Pointer was 2").c_str(), user->AccountID, user->Name);
        for (int i = 0; i < box.positions; ++i)
            (user->*box.transaction)[i].Clear();
    }
    else
        gLog.LogAdd((tag + box.kind + "Inventory Pointer was Wrong").c_str(), user->AccountID, user->Name);
    working = user->*box.saved;
    if (box.workingMap != nullptr)
        user->*box.workingMap = user->*box.savedMap;
    return false;
}
