#include "world/protocol/item_move.h"

#include "common/log.h"
#include "world/frame/client_engine.h"
#include "world/frame/language_system.h"
#include "world/items/inventory.h"
#include "world/items/period_item.h"
#include "world/items/trade_box.h"
#include "world/links/character_save.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/object_table.h"
#include "world/objects/user_data.h"
#include "world/protocol/character_messages.h"
#include "world/protocol/client_frame.h"
#include "world/protocol/protocol_core.h"
#include "world/protocol/trade.h"

#include <cstring>

namespace
{
#pragma pack(push, 1)
struct PMSG_INVENTORYITEMMOVE // 24
{
    PBMSG_HEAD h;
    uint8_t sFlag;
    uint8_t source_item_num;
    uint8_t sItemInfo[12];
    uint8_t tFlag;
    uint8_t target_item_num;
};
static_assert(sizeof(PMSG_INVENTORYITEMMOVE) == 19);

struct PMSG_INVENTORYITEMMOVE_RESULT
{
    PBMSG_HEAD h;
    uint8_t result;
    uint8_t Pos;
    uint8_t ItemInfo[12];
};
static_assert(sizeof(PMSG_INVENTORYITEMMOVE_RESULT) == 17);
#pragma pack(pop)

constexpr const char* kSource = "protocol.cpp";
constexpr uint8_t kRefused = 0xFF;
constexpr uint8_t kInventory = 0;
constexpr uint8_t kTradeBox = 1;
constexpr uint32_t kTradeWindow = 1;

void Refuse(int index, const uint8_t* item)
{
    GCItemMoveResultSend(index, kRefused, 0, item);
}

void SendOkState(int index, uint8_t state)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x3C, state};
    ClientPacketSend(index, frame, sizeof(frame));
}

// The checks every move passes first; false refuses it.
bool MayMove(int index, const PMSG_INVENTORYITEMMOVE& m)
{
    if (!PacketCheckTime(index))
        return false;
    if (!gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER || gObj[index].Connected != PLAYER_PLAYING ||
        gObj[index].CloseCount > 0)
    {
        gLog.LogAddColor(LOG_RED, "[%s][%d] error-L3", kSource, __LINE__);
        return false;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0)
    {
        gObjSendFormattedNotice(index, "%s", gLanguage.GetText(822));
        return false;
    }
    if (o.WarehouseRequested != 0)
    {
        gLog.LogAddColor(LOG_RED, "[%s][%d] error-L3", kSource, __LINE__);
        return false;
    }
    const bool sameKinds = (m.sFlag == 0 || m.sFlag == 4) && (m.tFlag == 0 || m.tFlag == 4);
    const int mode = m.sFlag == 2 || m.tFlag == 2 ? 6 : sameKinds ? 8 : 0;
    if (m.sFlag == m.tFlag && m.source_item_num == m.target_item_num)
        return false;
    if ((o.PenaltyMask & 4) != 0 || ((o.PenaltyMask & 8) != 0 && mode != 6 && mode != 8))
        return false;
    return o.Teleport == 0 && o.RegenOk == 0;
}

// Trade box to inventory: a failure cancels the whole trade; a success makes both partners press OK again.
void TradeToInventory(int index, const PMSG_INVENTORYITEMMOVE& m)
{
    OBJECT_DATA& o = gObj[index];
    const int result = gObjTradeToInventoryMove(index, m.source_item_num, m.target_item_num);
    GCItemMoveResultSend(index, static_cast<uint8_t>(result), m.target_item_num, m.sItemInfo);
    if (result == kRefused)
    {
        CGTradeCancelButtonRecv(nullptr, 0, index);
        o.m_IfState.state = 0;
        GCInventoryListSend(index);
        gPeriodItemEx.SendPeriodItemList(&o);
        return;
    }
    const int partner = o.TargetNumber;
    if (!gObjIsUserIndex(partner))
        return;
    o.TradeOk = 0;
    gObj[partner].TradeOk = 0;
    SendOkState(partner, 2);
    SendOkState(index, 0);
}
} // namespace

void GCItemMoveResultSend(int index, uint8_t result, uint8_t position, const uint8_t* item)
{
    PMSG_INVENTORYITEMMOVE_RESULT frame{};
    frame.h.set(0x24, sizeof(frame), 0xC3);
    frame.result = result;
    frame.Pos = position;
    if (item != nullptr)
        std::memcpy(frame.ItemInfo, item, sizeof(frame.ItemInfo));
    ClientPacketSend(index, reinterpret_cast<const uint8_t*>(&frame), sizeof(frame));
}

void CGInventoryItemMoveRecv(const uint8_t* packet, int length, int index)
{
    const auto* m = ClientFrameAs<PMSG_INVENTORYITEMMOVE>(packet, length, index, "CGInventoryItemMoveRecv");
    if (m == nullptr)
        return;
    if (!MayMove(index, *m))
    {
        if (gObjIsUserIndex(index))
            Refuse(index, m->sItemInfo);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    const bool tradeOpen = o.m_IfState.use != 0 && o.m_IfState.type == kTradeWindow;
    if (m->sFlag == kTradeBox && m->tFlag == kInventory && !tradeOpen)
    {
        gLog.LogAdd("[%s][%s] error-L1 : used not Trade", o.AccountID, o.Name);
        Refuse(index, m->sItemInfo);
        return;
    }
    if (m->sFlag == kTradeBox && m->tFlag == kTradeBox)
    {
        const int result = gObjTradeToTradeMove(index, m->source_item_num, m->target_item_num);
        GCItemMoveResultSend(index, static_cast<uint8_t>(result), m->target_item_num, m->sItemInfo);
    }
    else if (m->sFlag == kTradeBox && m->tFlag == kInventory)
        TradeToInventory(index, *m);
    else if (m->sFlag == kInventory && m->tFlag == kTradeBox)
    {
        const int result = gObjInventoryToTradeMove(index, m->source_item_num, m->target_item_num);
        GCItemMoveResultSend(index, static_cast<uint8_t>(result), m->target_item_num, m->sItemInfo);
    }
    // TODO(build): the window rules of the other place kinds, the warehouse fee, the item-table and quest-item
    // checks, the common, event, companion and box moves with their follow-up messages (client protocol).
}
