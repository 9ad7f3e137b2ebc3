// The companion inventory's storage (load answer, save), the per-user period lists with the expiry pass,
// the period and condition storage messages and the period messages to the client.
#include "common/load_failed_frame.h"
#include "world/wire/client/pexi_messages.h"
#include "world/economy/pexi_system.h"

#include "common/log.h"
#include "platform/local_time.h"
#include "platform/ticks.h"
#include "storage/core/item_box_messages.h"
#include "storage/core/pexi_period_messages.h"
#include "world/economy/economy_storage_answers.h"
#include "world/base/client_engine.h"
#include "world/data/items/item.h"
#include "world/data/items/item_380.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/wire/client/companion_inventory_senders.h"
#include "world/economy/pexi_inventory_list.h"
#include "world/wire/links/chat_relay_requests.h"
#include "world/base/link_text.h"
#include "world/wire/links/save_logs.h"
#include "world/wire/service_link_sockets.h"
#include "world/wire/links/warehouse_requests.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <ctime>
#include <vector>

namespace
{
constexpr const char* kSource = "PexiSystem";
constexpr int kSlots = PEXI_INVENTORY_SIZE;
constexpr uint16_t kNotFound = 0xFFFF;

const char* AddressOf(const OBJECT_DATA& obj)
{
    return obj.lpUserData != nullptr ? obj.lpUserData->IpAddress : "";
}

const char* ItemName(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].Name : "";
}

bool IsExpired(const CItem& item)
{
    return (item.m_SocketBonus & PEXI_EXPIRED_MARK) != 0;
}

std::string ExpiryText(int32_t expiry)
{
    const std::time_t t = expiry;
    std::tm local{};
    localtime_r(&t, &local);
    char text[64];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min);
    return text;
}

// Category-13 companion codes and 13,239 / 13,240 live in category 16 now.
int MovedCode(int code)
{
    if (ItemCategory(code) != 13)
        return code;
    const int moved = ItemCode(16, ItemIndex(code));
    const int index = ItemIndex(code);
    if (index == 239 || index == 240 || g_PexiSystem.IsPexiSpecialItem(code) || g_PexiSystem.IsPexiItemCode(code))
        return moved;
    return code;
}

// The playing user that a storage answer names, or none (with the answer's log line).
OBJECT_DATA* AnswerUser(int index)
{
    if (!gObjIndexInRange(index))
    {
        gLog.LogAddColor(0xFFFF, "[DEBUG PEXI] Wrong aIndex (RECV)");
        return nullptr;
    }
    OBJECT_DATA& obj = gObj[index];
    if (gObjInMapServerMove(obj))
    {
        gLog.LogAdd("[DGLoadPexiInvenItem] MapServerMove User.Can't Open Event Inven. return!! [%s], IP [%s] ",
                    obj.AccountID, AddressOf(obj));
        return nullptr;
    }
    if (!gObjIsUserIndex(index) || obj.Connected < PLAYER_CONNECTED || obj.AccountID[0] == '\0')
    {
        gLog.LogAdd("error-L1 : Request to receive Warehouse information doesn't match the user. [%s][%d]",
                    obj.AccountID, index);
        return nullptr;
    }
    return obj.pPexiInventory != nullptr ? &obj : nullptr;
}

// The answer laid over the frame, or none (with a red line) when the frame is shorter than it.
template <typename Answer> const Answer* AnswerFrame(const uint8_t* frame, int size, const char* name)
{
    if (frame != nullptr && size >= static_cast<int>(sizeof(Answer)))
        return reinterpret_cast<const Answer*>(frame);
    gLog.LogAddColor(LOG_RED, "error-L2 : [%s] frame of %d bytes is shorter than its %d", name, size,
                     static_cast<int>(sizeof(Answer)));
    return nullptr;
}

// One stored record with the companion rules; false when the slot stays empty.
bool DecodeCompanion(const OBJECT_DATA& owner, const uint8_t* record, int position, CItem& item)
{
    item.Clear();
    DecodedItem d = ItemDbBytesDecode(record);
    const int code = MovedCode(d.code);
    if (!IsValidItemCode(code) || ItemAttribute[code].Loaded == 0)
        return false;
    int option380 = d.option380;
    if (option380 != 0)
    {
        CItem probe;
        probe.m_Code = static_cast<int16_t>(code);
        if (gItemSystemFor380.Is380Item(probe) == 0)
        {
            gLog.LogAdd("[380Item][%s][%s] Invalid 380 Item Option in Pexi Inventory pos[%d]", owner.AccountID,
                        owner.Name, position);
            option380 = 0;
        }
    }
    uint8_t bonus = d.harmony;
    if (g_PexiSystem.IsPexiItemCode(code))
    {
        // an evolution stone's link to a category-13 companion moves with it
        if (d.sockets[0] == 26 || d.sockets[0] == 27)
            d.sockets[0] = static_cast<uint8_t>(d.sockets[0] + 6);
    }
    else if (!g_PexiSystem.IsPexiSpecialItem(code))
    {
        bonus = 0;
        for (uint8_t& s : d.sockets)
            if (s == 0)
                s = 0xFF;
    }
    item.m_Level = static_cast<int16_t>(d.level);
    item.m_Serial = d.serial;
    item.m_Durability = static_cast<float>(d.durability);
    item.Build(code, d.skill, d.luck, d.option, d.excellent, d.setOption, option380, d.sockets, bonus, d.period);
    item.m_Durability = static_cast<float>(d.durability);
    return true;
}

