#include "world/items/trade_box.h"

#include "common/log.h"
#include "common/named_log_file.h"
#include "world/data/lucky_item_table.h"
#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/base/topic_logs.h"
#include "world/data/items/box_grid.h"
#include "world/items/event_inventory.h"
#include "world/data/items/harmony_option.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/wire/item_encoding.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_jewel_transfer.h"
#include "world/items/period_item.h"
#include "world/data/items/socket_option.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/guild_war_summons.h"
#include "world/objects/inventory_operations.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/viewport.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/event_inventory_senders.h"
#include "world/wire/client/trade_senders.h"
#include "world/objects/buff_operations.h"
#include "world/wire/links/save_logs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace
{
constexpr const char* kSource = "user";
constexpr uint32_t kKindTrade = 1;
constexpr int kLastTradeInventoryPosition = 204;
constexpr int kBagRows = 24;
constexpr int kTradeQuestCode = 14 * 512 + 0;

int Partner(const OBJECT_DATA& o)
{
    return gObjIndexInRange(o.TargetNumber) ? o.TargetNumber : -1;
}

void ItemSize(const CItem& item, int& width, int& height)
{
    width = height = 1;
    if (IsValidItemCode(item.m_Code))
    {
        width = ItemAttribute[item.m_Code].Width;
        height = ItemAttribute[item.m_Code].Height;
    }
}

bool IsTransformRing(int code)
{
    static constexpr int kRings[] = {6666, 6695, 6696, 6697, 6698, 6724, 6732, 6733,
                                     6734, 6778, 6819, 6820, 6821, 6822, 6924};
    return std::find(std::begin(kRings), std::end(kRings), code) != std::end(kRings);
}

bool IsRidePet(int code)
{
    return (code >= 6658 && code <= 6660) || code == 6693;
}

bool CashItemTradable(int code)
{
    return (code >= 6739 && code <= 6748) || code == 7221 || code == 7222 || code == 7264;
}

// The items the trade box never takes, without a log line.
bool Untradable(const OBJECT_DATA& o, const CItem& item)
{
    const int code = item.m_Code;
    const int level = item.m_Level;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
    return (code == ItemCode(13, 20) && (level == 1 || level == 2)) || (code == ItemCode(14, 11) && level == 13) ||
           (code == ItemCode(14, 52) && (o.Authority & 0x20) == 0) ||
           (code == ItemCode(13, 51) && item.m_Durability == 0) ||
           (code == ItemCode(12, 26) && level >= 1 && level <= 5) || (item.m_Period & 1) != 0 ||
           code == ItemCode(14, 123) || code == ItemCode(14, 124) ||
           (gMomentCashItem.Ask(code) && !CashItemTradable(code)) || gLuckyItemTable.IsLuckyEquipment(code) ||
           item.m_QuestItem == 1 || (IsRidePet(code) && item.m_Harmony == 1) ||
           (IsLockableCharmItem(code) && item.m_Durability == 254.0f) ||
           (attr.Transaction == 0 && !(code == ItemCode(14, 21) && level == 3));
}

// A serial-0 item that the serial check blocks is refused, with its notice and log line.
bool SerialZeroRefused(const OBJECT_DATA& o, const CItem& item, int position)
{
    if (IsSerialZeroItemBlocked(item) == 0)
        return false;
    gObjSendFormattedNotice(o.m_Index, "%s", gLanguage.GetText(259));
    gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [Trade] (%s)(%s) Item(%s) Pos(%d)", o.AccountID, o.Name,
                ItemAttribute[item.m_Code].Name, position);
    return true;
}

void SendLeftWindow(int partner, int tradePosition)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x38, static_cast<uint8_t>(tradePosition)};
    ClientPacketSend(partner, frame, sizeof(frame));
}

// C1 10 39: the item as it now lies in the player's trade box, to the partner.
void SendToPartner(int partner, int tradePosition, const CItem& item)
{
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, item);
    GCTradeOtherItemAddSend(partner, tradePosition, info);
}

