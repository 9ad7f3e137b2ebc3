// The event inventory's client messages: pick-up into it (4D 00), drop or use of its items (4D 01), the event
// period (4D 0F), boxes opened from either inventory (D0 F2), and its list and slot senders.
#include "world/handlers/client/event_inventory_requests.h"
#include "world/wire/client/event_inventory_senders.h"

#include "common/log.h"
#include "world/drops/common_item_bag.h"
#include "world/drops/event_item_bags.h"
#include "world/events/instanced/doppelganger.h"
#include "world/events/world/santa_village.h"
#include "world/events/world/vyr_rummy.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/base/settings/event_inventory_period.h"
#include "world/wire/client/notice.h"
#include "world/data/items/box_grid.h"
#include "world/items/event_inventory.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/item_stack.h"
#include "world/handlers/links/event_inventory_answers.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/links/warehouse_requests.h"
#include "world/monsters/evolution_monster_mng.h"
#include "world/objects/formatted_notice.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/map.h"
#include "world/objects/map_item.h"
#include "world/objects/object_moves.h"
#include "world/data/object_table.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/pet_window_senders.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <vector>

namespace
{
constexpr const char* kSource = "protocol";
constexpr uint8_t kHead = 0x4D;
constexpr uint8_t kFailed = 0xFF;
constexpr uint8_t kCounted = 0xFD; // the item went onto the stacks of the event inventory
constexpr int kNoAttackBuff = 98;
constexpr int kLastMap = 116;
constexpr uint32_t kShopInterface = 3;
constexpr int kLastBagPosition = 203;
constexpr int kEventBoxPlace = 21;
constexpr int64_t kBoxMoneyLimit = 1900000000;
constexpr int kTicket = ItemCode(13, 66);
constexpr int kTicketMap = 62;
constexpr int kTicketX = 220;
constexpr int kTicketY = 20;

struct BoxRow
{
    int code;
    int bag;
};

// Boxes of the main inventory: (14,282) plus an offset.
constexpr BoxRow MainBox(int offset, int bag)
{
    return {ItemCode(14, 282) + offset, bag};
}

constexpr std::array kMainBoxes = {
    MainBox(0, 31),   MainBox(1, 32),   MainBox(2, 33),   MainBox(5, 27),   MainBox(6, 28),   MainBox(7, 29),
    MainBox(11, 34),  MainBox(14, 35),  MainBox(54, 30),  MainBox(55, 36),  MainBox(56, 37),  MainBox(57, 38),
    MainBox(58, 39),  MainBox(70, 40),  MainBox(85, 48),  MainBox(86, 49),  MainBox(87, 50),  MainBox(96, 41),
    MainBox(97, 42),  MainBox(98, 43),  MainBox(99, 44),  MainBox(100, 45), MainBox(101, 46), MainBox(102, 47),
    MainBox(122, 111),
};

constexpr std::array kEventBoxes = {
    BoxRow{ItemCode(12, 32), 10},  BoxRow{ItemCode(12, 33), 11},  BoxRow{ItemCode(12, 34), 12},
    BoxRow{ItemCode(13, 210), 4},  BoxRow{ItemCode(13, 220), 5},  BoxRow{ItemCode(13, 221), 6},
    BoxRow{ItemCode(13, 222), 7},  BoxRow{ItemCode(13, 350), 8},  BoxRow{ItemCode(14, 351), 9},
    BoxRow{ItemCode(14, 374), 0},  BoxRow{ItemCode(14, 375), 1},  BoxRow{ItemCode(14, 376), 2},
    BoxRow{ItemCode(14, 377), 3},
};

template <size_t N>
int BagOf(const std::array<BoxRow, N>& rows, int code)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [code](const BoxRow& r) { return r.code == code; });
    return it != rows.end() ? it->bag : -1;
}

bool Enabled()
{
    return g_VyrRummyMng.IsEventEnabled() || gConfigArdo.IsEventInventoryOpen != 0;
}

const char* NameOf(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].Name : "";
}