// The expired flag of a companion without a period follows its option period.
void ApplyOptionPeriod(OBJECT_DATA& obj, CItem& item)
{
    const CPexiInfo* info = g_PexiSystem.FindPexiInfo(item.m_Code);
    if (info == nullptr)
    {
        gLog.LogAdd("[PexiSystem][Error] [%s][%s] DGLoadPexiInvenItem() pCPexiInfo is NULL %d", obj.AccountID,
                    obj.Name, __LINE__);
        return;
    }
    if (info->PeriodKind == 2 || info->PeriodKind == 3)
        return;
    const bool over = CPexiSystem::IsPexiOptionDateOver(info->OptionStart, info->OptionEnd);
    if (IsExpired(item))
    {
        if (over)
            return;
        item.m_SocketBonus &= static_cast<uint8_t>(~PEXI_EXPIRED_MARK);
        g_PexiSystem.SetPexiItemAddPeriodData(&obj, item.m_Code, item.m_Serial);
        gLog.LogAdd("[PexiSystem][PexiItemPeriodReset] [%s][%s] PexiItemPeriodReset() Type:[%d] serial:[%u]",
                    obj.AccountID, obj.Name, item.m_Code, static_cast<uint32_t>(item.m_Serial));
    }
    else if (over)
        item.m_SocketBonus |= PEXI_EXPIRED_MARK;
    else
        g_PexiSystem.SetPexiItemAddPeriodData(&obj, item.m_Code, item.m_Serial);
}

// The options part of a saved item's line, from its serial on.
std::string SavedItemTail(const CItem& item)
{
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    char text[256];
    std::snprintf(text, sizeof(text),
                  "serial:[%llu] dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set[%d] 380:[%d] HO:[%d,%d] SC[%d,%d,%d,%d,%d] "
                  "BonusOption[%d]",
                  static_cast<unsigned long long>(item.m_Serial), static_cast<int>(item.m_Durability), ex[0], ex[1],
                  ex[2], ex[3], ex[4], ex[5], ex[6], item.m_SetOption, item.m_Option380 >> 7, item.m_Harmony >> 4,
                  item.m_Harmony & 0x0F, item.m_Socket[0], item.m_Socket[1], item.m_Socket[2], item.m_Socket[3],
                  item.m_Socket[4], item.m_SocketBonus);
    return text;
}

void LogSavedItem(const OBJECT_DATA& obj, int position, const CItem& item)
{
    const int rank = item.m_SocketBonus & 0x0F;
    const int expired = IsExpired(item) ? 1 : 0;
    const char* name = ItemName(item.m_Code);
    if (g_PexiSystem.IsPexiItemCode(item.m_Code))
    {
        const int link = item.m_Socket[0] * 256 + item.m_Socket[1];
        if (link > 16383)
        {
            gLog.LogAdd("[PexiSystem][Error][%s][%s] GDReqSavePexiInvenItem() pItemAttribute is NULL", obj.AccountID,
                        obj.Name);
            return;
        }
        gLog.LogAdd("[%s][%s]MI[%d,%s(%s),%d,%d,%d,%d] Rank:[%d] Expire:[%d] %s", obj.AccountID, obj.Name, position,
                    name, ItemName(link), item.m_Level, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, rank,
                    expired, SavedItemTail(item).c_str());
        return;
    }
    gLog.LogAdd("[%s][%s]MI[%d,%s,%d,%d,%d,%d] Rank:[%d] Expire:[%d] %s", obj.AccountID, obj.Name, position, name,
                item.m_Level, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, rank, expired,
                SavedItemTail(item).c_str());
}

void SendToStorage(const void* frame, int size)
{
    SendOnStorageLink(0, frame, size);
}