void SendTradeResult(int index, uint8_t result)
{
    const uint8_t frame[4] = {0xC1, 0x04, 0x3D, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

void CheckBotPartner(int partner, int index)
{
    if (gObjIsBot(&gObj[partner]))
        gMomentBotTradePartner.Raise(partner, index);
}

// Renews the transformation look and tells the viewers after an equipment position changed.
void EquipmentChanged(int index, int position)
{
    gObjMakeAppearance(index);
    GCEquipmentChangeSend(index, position);
}

// Lines of the trade go to the main log and to the trade log.
template <typename... Args>
void TradeLog(const char* format, Args... args)
{
    gLog.LogAdd(format, args...);
    if (gTradeLog)
        gTradeLog->Output(format, args...);
}

const char* Address(const OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->IpAddress : "";
}

void LogTradeItem(const OBJECT_DATA& giver, const OBJECT_DATA& receiver, const CItem& item)
{
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    int sockets[MAX_SOCKET_SLOT];
    for (int slot = 0; slot < MAX_SOCKET_SLOT; ++slot)
        sockets[slot] = Get10BitSocketOptionIndex(slot, item.m_Socket[slot], item.m_SetOption, item.m_Excellent);
    TradeLog("[%s][%s][%s] (%d,%d,%d) Trade Item  Opposite :[%s][%s][%s] (%d,%d,%d) (Item:%s/Serial:%lld "
             "[%d][%d][%d][%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] Sock:[%d,%d,%d,%d,%d] SockBonus:[%d]",
             giver.AccountID, giver.Name, Address(giver), giver.MapNumber.Value(), giver.X.Value(), giver.Y.Value(),
             receiver.AccountID, receiver.Name, Address(receiver), receiver.MapNumber.Value(), receiver.X.Value(),
             receiver.Y.Value(), ItemAttribute[item.m_Code].Name, static_cast<long long>(item.m_Serial), item.m_Level,
             item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, ex[0], ex[1], ex[2], ex[3], ex[4], ex[5], ex[6],
             item.m_SetOption, sockets[0], sockets[1], sockets[2], sockets[3], sockets[4], item.m_SocketBonus);
}

// The bag placement of the room check on a copy of the bag map: the first open area that takes the item,
// marked there; false when none does.
bool PlaceOnBagCopy(uint8_t* map, int expansion, int width, int height)
{
    const int openRows = InventoryOpenRows(expansion);
    for (int row = 0; row < openRows; ++row)
    {
        for (int column = 0; column < GRID_COLUMNS; ++column)
        {
            if (map[row * GRID_COLUMNS + column] != GRID_FREE || column + width > GRID_COLUMNS ||
                row + height > kBagRows || InventoryRowSpan(expansion, row, height) == 0)
                continue;
            bool free = true;
            for (int r = row; free && r < row + height; ++r)
                for (int c = column; free && c < column + width; ++c)
                    free = map[r * GRID_COLUMNS + c] == GRID_FREE;
            if (!free)
                continue;
            for (int r = row; r < row + height; ++r)
                for (int c = column; c < column + width; ++c)
                    map[r * GRID_COLUMNS + c] = GRID_TAKEN;
            return true;
        }
    }
    return false;
}

void CloseTradeWindow(OBJECT_DATA& o)
{
    o.m_IfState.use = 0;
    o.m_IfState.state = 0;
    o.TargetNumber = -1;
}

void SendInventories(OBJECT_DATA& o)
{
    GCMoneySend(o.m_Index, static_cast<uint32_t>(o.Money));
    GCInventoryListSend(o.m_Index);
    GCEventInventoryListSend(o.m_Index);
}

// Every check of the exchange in its order; TRADE_RESULT_DONE when the exchange may run.
uint8_t ExchangeRefusal(int p, int q)
{
    int room = gObjTradeCanReceive(p) == 1 && gObjTradeCanReceive(q) == 1 ? TRADE_RESULT_DONE : TRADE_RESULT_NO_ROOM;
    const int capacityP = gObjCheckMoneyCapacity(p, gObj[q].TradeMoney);
    const int capacityQ = gObjCheckMoneyCapacity(q, gObj[p].TradeMoney);
    if (capacityP == 0 || capacityQ == 0)
        room = TRADE_RESULT_NO_ROOM;
    if (!gJewelOfHarmonySystem.IsTradeBoxAllowed(p) || !gJewelOfHarmonySystem.IsTradeBoxAllowed(q))
        return TRADE_RESULT_REFUSED;
    if (gPentagramSystem.CheckTradePentagramCount(p) == 0 || gPentagramSystem.CheckTradePentagramCount(q) == 0)
        return TRADE_RESULT_PENTAGRAM_TRADES;
    if (!gPentagramSystem.IsEnableTransPentagramJewelInfo(p, q))
        return TRADE_RESULT_PENTAGRAM_JEWELS;
    if (gObjTradeFullOptionBlocked(q) || gObjTradeFullOptionBlocked(p) || gObjTradeAllOnesSerialBlocked(q) ||
        gObjTradeAllOnesSerialBlocked(p))
        return TRADE_RESULT_REFUSED;
    return static_cast<uint8_t>(room);
}

void CancelBoth(int p, int q, uint8_t result)
{
    gObjTradeAbort(p);
    gObjTradeAbort(q);
    SendTradeResult(p, result);
    SendTradeResult(q, result);
}
} // namespace

bool gObjTradeIsOpen(const OBJECT_DATA& o)
{
    // A request still waiting for its answer (state 0) has no transaction yet: an item taken out of the
    // inventory then would be lost with the box at the answer.
    return o.m_IfState.use != 0 && o.m_IfState.type == kKindTrade && o.m_IfState.state == 1;
}

int gObjTradeRectCheck(int index, int column, int row, int width, int height)
{
    if (!gObjIndexInRange(index) || gObj[index].pTradeMap == nullptr)
        return GRID_NO_PLACE;
    if (column + width > TRADE_COLUMNS || row + height > TRADE_ROWS)
        return GRID_NO_PLACE;
    const uint8_t* map = gObj[index].pTradeMap;
    for (int r = row; r < row + height; ++r)
    {
        for (int c = column; c < column + width; ++c)
        {
            if (c < 0 || c >= TRADE_COLUMNS || r < 0 || r >= TRADE_ROWS)
            {
                gLog.LogAdd("error : %s %d", kSource, __LINE__);
                return GRID_NO_PLACE;
            }
            if (map[r * TRADE_COLUMNS + c] != GRID_FREE)
                return GRID_NO_PLACE;
        }
    }
    return column + TRADE_COLUMNS * row;
}

int gObjTradeMapFill(int index, int position, int width, int height, uint8_t value)
{
    if (!gObjIndexInRange(index) || gObj[index].pTradeMap == nullptr || position < 0)
        return 0;
    uint8_t* map = gObj[index].pTradeMap;
    const int column = position % TRADE_COLUMNS;
    const int row = position / TRADE_COLUMNS;
    for (int r = row; r < row + height; ++r)
    {
        for (int c = column; c < column + width; ++c)
        {
            if (c >= TRADE_COLUMNS || r >= TRADE_ROWS)
            {
                gLog.LogAdd("error : %s %d", kSource, __LINE__);
                return 0;
            }
            map[r * TRADE_COLUMNS + c] = value;
        }
    }
    return 1;
}

int gObjInventoryToTradeMove(int index, int inventoryPosition, int tradePosition)
{
    if (inventoryPosition < 0 || inventoryPosition > kLastTradeInventoryPosition || !gObjIsUserIndex(index))
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return GRID_NO_PLACE;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.pInventory == nullptr || o.pTrade == nullptr)
        return GRID_NO_PLACE;
    const CItem& item = o.pInventory[inventoryPosition];
    const int partner = Partner(o);
    if (!item.IsItem() || partner < 0 || !gObjTradeIsOpen(o) || Untradable(o, item))
        return GRID_NO_PLACE;
    if (SerialZeroRefused(o, item, inventoryPosition))
        return GRID_NO_PLACE;
    if (gObjInventoryCheckSerialDuplicate(index, item.m_Serial) == 0 || tradePosition < 0 ||
        tradePosition >= TRADE_POSITIONS || o.pTradeMap[tradePosition] != GRID_FREE)
        return GRID_NO_PLACE;
    int width, height;
    ItemSize(item, width, height);
    if (gObjTradeRectCheck(index, tradePosition % TRADE_COLUMNS, tradePosition / TRADE_COLUMNS, width, height) ==
        GRID_NO_PLACE)
        return GRID_NO_PLACE;
    const CItem moved = item;
    o.pTrade[tradePosition] = moved;
    gObjInventoryDeleteItem(index, inventoryPosition);
    gObjTradeMapFill(index, tradePosition, width, height, GRID_TAKEN);
    SendToPartner(partner, tradePosition, moved);
    CheckBotPartner(partner, index);
    if (gPentagramSystem.IsPentagramItem(moved))
        gPentagramSystem.GCTradePentagramJewelSend(partner, index, moved);
    if (inventoryPosition >= INVENTORY_BAG_START)
        return 1;
    if ((inventoryPosition == 10 || inventoryPosition == 11) && IsTransformRing(moved.m_Code))
        gMomentRingLookDue.Raise(index);
    EquipmentChanged(index, inventoryPosition);
    return 1;
}