void SendPickUp(int index, uint8_t position, const uint8_t (&number)[2], const uint8_t* info)
{
    uint8_t frame[0x13] = {0xC3, 0x13, kHead, 0x00, position, number[0], number[1]};
    if (info != nullptr)
        std::memcpy(frame + 7, info, CLIENT_ITEM_INFO_SIZE);
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendDrop(int index, uint8_t result, uint8_t position)
{
    const uint8_t frame[6] = {0xC1, 0x06, kHead, 0x01, result, position};
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendBoxResult(int index, int32_t result, int32_t value)
{
    uint8_t frame[0x0C] = {0xC1, 0x0C, 0xD0, 0xF2};
    std::memcpy(frame + 4, &result, sizeof(result));
    std::memcpy(frame + 8, &value, sizeof(value));
    ClientPacketSend(index, frame, sizeof(frame));
}

// C1 06 4D 04: a used box (flag 0) or ticket (flag 1) left the event inventory.
void SendBoxUsed(int index, int position, int flag)
{
    const uint8_t frame[6] = {0xC1, 0x06, kHead, 0x04, static_cast<uint8_t>(position), static_cast<uint8_t>(flag)};
    ClientPacketSend(index, frame, sizeof(frame));
}

void Notice(int index, int text)
{
    NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(text));
}

bool BusyOutsideShop(const OBJECT_DATA& o)
{
    return o.m_IfState.use != 0 && o.m_IfState.type != kShopInterface;
}

// The room a ground item needs: a free area of its size, or stacks that take it whole.
bool HasRoomFor(int index, const OBJECT_DATA& o, const CItem& item)
{
    if (gObjEventInventoryHasRoom(index, ItemAttribute[item.m_Code].Height, ItemAttribute[item.m_Code].Width))
        return true;
    const ItemStackRow* row = gItemStack.Find(item.m_Code);
    if (row == nullptr || row->MaxStack <= 0)
        return false;
    int free = 0;
    for (int position = 0; position < EVENT_INVENTORY_POSITIONS; ++position)
    {
        const CItem& stack = o.pEventInventory[position];
        if (stack.IsItem() && stack.m_Code == item.m_Code && stack.m_Level == item.m_Level &&
            stack.m_SocketBonus == item.m_SocketBonus)
            free += std::max(0, row->MaxStack - static_cast<int>(stack.m_Durability));
    }
    return free >= static_cast<int>(item.m_Durability);
}

void LogThrow(const OBJECT_DATA& o, int x, int y, const CItem& item)
{
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    gLog.LogAdd("[CGEventItemDropRequest][%s][%s][%d]%d/%d Throw away Serial:%lld [%s][%d][%d][%d][%d][%d] dur:[%d] "
                "Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] 380:[%d] HO:[%d,%d] E:[%d]",
                o.AccountID, o.Name, o.MapNumber.Value(), x, y, static_cast<long long>(item.m_Serial),
                NameOf(item.m_Code), item.m_Level, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel,
                item.m_Excellent, static_cast<int>(item.m_Durability), ex[0], ex[1], ex[2], ex[3], ex[4], ex[5], ex[6],
                item.m_SetOption, item.m_Option380 ? 1 : 0, item.m_Harmony >> 4, item.m_Harmony & 0x0F,
                item.m_SocketBonus);
}

// Step 6 of the drop: 1 the item went (used or on the ground), 0 it stays.
uint8_t UseOrThrow(int index, OBJECT_DATA& o, int position, int x, int y)
{
    const CItem item = o.pEventInventory[position];
    const uint8_t bag = g_CommonItemBagManager.UseBag(index, item.m_Code, item.m_Level);
    if (bag == 1)
    {
        gObjEventInventoryDeleteItem(index, position);
        return 1;
    }
    if (bag == 0)
        return 0;
    if (item.m_Code == EVO_SUMMON_SCROLL)
    {
        if (!g_EvoMonMng.SummonRequest(index))
            return 0;
        gObjEventInventoryDeleteItem(index, position);
        return 1;
    }
    if (!IsValidMapNumber(o.MapNumber) ||
        !MapC[o.MapNumber].PlaceCarriedItem(item.m_Code, item.m_Level, item.m_Durability, x, y, item.m_SkillFlag,
                                            item.m_LuckFlag, item.m_OptionLevel, item.m_Excellent, item.m_SetOption,
                                            index, item.m_Serial, item.m_Socket, item.m_SocketBonus, 0,
                                            item.m_Option380, item.m_PetLevel, item.m_PetExp))
        return 0;
    gObjEventInventoryDeleteItem(index, position);
    LogThrow(o, x, y, item);
    return 1;
}

// The opener's part of a box: the checks of both inventories in their order. 0 passes, else the refusal.
enum class BoxRefusal
{
    None,
    NoArea,
    Money,
    NotABox,
};

BoxRefusal CheckBox(const OBJECT_DATA& o, int index, int area, int bag)
{
    if (!gObjInventoryHasRoom(index, area, area))
        return BoxRefusal::NoArea;
    if (o.Money >= kBoxMoneyLimit)
        return BoxRefusal::Money;
    return bag < 0 ? BoxRefusal::NotABox : BoxRefusal::None;
}

// A box taken from the main inventory loses one use: C1 06 2A while uses are left, else C1 05 28.
void UseMainBox(int index, OBJECT_DATA& o, int position)
{
    CItem& box = o.pInventory[position];
    const int uses = static_cast<int>(box.m_Durability);
    if (uses > 1)
    {
        box.m_Durability -= 1.0f;
        GCItemDurabilitySend(index, static_cast<uint8_t>(position), static_cast<uint8_t>(box.m_Durability));
        return;
    }
    gObjInventoryDeleteItem(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), uses == 1 ? 1 : 0);
}