void ReqPexiPeriodItemInfo(const OBJECT_DATA& obj)
{
    KsPexiMsg::GDCharacter msg{};
    msg.h.set(PexiMsg::kHead, PexiMsg::kPeriodList, sizeof(msg));
    PutField(msg.name, obj.Name);
    msg.index = static_cast<uint16_t>(obj.m_Index);
    SendToStorage(&msg, sizeof(msg));
}

void GDReqLoadPexiConditionInfo(const OBJECT_DATA& obj)
{
    KsPexiMsg::GDCharacter msg{};
    msg.h.set(PexiMsg::kHead, 0x24, sizeof(msg));
    PutField(msg.name, obj.Name);
    msg.index = static_cast<uint16_t>(obj.m_Index);
    SendToStorage(&msg, sizeof(msg));
}

// What a period answer does with a stored record that matches no companion.
enum class StaleRecord
{
    DeleteAndAskAgain, // its first time since the list was taken
    DeleteOnly,        // a user without a list: nothing remembers the delete, so the list is not asked again
    LeaveOut,          // its delete was asked before and did not take
};

StaleRecord JudgeStaleRecord(PexiPeriodList* list, uint16_t code, uint32_t serial)
{
    if (list == nullptr)
        return StaleRecord::DeleteOnly;
    const uint64_t key = (uint64_t{code} << 32) | serial;
    if (std::find(list->DeletesAsked.begin(), list->DeletesAsked.end(), key) != list->DeletesAsked.end())
        return StaleRecord::LeaveOut;
    list->DeletesAsked.push_back(key);
    return StaleRecord::DeleteAndAskAgain;
}

bool IsPeriodCompanion(int code)
{
    return code != PEXI_ENERGY_ITEM && code != PEXI_CHARGED_ENERGY_ITEM && !g_PexiSystem.IsPexiItemCode(code) &&
           g_PexiSystem.IsPexiSpecialItem(code) && g_PexiSystem.IsSetPeriodPexi(code);
}

// Every inventory companion with a period and no entry becomes expired; true when one did.
bool ChkExpirePexiHasPeriodFlag(OBJECT_DATA& obj, const PexiPeriodList& list)
{
    bool any = false;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        CItem& item = obj.pPexiInventory[slot];
        if (!item.IsItem() || IsExpired(item) || !IsPeriodCompanion(item.m_Code))
            continue;
        bool listed = false;
        for (const PEXI_PERIOD_ENTRY& e : list.Entries)
            listed = listed || (e.Used == 1 && e.ItemCode == item.m_Code && e.Serial == item.m_Serial);
        if (listed)
            continue;
        item.m_SocketBonus |= PEXI_EXPIRED_MARK;
        gLog.LogAdd("[PexiSystem][ChkExpirePexiHasPeriodFlag] [%s][%s] Item:[%d(%s)] Sn:[%u]", obj.AccountID,
                    obj.Name, item.m_Code, ItemName(item.m_Code), static_cast<uint32_t>(item.m_Serial));
        any = true;
    }
    return any;
}
} // namespace

// --- period lists

PexiPeriodList* CPexiSystem::UserPeriodList(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->CompanionPeriodIndex < 0 ||
        obj->CompanionPeriodIndex >= static_cast<int>(periods_.size()))
        return nullptr;
    PexiPeriodList& list = periods_[static_cast<size_t>(obj->CompanionPeriodIndex)];
    if (list.InUse != 1 || list.OwnerKey != obj->DBNumber || list.Owner != obj)
        return nullptr;
    return &list;
}

void CPexiSystem::TakePeriodList(OBJECT_DATA* obj)
{
    if (obj == nullptr)
        return;
    obj->CompanionPeriodIndex = -1;
    for (size_t i = 0; i < periods_.size(); ++i)
    {
        PexiPeriodList& list = periods_[i];
        if (list.InUse == 1)
            continue;
        list = PexiPeriodList{};
        list.InUse = 1;
        list.Owner = obj;
        list.OwnerKey = obj->DBNumber;
        PutField(list.Name, obj->Name);
        PutField(list.AccountID, obj->AccountID);
        obj->CompanionPeriodIndex = static_cast<int32_t>(i);
        return;
    }
}

void CPexiSystem::ReleasePeriodList(OBJECT_DATA* obj)
{
    if (PexiPeriodList* list = UserPeriodList(obj))
        *list = PexiPeriodList{};
    if (obj != nullptr)
        obj->CompanionPeriodIndex = -1;
}