int gObjTradeToInventoryMove(int index, int tradePosition, int inventoryPosition)
{
    if (tradePosition < 0 || tradePosition >= TRADE_POSITIONS || inventoryPosition < 0 ||
        (inventoryPosition > kLastTradeInventoryPosition && inventoryPosition != INVENTORY_EXTRA_EQUIPMENT) ||
        !gObjIsUserIndex(index))
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return GRID_NO_PLACE;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.pInventory == nullptr || o.pTrade == nullptr)
        return GRID_NO_PLACE;
    const int partner = Partner(o);
    const CItem item = o.pTrade[tradePosition];
    if (partner < 0 || !item.IsItem() || !gObjTradeIsOpen(o) || GetItemKindA(item.m_Code) == 11)
        return GRID_NO_PLACE;
    if (gObjInventoryInsertItemAt(index, item, inventoryPosition, true) == GRID_NO_PLACE)
        return GRID_NO_PLACE;
    int width, height;
    ItemSize(item, width, height);
    gObjTradeMapFill(index, tradePosition, width, height, GRID_FREE);
    o.pTrade[tradePosition].Clear();
    SendLeftWindow(partner, tradePosition);
    CheckBotPartner(partner, index);
    // Refused after the move: the item stays in the inventory.
    if (SerialZeroRefused(o, item, tradePosition) || gObjInventoryCheckSerialDuplicate(index, item.m_Serial) == 0)
        return GRID_NO_PLACE;
    if (inventoryPosition >= INVENTORY_BAG_START && inventoryPosition != INVENTORY_EXTRA_EQUIPMENT)
        return 0;
    if (IsTransformRing(item.m_Code))
    {
        gLog.LogAdd("Using transformation ring: %s : %d", o.Name, item.m_Level);
        gMomentRingLookDue.Raise(index);
    }
    gObjMakeAppearance(index);
    gObjViewportScanAdd(index);
    GCEquipmentChangeSend(index, inventoryPosition);
    return 0;
}

