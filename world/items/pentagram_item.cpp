// The pentagram item tests, the errtel records of a user's two tables, their storage messages (E0-E3), the client
// lists C2 EE 01, the moves of records with their item, the trade rules and the trade count stamp.
#include "world/items/pentagram_item.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "world/base/client_engine.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_jewel_options.h"
#include "world/items/pentagram_records.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/links/storage_save_queue.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"

#include <cstdio>
#include <cstring>
#include <vector>

CPentagramSystem gPentagramSystem;

namespace
{
constexpr const char* kSource = "PentagramSystem";
constexpr int kBagEnd = 204;
constexpr int kSavedRecords = 250;
constexpr int kListMaxCount = 249;
constexpr uint8_t kListUnread = 0xFF; // the count of a list the storage could not read
constexpr int kStampCode = ItemCode(14, 209);

OBJECT_DATA* User(int index)
{
    if (!gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER)
        return nullptr;
    return &gObj[index];
}

// 10 characters and a zero, as the storage messages carry the names.
void PutName(PacketWriter& w, const char* name)
{
    char field[11] = {};
    std::strncpy(field, name, 10);
    w.PutBytes(field, sizeof field);
}

// C1 E2 / E3 up to the record: the DB key at 4, the account at 8 and the name at 19.
PacketWriter StorageFrame(uint8_t head, const OBJECT_DATA& o)
{
    PacketWriter w = PacketWriter::Frame(0xC1, head);
    w.PutZeros(1).Put<int32_t>(o.DBNumber);
    PutName(w, o.AccountID);
    PutName(w, o.Name);
    return w;
}

PentagramJewelRecord MakeRecord(int kind, int jewelIndex, int itemType, int itemIndex, int mainAttribute,
                                int jewelLevel, const uint8_t (&ranks)[10])
{
    PentagramJewelRecord r{};
    r.Box = static_cast<uint8_t>(kind);
    r.JewelIndex = static_cast<uint8_t>(jewelIndex);
    r.MainAttribute = static_cast<uint8_t>(mainAttribute);
    r.ItemType = static_cast<uint8_t>(itemType);
    r.ItemIndex = static_cast<uint16_t>(itemIndex);
    r.JewelLevel = static_cast<uint8_t>(jewelLevel);
    std::memcpy(r.Ranks, ranks, sizeof r.Ranks);
    return r;
}

PentagramJewelRecord FreedRecord()
{
    PentagramJewelRecord r{};
    r.JewelIndex = PENTAGRAM_JEWEL_FREE;
    r.MainAttribute = 255;
    r.ItemType = 255;
    r.ItemIndex = 511;
    std::memset(r.Ranks, 255, sizeof r.Ranks);
    return r;
}

bool HasFilledSocket(const CItem& item)
{
    for (uint8_t socket : item.m_Socket)
        if (socket < PENTAGRAM_SOCKET_OPEN)
            return true;
    return false;
}

// C2 EE 01 with the records (their JewelPos set to the kind); nothing when the recipient is no user.
void SendList(int recipient, int kind, const std::vector<PentagramJewelRecord>& records)
{
    if (User(recipient) == nullptr)
        return;
    PacketWriter w = PacketWriter::Frame(0xC2, 0xEE, 0x01);
    w.Put<uint8_t>(records.empty() ? 0 : 1).Put<uint8_t>(static_cast<uint8_t>(records.size()));
    w.Put<uint8_t>(static_cast<uint8_t>(kind));
    for (PentagramJewelRecord r : records)
    {
        r.Box = static_cast<uint8_t>(kind);
        w.Put(r);
    }
    w.Finish();
    ClientPacketSend(recipient, w.Data(), static_cast<int>(w.Size()));
}

// The owner's inventory records of the item's filled sockets.
void CollectItemRecords(const OBJECT_DATA& owner, const CItem& item, std::vector<PentagramJewelRecord>& out)
{
    const PentagramJewelRecord* table = PentagramJewelTable(owner, PENTAGRAM_INVENTORY_TABLE);
    for (uint8_t socket : item.m_Socket)
    {
        const int slot = socket < PENTAGRAM_SOCKET_OPEN ? FindPentagramJewel(table, socket) : -1;
        if (slot >= 0)
            out.push_back(table[slot]);
    }
}

// true when a pentagram item of the trade box has a filled socket
bool TradesFilledPentagram(const OBJECT_DATA& o)
{
    if (o.pTrade == nullptr)
        return false;
    for (int i = 0; i < TRADE_BOX_SIZE; ++i)
        if (gPentagramSystem.IsPentagramItem(o.pTrade[i]) && HasFilledSocket(o.pTrade[i]))
            return true;
    return false;
}
} // namespace