namespace
{
int AddEntry(PexiPeriodList* list, OBJECT_DATA& obj, int code, uint64_t serial, bool hasExpiry, int32_t expiry,
             const CPexiInfo* info)
{
    if (list == nullptr)
        return -1;
    for (int i = 0; i < PEXI_PERIOD_ENTRIES; ++i)
    {
        PEXI_PERIOD_ENTRY& e = list->Entries[i];
        if (e.Used == 1)
            continue;
        e = {1, static_cast<uint16_t>(code), serial, static_cast<uint8_t>(hasExpiry ? 1 : 0), expiry, info};
        if (!IsValidItemCode(code))
            gLog.LogAdd("[PexiSystem][Error][AddPeriodData] [%s][%s] pItemAttribute is NULL [%s, %d]", obj.AccountID,
                        obj.Name, kSource, __LINE__);
        else if (!hasExpiry)
            gLog.LogAdd("[PexiSystem][AddPeriodData] [%s][%s] Item:[%d(%s)] Sn:[%u]", obj.AccountID, obj.Name, code,
                        ItemName(code), static_cast<uint32_t>(serial));
        else
            gLog.LogAdd("[PexiSystem][AddPeriodData] [%s][%s] Item:[%d(%s)] Sn:[%u] ExpireDate:[%u(%s)]", obj.AccountID,
                        obj.Name, code, ItemName(code), static_cast<uint32_t>(serial), static_cast<uint32_t>(expiry),
                        ExpiryText(expiry).c_str());
        return i;
    }
    return -1;
}
} // namespace

void CPexiSystem::AddPexiItemPeriod(OBJECT_DATA* obj, int code, uint64_t serial, int64_t expiry)
{
    if (obj == nullptr)
        return;
    const CPexiInfo* info = FindPexiInfo(code);
    if (info == nullptr)
    {
        gLog.LogAdd("[PexiSystem][Error] pCPexiInfo is NULL [%s][%s] [%s, %d]", obj->AccountID, obj->Name, kSource,
                    __LINE__);
        return;
    }
    if (expiry < 1)
    {
        const int64_t period = info->PeriodKind == 2   ? int64_t{info->PeriodLength} * 86400
                               : info->PeriodKind == 3 ? int64_t{info->PeriodLength} * 60
                                                       : -1;
        expiry = period < 0 ? 0 : platform::Now() + period;
    }
    AddEntry(UserPeriodList(obj), *obj, code, serial, true, static_cast<int32_t>(expiry), info);
}

void CPexiSystem::SetPexiItemAddPeriodData(OBJECT_DATA* obj, int code, uint64_t serial)
{
    if (obj == nullptr)
        return;
    const CPexiInfo* info = FindPexiInfo(code);
    if (info == nullptr)
    {
        gLog.LogAdd("[SetPexiItemAddPeriodData][PexiSystem][Error] pCPexiInfo is NULL [%s][%s]", obj->AccountID,
                    obj->Name);
        return;
    }
    AddEntry(UserPeriodList(obj), *obj, code, serial, false, 0, info);
}

bool CPexiSystem::ClearPexiPeriodEntry(OBJECT_DATA* obj, int code, uint64_t serial)
{
    PexiPeriodList* list = UserPeriodList(obj);
    if (list == nullptr || !IsPexiSpecialItem(code))
        return false;
    for (PEXI_PERIOD_ENTRY& e : list->Entries)
        if (e.Used == 1 && e.ItemCode == code && e.Serial == serial)
        {
            e = PEXI_PERIOD_ENTRY{};
            return true;
        }
    return false;
}

int CPexiSystem::GetPexiInventoryPosition(OBJECT_DATA* obj, int code, uint64_t serial) const
{
    if (obj == nullptr || obj->Type != OBJ_USER || obj->Connected < PLAYER_PLAYING || obj->pPexiInventory == nullptr)
        return -1;
    for (int slot = 0; slot < kSlots; ++slot)
        if (obj->pPexiInventory[slot].m_Code == code && obj->pPexiInventory[slot].m_Serial == serial)
            return slot;
    return -1;
}

bool CPexiSystem::SetPexiItemExpired(OBJECT_DATA* obj, int code, uint64_t serial)
{
    const int slot = GetPexiInventoryPosition(obj, code, serial);
    if (slot < 0)
        return false;
    obj->pPexiInventory[slot].m_SocketBonus |= PEXI_EXPIRED_MARK;
    return true;
}

void CPexiSystem::GDReqPexiPeriodInsert(OBJECT_DATA* obj, int code, uint64_t serial, int64_t seconds, int64_t expiry)
{
    if (obj == nullptr)
        return;
    KsPexiMsg::GDPeriodInsert msg{};
    msg.h.set(PexiMsg::kHead, 0x21, sizeof(msg));
    msg.index = static_cast<uint16_t>(obj->m_Index);
    PutField(msg.name, obj->Name);
    msg.itemCode = static_cast<uint16_t>(code);
    msg.serial = serial;
    msg.firstTime = static_cast<int32_t>(seconds);
    msg.secondTime = static_cast<int32_t>(expiry);
    SendToStorage(&msg, sizeof(msg));
}

