// The client's item move (head 24): which window each kind needs, the guards, the routine that does the work,
// and the answer with its follow-up messages; and what the viewers see of an equipment position.
#include "world/handlers/client/item_move.h"

#include "common/log.h"
#include "world/economy/pexi_system.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/base/warehouse_fee.h"
#include "world/items/appearance.h"
#include "world/items/event_inventory.h"
#include "world/items/inventory_move.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/period_item.h"
#include "world/items/pexi_inventory.h"
#include "world/items/trade_box.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/event_inventory_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/handlers/client/request_guards.h"
#include "world/wire/client/viewport_senders.h"
#include "world/wire/client/status_senders.h"
#include "world/handlers/client/trade.h"
#include "world/handlers/client/warehouse_requests.h"
#include "world/wire/client/wire_bytes.h"
#include "world/quests/quest_exp_info.h"
#include "world/quests/quest_exp_prog_mng.h"

#include <algorithm>
#include <cstring>

namespace
{
#pragma pack(push, 1)
struct PMSG_INVENTORYITEMMOVE // C1 13 24
{
    PBMSG_HEAD h;
    uint8_t sFlag;
    uint8_t source_item_num;
    uint8_t sItemInfo[CLIENT_ITEM_INFO_SIZE];
    uint8_t tFlag;
    uint8_t target_item_num;
};
#pragma pack(pop)
static_assert(sizeof(PMSG_INVENTORYITEMMOVE) == 19);

constexpr const char* kSource = "protocol.cpp";
constexpr uint8_t kRefused = ITEM_MOVE_REFUSED;
constexpr int kNpcWindow = 3;
constexpr int kTradeWindow = 1;
constexpr int kWarehouseWindow = 6;
constexpr int kChaosWindow = 7;
constexpr int kTrainerWindow = 13;
constexpr int kQuestMoveFlag = 4;
constexpr int kGuardWarehouse = 6;
constexpr int kGuardInventory = 8;

// The window each kind needs, in the order the rules are tried, whether the kind is the source or the target: an
// item moved into a box whose window is not open would be in no box the client shows, and be lost with it.
struct WindowRule
{
    int first;
    int last;
    int window;
    const char* missing;
    const char* mixing; // the line when the combination lock is set, null: no lock check
};
constexpr WindowRule kWindowRules[] = {
    {3, 3, kChaosWindow, "[%s][%s] error-L1 : used not Chaosbox", "[%s][%s] error-L3 : CBMixing"},
    {5, 5, kTrainerWindow, "[%s][%s] error-L1 : used not DarkTrainerBox", "[%s][%s] error-L3 : DarkTrainerBoxMixing"},
    {6, 8, kChaosWindow, "[%s][%s] error-L1 : used not ChaosBox", "[%s][%s] error-L3 : JewelOfHarmony Mixing"},
    {9, 9, kChaosWindow, "[%s][%s] error-L1 : used not ChaosBox", "[%s][%s] error-L3 : JewelOfHarmony Mixing"},
    {BOX_EVENT_MIX, BOX_EVENT_MIX, kChaosWindow, "[%s][%s] error-L1 : used not ChaosBox", nullptr},
    {11, 14, kChaosWindow, "[%s][%s] error-L1 : used not ChaosBox", "[%s][%s] error-L3 : SocketItem Mixing"},
    {15, 16, kChaosWindow, "[%s][%s] error-L1 : used not ChaosBox", "[%s][%s] error-L3 : SocketItem Mixing"},
    {BOX_PENTAGRAM, BOX_PENTAGRAM, kChaosWindow, "[%s][%s] error-L1 : used not ChaosBox", nullptr},
    {18, 18, kChaosWindow, "[%s][%s] error-L1 : used not ChaosBox", "[%s][%s] error-L3 : SpriteMap Mixing"},
    {19, 20, kChaosWindow, "[%s][%s] error-L1 : used not ChaosBox", "[%s][%s] error-L3 : Arca Booty Mixing"},
    {BOX_WAREHOUSE, BOX_WAREHOUSE, kWarehouseWindow, "[%s][%s] error-L1 : used not Warehouse", nullptr},
};

// The codes whose stack that moved onto the target is gone when it shows durability 0 there.
constexpr int kUsedUpStacks[] = {ItemCode(14, 29), ItemCode(14, 101), ItemCode(14, 110), ItemCode(14, 290),
                                 ItemCode(12, 144), ItemCode(13, 145), ItemCode(12, 146)};

bool InKinds(int kind, int first, int last)
{
    return kind >= first && kind <= last;
}

bool WindowOpen(const OBJECT_DATA& o, int window)
{
    return o.m_IfState.use != 0 && o.m_IfState.type == static_cast<uint32_t>(window);
}

bool IsCommonBoxKind(int kind)
{
    return kind >= BOX_WAREHOUSE && kind <= BOX_BOOTY_LAST;
}

// The pairs that gObjInventoryMoveItem does.
bool IsCommonMove(int from, int to)
{
    if (from == BOX_INVENTORY && to == BOX_INVENTORY)
        return true;
    if ((from == BOX_INVENTORY && IsCommonBoxKind(to)) || (to == BOX_INVENTORY && IsCommonBoxKind(from)))
        return true;
    return from == to && IsCommonBoxKind(from);
}

void Refuse(int index, const uint8_t* item)
{
    GCItemMoveResultSend(index, kRefused, 0, item);
}

void SendInventoryDurability(const OBJECT_DATA& o, int position)
{
    if (position < 0 || position >= INVENTORY_SIZE)
        return;
    GCItemDurabilityChangeSend(o.m_Index, static_cast<uint8_t>(position),
                               static_cast<uint8_t>(static_cast<int>(o.pInventory[position].m_Durability)), 0);
}

// Step 4: the windows and the combination lock.
bool WindowsAllow(const OBJECT_DATA& o, int sourceKind, int targetKind)
{
    for (const WindowRule& rule : kWindowRules)
    {
        const bool involved = InKinds(sourceKind, rule.first, rule.last) || InKinds(targetKind, rule.first, rule.last);
        if (!involved)
            continue;
        if (!WindowOpen(o, rule.window))
        {
            gLog.LogAdd(rule.missing, o.AccountID, o.Name);
            return false;
        }
        if (rule.mixing != nullptr && o.ChaosLock != 0)
        {
            gLog.LogAdd(rule.mixing, o.AccountID, o.Name);
            return false;
        }
    }
    if (sourceKind == BOX_TRADE && targetKind == BOX_INVENTORY && !WindowOpen(o, kTradeWindow))
    {
        gLog.LogAdd("[%s][%s] error-L1 : used not Trade", o.AccountID, o.Name);
        return false;
    }
    return true;
}

// Step 5: the warehouse fee must be payable, and the warehouse open.
bool WarehouseFeeAllows(int index, const OBJECT_DATA& o, int32_t fee)
{
    if (o.Money - fee < 1 && o.WarehouseMoney - fee < 1)
    {
        GCNoticeSend(FormatLanguageText(154, fee).c_str(), index, 1);
        return false;
    }
    if (gConfigArdo.EnableWarehouseLock == 1 && o.WarehouseLock == 1)
    {
        GCNoticeSend(gLanguage.GetText(155), index, 1);
        return false;
    }
    return true;
}

void PayWarehouseFee(int index, OBJECT_DATA& o, int32_t fee)
{
    if (o.Money - fee > 0)
    {
        const int32_t before = o.Money;
        o.Money -= fee;
        GCMoneySend(index, static_cast<uint32_t>(o.Money));
        gLog.LogAdd("Pay WareHouse Money(In Inventory) : %d - %d = %d", before, fee, o.Money);
    }
    else if (o.WarehouseMoney - fee > 0)
    {
        const int32_t before = o.WarehouseMoney;
        o.WarehouseMoney -= fee;
        gLog.LogAdd("Pay WareHouse Money(In WareHouse) : %d - %d = %d", before, fee, o.WarehouseMoney);
        GCWarehouseMoneyResultSend(index, 1, o.WarehouseMoney, o.Money);
    }
}

// Step 7.
bool EventAndCompanionRulesAllow(const OBJECT_DATA& o, int sourceKind, int sourcePosition, int targetKind,
                                 int itemCode)
{
    if (sourceKind == BOX_EVENT_INVENTORY && targetKind != BOX_EVENT_INVENTORY && targetKind != BOX_TRADE &&
        targetKind != BOX_EVENT_MIX)
        return false;
    if (sourceKind == BOX_TRADE && targetKind != BOX_TRADE && targetKind != BOX_EVENT_INVENTORY)
    {
        const bool inBox = sourcePosition >= 0 && sourcePosition < TRADE_BOX_SIZE && o.pTrade != nullptr;
        if (inBox && IsEventInventoryItem(o.pTrade[sourcePosition].m_Code))
            return false;
    }
    if (targetKind == BOX_EVENT_INVENTORY && !IsEventInventoryItem(itemCode))
        return false;
    return sourceKind != BOX_PEXI_INVENTORY || targetKind == BOX_PEXI_INVENTORY;
}

// A failed trade-box move cancels the whole trade and shows the player his own boxes again.
void CancelTrade(int index, OBJECT_DATA& o, bool eventInventory)
{
    static const uint8_t kCancel[3] = {0xC1, 0x03, 0x3D};
    CGTradeCancelButtonRecv(kCancel, sizeof(kCancel), index);
    o.m_IfState.use = 0;
    o.m_IfState.state = 0;
    o.m_IfState.type = 0;
    if (eventInventory)
        GCEventInventoryListSend(index);
    else
    {
        GCInventoryListSend(index);
        gPeriodItemEx.SendPeriodItemList(&o);
    }
}

// A changed trade box takes both agreements back.
void ResetTradeAgreements(int index, OBJECT_DATA& o)
{
    if (o.TargetNumber < 0 || !gObjIndexInRange(o.TargetNumber))
        return;
    o.TradeOk = 0;
    gObj[o.TargetNumber].TradeOk = 0;
    const uint8_t partner[4] = {0xC1, 0x04, 0x3C, 0x02};
    const uint8_t self[4] = {0xC1, 0x04, 0x3C, 0x00};
    ClientPacketSend(o.TargetNumber, partner, sizeof(partner));
    ClientPacketSend(index, self, sizeof(self));
}

void TradeMove(int index, OBJECT_DATA& o, const PMSG_INVENTORYITEMMOVE& m)
{
    const int s = m.source_item_num;
    const int t = m.target_item_num;
    uint8_t result = kRefused;
    if (m.sFlag == BOX_TRADE && m.tFlag == BOX_TRADE)
        result = static_cast<uint8_t>(gObjTradeToTradeMove(index, s, t));
    else if (m.sFlag == BOX_TRADE && m.tFlag == BOX_INVENTORY)
        result = static_cast<uint8_t>(gObjTradeToInventoryMove(index, s, t));
    else if (m.sFlag == BOX_INVENTORY && m.tFlag == BOX_TRADE)
        result = static_cast<uint8_t>(gObjInventoryToTradeMove(index, s, t));
    else if (m.sFlag == BOX_TRADE && m.tFlag == BOX_EVENT_INVENTORY)
        result = static_cast<uint8_t>(gObjTradeEventInventoryMove(index, s, t));
    else
        result = static_cast<uint8_t>(gObjEventInventoryTradeMove(index, s, t));
    GCItemMoveResultSend(index, result, static_cast<uint8_t>(t), m.sItemInfo);
    const bool backFromTrade = m.sFlag == BOX_TRADE && (m.tFlag == BOX_INVENTORY || m.tFlag == BOX_EVENT_INVENTORY);
    if (backFromTrade && result == kRefused)
        CancelTrade(index, o, m.tFlag == BOX_EVENT_INVENTORY);
    else if (backFromTrade)
        ResetTradeAgreements(index, o);
    if (m.sFlag == BOX_TRADE && m.tFlag == BOX_TRADE && t < INVENTORY_SIZE)
        gPeriodItemEx.SendItemPeriodBySerial(&o, o.pInventory[t]);
}

void EventInventoryMove(int index, OBJECT_DATA& o, const PMSG_INVENTORYITEMMOVE& m)
{
    const int s = m.source_item_num;
    const int t = m.target_item_num;
    uint8_t sourceChanged = 0;
    uint8_t targetChanged = 0;
    const int result = gObjEventInventoryMoveItem(index, sourceChanged, targetChanged, s, t);
    GCItemMoveResultSend(index, static_cast<uint8_t>(result), static_cast<uint8_t>(t), m.sItemInfo);
    if (sourceChanged != 0 && s < EVENT_INVENTORY_POSITIONS)
        GCEventInventoryItemDeleteSend(index, s, static_cast<int>(o.pEventInventory[s].m_Durability));
    if (targetChanged != 0 && t < EVENT_INVENTORY_POSITIONS)
        GCEventInventoryItemDeleteSend(index, t, static_cast<int>(o.pEventInventory[t].m_Durability));
    if (result == kRefused && sourceChanged == 0 && targetChanged == 0)
        gLog.LogAdd("Move Event Inventory s: %d, t: %d", s, t);
    if (t < EVENT_INVENTORY_POSITIONS && o.pEventInventory[t].IsItem() &&
        IsEventInventoryItem(o.pEventInventory[t].m_Code) && o.pEventInventory[t].m_Durability == 0)
    {
        const uint8_t used[6] = {0xC1, 0x06, 0x4D, 0x04, static_cast<uint8_t>(t), 1};
        ClientPacketSend(index, used, sizeof(used));
    }
}

void PexiInventoryMove(int index, const PMSG_INVENTORYITEMMOVE& m)
{
    const int s = m.source_item_num;
    const int t = m.target_item_num;
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    std::memcpy(info, m.sItemInfo, sizeof(info));
    const int result = gObjPexiInventoryMoveItem(index, s, t, info);
    GCItemMoveResultSend(index, static_cast<uint8_t>(result), static_cast<uint8_t>(t), m.sItemInfo);
    if (result == PEXI_RANK_CONFLICT || result == kRefused)
        return;
    if (s < PEXI_ACTIVE_SLOTS || t < PEXI_ACTIVE_SLOTS)
        g_PexiSystem.EquipPexi(index, t, s);
    g_PexiSystem.GCSendPexiPeriodInfo(index, t);
}

void CommonMove(int index, OBJECT_DATA& o, PMSG_INVENTORYITEMMOVE& m, int32_t fee, int movedCode)
{
    const int s = m.source_item_num;
    const int t = m.target_item_num;
    uint8_t sourceChanged = 0;
    uint8_t targetChanged = 0;
    const uint8_t result =
        gObjInventoryMoveItem(index, s, t, sourceChanged, targetChanged, m.sFlag, m.tFlag, m.sItemInfo);
    if (WindowOpen(o, kNpcWindow))
        GCInventoryPriceListSend(&o);
    GCItemMoveResultSend(index, result, static_cast<uint8_t>(t), m.sItemInfo);
    if (sourceChanged != 0)
        SendInventoryDurability(o, s);
    if (targetChanged != 0)
        SendInventoryDurability(o, t);
    const bool inventoryToInventory = m.sFlag == BOX_INVENTORY && m.tFlag == BOX_INVENTORY;
    if (inventoryToInventory && t < INVENTORY_SIZE && o.pInventory[t].m_Durability == 0 &&
        std::find(std::begin(kUsedUpStacks), std::end(kUsedUpStacks), movedCode) != std::end(kUsedUpStacks))
        GCInventoryItemDeleteSend(index, static_cast<uint8_t>(t), 0);
    if (result != kRefused)
    {
        if (m.sFlag == BOX_WAREHOUSE && m.tFlag == BOX_INVENTORY)
            PayWarehouseFee(index, o, fee);
        const bool shopMove = (m.sFlag == BOX_PSHOP && m.tFlag == BOX_INVENTORY) ||
                              (m.sFlag == BOX_INVENTORY && m.tFlag == BOX_PSHOP);
        if (shopMove && t < INVENTORY_SIZE &&
            (o.pInventory[t].m_QuestItem != 0 || o.pInventory[t].m_Code == ItemCode(14, 0)))
            g_QuestExpProgMng.UpdateAskProgressByType(index, 4);
    }
    if (o.Type == OBJ_USER && t < INVENTORY_SIZE)
        gPeriodItemEx.SendItemPeriodBySerial(&o, o.pInventory[t]);
}

void BoxWithEventOrCompanion(int index, const PMSG_INVENTORYITEMMOVE& m)
{
    const int s = m.source_item_num;
    const int t = m.target_item_num;
    int result = kRefused;
    if (m.sFlag == BOX_EVENT_INVENTORY)
        result = gObjMoveEventItemToBox(index, s, t, m.sItemInfo);
    else if (m.tFlag == BOX_EVENT_INVENTORY)
        result = gObjMoveBoxItemToEventInventory(index, s, t);
    else
        result = gObjMoveBoxItemToPexiInventory(index, s, t);
    GCItemMoveResultSend(index, static_cast<uint8_t>(result), static_cast<uint8_t>(t), m.sItemInfo);
}

bool IsTradePair(int from, int to)
{
    return (from == BOX_TRADE && (to == BOX_TRADE || to == BOX_INVENTORY || to == BOX_EVENT_INVENTORY)) ||
           (to == BOX_TRADE && (from == BOX_INVENTORY || from == BOX_EVENT_INVENTORY));
}

bool IsBoxWithEventOrCompanion(int from, int to)
{
    return (from == BOX_EVENT_INVENTORY && to == BOX_EVENT_MIX) || (from == BOX_EVENT_MIX && to == BOX_EVENT_INVENTORY) ||
           ((from == BOX_CHAOS || from == BOX_EVENT_MIX) && to == BOX_PEXI_INVENTORY);
}
} // namespace