int gObjTradeToTradeMove(int index, int from, int to)
{
    if (from < 0 || from >= TRADE_POSITIONS || from == to || !gObjIsUserIndex(index))
    {
        gLog.LogAdd("error : %s %d", kSource, __LINE__);
        return GRID_NO_PLACE;
    }
    if (to < 0 || to >= TRADE_POSITIONS)
        return GRID_NO_PLACE;
    OBJECT_DATA& o = gObj[index];
    if (o.pTrade == nullptr)
        return GRID_NO_PLACE;
    const int partner = Partner(o);
    if (!o.pTrade[from].IsItem() || o.pTrade[to].IsItem() || partner < 0 || !gObjTradeIsOpen(o))
        return GRID_NO_PLACE;
    std::array<uint8_t, TRADE_POSITIONS> saved{};
    std::memcpy(saved.data(), o.pTradeMap, TRADE_POSITIONS);
    int width, height;
    ItemSize(o.pTrade[from], width, height);
    gObjTradeMapFill(index, from, width, height, GRID_FREE);
    if (o.pTradeMap[to] != GRID_FREE ||
        gObjTradeRectCheck(index, to % TRADE_COLUMNS, to / TRADE_COLUMNS, width, height) == GRID_NO_PLACE)
    {
        std::memcpy(o.pTradeMap, saved.data(), TRADE_POSITIONS);
        return GRID_NO_PLACE;
    }
    o.pTrade[to] = o.pTrade[from];
    o.pTrade[from].Clear();
    SendLeftWindow(partner, from);
    gObjTradeMapFill(index, to, width, height, GRID_TAKEN);
    SendToPartner(partner, to, o.pTrade[to]);
    if (gPentagramSystem.IsPentagramItem(o.pTrade[to]))
        gPentagramSystem.GCTradePentagramJewelSend(partner, index, o.pTrade[to]);
    return 1;
}