void GDReqPexiPeriodDelete(OBJECT_DATA* obj, int code, uint64_t serial)
{
    if (obj == nullptr)
        return;
    PexiMsg::GDPeriodDelete msg{};
    msg.h.set(PexiMsg::kHead, PexiMsg::kPeriodDelete, sizeof(msg));
    PutField(msg.name, obj->Name);
    msg.index = static_cast<uint16_t>(obj->m_Index);
    msg.code = static_cast<uint16_t>(code);
    msg.serial = static_cast<uint32_t>(serial);
    msg.expired = 1;
    SendToStorage(&msg, sizeof(msg));
}

void CPexiSystem::GCSendPexiPeriodInfo(int index, int position)
{
    if (!gObjIsUserIndex(index) || gObj[index].pPexiInventory == nullptr || position < 0 || position >= kSlots)
        return;
    OBJECT_DATA& obj = gObj[index];
    const CItem& item = obj.pPexiInventory[position];
    const PexiPeriodList* list = UserPeriodList(&obj);
    if (list == nullptr || !item.IsItem())
        return;
    for (const PEXI_PERIOD_ENTRY& e : list->Entries)
    {
        if (e.Used != 1 || e.HasExpiry != 1 || e.ItemCode != item.m_Code || e.Serial != item.m_Serial)
            continue;
        PexiMsg::GCPeriodInfo msg{};
        msg.h.set(PexiMsg::kHead, PexiMsg::kPeriodInfo, sizeof(msg));
        msg.code = e.ItemCode;
        const int found = GetPexiInventoryPosition(&obj, e.ItemCode, e.Serial);
        msg.position = found < 0 ? kNotFound : static_cast<uint16_t>(found);
        msg.expiry = e.Expiry;
        ClientPacketSend(index, &msg, sizeof(msg));
        return;
    }
}

