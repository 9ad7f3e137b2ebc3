#include "world/wire/links/warehouse_requests.h"

#include "common/log.h"
#include "world/base/link_text.h"
#include "world/data/items/item.h"
#include "world/data/object_table.h"
#include "world/wire/item_encoding.h"
#include "world/wire/links/pet_item_requests.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/links/warehouse_messages.h"

#include <cstring>
#include <memory>

namespace WM = KsWarehouseLinkMsg;

bool gObjInMapServerMove(const OBJECT_DATA& obj)
{
    return obj.MapServerMoveRequested == 1 || obj.STATE == OBJ_STATE_LEAVING || obj.MapServerMoveSaved == 1;
}

void GDSetWarehouseList(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (obj.WarehouseSave == 0 || obj.pWarehouse == nullptr)
    {
        gLog.LogAdd("[%s][%s] WareHouse Save Fail : Not Open", obj.AccountID, obj.Name);
        return;
    }
    auto save = std::make_unique<WM::WarehouseList>();
    std::memset(save.get(), 0, sizeof(WM::WarehouseList));
    save->h.set(WM::kWarehouseSave, sizeof(WM::WarehouseList));
    PutField(save->account, obj.AccountID);
    save->index = static_cast<uint16_t>(index);
    save->money = obj.WarehouseMoney;
    ItemListToDbBytes(save->items[0].bytes, obj.pWarehouse, WM::kPositions);
    save->lockCode = obj.WarehousePW;
    // A save while the link is down waits in the queue; a newer one of the account's warehouse makes it needless.
    KestrinSaveSend(save.get(), sizeof(WM::WarehouseList), obj.AccountID);
    GDSetPetItemInfo(index, 1);
    gObjLogWarehouseItems(&obj);
}

void GDWarehouseMoneySaveSend(int index)
{
    if (!gObjIndexInRange(index))
        return;
    const OBJECT_DATA& obj = gObj[index];
    WM::WarehouseMoneySave save{};
    save.h.set(WM::kWarehouseMoney, sizeof(save));
    PutField(save.account, obj.AccountID);
    save.index = static_cast<uint16_t>(index);
    save.money = obj.WarehouseMoney;
    KestrinSaveSend(&save, sizeof(save), obj.AccountID);
}