// The box answer of a bag's result: the two plain outcomes (and our bags' "gave something") are 0.
void SendOpened(int index, uint8_t rolled)
{
    const bool plain = rolled == 1 || rolled == 2 || rolled == 3;
    SendBoxResult(index, plain ? 0 : 2, plain ? 0 : rolled);
}

void OpenMainBox(int index, OBJECT_DATA& o, int position)
{
    if (position < 0 || position > kLastBagPosition || !o.pInventory[position].IsItem())
        return SendBoxResult(index, -1, 0);
    const int bag = BagOf(kMainBoxes, o.pInventory[position].m_Code);
    switch (CheckBox(o, index, 4, bag))
    {
    case BoxRefusal::NoArea:
        return SendBoxResult(index, -2, 0);
    case BoxRefusal::Money:
        return SendBoxResult(index, -3, 0);
    case BoxRefusal::NotABox:
        return SendBoxResult(index, -1, 0);
    case BoxRefusal::None:
        break;
    }
    const uint8_t rolled = g_EventItemsBagManager.DropItemsNearUser(bag, index);
    if (rolled == 0)
        return SendBoxResult(index, -1, 0);
    UseMainBox(index, o, position);
    SendOpened(index, rolled);
}

// The ticket of the event inventory: to map 62 while its event runs; true when it was used.
bool UseTicket(int index, OBJECT_DATA& o, int position)
{
    if (g_SantaVillage.Enable == 0)
    {
        gObjSendFormattedNotice(index, "%s", gLanguage.GetText(894));
        return false;
    }
    if (g_SantaVillage.State != 2)
    {
        gObjSendFormattedNotice(index, "%s", gLanguage.GetText(895));
        return false;
    }
    if (o.MapNumber >= 82 && o.MapNumber <= 90 && g_DoppleganerEvent.GetDoppelgangerState(index) == DG_STATE_PLAY)
        g_DoppleganerEvent.GCEventFailSend(index, 1);
    gObjTeleport(index, kTicketMap, kTicketX, kTicketY);
    gObjEventInventoryDeleteItem(index, position);
    SendBoxUsed(index, position, 1);
    return true;
}