void CGInventoryItemMoveRecv(const uint8_t* packet, int length, int index)
{
    auto* request = ClientFrameAs<PMSG_INVENTORYITEMMOVE>(packet, length, index, "CGInventoryItemMoveRecv");
    if (request == nullptr)
        return;
    PMSG_INVENTORYITEMMOVE m = *request;
    // 1-2. The gate, the user and the windows that forbid every move.
    if (!PacketCheckTime(index))
    {
        Refuse(index, m.sItemInfo);
        return;
    }
    if (!gObjIndexInRange(index) || gObj[index].Type != OBJ_USER || gObj[index].Connected != PLAYER_PLAYING ||
        gObj[index].CloseCount > 0)
    {
        gLog.LogAddColor(LOG_RED, "[%s][%d] error-L3", kSource, __LINE__);
        Refuse(index, m.sItemInfo);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0)
    {
        gObjSendFormattedNotice(index, "%s", gLanguage.GetText(822));
        Refuse(index, m.sItemInfo);
        return;
    }
    if (o.WarehouseRequested != 0)
    {
        gLog.LogAddColor(LOG_RED, "[%s][%d] error-L3", kSource, __LINE__);
        Refuse(index, m.sItemInfo);
        return;
    }

    // 3. The guard mode and the states that block every move.
    const int from = m.sFlag;
    const int to = m.tFlag;
    const int mode = (from == BOX_WAREHOUSE || to == BOX_WAREHOUSE) ? kGuardWarehouse
                     : ((from == BOX_INVENTORY || from == BOX_PSHOP) && (to == BOX_INVENTORY || to == BOX_PSHOP))
                         ? kGuardInventory
                         : 0;
    const bool penalised =
        (o.PenaltyMask & 4) != 0 || ((o.PenaltyMask & 8) != 0 && mode != kGuardWarehouse && mode != kGuardInventory);
    if ((from == to && m.source_item_num == m.target_item_num) || penalised || o.Teleport != 0 || o.DieRegen != 0)
    {
        Refuse(index, m.sItemInfo);
        return;
    }

    // 4-7. Windows, the warehouse fee, the item table and the event and companion rules.
    if (!WindowsAllow(o, from, to))
    {
        Refuse(index, m.sItemInfo);
        return;
    }
    int32_t fee = 0;
    if (from == BOX_WAREHOUSE && to == BOX_INVENTORY)
    {
        fee = CalcWarehouseFee(o.Level, o.mLevel, o.WarehousePW);
        if (!WarehouseFeeAllows(index, o, fee))
        {
            Refuse(index, m.sItemInfo);
            return;
        }
    }
    const DecodedItem shown = ItemInfoDecodeAll(m.sItemInfo);
    if (mode != kGuardInventory)
    {
        const bool known = IsValidItemCode(shown.code) && ItemAttribute[shown.code].Loaded != 0;
        if (!known || (ItemAttribute[shown.code].QuestItem != 0 &&
                       !g_QuestExpInfo.CheckQuestItemInfo(shown.code, kQuestMoveFlag)))
        {
            Refuse(index, m.sItemInfo);
            return;
        }
    }
    if (!EventAndCompanionRulesAllow(o, from, m.source_item_num, to, shown.code))
    {
        Refuse(index, m.sItemInfo);
        return;
    }

    // 8-14. The routine of the pair.
    if (IsCommonMove(from, to))
        CommonMove(index, o, m, fee, shown.code);
    else if (IsTradePair(from, to))
        TradeMove(index, o, m);
    else if (from == BOX_EVENT_INVENTORY && to == BOX_EVENT_INVENTORY)
        EventInventoryMove(index, o, m);
    else if (from == BOX_PEXI_INVENTORY && to == BOX_PEXI_INVENTORY)
        PexiInventoryMove(index, m);
    else if (IsBoxWithEventOrCompanion(from, to))
        BoxWithEventOrCompanion(index, m);
}