std::string PentagramItemLogFields(const CItem& item)
{
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    const uint8_t* s = item.m_Socket;
    char text[320];
    std::snprintf(text, sizeof text,
                  "[%s,%d,%d,%d,%d]serial:[%lld] Dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] 380:[%d] HO:[%d,%d] "
                  "Socket[%d,%d,%d,%d,%d]",
                  item.IsItem() ? ItemAttribute[item.m_Code].Name : "", item.m_Level, item.m_SkillFlag,
                  item.m_LuckFlag, item.m_OptionLevel, static_cast<long long>(item.m_Serial),
                  static_cast<int>(item.m_Durability), ex[0], ex[1], ex[2], ex[3], ex[4], ex[5], ex[6],
                  item.m_SetOption, item.m_Option380 ? 1 : 0, item.m_Harmony >> 4, item.m_Harmony & 0x0F, s[0], s[1],
                  s[2], s[3], s[4]);
    return text;
}

// ---- item tests ----------------------------------------------------------------------------------------------

bool CPentagramSystem::IsPentagramItem(int code) const
{
    return IsPentagramSlotCode(code);
}

bool CPentagramSystem::IsPentagramItem(const CItem& item) const
{
    return item.IsItem() && IsPentagramSlotCode(item.m_Code);
}

bool CPentagramSystem::IsErrtel(int code) const
{
    if (code == ItemCode(12, 144) || code == ItemCode(12, 145) || code == ItemCode(12, 148))
        return true;
    return gPentagramJewelOptions.IsJewelOptionCode(code);
}

int CPentagramSystem::FindElementStackPos(int index, int code, int element) const
{
    const OBJECT_DATA* o = User(index);
    if (o == nullptr || o->pInventory == nullptr)
        return -1;
    for (int position = 0; position < kBagEnd; ++position)
    {
        const CItem& item = o->pInventory[position];
        if (item.m_Code == code && (item.m_SocketBonus & 0x0F) == element &&
            static_cast<int>(item.m_Durability) < GetItemOverlap(code))
            return position;
    }
    return -1;
}

int CPentagramSystem::AddTradeCountStamp(int index, int stampPosition, int pentagramPosition)
{
    OBJECT_DATA* o = User(index);
    if (o == nullptr || o->pInventory == nullptr || stampPosition < 0 || stampPosition >= kBagEnd ||
        pentagramPosition < 0 || pentagramPosition >= kBagEnd)
        return 0;
    const CItem& stamp = o->pInventory[stampPosition];
    CItem& pentagram = o->pInventory[pentagramPosition];
    if (!stamp.IsItem() || stamp.m_Code != kStampCode || !IsPentagramItem(pentagram) ||
        pentagram.m_Durability >= 255.0f)
        return 0;
    const int before = static_cast<int>(pentagram.m_Durability);
    pentagram.m_Durability = static_cast<float>(before + 1);
    gLog.LogAdd("[%s][%s]After using Add Trade Count Stamp(%u) : (%s) serial:(%u) TradeCount:%d-->%d", o->AccountID,
                o->Name, static_cast<unsigned>(stamp.m_Serial), ItemAttribute[pentagram.m_Code].Name,
                static_cast<unsigned>(pentagram.m_Serial), before, before + 1);
    return 1;
}

// ---- records -------------------------------------------------------------------------------------------------

int CPentagramSystem::FreeJewelIndex(int index, int kind) const
{
    const OBJECT_DATA* o = User(index);
    if (o == nullptr)
        return -1;
    if (IsJewelListUnread(index, kind))
    {
        gLog.LogAdd("[PentagramJewel] [%s][%s] jewel list %d is not read: no new jewel in it", o->AccountID, o->Name,
                    kind);
        return -1;
    }
    return LowestFreePentagramJewelIndex(PentagramJewelTable(*o, kind));
}