void OpenEventBox(int index, OBJECT_DATA& o, int position)
{
    if (position < 0 || position >= EVENT_INVENTORY_POSITIONS || !o.pEventInventory[position].IsItem())
        return SendBoxResult(index, kFailed, 0);
    const int code = o.pEventInventory[position].m_Code;
    if (code == kTicket)
    {
        if (UseTicket(index, o, position))
            SendBoxResult(index, 2, 0);
        return;
    }
    const int bag = BagOf(kEventBoxes, code);
    switch (CheckBox(o, index, 3, bag))
    {
    case BoxRefusal::NoArea:
        return Notice(index, 622);
    case BoxRefusal::Money:
        return SendBoxResult(index, 0xFD, 0);
    case BoxRefusal::NotABox:
        return SendBoxResult(index, kFailed, 0);
    case BoxRefusal::None:
        break;
    }
    const uint8_t rolled = g_EventItemsBagManager.DropItemsNearUser(bag, index);
    if (rolled == 0)
        return SendBoxResult(index, kFailed, 0);
    gObjEventInventoryDeleteItem(index, position);
    SendBoxUsed(index, position, 0);
    SendOpened(index, rolled);
}

} // namespace

void CGEventItemGetRequest(const uint8_t* packet, int length, int index)
{
    if (length < 6)
    {
        gLog.LogAdd("[EventInventory] pick-up request of %d bytes refused", length);
        return;
    }
    const uint8_t number[2] = {packet[4], packet[5]};
    if (!gObjIsUserIndex(index) || !gObjIsConnected(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.CloseType != 255 || o.pEventInventory == nullptr)
        return;
    if (o.Teleport != 0 || !Enabled() || o.EventInventoryLoaded != 1 || BusyOutsideShop(o) ||
        gObjHasBuffEffect(&o, kNoAttackBuff))
        return SendPickUp(index, kFailed, number, nullptr);
    if (!gObjFixEventInventoryPointer(index))
        gLog.LogAdd("[Fix EventInv.Ptr] False Location - %s, %d", kSource, __LINE__);
    if (o.pTransaction == 1)
        return SendPickUp(index, kFailed, number, nullptr);
    const int slot = (number[0] << 8) | number[1];
    if (o.MapNumber > kLastMap || !IsValidMapNumber(o.MapNumber) || slot >= MapC[o.MapNumber].ItemCount())
        return SendPickUp(index, kFailed, number, nullptr);
    MapClass& map = MapC[o.MapNumber];
    CMapItem& ground = map.m_Item[static_cast<size_t>(slot)];
    // Kind and room are checked before the claim: a claimed item that found no place would be lost.
    if (ground.Live == 0 || !IsEventInventoryItem(ground.m_Code) || !HasRoomFor(index, o, ground) ||
        map.ClaimItem(index, slot, false) != 1)
        return SendPickUp(index, kFailed, number, nullptr);
    CItem item = ground;
    if (gObjEventInventoryStackInsert(index, item))
        return SendPickUp(index, kCounted, number, nullptr);
    const int position =
        gObjEventInventoryInsertItem(index, item, ItemAttribute[item.m_Code].Width, ItemAttribute[item.m_Code].Height);
    if (position == GRID_NO_PLACE)
    {
        // Part of it went onto the stacks: the rest lies on the ground again.
        ground.m_Durability = item.m_Durability;
        PutBackClaimedItem(ground);
        GCEventInventoryListSend(index);
        return SendPickUp(index, kFailed, number, nullptr);
    }
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, o.pEventInventory[position]);
    SendPickUp(index, static_cast<uint8_t>(position), number, info);
    GCPartyItemInfoSend(index, o.pEventInventory[position]);
}

