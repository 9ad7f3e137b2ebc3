#include "common/load_failed_frame.h"
#include "world/handlers/links/warehouse_answers.h"
#include "world/wire/links/warehouse_requests.h"

#include "common/log.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/items/stored_item_decode.h"
#include "world/base/link_text.h"
#include "world/wire/links/pet_item_requests.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/links/warehouse_messages.h"
#include "world/data/object_table.h"
#include "world/objects/player_records.h"
#include "world/data/user_data.h"
#include "world/handlers/client/npc_shop.h"
#include "world/handlers/client/warehouse_requests.h"

#include <memory>
#include <string>

namespace WM = KsWarehouseLinkMsg;

namespace
{
constexpr uint32_t kInterfaceWarehouse = 6;

const char* AddressOf(const OBJECT_DATA& obj)
{
    return obj.lpUserData != nullptr ? obj.lpUserData->IpAddress : "";
}

// The playing or connected user of the answer, with the account it names; null (and the red line) otherwise.
OBJECT_DATA* AnswerUser(int index, const char* account, size_t accountSize)
{
    const std::string named = FieldText(account, accountSize);
    if (!gObjIsUserIndex(index) || gObj[index].Connected < PLAYER_CONNECTED || gObj[index].AccountID[0] == '\0' ||
        FieldText(gObj[index].AccountID, sizeof(gObj[index].AccountID) - 1) != named)
    {
        gLog.LogAddColor(LOG_RED, "Error-L1 : Request to receive Warehouse information doesn't match the user [%s][%d]",
                         named.c_str(), index);
        return nullptr;
    }
    return &gObj[index];
}

void SendWindowOpen(int index)
{
    const uint8_t window[11] = {0xC3, 0x0B, 0x30, 0x02};
    ClientPacketSend(index, window, sizeof(window));
}

// The lock state: 00 no code, 0C locked, 01 unlocked this session.
void SendLockState(OBJECT_DATA& obj)
{
    uint8_t state = 0x00;
    if (obj.WarehousePW >= 1)
    {
        if (obj.WarehouseLock == 0)
            state = 0x01;
        else
        {
            obj.WarehouseLock = 1;
            state = 0x0C;
        }
    }
    else
        obj.WarehouseLock = 0;
    const uint8_t frame[4] = {0xC1, 0x04, 0x83, state};
    ClientPacketSend(obj.m_Index, frame, sizeof(frame));
}

// Every record placed at its own position; a record the open rows or the grid would refuse still stays there,
// so that the next save writes it back instead of losing it.
void PlaceStoredItem(OBJECT_DATA& obj, const CItem& item, int position)
{
    if (gObjWarehouseInsertItem(obj.m_Index, item, position, -1) == position)
    {
        gObjWarehouseMapUpdate(obj.m_Index, position, GRID_TAKEN);
        return;
    }
    if (!obj.pWarehouse[position].IsItem())
    {
        obj.pWarehouse[position] = item;
        gObjWarehouseMapUpdate(obj.m_Index, position, GRID_TAKEN);
    }
}
} // namespace

void GetWarehouseList(int index, const char* account)
{
    if (!gObjIndexInRange(index) || account == nullptr || account[0] == '\0')
        return;
    const OBJECT_DATA& obj = gObj[index];
    if (gObjInMapServerMove(obj))
    {
        gLog.LogAdd("[GetWarehouseList] MapServerMove User. Can't Open WhareHouse. return!! [%s], IP [%s] ",
                    obj.AccountID, AddressOf(obj));
        return;
    }
    WM::WarehouseRequest request{};
    request.h.set(WM::kWarehouseList, sizeof(request));
    PutField(request.account, account);
    request.index = static_cast<uint16_t>(index);
    // Behind the warehouse's save that may still wait.
    KestrinRequestSend(&request, sizeof(request), index);
}

void DGGetWarehouseList(const uint8_t* frame, int size)
{
    if (const LoadFailedFrame* failed = AsLoadFailedFrame(frame, size))
    {
        // Not loaded, so never saved: the stored warehouse stays as it is. The window does not open.
        if (!gObjIsUserIndex(failed->index))
            return;
        OBJECT_DATA& obj = gObj[failed->index];
        gLog.LogAddColor(LOG_RED, "[%s][%s] warehouse could not be read by the storage service: not opened",
                         obj.AccountID, obj.Name);
        obj.WarehouseRequested = 0;
        if (obj.m_IfState.type == kInterfaceWarehouse && obj.m_IfState.state == 0)
        {
            obj.m_IfState.use = 0;
            obj.m_IfState.type = 0;
        }
        return;
    }
    if (frame == nullptr || size < WM::kWarehouseListRead)
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [DGGetWarehouseList] frame of %d bytes is shorter than its %d", size,
                         WM::kWarehouseListRead);
        return;
    }
    const auto* answer = reinterpret_cast<const WM::WarehouseList*>(frame);
    const int index = answer->index;
    if (!gObjIndexInRange(index))
        return;
    if (gObjInMapServerMove(gObj[index]))
    {
        gLog.LogAdd("[DGGetWarehouseList] MapServerMove User. Can't Open WhareHouse. return!! [%s], IP [%s] ",
                    gObj[index].AccountID, AddressOf(gObj[index]));
        return;
    }
    OBJECT_DATA* user = AnswerUser(index, answer->account, sizeof(answer->account) + 1);
    if (user == nullptr || user->pWarehouse == nullptr || user->pWarehouseMap == nullptr)
        return;
    OBJECT_DATA& obj = *user;
    std::memset(obj.pWarehouseMap, GRID_FREE, WAREHOUSE_POSITIONS);
    obj.WarehouseMoney = answer->money;
    obj.WarehousePW = answer->lockCode;
    for (int position = 0; position < WM::kPositions; ++position)
    {
        obj.pWarehouse[position].Clear();
        CItem item;
        if (DecodeStoredItem(obj, answer->items[position].bytes, position, kWarehouseItemRules, item))
            PlaceStoredItem(obj, item, position);
    }
    SendWindowOpen(index);
    GCWarehouseListSend(&obj);
    if (gConfigArdo.EnableWarehouseLock == 1)
        SendLockState(obj);
    obj.WarehouseSave = 1;
    obj.WarehouseEmpty = 0;
    obj.WarehouseRequested = 0;
    GDGetPetItemInfo(index, 1);
}

void DGAnsWarehouseNotFound(const uint8_t* frame, int size)
{
    if (frame == nullptr || size < static_cast<int>(sizeof(WM::NoWarehouse)))
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [DGAnsWarehouseNotFound] frame of %d bytes is shorter than its %d", size,
                         static_cast<int>(sizeof(WM::NoWarehouse)));
        return;
    }
    const auto* answer = reinterpret_cast<const WM::NoWarehouse*>(frame);
    OBJECT_DATA* user = AnswerUser(answer->index, answer->account, sizeof(answer->account));
    if (user == nullptr)
        return;
    OBJECT_DATA& obj = *user;
    if (obj.m_IfState.type == kInterfaceWarehouse && obj.m_IfState.state == 0)
    {
        obj.WarehouseEmpty = 1;
        obj.m_IfState.state = 1;
        // The empty warehouse is open like a listed one: without the flag its close would cut the player off.
        obj.WarehouseOpen = 1;
        SendWindowOpen(obj.m_Index);
        gLog.LogAddColor(LOG_RED, "Warehouse item not found [%s]", obj.Name);
        GCWarehouseMoneyResultSend(obj.m_Index, 1, obj.WarehouseMoney, obj.Money);
    }
    obj.WarehouseSave = 1;
    obj.WarehouseRequested = 0;
}