void CPentagramSystem::AddPentagramJewelInfo(int index, int kind, int jewelIndex, int itemType, int itemIndex,
                                             int mainAttribute, int jewelLevel, const uint8_t (&ranks)[10])
{
    OBJECT_DATA* o = User(index);
    PentagramJewelRecord* table = o != nullptr ? PentagramJewelTable(*o, kind) : nullptr;
    const int slot = FindPentagramJewel(table, PENTAGRAM_JEWEL_FREE);
    if (slot < 0)
    {
        gLog.LogAdd("[AddPentagramJewelInfo] - Error - [%s] [%d]", kSource, 2522);
        return;
    }
    table[slot] = MakeRecord(kind, jewelIndex, itemType, itemIndex, mainAttribute, jewelLevel, ranks);
    GDInsertPentagramJewelInfo(index, kind, jewelIndex, itemType, itemIndex, mainAttribute, jewelLevel, ranks);
}

bool CPentagramSystem::DelPentagramJewelInfo(int index, int kind, int jewelIndex)
{
    OBJECT_DATA* o = User(index);
    PentagramJewelRecord* table = o != nullptr ? PentagramJewelTable(*o, kind) : nullptr;
    const int slot = jewelIndex == PENTAGRAM_JEWEL_FREE ? -1 : FindPentagramJewel(table, jewelIndex);
    if (slot < 0)
    {
        gLog.LogAdd("[DelPentagramJewelInfo] - Error - [%s] [%d]", kSource, 2621);
        return false;
    }
    const PentagramJewelRecord& r = table[slot];
    if (kind == PENTAGRAM_INVENTORY_TABLE)
    {
        const uint8_t* k = r.Ranks;
        gLog.LogAdd("[DelPentagramJewelInfo][%s][%s] Before DelPentagramJewelInfo[JewelPos:%d, JewelIndex:%d, "
                    "ItemType:%d, ItemIndex:%d, MainAttribute:%d, Level:%d, Rank1OptionNum:%d, Rank1Level:%d, "
                    "Rank2OptionNum:%d, Rank2Level:%d, Rank3OptionNum:%d, Rank3Level:%d, Rank4OptionNum:%d, "
                    "Rank4Level:%d, Rank5OptionNum:%d, Rank5Level:%d]",
                    o->AccountID, o->Name, r.Box, r.JewelIndex, r.ItemType, r.ItemIndex, r.MainAttribute,
                    r.JewelLevel, k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9]);
    }
    table[slot] = FreedRecord();
    GDDelPentagramJewelInfo(index, kind, jewelIndex);
    return true;
}

bool CPentagramSystem::DeletePentagramItemJewels(int index, const CItem& item)
{
    if (!item.IsItem())
        return false;
    for (uint8_t socket : item.m_Socket)
        if (socket < PENTAGRAM_SOCKET_OPEN)
            DelPentagramJewelInfo(index, PENTAGRAM_INVENTORY_TABLE, socket);
    return true;
}

void CPentagramSystem::MovePentagramJewelInfo(int index, CItem& item, int direction)
{
    OBJECT_DATA* o = User(index);
    if (o == nullptr || !IsPentagramItem(item))
        return;
    const int from = direction == 0 ? PENTAGRAM_WAREHOUSE_TABLE : PENTAGRAM_INVENTORY_TABLE;
    const int to = direction == 0 ? PENTAGRAM_INVENTORY_TABLE : PENTAGRAM_WAREHOUSE_TABLE;
    for (uint8_t& socket : item.m_Socket)
    {
        if (socket >= PENTAGRAM_SOCKET_OPEN)
            continue;
        const PentagramJewelRecord* source = PentagramJewelTable(*o, from);
        const int slot = FindPentagramJewel(source, socket);
        const int newIndex = LowestFreePentagramJewelIndex(PentagramJewelTable(*o, to));
        // The item move asks for room first (HasRoomToMove); a socket whose record is missing is left alone.
        if (slot < 0 || newIndex < 0)
        {
            gLog.LogAdd("[MovePentagramJewelInfo][%s][%s] PentagramJewelIndex Area Not Exist!! (%d)", o->AccountID,
                        o->Name, socket);
            continue;
        }
        const PentagramJewelRecord r = source[slot];
        const uint8_t oldIndex = socket;
        socket = static_cast<uint8_t>(newIndex);
        AddPentagramJewelInfo(index, to, newIndex, r.ItemType, r.ItemIndex, r.MainAttribute, r.JewelLevel, r.Ranks);
        DelPentagramJewelInfo(index, from, oldIndex);
    }
}