void CGEventItemDropRequest(const uint8_t* packet, int length, int index)
{
    if (length < 7)
    {
        gLog.LogAdd("[EventInventory] drop request of %d bytes refused", length);
        return;
    }
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.pEventInventory == nullptr || BusyOutsideShop(o))
        return;
    const int x = packet[4];
    const int y = packet[5];
    const int position = packet[6];
    if (o.EventInventoryLoaded != 1)
    {
        gObjSendFormattedNotice(index, "%s", gLanguage.GetText(394));
        return SendDrop(index, 0, static_cast<uint8_t>(position));
    }
    if (gObjInMapServerMove(o))
    {
        gLog.LogAdd("[ANTI-HACK][Item Duplication] - Item Drop during MapServer Move [%s][%s]", o.AccountID, o.Name);
        return SendDrop(index, 0, static_cast<uint8_t>(position));
    }
    if (o.CloseType != 255)
        return SendDrop(index, 0, static_cast<uint8_t>(position));
    if (!gObjFixEventInventoryPointer(index))
        gLog.LogAdd("[Fix EventInv.Ptr] False Location - %s, %d", kSource, __LINE__);
    if (o.pTransaction == 1)
    {
        gLog.LogAdd("[%s][%s] CGEventItemDropRequest() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return;
    }
    if (position == 255)
    {
        gLog.LogAdd("error:%s %d", kSource, __LINE__);
        return SendDrop(index, 0, static_cast<uint8_t>(position));
    }
    // The grid has 32 positions: anything past them is refused like a position past the bag.
    if (position >= EVENT_INVENTORY_POSITIONS || (o.PenaltyMask & 0x0C) != 0)
        return SendDrop(index, 0, static_cast<uint8_t>(position));
    const CItem& item = o.pEventInventory[position];
    if (!item.IsItem() || !IsValidItemCode(item.m_Code))
        return SendDrop(index, 0, static_cast<uint8_t>(position));
    if (ItemAttribute[item.m_Code].Dump == 0 || ItemAttribute[item.m_Code].KindA != EVENT_ITEM_KIND)
        return SendDrop(index, 0, static_cast<uint8_t>(position));
    if (IsSerialZeroItemBlocked(item) || gObjEventInventoryCheckSerialDuplicate(index, item.m_Serial) == 0)
    {
        if (IsSerialZeroItemBlocked(item))
        {
            NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(259, NameOf(item.m_Code)).c_str());
            gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [ItemDrop] (%s)(%s) Item(%s) Pos(%d)", o.AccountID, o.Name,
                        NameOf(item.m_Code), position);
        }
        SendDrop(index, 0, static_cast<uint8_t>(position));
        GCEventInventoryListSend(index);
        return;
    }
    SendDrop(index, UseOrThrow(index, o, position, x, y), static_cast<uint8_t>(position));
}

void CGEventInventoryTimeRecv(const uint8_t* /*packet*/, int /*length*/, int index)
{
    if (!gObjIsUserIndex(index))
        return;
    if (g_VyrRummyMng.IsEventEnabled())
    {
        g_VyrRummyMng.CGReqEventInvenOpen(index);
        return;
    }
    if (gConfigArdo.IsEventInventoryOpen == 0)
        return;
    uint8_t frame[0x0A] = {0xC1, 0x0A, kHead, 0x0F, 3};
    const uint32_t end = EventInventoryPeriodEnd();
    frame[5] = static_cast<uint8_t>(end >> 24);
    frame[6] = static_cast<uint8_t>(end >> 16);
    frame[7] = static_cast<uint8_t>(end >> 8);
    frame[8] = static_cast<uint8_t>(end);
    ClientPacketSend(index, frame, sizeof(frame));
}

void CGBoxOpenRecv(const uint8_t* packet, int length, int index)
{
    if (length < 7)
    {
        gLog.LogAdd("[EventInventory] box request of %d bytes refused", length);
        return;
    }
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.Connected != PLAYER_PLAYING || o.CloseType != 255 || o.m_IfState.use != 0 || o.pInventory == nullptr ||
        o.pEventInventory == nullptr || o.EventInventoryLoaded != 1 || o.CloseCount > 0)
        return;
    if (gObjInMapServerMove(o))
    {
        gLog.LogAdd("[ANTI-HACK][Item Duplication] - Use Box during MapServer Move [%s][%s]", o.AccountID, o.Name);
        return;
    }
    const int position = packet[4];
    if (packet[6] == kEventBoxPlace)
        OpenEventBox(index, o, position);
    else
        OpenMainBox(index, o, position);
}
