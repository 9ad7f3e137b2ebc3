// The event inventory's load and save with the storage service (heads E6 and E7).
#include "common/load_failed_frame.h"
#include "world/handlers/links/event_inventory_answers.h"

#include "common/log.h"
#include "storage/core/item_box_messages.h"
#include "world/events/world/vyr_rummy.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/items/event_inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/base/link_text.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"
#include "world/items/stored_item_decode.h"
#include "world/wire/links/warehouse_requests.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/event_inventory_senders.h"

#include <cstring>
#include <memory>

namespace
{
constexpr uint8_t kEventSaveHead = 0xE7;
constexpr int kPositions = EVENT_INVENTORY_SIZE;

#pragma pack(push, 1)
struct GDEventSave
{
    PWMSG_HEAD h;
    char account[11];
    char name[11];
    uint8_t items[KsItemBoxMsg::kEventBox];
};
#pragma pack(pop)
static_assert(sizeof(GDEventSave) == 1050);

bool EventInventoryEnabled()
{
    return g_VyrRummyMng.IsEventEnabled() || gConfigArdo.IsEventInventoryOpen != 0;
}

const char* AddressOf(const OBJECT_DATA& obj)
{
    return obj.lpUserData != nullptr ? obj.lpUserData->IpAddress : "";
}

void LogItem(const OBJECT_DATA& obj, int position, const CItem& item)
{
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    gLog.LogAdd("[%s][%s]EI[%d,%s,%d,%d,%d,%d]serial:[%llu] dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set[%d] 380:[%d] "
                "HO:[%d,%d] SC[%d,%d,%d,%d,%d] BonusOption[%d]",
                obj.AccountID, obj.Name, position, ItemAttribute[item.m_Code].Name, item.m_Level, item.m_SkillFlag,
                item.m_LuckFlag, item.m_OptionLevel, static_cast<unsigned long long>(item.m_Serial),
                static_cast<int>(item.m_Durability), ex[0], ex[1], ex[2], ex[3], ex[4], ex[5], ex[6],
                item.m_SetOption, item.m_Option380 >> 7, item.m_Harmony >> 4, item.m_Harmony & 0x0F,
                item.m_Socket[0], item.m_Socket[1], item.m_Socket[2], item.m_Socket[3], item.m_Socket[4],
                item.m_SocketBonus);
}

void LogItems(const OBJECT_DATA& obj)
{
    for (int position = 0; position < kPositions; ++position)
        if (obj.pEventInventory[position].IsItem())
            LogItem(obj, position, obj.pEventInventory[position]);
}
} // namespace

void GDReqLoadEventInvenItem(OBJECT_DATA* obj)
{
    if (obj == nullptr || !EventInventoryEnabled() || obj->Connected != PLAYER_PLAYING)
        return;
    KsItemBoxMsg::GDLoad msg{};
    msg.h.set(KsItemBoxMsg::kEventLoadHead, sizeof(msg));
    PutField(msg.account, obj->AccountID);
    PutField(msg.name, obj->Name);
    msg.index = static_cast<int16_t>(obj->m_Index);
    wsKestrinLink.SendPacket(&msg, sizeof(msg));
}

void DGLoadEventInvenItem(const uint8_t* frame, int size)
{
    if (!EventInventoryEnabled())
        return;
    if (const LoadFailedFrame* failed = AsLoadFailedFrame(frame, size))
    {
        // Not loaded, so never saved over what is stored.
        if (gObjIsUserIndex(failed->index))
            gLog.LogAddColor(LOG_RED, "[EventInvenItem] [%s][%s] could not be read by the storage service: not loaded",
                             gObj[failed->index].AccountID, gObj[failed->index].Name);
        return;
    }
    if (frame == nullptr || size < static_cast<int>(sizeof(KsItemBoxMsg::DGEventBox)))
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [DGLoadEventInvenItem] frame of %d bytes is shorter than its %d", size,
                         static_cast<int>(sizeof(KsItemBoxMsg::DGEventBox)));
        return;
    }
    const auto* answer = reinterpret_cast<const KsItemBoxMsg::DGEventBox*>(frame);
    const int index = answer->index;
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (gObjInMapServerMove(obj))
    {
        gLog.LogAdd("[DGLoadEventInvenItem] MapServerMove User. Can't Open Event Inven. return!! [%s], IP [%s] ",
                    obj.AccountID, AddressOf(obj));
        return;
    }
    if (!gObjIsUserIndex(index) || obj.Connected < PLAYER_CONNECTED || obj.AccountID[0] == '\0' ||
        obj.pEventInventory == nullptr || obj.pEventInventoryMap == nullptr)
    {
        gLog.LogAddColor(LOG_RED, "Error-L1 : Request to receive Warehouse information doesn't match the user [%s][%d]",
                         obj.AccountID, index);
        return;
    }
    obj.EventInventoryLoaded = 1;
    std::memset(obj.pEventInventoryMap, 0xFF, kPositions);
    int count = 0;
    for (int position = 0; position < kPositions; ++position)
    {
        obj.pEventInventory[position].Clear();
        CItem item;
        if (!DecodeStoredItem(obj, answer->items + position * KsItemBoxMsg::kItemRecord, position,
                              kEventInventoryItemRules, item))
            continue;
        if (gObjEventInventoryInsertItemPos(index, item, position) == position)
        {
            gObjEventInventoryMapSet(index, position, 1);
            ++count;
        }
    }
    gLog.LogAdd("[EventInvenItem](%s)(%s) Count: %d", obj.AccountID, obj.Name, count);
    LogItems(obj);
    gLog.LogAdd("[EventInvenItem] [%s][%s] Event Item Load Complete.", obj.AccountID, obj.Name);
    GCEventInventoryListSend(index);
    if (gConfigArdo.IsEventInventoryOpen != 0)
    {
        const uint8_t open[8] = {0xC1, 0x08, 0x4D, 0x18, 1, 0, 0, 0};
        ClientPacketSend(index, open, sizeof(open));
    }
}

void GDReqSaveEventInvenItem(OBJECT_DATA* obj)
{
    if (obj == nullptr || !EventInventoryEnabled() || obj->EventInventoryLoaded != 1 ||
        !gObjIndexInRange(obj->m_Index) || obj->Connected != PLAYER_PLAYING || obj->pEventInventory == nullptr)
        return;
    LogItems(*obj);
    gLog.LogAdd("[EventInvenItem] [%s][%s] Event Item Save Complete.", obj->AccountID, obj->Name);
    auto msg = std::make_unique<GDEventSave>();
    std::memset(msg.get(), 0, sizeof(*msg));
    msg->h.set(kEventSaveHead, sizeof(*msg));
    PutField(msg->account, obj->AccountID);
    PutField(msg->name, obj->Name);
    ItemListToDbBytes(msg->items, obj->pEventInventory, kPositions);
    KestrinSaveSend(msg.get(), sizeof(*msg), "");
}