bool CPentagramSystem::HasRoomToMove(int index, const CItem& item, int direction) const
{
    const OBJECT_DATA* o = User(index);
    if (o == nullptr || !IsPentagramItem(item))
        return true;
    const PentagramJewelRecord* table =
        PentagramJewelTable(*o, direction == 0 ? PENTAGRAM_INVENTORY_TABLE : PENTAGRAM_WAREHOUSE_TABLE);
    if (table == nullptr)
        return false;
    if (HasFilledSocket(item) &&
        (IsJewelListUnread(index, PENTAGRAM_INVENTORY_TABLE) || IsJewelListUnread(index, PENTAGRAM_WAREHOUSE_TABLE)))
    {
        gLog.LogAdd("[PentagramJewel] [%s][%s] a jewel list is not read: no jewel moves", o->AccountID, o->Name);
        return false;
    }
    int filled = 0;
    for (uint8_t socket : item.m_Socket)
        filled += socket < PENTAGRAM_SOCKET_OPEN ? 1 : 0;
    return filled <= FreePentagramJewelIndexCount(table);
}

// ---- storage messages ----------------------------------------------------------------------------------------

void CPentagramSystem::GDReqPentagramJewelList(int index, int kind)
{
    const OBJECT_DATA* o = User(index);
    if (o == nullptr)
        return;
    PacketWriter w = PacketWriter::Frame(0xC1, 0xE0);
    w.PutZeros(1).Put<int32_t>(index).Put<uint8_t>(static_cast<uint8_t>(kind)).PutZeros(3);
    w.Put<int32_t>(o->DBNumber);
    PutName(w, o->AccountID);
    PutName(w, o->Name);
    w.PutZeros(2);
    w.Finish();
    wsKestrinLink.SendPacket(w.Data(), static_cast<int>(w.Size()));
}

void CPentagramSystem::DGAnsPentagramJewelInfo(const uint8_t* frame, int size)
{
    constexpr int kHead = 13;
    if (size < kHead)
        return;
    PacketReader in(frame + 4, static_cast<size_t>(size - 4));
    uint8_t count = 0;
    int32_t index = 0;
    int32_t kind = 0;
    in.Read(count);
    in.Read(index);
    in.Read(kind);
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (count == kListUnread)
    {
        unreadLists_[{index, kind}] = std::string(o.Name, strnlen(o.Name, 10));
        gLog.LogAddColor(LOG_RED,
                         "[PentagramJewel] [%s][%s] jewel list %d could not be read by the storage service: not loaded",
                         o.AccountID, o.Name, kind);
        return;
    }
    if (count > kListMaxCount)
    {
        gLog.LogAdd("[PentagramJewel] - Error - [%s] [%d]", kSource, 2671);
        return;
    }
    if (kHead + count * static_cast<int>(sizeof(PentagramJewelRecord)) > size)
    {
        gLog.LogAdd("[PentagramJewel] answer of %d records cut short (%d bytes) [%s] [%d]", count, size, kSource,
                    2671);
        return;
    }
    unreadLists_.erase({index, kind});
    PentagramJewelRecord* table = PentagramJewelTable(o, kind);
    if (table != nullptr)
        std::memcpy(table, frame + kHead, count * sizeof(PentagramJewelRecord));
    if (kind == PENTAGRAM_INVENTORY_TABLE && o.pInventory != nullptr && o.pInventory[PENTAGRAM_POSITION].IsItem())
    {
        CalcPentagramFigures(index, o.pInventory[PENTAGRAM_POSITION]);
        GCReFillSend(index, static_cast<int>(o.MaxLife + o.AddLife), 0xFE, 0, o.MaxShield + o.AddShield);
        GCManaSend(index, static_cast<int>(o.MaxMana + o.AddMana), 0xFE, 0, o.MaxBP + o.AddBP);
    }
    GCPentagramJewelListSend(index, kind);
}

bool CPentagramSystem::IsJewelListUnread(int index, int kind) const
{
    const auto found = unreadLists_.find({index, kind});
    if (found == unreadLists_.end() || !gObjIndexInRange(index))
        return false;
    const char* name = gObj[index].Name;
    return found->second == std::string(name, strnlen(name, 10));
}

