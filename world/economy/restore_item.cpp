#include "world/economy/restore_item.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/local_time.h"
#include "world/economy/pexi_system.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/pentagram_item.h"
#include "world/items/pexi_inventory.h"
#include "world/data/items/socket_option.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/wire/client/companion_inventory_senders.h"
#include "world/economy/pexi_inventory_list.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"
#include "world/items/stored_item_decode.h"
#include "world/wire/links/warehouse_requests.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/objects/world_texts.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/wire_bytes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

CRestoreSoldItem g_RestoreSoldItem;
bool gRestoreItemFeature = false;

namespace
{
#pragma pack(push, 1)
struct PMSG_RESTORE_REQUEST // C1 6F 02
{
    PBMSG_HEAD2 h;
    uint8_t Unread[4];
    int32_t TimeKey;
    uint32_t Price;
    uint16_t ItemCode;
    uint8_t Slot;
};
static_assert(sizeof(PMSG_RESTORE_REQUEST) == 19);

struct PMSG_RESTORE_LOAD // C2 00 24 6F 01
{
    PWMSG_HEAD2 h;
    uint8_t Pad5[3];
    int32_t Index;
    char AccountID[11];
    char Name[11];
    uint8_t Pad34[2];
};
static_assert(sizeof(PMSG_RESTORE_LOAD) == 36);

struct PMSG_RESTORE_SAVE // C2 6F 00
{
    PWMSG_HEAD2 h;
    uint8_t Pad5[7];
    char AccountID[11];
    char Name[11];
    uint8_t Records[RESTORE_ITEM_SLOTS * RESTORE_ITEM_RECORD_BYTES];
};
static_assert(sizeof(PMSG_RESTORE_SAVE) == 34 + 230);
#pragma pack(pop)

constexpr uint8_t kHead = 0x6F;
constexpr int kAnswerRecordsAt = 13;
constexpr uint8_t kNoStoredList = 5; // the answer's result when the storage server holds no row for the character
constexpr int kListHead = 7;
constexpr int kListEntry = 23;
constexpr uint32_t kKindShop = 3;
constexpr uint32_t kMoneyCap = 2000000000;
constexpr StoredItemRules kRestoreItemRules{false, "RestoreInventory", false};
constexpr const char* kSource = "RestoreItem";

bool IsCompanionKind(const ITEM_ATTRIBUTE& attr)
{
    return attr.KindA == 12 && ((attr.KindB >= 63 && attr.KindB <= 66) || attr.KindB == 0);
}

bool InUseOtherThanShop(const OBJECT_DATA& o)
{
    return o.m_IfState.use != 0 && o.m_IfState.type != kKindShop;
}

// The fields every record line shows, after the names and the tag.
std::string RecordText(const char* tag, const OBJECT_DATA& o, int slot, const CItem& item)
{
    uint8_t excellent[8] = {};
    GetItemExcellentOptionList(excellent, item);
    int sockets[MAX_SOCKET_SLOT];
    for (int i = 0; i < MAX_SOCKET_SLOT; ++i)
        sockets[i] = Get10BitSocketOptionIndex(i, item.m_Socket[i], item.m_SetOption, item.m_Excellent);
    char text[512];
    std::snprintf(text, sizeof(text),
                  "[%s][%s]%s[%d,%s,%d,%d,%d,%d]serial:[%lld] dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set[%d] 380:[%d] "
                  "HO:[%d,%d] SC[%d,%d,%d,%d,%d] BonusOption[%d]",
                  o.AccountID, o.Name, tag, slot, item.IsItem() ? ItemAttribute[item.m_Code].Name : "", item.m_Level,
                  item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, static_cast<long long>(item.m_Serial),
                  static_cast<int>(item.m_Durability), excellent[0], excellent[1], excellent[2], excellent[3],
                  excellent[4], excellent[5], excellent[6], item.m_SetOption, item.m_Option380, item.m_Harmony >> 4,
                  item.m_Harmony & 0x0F, sockets[0], sockets[1], sockets[2], sockets[3], sockets[4],
                  item.m_SocketBonus);
    return text;
}

void LogRecord(const char* tag, const OBJECT_DATA& o, int slot, const RESTORE_ITEM_DATA& r)
{
    const std::tm t = platform::LocalTime(static_cast<std::time_t>(r.tExpire));
    gLog.LogAdd("%s  ET[%04d-%02d-%02d %02d:%02d:%02d]", RecordText(tag, o, slot, r.Item).c_str(), t.tm_year + 1900,
                t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

void DeleteJewelsOf(int index, const RESTORE_ITEM_DATA& r)
{
    if (r.Item.IsItem() && IsPentagramSlotCode(r.Item.m_Code))
        gPentagramSystem.DeletePentagramItemJewels(index, r.Item);
}

void SendRestoreAnswer(int index, uint8_t result)
{
    const uint8_t frame[5] = {0xC1, 0x05, kHead, 0x02, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

bool Playing(int index)
{
    return gObjIsUserIndex(index) && gObj[index].Connected == PLAYER_PLAYING && gObj[index].lpUserData != nullptr;
}

bool IsCompanionGood(int code)
{
    return g_PexiSystem.IsPexiSpecialItem(code) || g_PexiSystem.IsPexiItemCode(code) || code == ItemCode(16, 239) ||
           code == ItemCode(16, 240);
}
} // namespace

uint32_t CRestoreSoldItem::BuyBackPrice(uint32_t sellMoney)
{
    const uint64_t price = static_cast<uint64_t>(sellMoney) + static_cast<uint64_t>(sellMoney) * 10 / 100;
    return static_cast<uint32_t>(std::min<uint64_t>(price, kMoneyCap));
}

int CRestoreSoldItem::GetItemCount(const CItem& item)
{
    if (!item.IsItem() || ItemAttribute[item.m_Code].Loaded == 0)
        return -1;
    const int code = item.m_Code;
    if (ItemAttribute[code].Overlap != 0)
        return static_cast<int>(item.m_Durability);
    const int index = code % MAX_ITEM_INDEX;
    if (code / MAX_ITEM_INDEX == 12 && (index == 30 || index == 31 || (index >= 136 && index <= 143)))
        return item.m_Level >= 0 && item.m_Level <= 2 ? 10 * (item.m_Level + 1) : -1;
    return 1;
}

int CRestoreSoldItem::IsRestorableItem(int index, int position) const
{
    if (position < 0 || (position > 203 && position != INVENTORY_EXTRA_EQUIPMENT))
        return -2;
    const CItem& item = gObj[index].pInventory[position];
    if (!item.IsItem())
        return -3;
    if ((item.m_Period & 1) != 0)
        return 2;
    if (item.m_Code >= MAX_ITEM_CODE || ItemAttribute[item.m_Code].Loaded == 0)
        return -4;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    if (IsCompanionKind(attr))
        return 0;
    const bool eligible = item.m_Level >= 7 || item.GetSetTypeBits() != 0 || item.IsExcellentOrSocketed() != 0 ||
                          (gPentagramSystem.IsPentagramItem(item.m_Code) && item.m_Level >= 2) ||
                          attr.SellToNPC == 2;
    return eligible ? 1 : 0;
}

int CRestoreSoldItem::RegisterSoldItem(int index, int position, uint32_t sellMoney, int& pentagram)
{
    pentagram = 0;
    OBJECT_DATA& o = gObj[index];
    USER_DATA& u = *o.lpUserData;
    if (position < 0 || (position > 203 && position != INVENTORY_EXTRA_EQUIPMENT))
    {
        gLog.LogAdd("[RestoreItem] [%s][%s] RegisterRestore Sold Item. Invalid item pos.(%d)", o.AccountID, o.Name,
                    position);
        return -3;
    }
    if (InUseOtherThanShop(o))
    {
        gLog.LogAdd("[RestoreItem] [%s][%s](%d:%d/%d) Not used shop interface. (%d)(%d)", o.AccountID, o.Name,
                    o.MapNumber.Value(), o.X.Value(), o.Y.Value(), static_cast<int>(o.m_IfState.use),
                    static_cast<int>(o.m_IfState.type));
        return -1;
    }
    if (u.RestoreWindowOpen != 0)
    {
        gLog.LogAdd("[RestoreItem] [%s][%s](%d:%d/%d) Already use restore item interface. wouldn't be register sold "
                    "item. (%d)",
                    o.AccountID, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value(), u.RestoreWindowOpen);
        return -2;
    }
    const CItem& item = o.pInventory[position];
    if ((item.m_Period & 1) != 0)
        return 1;
    if (IsRestorableItem(index, position) != 1)
        return 0;
    int slot = -1;
    bool replaced = false;
    for (int i = 0; i < RESTORE_ITEM_SLOTS && slot < 0; ++i)
        if (u.RestoreItemList[i].btForceExpire != 0 || u.RestoreItemList[i].btExpired != 0)
        {
            slot = i;
            replaced = true;
        }
    for (int i = 0; i < RESTORE_ITEM_SLOTS && slot < 0; ++i)
        if (!u.RestoreItemList[i].Item.IsItem())
            slot = i;
    if (slot < 0)
    {
        slot = 0;
        for (int i = 1; i < RESTORE_ITEM_SLOTS; ++i)
            if (u.RestoreItemList[i].tExpire <= u.RestoreItemList[slot].tExpire)
                slot = i;
        replaced = true;
    }
    RESTORE_ITEM_DATA& record = u.RestoreItemList[slot];
    if (replaced && record.Item.IsItem())
    {
        LogRecord("RIREG_EX", o, slot, record);
        DeleteJewelsOf(index, record);
    }
    record.Clear();
    record.dwPrice = BuyBackPrice(sellMoney);
    record.tExpire = static_cast<int64_t>(platform::Now()) + RESTORE_ITEM_EXPIRE_SECONDS;
    record.Item = item;
    if (IsPentagramSlotCode(item.m_Code))
    {
        pentagram = 1;
        return 3;
    }
    return 2;
}

void CRestoreSoldItem::SendRestoreItemList(int index, int refresh)
{
    if (!Playing(index))
        return;
    OBJECT_DATA& o = gObj[index];
    USER_DATA& u = *o.lpUserData;
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
    {
        WorldNoticeText(index, 613);
        return;
    }
    if (gObjInMapServerMove(o) || InUseOtherThanShop(o) || o.CloseCount >= 0)
        return;
    if (refresh == 1 && u.RestoreWindowOpen == 0)
    {
        gLog.LogAdd("[RestoreItem][%s][%s](Map:%d)(%d/%d) - Not use 'restore item interface' state.(%d)(%d)",
                    o.AccountID, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value(),
                    static_cast<int>(o.m_IfState.use), static_cast<int>(o.m_IfState.type));
        return;
    }
    if (refresh == 0 && u.RestoreWindowOpen != 0)
    {
        gLog.LogAdd("[RestoreItem][%s][%s](Map:%d)(%d/%d) - Already use restore item interface.(%d)(%d)", o.AccountID,
                    o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value(), static_cast<int>(o.m_IfState.use),
                    static_cast<int>(o.m_IfState.type));
        return;
    }
    const int64_t now = static_cast<int64_t>(platform::Now());
    std::vector<uint8_t> frame(kListHead, 0);
    int count = 0;
    for (int slot = 0; slot < RESTORE_ITEM_SLOTS; ++slot)
    {
        RESTORE_ITEM_DATA& r = u.RestoreItemList[slot];
        if (!r.Item.IsItem())
            continue;
        if ((r.btForceExpire != 0 && r.btExpired != 0) || now >= r.tExpire)
        {
            LogRecord("RILIST_EX", o, slot, r);
            DeleteJewelsOf(index, r);
            r.Clear();
            continue;
        }
        r.dwTimeKey = static_cast<int32_t>(r.tExpire - now);
        uint8_t entry[kListEntry] = {};
        PutLE32(entry, static_cast<uint32_t>(r.dwTimeKey));
        ItemInfoEncode(entry + 4, r.Item);
        PutLE16(entry + 16, GetItemCount(r.Item));
        PutLE32(entry + 18, r.dwPrice);
        entry[22] = static_cast<uint8_t>(slot);
        frame.insert(frame.end(), std::begin(entry), std::end(entry));
        ++count;
    }
    frame[0] = 0xC2;
    PutBE16(&frame[1], static_cast<int>(frame.size()));
    frame[3] = kHead;
    frame[4] = 0x00;
    frame[5] = static_cast<uint8_t>(refresh);
    frame[6] = static_cast<uint8_t>(count);
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
    u.RestoreWindowOpen = 1;
}

void CRestoreSoldItem::CloseRestoreItemList(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.lpUserData->RestoreWindowOpen == 0)
    {
        gLog.LogAdd("[RestoreItem] Already Not use RestoreItem Interface [%s][%s](%d:%d/%d)", o.AccountID, o.Name,
                    o.MapNumber.Value(), o.X.Value(), o.Y.Value());
        return;
    }
    o.lpUserData->RestoreWindowOpen = 0;
}

void CRestoreSoldItem::RestoreItem(int index, int slot, int32_t timeKey, uint32_t price, int code)
{
    if (!Playing(index))
        return;
    OBJECT_DATA& o = gObj[index];
    USER_DATA& u = *o.lpUserData;
    if (!gObjFixInventoryPointer(index))
        gLog.LogAdd("[RestoreItem][%s][%s] Fix.Inv Error state", o.AccountID, o.Name);
    if (!gObjFixPexiInventoryPointer(index))
        gLog.LogAdd("[RestoreItem][%s][%s] Fix.Pexi.Inv Error state", o.AccountID, o.Name);
    if (o.pTransaction == TRANSACTION_OPEN)
    {
        gLog.LogAdd("[RestoreItem][%s][%s] Inventory Transaction State(%d), Use Interface(%d) - Use Value(%d)",
                    o.AccountID, o.Name, o.pTransaction, static_cast<int>(o.m_IfState.type),
                    static_cast<int>(o.m_IfState.use));
        SendRestoreAnswer(index, RESTORE_TRANSACTION);
        return;
    }
    if (slot < 0 || slot >= RESTORE_ITEM_SLOTS)
    {
        SendRestoreAnswer(index, RESTORE_REFUSED);
        return;
    }
    RESTORE_ITEM_DATA& r = u.RestoreItemList[slot];
    const auto refuse = [&](const char* format, long long item, long long client) {
        gLog.LogAdd(format, o.AccountID, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value(), item, client, slot);
        SendRestoreAnswer(index, RESTORE_REFUSED);
    };
    if (r.dwTimeKey != timeKey)
        return refuse("[RestoreItem][%s][%s](%d:%d/%d) MissMatch, Restore Item TimeKey Info. (Item:%llu)(Client:%llu), "
                      "ItemPos:%d",
                      static_cast<uint32_t>(r.dwTimeKey), static_cast<uint32_t>(timeKey));
    if (r.dwPrice != price)
        return refuse("[RestoreItem][%s][%s](%d:%d/%d) MissMatch, Restore Item Require Money. (Item:%llu)(Client:%llu), "
                      "ItemPos:%d",
                      r.dwPrice, price);
    if (!r.Item.IsItem())
    {
        gLog.LogAdd("[RestoreItem][%s][%s](%d:%d/%d) Restore item, Invalid. ItemPos:%d", o.AccountID, o.Name,
                    o.MapNumber.Value(), o.X.Value(), o.Y.Value(), slot);
        SendRestoreAnswer(index, RESTORE_REFUSED);
        return;
    }
    if (r.Item.m_Code != code)
        return refuse("[RestoreItem][%s][%s](%d:%d/%d) Restore item, Miss match Item Type. (Item:%lld)(Client:%lld), "
                      "ItemPos:%d",
                      r.Item.m_Code, code);
    if (static_cast<uint32_t>(o.Money) < r.dwPrice)
    {
        gLog.LogAdd("[RestoreItem][%s][%s](%d:%d/%d) Not enough Zen. (User Zen:%d)(Require Zen:%d)", o.AccountID,
                    o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value(), o.Money, static_cast<int>(r.dwPrice));
        SendRestoreAnswer(index, RESTORE_NO_ZEN);
        return;
    }
    if (static_cast<int64_t>(platform::Now()) > r.tExpire)
    {
        LogRecord("RIREQRES_EX", o, slot, r);
        SendRestoreAnswer(index, RESTORE_EXPIRED);
        DeleteJewelsOf(index, r);
        r.Clear();
        return;
    }
    int placed = GRID_NO_PLACE;
    const bool companion = IsCompanionGood(r.Item.m_Code);
    if (companion)
    {
        placed = gObjPexiInventoryFindFreeSlot(index);
        if (placed == GRID_NO_PLACE)
        {
            gLog.LogAdd("[RestoreItem][%s][%s] Not enough Pexi inventory storage space", o.AccountID, o.Name);
            SendRestoreAnswer(index, RESTORE_NO_ROOM);
            return;
        }
        CItem item = r.Item;
        if (g_PexiSystem.CheckPexiOptionDate(item.m_Code))
            item.m_SocketBonus |= 0x10;
        if (ItemAttribute[item.m_Code].Loaded == 0)
        {
            gLog.LogAdd("[PexiSystem][Error] pItemAttribute is NULL : %s %d", kSource, __LINE__);
            return;
        }
        o.pPexiInventory[placed] = item;
    }
    else
    {
        placed = gObjInventoryFindFreePos(index, r.Item);
        if (placed == GRID_NO_PLACE)
        {
            GCInventoryListSend(index);
            SendRestoreAnswer(index, RESTORE_NO_ROOM);
            return;
        }
        o.pInventory[placed] = r.Item;
        gObjInventoryMapUpdate(index, placed, 1);
    }
    o.Money = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(o.Money) - r.dwPrice, 0));
    const RESTORE_ITEM_DATA restored = r;
    r.Clear();
    gLog.LogAdd("%s->[InvenPos:%d]", RecordText("RI_RESTORE", o, slot, restored.Item).c_str(), placed);
    if (companion)
        GCPexiInventoryListSend(index);
    else
        GCInventoryListSend(index);
    SendRestoreItemList(index, 1);
    GCMoneySend(index, static_cast<uint32_t>(o.Money));
    SendRestoreAnswer(index, RESTORE_DONE);
}

// ---- client messages -------------------------------------------------------------------------------------------

void CGReqRestoreItemList(const uint8_t*, int, int index)
{
    g_RestoreSoldItem.SendRestoreItemList(index, 0);
}

void CGReqCloseRestoreItemList(const uint8_t*, int, int index)
{
    g_RestoreSoldItem.CloseRestoreItemList(index);
}

void CGReqRestoreItem(const uint8_t* packet, int length, int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
    {
        gLog.LogAdd("[CGReqRestoreItem] aIndex is invalid. (%d)", index);
        return;
    }
    const auto* request = ClientFrameAs<PMSG_RESTORE_REQUEST>(packet, length, index, "CGReqRestoreItem");
    if (request == nullptr)
        return;
    USER_DATA& u = *gObj[index].lpUserData;
    if (u.RestoreRequestBusy != 0)
    {
        gLog.LogAdd("[RestoreItem][CGReqRestoreItem] [%s][%s]- Already this user request restoring item.",
                    gObj[index].AccountID, gObj[index].Name);
        return;
    }
    u.RestoreRequestBusy = 1;
    g_RestoreSoldItem.RestoreItem(index, request->Slot, request->TimeKey, request->Price, request->ItemCode);
    u.RestoreRequestBusy = 0;
}

// ---- storage ------------------------------------------------------------------------------------------------------

void RestoreRecordEncode(uint8_t* out, const RESTORE_ITEM_DATA& record)
{
    out[0] = record.btForceExpire;
    out[1] = record.btExpired;
    PutLE32(out + 2, record.dwPrice);
    std::memcpy(out + 6, &record.tExpire, sizeof(record.tExpire));
    CItem item = record.Item;
    ItemListToDbBytes(out + 14, &item, 1);
}

void GDReqLoadRestoreItemListInven(int index)
{
    if (!gRestoreItemFeature)
    {
        gLog.LogAdd("[RestoreItem] Restore item list load fail.  Restore item feature flag is OFF (%d)", index);
        return;
    }
    if (!Playing(index))
        return;
    const OBJECT_DATA& o = gObj[index];
    PMSG_RESTORE_LOAD request{};
    request.h.set(kHead, 0x01, sizeof(request));
    request.Index = index;
    std::memcpy(request.AccountID, o.AccountID, 10);
    std::memcpy(request.Name, o.Name, 10);
    wsKestrinLink.SendPacket(&request, sizeof(request));
}

void DGAnsRestoreItemListInfo(const uint8_t* frame, int size)
{
    constexpr int kNeeded = kAnswerRecordsAt + RESTORE_ITEM_SLOTS * RESTORE_ITEM_RECORD_BYTES;
    if (frame == nullptr || size < kNeeded)
    {
        gLog.LogAdd("error-L2 : [RestoreItem] DGAnsRestoreItemListInfo. answer of %d bytes is shorter than %d", size,
                    kNeeded);
        return;
    }
    int32_t index = 0;
    std::memcpy(&index, frame + 8, sizeof(index));
    if (!gRestoreItemFeature)
    {
        gLog.LogAdd("[RestoreItem] DGAnsRestoreItemListInfo.  Restore item feature flag is OFF (%d)", index);
        return;
    }
    if (!gObjIsUserIndex(index) || gObj[index].lpUserData == nullptr)
    {
        gLog.LogAdd("[RestoreItem] DGAnsRestoreItemListInfo. Recv user index number invalid. (%d)", index);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    const char* address = o.lpUserData->IpAddress;
    if (o.Connected < PLAYER_LOGGED)
    {
        gLog.LogAdd("[RestoreItem] DGAnsRestoreItemListInfo. Only allocated Obj. Can't open restore item list. [%s] "
                    "IP[%s]",
                    o.AccountID, address);
        return;
    }
    const int nameLength = static_cast<int>(strnlen(o.Name, sizeof(o.Name)));
    if (nameLength < 1)
    {
        gLog.LogAdd("[RestoreItem] DGAnsRestoreItemListInfo. CharName < 1. Can't open restore item list. [%s] IP[%s] "
                    "(len:%d)",
                    o.AccountID, address, nameLength);
        return;
    }
    if (gObjInMapServerMove(o))
    {
        gLog.LogAdd("[RestoreItem] DGAnsRestoreItemListInfo. MapServer move user. Can't open restore item list. "
                    "[%s][%s] IP[%s]",
                    o.AccountID, o.Name, address);
        return;
    }
    // No stored row is a character that never had a list: it starts with an empty one, which its saves then store.
    const bool stored = frame[12] == 0;
    if (!stored && frame[12] != kNoStoredList)
    {
        gLog.LogAdd("[RestoreItem] DGAnsRestoreItemListInfo. Result code error [%s][%s] IP[%s]", o.AccountID, o.Name,
                    address);
        return;
    }
    USER_DATA& u = *o.lpUserData;
    const int64_t now = static_cast<int64_t>(platform::Now());
    int loaded = 0;
    int marked = 0;
    for (int slot = 0; slot < RESTORE_ITEM_SLOTS; ++slot)
    {
        RESTORE_ITEM_DATA& r = u.RestoreItemList[slot];
        r.Clear();
        const uint8_t* in = frame + kAnswerRecordsAt + slot * RESTORE_ITEM_RECORD_BYTES;
        CItem item;
        if (!stored || !DecodeStoredItem(o, in + 14, slot, kRestoreItemRules, item))
            continue;
        r.Item = item;
        r.btForceExpire = in[0];
        r.btExpired = in[1];
        r.dwPrice = GetLE32(in + 2);
        std::memcpy(&r.tExpire, in + 6, sizeof(r.tExpire));
        if (now >= r.tExpire)
        {
            if (r.btExpired == 1)
                gLog.LogAdd("[RestoreItem] [%s][%s] On restore inven db loading.. find expired item (%d)(%s)(%lu)",
                            o.AccountID, o.Name, slot, ItemAttribute[item.m_Code].Name,
                            static_cast<unsigned long>(item.m_Serial));
            r.btExpired = 1;
        }
        ++loaded;
    }
    gLog.LogAdd("[RestoreItem] [%s][%s] DB load count: %d", o.AccountID, o.Name, loaded);
    for (int slot = 0; slot < RESTORE_ITEM_SLOTS; ++slot)
    {
        const RESTORE_ITEM_DATA& r = u.RestoreItemList[slot];
        if (!r.Item.IsItem())
            continue;
        const bool expired = r.btForceExpire != 0 || r.btExpired != 0;
        marked += expired ? 1 : 0;
        LogRecord(expired ? "RI_EX_L" : "RI_LOAD", o, slot, r);
    }
    gLog.LogAdd("[RestoreItem] [%s][%s] After count that delete expired item : (%d) - (%d) = (%d)", o.AccountID,
                o.Name, loaded, marked, loaded - marked);
    u.RestoreListLoaded = 1;
}

bool GDReqSaveRestoreItemListInven(int index)
{
    if (!Playing(index))
    {
        gLog.LogAdd("[RestoreItem] GDReqSaveRestoreItemListInven error. Not Connected user. (%d)(%d)(Connected: %d)",
                    index, gObjIsUserIndex(index) ? 1 : 0, gObjIndexInRange(index) ? gObj[index].Connected : 0);
        return false;
    }
    OBJECT_DATA& o = gObj[index];
    USER_DATA& u = *o.lpUserData;
    if (u.RestoreListLoaded == 0)
    {
        gLog.LogAdd("[RestoreItem] [%s][%s] GDReqSaveRestoreItemListInven - Restore inventory list is not loaded. (%d)",
                    o.AccountID, o.Name, index);
        return false;
    }
    if (!gRestoreItemFeature)
    {
        gLog.LogAdd("[RestoreItem] Restore item feature flag is OFF (%d)", index);
        gLog.LogAdd("[RestoreItem] [%s][%s] GDReqSaveRestoreItemListInven - Not save restoreItem info.", o.AccountID,
                    o.Name);
        return false;
    }
    const int64_t now = static_cast<int64_t>(platform::Now());
    PMSG_RESTORE_SAVE save{};
    save.h.set(kHead, 0x00, sizeof(save));
    std::memcpy(save.AccountID, o.AccountID, 10);
    std::memcpy(save.Name, o.Name, 10);
    int count = 0;
    for (int slot = 0; slot < RESTORE_ITEM_SLOTS; ++slot)
    {
        RESTORE_ITEM_DATA& r = u.RestoreItemList[slot];
        if (r.Item.IsItem())
        {
            ++count;
            if (now >= r.tExpire || r.btForceExpire == 1)
            {
                LogRecord("RI_EX_S", o, slot, r);
                r.btExpired = 1;
            }
            else
                LogRecord("RI_SAVE", o, slot, r);
        }
        RestoreRecordEncode(save.Records + slot * RESTORE_ITEM_RECORD_BYTES, r);
    }
    gLog.LogAdd("[RestoreItem] [%s][%s] Restore item list save complete. (ItemCnt: %d)", o.AccountID, o.Name, count);
    KestrinSaveSend(&save, sizeof(save), "");
    return true;
}