void GCPexiPeriodListSend(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    const PexiPeriodList* list = g_PexiSystem.UserPeriodList(&obj);
    if (list == nullptr)
        return;
    std::vector<PexiMsg::PeriodListRecord> records;
    for (const PEXI_PERIOD_ENTRY& e : list->Entries)
    {
        if (e.Used != 1 || e.HasExpiry != 1)
            continue;
        const int found = g_PexiSystem.GetPexiInventoryPosition(&obj, e.ItemCode, e.Serial);
        records.push_back({e.ItemCode, {0, 0}, e.Expiry, found < 0 ? kNotFound : static_cast<uint16_t>(found), {0, 0}});
    }
    std::vector<uint8_t> frame(sizeof(PexiMsg::GCPeriodListHead) + records.size() * sizeof(PexiMsg::PeriodListRecord));
    PexiMsg::GCPeriodListHead head{};
    head.h.set(PexiMsg::kHead, PexiMsg::kPeriodList, static_cast<uint16_t>(frame.size()));
    head.count = static_cast<uint16_t>(records.size());
    std::memcpy(frame.data(), &head, sizeof(head));
    if (!records.empty())
        std::memcpy(frame.data() + sizeof(head), records.data(), records.size() * sizeof(records[0]));
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void CPexiSystem::CompanionUpkeep(OBJECT_DATA* obj)
{
    if (obj == nullptr)
    {
        gLog.LogAdd("[PexiSystem][Error] lpObj is NULL [%s, %d]", kSource, __LINE__);
        return;
    }
    PexiCombatOptionProc(obj);
    const uint32_t now = GetTickCount();
    if (now - obj->PexiMinuteTick < 60000)
        return;
    CheckPexiConditionMinutes(obj);
    obj->PexiMinuteTick = now;
    PexiPeriodList* list = UserPeriodList(obj);
    if (list == nullptr || list->Owner == nullptr || list->Owner->Type != OBJ_USER ||
        list->Owner->Connected < PLAYER_LOGGED)
        return;
    CheckPexiItemConditionProc(obj);
    const int64_t clock = platform::Now();
    bool expired = false;
    for (PEXI_PERIOD_ENTRY& e : list->Entries)
    {
        if (e.Used != 1)
            continue;
        if (e.HasExpiry == 1)
        {
            if (e.Expiry > clock)
                continue;
            if (IsValidItemCode(e.ItemCode))
                gLog.LogAdd("[PexiSystem][Expired] [%s][%s] Item:[%d(%s)] serial:[%u] ExpireDate:[%u(%s)]",
                            obj->AccountID, obj->Name, e.ItemCode, ItemName(e.ItemCode),
                            static_cast<uint32_t>(e.Serial), static_cast<uint32_t>(e.Expiry),
                            ExpiryText(e.Expiry).c_str());
            else
                gLog.LogAdd("[PexiSystem][Error][Expired] [%s][%s] pItemAttribute is NULL [%s, %d]", obj->AccountID,
                            obj->Name, kSource, __LINE__);
            SetPexiItemExpired(obj, e.ItemCode, e.Serial);
            GDReqPexiPeriodDelete(obj, e.ItemCode, e.Serial);
            e = PEXI_PERIOD_ENTRY{};
            expired = true;
            continue;
        }
        if (e.Info == nullptr)
        {
            gLog.LogAdd("[PexiSystem][Error] pCPexiInfo is NULL [%s][%s] [%s, %d]", obj->AccountID, obj->Name, kSource,
                        __LINE__);
            break;
        }
        if (IsPexiOptionDateOver(e.Info->OptionStart, e.Info->OptionEnd))
        {
            SetPexiItemExpired(obj, e.ItemCode, e.Serial);
            e = PEXI_PERIOD_ENTRY{};
            expired = true;
        }
    }
    if (expired)
    {
        GCPexiInventoryListSend(obj->m_Index);
        GCPexiPeriodListSend(obj->m_Index);
    }
}

// --- inventory load and save

void GDReqLoadPexiInventory(OBJECT_DATA* obj)
{
    if (obj == nullptr || obj->Connected != PLAYER_PLAYING)
        return;
    KsItemBoxMsg::GDLoad msg{};
    msg.h.set(KsItemBoxMsg::kPexiLoadHead, sizeof(msg));
    PutField(msg.account, obj->AccountID);
    PutField(msg.name, obj->Name);
    msg.index = static_cast<int16_t>(obj->m_Index);
    SendToStorage(&msg, sizeof(msg));
}

void DGLoadPexiInvenItem(const uint8_t* frame, int size)
{
    if (const LoadFailedFrame* failed = AsLoadFailedFrame(frame, size))
    {
        // Not loaded, so never saved over what is stored.
        if (gObjIsUserIndex(failed->index))
            gLog.LogAddColor(LOG_RED, "[PexiInvenItem] [%s][%s] could not be read by the storage service: not loaded",
                             gObj[failed->index].AccountID, gObj[failed->index].Name);
        return;
    }
    const auto* answer = AnswerFrame<KsItemBoxMsg::DGPexiBox>(frame, size, "DGLoadPexiInvenItem");
    OBJECT_DATA* user = answer != nullptr ? AnswerUser(answer->index) : nullptr;
    if (user == nullptr)
        return;
    OBJECT_DATA& obj = *user;
    obj.PexiInventoryLoaded = 1;
    int count = 0;
    for (int slot = 0; slot < kSlots; ++slot)
    {
        obj.pPexiInventory[slot].Clear();
        CItem item;
        if (!DecodeCompanion(obj, answer->items + slot * KsItemBoxMsg::kItemRecord, slot, item))
            continue;
        if (g_PexiSystem.IsPexiSpecialItem(item.m_Code))
            ApplyOptionPeriod(obj, item);
        obj.pPexiInventory[slot] = item;
        ++count;
    }
    for (int slot = 0; slot < kSlots; ++slot)
    {
        const CItem& item = obj.pPexiInventory[slot];
        if (item.IsItem() && g_PexiSystem.IsPexiItemCode(item.m_Code) && item.m_Socket[0] * 256 + item.m_Socket[1] > 16383)
            gLog.LogAdd("[PexiSystem][Error] [%s][%s] DGLoadPexiInvenItem() pCPexiInfo is NULL %d", obj.AccountID,
                        obj.Name, __LINE__);
    }
    gLog.LogAdd("PexiInventory Load Complete");
    gLog.LogAdd("[PexiInvenItem] [%s][%s] ItemCount[%d] Pexi Item Load Complete.", obj.AccountID, obj.Name, count);
    GCPexiInventoryListSend(obj.m_Index);
    obj.PexiMinuteTick = GetTickCount();
    // The period list, and after it the condition progress, are asked for once the companions they are
    // checked against are in place: an answer checked against an empty inventory would delete every record.
    ReqPexiPeriodItemInfo(obj);
}

void GDReqSavePexiInvenItem(OBJECT_DATA* obj)
{
    if (obj == nullptr || !gObjIsUserIndex(obj->m_Index) || obj->Connected != PLAYER_PLAYING ||
        obj->PexiInventoryLoaded != 1 || obj->pPexiInventory == nullptr)
        return;
    for (int slot = 0; slot < kSlots; ++slot)
        if (obj->pPexiInventory[slot].IsItem())
            LogSavedItem(*obj, slot, obj->pPexiInventory[slot]);
    gLog.LogAdd("[PexiInvenItem] [%s][%s] Pexi Item Save Complete.", obj->AccountID, obj->Name);
    auto msg = std::make_unique<KsItemBoxMsg::GDPexiSave>();
    std::memset(msg.get(), 0, sizeof(*msg));
    msg->h.set(KsItemBoxMsg::kPexiSaveHead, sizeof(*msg));
    PutField(msg->account, obj->AccountID);
    std::memcpy(msg->name, obj->Name, std::min(std::strlen(obj->Name), sizeof(msg->name)));
    ItemListToDbBytes(msg->items, obj->pPexiInventory, kSlots);
    SaveOnStorageLink(msg.get(), sizeof(*msg));
}

void GDReqSavePexiConditionInfo(OBJECT_DATA* obj)
{
    // Progress not loaded yet is never written over the stored one.
    if (obj == nullptr || !gObjIsUserIndex(obj->m_Index) || obj->Connected != PLAYER_PLAYING ||
        obj->pPexiInventory == nullptr || obj->PexiConditionLoaded != 1)
        return;
    PexiMsg::GDConditionSave msg{};
    msg.h.set(PexiMsg::kHead, PexiMsg::kConditionSave, sizeof(msg));
    PutField(msg.name, obj->Name);
    for (int slot = 0; slot < 2; ++slot)
    {
        msg.records[slot].slot = static_cast<uint8_t>(slot);
        const CItem& item = obj->pPexiInventory[slot];
        if (!item.IsItem())
            continue;
        const CPexiInfo* info = g_PexiSystem.FindPexiInfo(item.m_Code);
        if (info == nullptr)
            return;
        if (info->ConditionType >= 5 && info->ConditionType <= 7)
        {
            msg.records[slot].type = static_cast<uint8_t>(info->ConditionType);
            msg.records[slot].progress = static_cast<uint16_t>(obj->CompanionOptions[slot].Progress);
        }
    }
    SaveOnStorageLink(&msg, sizeof(msg));
}

void DGAnsPexiPeriodItemInfo(const uint8_t* frame, int size)
{
    constexpr int kHeadSize = static_cast<int>(sizeof(KsPexiMsg::DGPeriodsHead));
    const auto* head = AnswerFrame<KsPexiMsg::DGPeriodsHead>(frame, size, "DGAnsPexiPeriodItemInfo");
    if (head == nullptr)
        return;
    OBJECT_DATA* user = nullptr;
    if (gObjIndexInRange(head->index) && gObjInMapServerMove(gObj[head->index]))
    {
        gLog.LogAddColor(255, "[InventoryMoveItem] Can't move item in inventory - MapServerMove");
        return;
    }
    if (gObjIsUserIndex(head->index) && gObj[head->index].Connected >= PLAYER_CONNECTED &&
        gObj[head->index].AccountID[0] != '\0' && gObj[head->index].pPexiInventory != nullptr)
        user = &gObj[head->index];
    if (user == nullptr)
        return;
    OBJECT_DATA& obj = *user;
    if (head->result == 0)
    {
        gLog.LogAdd("[PexiSystem][Error][DGAnsPexiPeriodItemInfo] Pexi Period Info Load Fail!! [%s][%s] %s %d",
                    obj.AccountID, obj.Name, kSource, __LINE__);
        return;
    }
    const int count = head->count;
    if (count > KsPexiMsg::kPeriodsMax)
    {
        gLog.LogAdd("[VuziruvCase][Error][DGAnsPexiPeriodItemInfo] higher than MAX_PEXI_INVENTORY [%s][%s][%d] %s %d",
                    obj.AccountID, obj.Name, count, kSource, __LINE__);
        return;
    }
    if (size < kHeadSize + count * static_cast<int>(sizeof(KsPexiMsg::PeriodRecord)))
    {
        gLog.LogAddColor(LOG_RED, "error-L2 : [DGAnsPexiPeriodItemInfo] %d records do not fit in %d bytes", count,
                         size);
        return;
    }
    std::vector<KsPexiMsg::PeriodRecord> records(static_cast<size_t>(count));
    if (count > 0)
        std::memcpy(records.data(), frame + kHeadSize, records.size() * sizeof(records[0]));
    PexiPeriodList* list = g_PexiSystem.UserPeriodList(&obj);
    std::vector<KsPexiMsg::PeriodRecord> kept;
    bool askAgain = false;
    for (KsPexiMsg::PeriodRecord r : records)
    {
        // The delete names the record as it is stored: a category-13 code moves to 16 only here.
        const uint16_t storedCode = r.itemCode;
        r.itemCode = static_cast<uint16_t>(MovedCode(r.itemCode));
        CItem* found = nullptr;
        for (int slot = 0; slot < kSlots && found == nullptr; ++slot)
        {
            CItem& item = obj.pPexiInventory[slot];
            if (item.IsItem() && item.m_Code == r.itemCode && static_cast<uint32_t>(item.m_Serial) == r.serial &&
                IsPeriodCompanion(item.m_Code))
                found = &item;
        }
        if (found != nullptr)
        {
            if (IsExpired(*found))
            {
                found->m_SocketBonus &= static_cast<uint8_t>(~PEXI_EXPIRED_MARK);
                gLog.LogAdd("[PexiSystem][PexiItemPeriodReset] [%s][%s] DGAnsPexiPeriodItemInfo() Item:[%d(%s)] Sn:[%u]",
                            obj.AccountID, obj.Name, r.itemCode, ItemName(r.itemCode), r.serial);
            }
            kept.push_back(r);
            continue;
        }
        // A record is deleted and the list asked again once; one that comes back all the same is left out, so
        // that the world and the storage service never ask and answer without end.
        const StaleRecord stale = JudgeStaleRecord(list, storedCode, r.serial);
        if (stale == StaleRecord::LeaveOut)
        {
            gLog.LogAdd("[PexiSystem][IncorrectPeriodInfo] [%s][%s] Item:[%d] Sn:[%u] still stored after its delete: "
                        "left out",
                        obj.AccountID, obj.Name, storedCode, r.serial);
            continue;
        }
        askAgain = askAgain || stale == StaleRecord::DeleteAndAskAgain;
        if (IsValidItemCode(r.itemCode))
            gLog.LogAdd("[PexiSystem][IncorrectPeriodInfo] [%s][%s] Item:[%d(%s)] Sn:[%u]", obj.AccountID, obj.Name,
                        r.itemCode, ItemName(r.itemCode), r.serial);
        else
            gLog.LogAdd("[PexiSystem][Error][ChkExpirePexiHasPeriodFlag] [%s][%s] pItemAttribute is NULL [%s, %d]",
                        obj.AccountID, obj.Name, kSource, __LINE__);
        GDReqPexiPeriodDelete(&obj, storedCode, r.serial);
    }
    if (askAgain)
    {
        ReqPexiPeriodItemInfo(obj);
        gLog.LogAdd("[PexiSystem][IncorrectPeriodInfo] ReqPexiPeriodItemInfo [%s][%s]", obj.AccountID, obj.Name);
        return;
    }
    for (const KsPexiMsg::PeriodRecord& r : kept)
        g_PexiSystem.AddPexiItemPeriod(&obj, r.itemCode, r.serial, r.expiry);
    gLog.LogAdd("[PexiSystem] [%s][%s] Count:[%d] Pexi Period Data Load Complete.", obj.AccountID, obj.Name,
                static_cast<int>(kept.size()));
    GCPexiPeriodListSend(obj.m_Index);
    GDReqLoadPexiConditionInfo(obj);
    if (const PexiPeriodList* list = g_PexiSystem.UserPeriodList(&obj))
        if (ChkExpirePexiHasPeriodFlag(obj, *list))
            GCPexiInventoryListSend(obj.m_Index);
}

void DGAnsPexiUseInfo(const uint8_t* frame, int size)
{
    const auto* answer = AnswerFrame<KsPexiMsg::DGConditions>(frame, size, "DGAnsPexiConditionInfo");
    OBJECT_DATA* user = answer != nullptr ? AnswerUser(answer->index) : nullptr;
    if (user == nullptr)
        return;
    OBJECT_DATA& obj = *user;
    if (answer->entries[0].type == KsPexiMsg::kConditionUnread)
    {
        // Not a progress of 0: a save would write it over the stored one.
        gLog.LogAddColor(LOG_RED,
                         "[PexiSystem] [%s][%s] condition progress could not be read by the storage service: not loaded",
                         obj.AccountID, obj.Name);
        return;
    }
    obj.PexiConditionLoaded = 1;
    for (const KsPexiMsg::Condition& c : answer->entries)
    {
        const int slot = c.slotIndex;
        if (slot > 1 || !obj.pPexiInventory[slot].IsItem())
            continue;
        const PEXI_OPTION_STATE& state = obj.CompanionOptions[slot];
        if (state.Info == nullptr)
            break;
        if (c.type != state.Info->ConditionType)
            continue;
        obj.CompanionOptions[slot].Progress = c.value;
        if (g_PexiSystem.ConditionRestored(&obj, slot))
        {
            obj.CompanionOptions[slot].Condition = 1;
            g_PexiSystem.SendConditionState(obj.m_Index, slot, 1);
        }
    }
}