void CPentagramSystem::GDSavePentagramJewelInfo(int index, int kind)
{
    const OBJECT_DATA* o = User(index);
    const PentagramJewelRecord* table = o != nullptr ? PentagramJewelTable(*o, kind) : nullptr;
    if (table == nullptr)
        return;
    if (IsJewelListUnread(index, kind))
    {
        gLog.LogAdd("[PentagramJewel] [%s][%s] jewel list %d is not read: not saved", o->AccountID, o->Name, kind);
        return;
    }
    std::vector<PentagramJewelRecord> saved;
    for (int slot = 0; slot < kSavedRecords; ++slot)
        if (table[slot].Box == kind && table[slot].JewelIndex != PENTAGRAM_JEWEL_FREE)
            saved.push_back(table[slot]);
    if (!saved.empty())
    {
        PacketWriter w = PacketWriter::Frame(0xC2, 0xE1);
        w.Put<int32_t>(index).Put<int32_t>(o->DBNumber);
        PutName(w, o->AccountID);
        PutName(w, o->Name);
        w.Put<uint8_t>(static_cast<uint8_t>(kind)).Put<uint8_t>(static_cast<uint8_t>(saved.size()));
        for (const PentagramJewelRecord& r : saved)
            w.Put(r);
        w.Finish();
        KestrinSaveSend(w.Data(), static_cast<int>(w.Size()), "");
    }
    const CItem* items = kind == PENTAGRAM_INVENTORY_TABLE ? o->pInventory : o->pWarehouse;
    const int positions = kind == PENTAGRAM_INVENTORY_TABLE ? INVENTORY_POSITIONS : WAREHOUSE_SIZE;
    if (items == nullptr)
        return;
    for (int p = 0; p < positions; ++p)
    {
        const CItem& item = items[p];
        if (!IsPentagramItem(item))
            continue;
        gLog.LogAdd(kind == PENTAGRAM_INVENTORY_TABLE
                        ? "[PentagramItemWithJewelAllInfo_Inven](%s)(%s) InvenNo:[%d] Item:%s, MainAttribute[%d]"
                        : "[PentagramItemWithJewelAllInfo_Warehouse](%s)(%s) WarehouseNo:[%d] Item:%s, "
                          "MainAttribute[%d]",
                    o->AccountID, o->Name, p, PentagramItemLogFields(item).c_str(), item.m_SocketBonus);
        for (uint8_t socket : item.m_Socket)
        {
            const int slot = socket < PENTAGRAM_SOCKET_OPEN ? FindPentagramJewel(table, socket) : -1;
            if (slot < 0)
                continue;
            const PentagramJewelRecord& r = table[slot];
            const uint8_t* k = r.Ranks;
            gLog.LogAdd(kind == PENTAGRAM_INVENTORY_TABLE
                            ? "[PentagramJewelInfo_Inven][%s][%s] InvenNo = [%d] DBIndex = %d, ItemType = %d, "
                              "ItemIndex = %d, MainAttribute = %d, CurRank = %d, 1RankN/L = %d/%d, 2RankN/L = %d/%d, "
                              "3RankN/L = %d/%d, 4RankN/L = %d/%d, 5RankN/L = %d/%d "
                            : "[PentagramJewelInfo_Warehouse][%s][%s] WarehouseNo = [%d] DBIndex = %d, ItemType = %d, "
                              "ItemIndex = %d, MainAttribute = %d, CurRank = %d, 1RankN/L = %d/%d, 2RankN/L = %d/%d, "
                              "3RankN/L = %d/%d, 4RankN/L = %d/%d, 5RankN/L = %d/%d ",
                        o->AccountID, o->Name, p, r.JewelIndex, r.ItemType, r.ItemIndex, r.MainAttribute & 0x0F,
                        r.MainAttribute >> 4, k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9]);
        }
    }
}

void CPentagramSystem::GDDelPentagramJewelInfo(int index, int kind, int jewelIndex)
{
    const OBJECT_DATA* o = User(index);
    if (o == nullptr)
        return;
    PacketWriter w = StorageFrame(0xE2, *o);
    w.Put<uint8_t>(static_cast<uint8_t>(kind)).Put<uint8_t>(static_cast<uint8_t>(jewelIndex));
    w.Finish();
    // Kept behind the saves of the place, as they are: one of them stored after it would bring the jewel back.
    KestrinSaveSend(w.Data(), static_cast<int>(w.Size()), "");
}

