#include "common/log.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/items/working_copy_repair.h"
#include "world/data/object_predicates.h"
#include "world/data/user_data.h"
#include "world/data/skills/magic_inf.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kSource = "user";

// Every position, the personal-shop area 204-235 included, so that a failed transaction can neither
// lose nor double a shop item.
void CopyInventory(CItem* to, const CItem* from)
{
    std::copy(from, from + INVENTORY_POSITIONS, to);
}

void CopySkills(CMagicInf* to, const CMagicInf* from)
{
    std::copy(from, from + MAX_MAGIC, to);
}

void PointAtSavedCopy(OBJECT_DATA& user)
{
    user.pInventory = user.Inventory1;
    user.pInventoryMap = user.InventoryMap1;
    user.pEventInventory = user.EventInventory1;
    user.pEventInventoryMap = user.EventInventoryMap1;
}

using rules::IsBot;
}

int gObjInventoryTransaction(int aIndex)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return 0;
    }
    if (user->pTransaction == TRANSACTION_OPEN && !IsBot(*user))
    {
        gLog.LogAdd("[%s][%s] error-L3 : pTransaction(%d) status error %s %d", user->AccountID, user->Name, 1,
                    kSource, __LINE__);
        return 0;
    }
    if (user->Magic != nullptr && user->MagicBackup != nullptr)
        CopySkills(user->MagicBackup, user->Magic);
    CopyInventory(user->Inventory2, user->Inventory1);
    std::memcpy(user->InventoryMap2, user->InventoryMap1, INVENTORY_GRID_BYTES);
    user->pInventory = user->Inventory2;
    user->pInventoryMap = user->InventoryMap2;
    std::copy(user->EventInventory1, user->EventInventory1 + EVENT_INVENTORY_SIZE, user->EventInventory2);
    std::memcpy(user->EventInventoryMap2, user->EventInventoryMap1, EVENT_INVENTORY_SIZE);
    user->pEventInventory = user->EventInventory2;
    user->pEventInventoryMap = user->EventInventoryMap2;
    user->pTransaction = TRANSACTION_OPEN;
    gLog.LogAdd("Trade Transaction (%s)", user->Name);
    return 1;
}

int gObjInventoryCommit(int aIndex)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
    {
        gLog.LogAdd("error : gObjInventoryCommit() - aIndex out of bound %s %d", kSource, __LINE__);
        return 0;
    }
    if (user->pTransaction != TRANSACTION_OPEN)
    {
        gLog.LogAdd("[%s][%s] error-L3 : pTransaction(%d) status2", user->AccountID, user->Name, user->pTransaction);
        return 0;
    }
    CopyInventory(user->Inventory1, user->Inventory2);
    std::memcpy(user->InventoryMap1, user->InventoryMap2, INVENTORY_GRID_BYTES);
    std::copy(user->EventInventory2, user->EventInventory2 + EVENT_INVENTORY_SIZE, user->EventInventory1);
    std::memcpy(user->EventInventoryMap1, user->EventInventoryMap2, EVENT_INVENTORY_SIZE);
    PointAtSavedCopy(*user);
    user->pTransaction = TRANSACTION_COMMITTED;
    gLog.LogAdd("Trade Commit (%s)", user->Name);
    return 1;
}

int gObjInventoryRollback(int aIndex)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return 0;
    }
    if (user->pTransaction != TRANSACTION_OPEN)
    {
        gLog.LogAdd("[%s][%s] error-L3 : pTransaction(%d) status2", user->AccountID, user->Name, user->pTransaction);
        return 0;
    }
    if (user->Magic != nullptr && user->MagicBackup != nullptr)
        CopySkills(user->Magic, user->MagicBackup);
    for (int i = 0; i < INVENTORY_POSITIONS; ++i)
        user->Inventory2[i].Clear();
    for (int i = 0; i < EVENT_INVENTORY_SIZE; ++i)
        user->EventInventory2[i].Clear();
    PointAtSavedCopy(*user);
    user->pTransaction = TRANSACTION_ROLLED_BACK;
    gLog.LogAdd("Trade Rollback (%s)", user->Name);
    return 1;
}

bool gObjFixInventoryPointer(int aIndex)
{
    static constexpr WorkingCopy kInventory = {"", &OBJECT_DATA::pInventory, &OBJECT_DATA::Inventory1,
                                               &OBJECT_DATA::Inventory2, INVENTORY_POSITIONS,
                                               &OBJECT_DATA::pInventoryMap, &OBJECT_DATA::InventoryMap1};
    return RepairWorkingCopy(aIndex, kInventory);
}