int gObjTradeCanReceive(int index)
{
    if (!gObjIsUserIndex(index))
        return 0;
    const OBJECT_DATA& p = gObj[index];
    const int partner = Partner(p);
    if (partner < 0 || gObj[partner].Connected != PLAYER_PLAYING || gObj[partner].pTrade == nullptr ||
        p.pInventoryMap == nullptr || p.pEventInventoryMap == nullptr)
        return 0;
    std::array<uint8_t, INVENTORY_GRID_BYTES> bag{};
    std::array<uint8_t, EVENT_INVENTORY_SIZE> event{};
    std::memcpy(bag.data(), p.pInventoryMap, bag.size());
    std::memcpy(event.data(), p.pEventInventoryMap, event.size());
    for (int i = 0; i < TRADE_POSITIONS; ++i)
    {
        const CItem& item = gObj[partner].pTrade[i];
        if (!item.IsItem())
            continue;
        if (GetItemKindA(item.m_Code) == 11)
        {
            if (EventGridPlaceItem(item, event.data()) == GRID_NO_PLACE)
                return 0;
            continue;
        }
        int width, height;
        ItemSize(item, width, height);
        if (!PlaceOnBagCopy(bag.data(), p.InventoryExpansion, width, height))
            return 0;
    }
    return 1;
}

int gObjTradeTransferItems(int index)
{
    if (!gObjIsUserIndex(index))
        return 0;
    OBJECT_DATA& p = gObj[index];
    const int partner = Partner(p);
    if (partner < 0 || gObj[partner].pTrade == nullptr)
        return 0;
    OBJECT_DATA& q = gObj[partner];
    for (int i = 0; i < TRADE_POSITIONS; ++i)
    {
        CItem& item = q.pTrade[i];
        if (!item.IsItem())
            continue;
        const bool pentagram = gPentagramSystem.IsPentagramItem(item.m_Code);
        const int tradesBefore = static_cast<int>(item.m_Durability);
        if (pentagram)
            item.m_Durability -= 1.0f;
        int width, height;
        ItemSize(item, width, height);
        const int placed = GetItemKindA(item.m_Code) == 11 ? gObjEventInventoryInsertItem(index, item, width, height)
                                                           : gObjInventoryInsertItem(index, item);
        if (placed == GRID_NO_PLACE)
        {
            LogTradeItem(q, p, item);
            TradeLog("error : Trade FAIL %s %d", kSource, __LINE__);
            return 0;
        }
        if (pentagram)
        {
            int jewels = 0;
            TransPentagramJewelInfo(index, placed, partner, item, jewels);
            gLog.LogAdd("[Trade Item] [%s][%s] Result Trade Count - %d --> %d, JewelCount = %d", p.AccountID, p.Name,
                        tradesBefore, static_cast<int>(item.m_Durability), jewels);
        }
        LogTradeItem(q, p, item);
        // A quest that asks for this item shows its progress to the receiver.
        gMomentTradedItemReceived.Raise(index, item.m_Code, item.m_Level);
    }
    return 1;
}

bool gObjTradeFullOptionBlocked(int index)
{
    if (gConfigread.CanTradeFullExcItem == 1 || !gObjIsUserIndex(index) || gObj[index].pTrade == nullptr)
        return false;
    for (int i = 0; i < TRADE_POSITIONS; ++i)
    {
        const CItem& item = gObj[index].pTrade[i];
        if (!item.IsItem())
            continue;
        const int kind = GetItemKindA(item.m_Code);
        const char* text = nullptr;
        if (kind == 14 || kind == 16)
        {
            if (item.m_Excellent == 39 && item.m_Socket[0] != 0xFF && item.m_Socket[1] != 0xFF)
                text = "Weapon`s Mastery Full Opt is Blocked in Trade";
        }
        else if (kind == 15 || kind == 17)
        {
            if (item.m_Excellent == 6 && item.m_Socket[0] != 0xFF && item.m_Socket[1] != 0xFF &&
                item.m_Socket[2] != 0xFF && item.m_Socket[3] != 0xFF)
                text = "Set Mastery Full Opt is Blocked in Trade";
        }
        else if (item.m_Excellent > 62)
            text = "Item Full Opt is Blocked in Trade";
        if (text != nullptr)
        {
            gObjSendFormattedNotice(index, "%s", text);
            return true;
        }
    }
    return false;
}

bool gObjTradeAllOnesSerialBlocked(int index)
{
    if (gConfigread.CanTradeFFFFFFFFSerialItem == 1 || !gObjIsUserIndex(index) || gObj[index].pTrade == nullptr)
        return false;
    for (int i = 0; i < TRADE_POSITIONS; ++i)
        if (gObj[index].pTrade[i].IsItem() && gObj[index].pTrade[i].m_Serial == ~uint64_t{0})
            return true;
    return false;
}