void CPentagramSystem::GDInsertPentagramJewelInfo(int index, int kind, int jewelIndex, int itemType, int itemIndex,
                                                  int mainAttribute, int jewelLevel, const uint8_t (&ranks)[10])
{
    const OBJECT_DATA* o = User(index);
    if (o == nullptr)
        return;
    PacketWriter w = StorageFrame(0xE3, *o);
    w.Put(MakeRecord(kind, jewelIndex, itemType, itemIndex, mainAttribute, jewelLevel, ranks)).PutZeros(1);
    w.Finish();
    KestrinSaveSend(w.Data(), static_cast<int>(w.Size()), "");
}

// ---- client lists --------------------------------------------------------------------------------------------

void CPentagramSystem::GCPentagramJewelListSend(int index, int kind)
{
    const OBJECT_DATA* o = User(index);
    if (o == nullptr)
        return;
    std::vector<PentagramJewelRecord> records;
    if (const PentagramJewelRecord* table = PentagramJewelTable(*o, kind))
        for (int slot = 0; slot < ERRTEL_RECORD_COUNT; ++slot)
            if (table[slot].JewelIndex != PENTAGRAM_JEWEL_FREE && table[slot].Box == kind)
                records.push_back(table[slot]);
    SendList(index, kind, records);
}

void CPentagramSystem::GCTradePentagramJewelSend(int partnerIndex, int ownerIndex, const CItem& item)
{
    const OBJECT_DATA* owner = User(ownerIndex);
    if (owner == nullptr || User(partnerIndex) == nullptr || !IsPentagramItem(item))
        return;
    std::vector<PentagramJewelRecord> records;
    CollectItemRecords(*owner, item, records);
    if (!records.empty())
        SendList(partnerIndex, PENTAGRAM_TRADE_LIST, records);
}

void CPentagramSystem::GCPShopPentagramJewelSend(int recipientIndex, int sellerIndex)
{
    const OBJECT_DATA* seller = User(sellerIndex);
    if (seller == nullptr || seller->pInventory == nullptr || User(recipientIndex) == nullptr)
        return;
    std::vector<PentagramJewelRecord> records;
    for (int p = INVENTORY_SHOP_START; p <= PENTAGRAM_POSITION; ++p)
        if (IsPentagramItem(seller->pInventory[p]))
            CollectItemRecords(*seller, seller->pInventory[p], records);
    if (!records.empty())
        SendList(recipientIndex, PENTAGRAM_SHOP_LIST, records);
}

// ---- trade ---------------------------------------------------------------------------------------------------

int CPentagramSystem::CheckTradePentagramCount(int index)
{
    const OBJECT_DATA* o = User(index);
    if (o == nullptr || o->pTrade == nullptr)
        return 1;
    for (int i = 0; i < TRADE_BOX_SIZE; ++i)
        if (IsPentagramItem(o->pTrade[i]) && o->pTrade[i].m_Durability < 1.0f)
            return 0;
    return 1;
}

bool CPentagramSystem::IsEnableTransPentagramJewelInfo(int index, int partnerIndex)
{
    const OBJECT_DATA* a = User(index);
    const OBJECT_DATA* b = User(partnerIndex);
    if (a == nullptr || b == nullptr)
        return false;
    const std::pair<const OBJECT_DATA*, const OBJECT_DATA*> sides[] = {{a, b}, {b, a}};
    for (const auto& [receiver, giver] : sides)
    {
        if (TradesFilledPentagram(*giver) && IsJewelListUnread(giver->m_Index, PENTAGRAM_INVENTORY_TABLE))
        {
            gLog.LogAdd("[IsEnableTransPentagramJewelInfo][%s][%s] jewel list is not read: no jewel goes",
                        giver->AccountID, giver->Name);
            return false;
        }
        if (!TradesFilledPentagram(*giver) || FreeJewelIndex(receiver->m_Index, PENTAGRAM_INVENTORY_TABLE) >= 0)
            continue;
        gLog.LogAdd("[IsEnableTransPentagramJewelInfo][%s][%s] PentagramJewelIndex Area Not Exist!!",
                    receiver->AccountID, receiver->Name);
        return false;
    }
    return true;
}