void gObjTradeOkExchange(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& p = gObj[index];
    const int partner = p.TargetNumber;
    if (!gObjIsUserIndex(partner) || gObj[partner].Connected != PLAYER_PLAYING)
        return;
    OBJECT_DATA& q = gObj[partner];
    if (q.TargetNumber != index)
    {
        gLog.LogAdd("error: The opposite to trade is not me [%s][%s] Target:[%d] [%d]", p.AccountID, p.Name,
                    q.TargetNumber, q.TargetNumber);
        return;
    }
    if (p.TradeOk != 1 || q.TradeOk != 1)
        return;
    const uint8_t refusal = ExchangeRefusal(index, partner);
    if (refusal != TRADE_RESULT_DONE)
    {
        CancelBoth(index, partner, refusal);
        return;
    }
    const bool questItem = gObjTradeHasQuestItem(index) || gObjTradeHasQuestItem(partner);
    // Both sides or neither: a transfer that finds no place undoes the whole trade.
    if (gObjTradeTransferItems(index) == 0 || gObjTradeTransferItems(partner) == 0)
    {
        CancelBoth(index, partner, TRADE_RESULT_NO_ROOM);
        return;
    }
    gObjInventoryCommit(index);
    gObjInventoryCommit(partner);
    gObjMakeAppearance(index);
    gObjMakeAppearance(partner);
    const int32_t givenP = p.TradeMoney;
    const int32_t givenQ = q.TradeMoney;
    p.Money = std::max(p.Money - givenP, 0);
    q.Money = std::max(q.Money - givenQ, 0);
    p.Money += givenQ;
    q.Money += givenP;
    gLog.LogAdd("[%s][%s],[%s][%s] Money Trade (%d) (%d)", p.AccountID, p.Name, q.AccountID, q.Name, givenP, givenQ);
    // Both sides in one stored change: a crash can never leave an item or the zen in both, or in neither.
    GJSetCharacterPairInfo(p, q);
    for (OBJECT_DATA* side : {&p, &q})
    {
        CloseTradeWindow(*side);
        side->TradeOk = 0;
        side->TradeMoney = 0;
        GCMoneySend(side->m_Index, static_cast<uint32_t>(side->Money));
        SendTradeResult(side->m_Index, TRADE_RESULT_DONE);
        GCInventoryListSend(side->m_Index);
        GCEventInventoryListSend(side->m_Index);
        gPeriodItemEx.SendPeriodItemList(side);
        gObjResetTradeBox(side->m_Index);
    }
    gObjSendUnionInfoToViewers(&p);
    if (questItem)
    {
        gMomentItemGot.Raise(index);
        gMomentItemGot.Raise(partner);
    }
}

void gObjTradeAbort(int index)
{
    if (!gObjIsUserIndex(index))
    {
        gLog.LogAdd("error : index error %s %d", kSource, __LINE__);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.Connected != PLAYER_PLAYING)
    {
        gLog.LogAdd("Return, because trade canceled while game is not working [%s][%s]", o.AccountID, o.Name);
        return;
    }
    if (o.m_IfState.use != 1)
    {
        gLog.LogAdd("Return, because trade canceled while it is not [in-trade1] [%s][%s]", o.AccountID, o.Name);
        return;
    }
    if (o.m_IfState.type != kKindTrade)
    {
        gLog.LogAdd("Return, because trade canceled while it is not [in-trade2] [%s][%s]", o.AccountID, o.Name);
        return;
    }
    gObjInventoryRollback(index);
    gMomentTradeCancelled.Raise(index);
    CloseTradeWindow(o);
    gObjResetTradeBox(index);
    SendInventories(o);
    GCAppearanceChangeSend(index);
    gPeriodItemEx.SendPeriodItemList(&o);
    GCSkillListSend(index);
    gMomentRingLookDue.Raise(index);
    if (o.lpUserData != nullptr && o.lpUserData->GuildNumber > 0)
    {
        gObjSendUnionInfoToViewers(&o);
        gObjSendUnionInfoOfVisible(&o);
    }
    gLog.LogAdd("Cancel trade: [%s][%s]", o.AccountID, o.Name);
}

bool gObjTradeHasQuestItem(int index)
{
    if (!gObjIndexInRange(index) || gObj[index].pTrade == nullptr)
        return false;
    const CItem* trade = gObj[index].pTrade;
    return std::any_of(trade, trade + TRADE_POSITIONS, [](const CItem& item) {
        return item.IsItem() && (item.m_QuestItem != 0 || item.m_Code == kTradeQuestCode);
    });
}
