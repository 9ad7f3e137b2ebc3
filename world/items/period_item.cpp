#include "world/items/period_item.h"

#include "common/log.h"
#include "common/packet_cursor.h"
#include "platform/local_time.h"
#include "world/data/moments.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_add_option.h"
#include "world/data/items/item_attribute.h"
#include "world/items/period_item_protocol.h"
#include "world/wire/client/inventory_list_senders.h"
#include "world/data/object_data.h"
#include "world/objects/buff_operations.h"
#include "world/data/skills/buff_script_loader.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstring>

CPeriodItemEx gPeriodItemEx;

namespace
{
bool IsEnteredUser(const OBJECT_DATA* lpObj)
{
    return lpObj != nullptr && lpObj->Connected >= PLAYER_LOGGED && lpObj->Type == OBJ_USER &&
           lpObj->pInventory != nullptr;
}

const char* ItemName(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].Name : "";
}

int64_t Signed(uint64_t serial)
{
    return static_cast<int64_t>(serial);
}

void ClearEntry(PeriodItemUserRecord& record, PeriodItemEntry& entry)
{
    entry = PeriodItemEntry{};
    if (record.Count > 0)
        --record.Count;
}

void Recalculate(OBJECT_DATA& user)
{
    gMomentFiguresDue.Raise(user.m_Index);
}

void ResendInventory(OBJECT_DATA& user)
{
    GCInventoryListSend(user.m_Index);
}

// The buff of a timed item code: its effect category (the buff's group), when the buff table knows the code.
bool BuffOfItemCode(int code, uint8_t& category)
{
    const BuffEffectInfo* row = gBuffScriptLoader.GetBuffDataFromItemCode(code);
    if (row == nullptr)
        return false;
    category = row->EffectType;
    return true;
}

bool AddPeriodItemBuff(OBJECT_DATA& user, int code, int seconds)
{
    return gObjAddPeriodItemBuffEffect(&user, code, seconds);
}

void RemoveItemBuff(OBJECT_DATA& user, int code)
{
    if (const BuffEffectInfo* row = gBuffScriptLoader.GetBuffDataFromItemCode(code))
        gObjRemoveBuffEffect(&user, row->Index);
}

void DisableItem(CItem& item)
{
    item.m_Period = static_cast<uint8_t>(item.m_Period | PERIOD_EXPIRED);
    item.m_Durability = 0.0f;
    item.m_DamageMin = 0;
    item.m_DamageMax = 0;
}
}

CPeriodItemEx::CPeriodItemEx()
{
    toClient_ = [](int index, const void* frame, int length) { return ClientPacketSend(index, frame, length); };
}

CPeriodItemEx::~CPeriodItemEx() = default;

void CPeriodItemEx::SetClientSender(ClientSender sender)
{
    if (sender)
        toClient_ = std::move(sender);
    else
        toClient_ = [](int index, const void* frame, int length) { return ClientPacketSend(index, frame, length); };
}

void CPeriodItemEx::Initialize()
{
    records_.assign(static_cast<size_t>(std::max(gConfigread.PlayerCount, 0)), PeriodItemUserRecord{});
    dueFloor_.assign(records_.size(), 0);
}

const PeriodItemUserRecord* CPeriodItemEx::GetRecord(int index) const
{
    if (index < 0 || index >= static_cast<int>(records_.size()))
        return nullptr;
    return &records_[static_cast<size_t>(index)];
}

int CPeriodItemEx::RecordIndexOf(const OBJECT_DATA* lpObj) const
{
    if (lpObj == nullptr || lpObj->Type != OBJ_USER)
        return -1;
    // The record belongs to the user while it is in use and carries the user's slot and database number.
    for (size_t i = 0; i < records_.size(); ++i)
    {
        const PeriodItemUserRecord& r = records_[i];
        if (r.InUse == 1 && r.ObjectIndex == lpObj->m_Index && r.DBNumber == lpObj->DBNumber)
            return static_cast<int>(i);
    }
    return -1;
}

PeriodItemUserRecord* CPeriodItemEx::RecordOf(const OBJECT_DATA* lpObj)
{
    const int index = RecordIndexOf(lpObj);
    return index >= 0 ? &records_[static_cast<size_t>(index)] : nullptr;
}

int CPeriodItemEx::AddUser(OBJECT_DATA* lpObj)
{
    if (lpObj == nullptr)
        return -1;
    for (size_t i = 0; i < records_.size(); ++i)
    {
        PeriodItemUserRecord& r = records_[i];
        if (r.InUse != 0)
            continue;
        r = PeriodItemUserRecord{};
        r.InUse = 1;
        r.Object = lpObj;
        r.DBNumber = lpObj->DBNumber;
        r.ObjectIndex = static_cast<uint16_t>(lpObj->m_Index);
        r.Count = 0;
        std::memcpy(r.AccountID, lpObj->AccountID, sizeof(r.AccountID) - 1);
        std::memcpy(r.Name, lpObj->Name, sizeof(r.Name) - 1);
        return static_cast<int>(i);
    }
    return -1;
}

int CPeriodItemEx::RemoveUser(OBJECT_DATA* lpObj)
{
    PeriodItemUserRecord* record = RecordOf(lpObj);
    if (record == nullptr)
        return 0;
    *record = PeriodItemUserRecord{};
    return 1;
}

int CPeriodItemEx::FindItemPosition(OBJECT_DATA* lpObj, int code, uint64_t serial) const
{
    if (!IsEnteredUser(lpObj))
        return -1;
    for (int position = 0; position < INVENTORY_POSITIONS; ++position)
    {
        const CItem& item = lpObj->pInventory[position];
        if (item.IsItem() && item.m_Code == code && item.m_Serial == serial)
            return position;
    }
    return -1;
}

void CPeriodItemEx::SendToStorage(const void* frame, int length)
{
    if (toStorage_)
        toStorage_(frame, length);
}

void CPeriodItemEx::SendDelete(const OBJECT_DATA& user, int type, int code, uint64_t serial)
{
    PeriodItemDeleteRequest msg{};
    msg.h.set(PERIOD_ITEM_HEAD, PERIOD_SUB_DELETE, sizeof(msg));
    msg.DBNumber = static_cast<uint32_t>(user.DBNumber);
    msg.ObjectIndex = static_cast<uint16_t>(user.m_Index);
    msg.Serial = serial;
    msg.ItemCode = static_cast<uint16_t>(code);
    msg.Type = static_cast<uint8_t>(type);
    std::memcpy(msg.Name, user.Name, sizeof(msg.Name) - 1);
    SendToStorage(&msg, sizeof(msg));
}

int CPeriodItemEx::AddPeriodItem(OBJECT_DATA* lpObj, int code, uint64_t serial, int duration)
{
    if (!IsEnteredUser(lpObj))
        return 0;
    OBJECT_DATA& user = *lpObj;
    PeriodItemInsertRequest msg{};
    msg.h.set(PERIOD_ITEM_HEAD, PERIOD_SUB_INSERT, sizeof(msg));
    if (serial != 0)
    {
        const int position = FindItemPosition(lpObj, code, serial);
        if (position < 0)
            return 0;
        user.pInventory[position].m_Period = PERIOD_TIME_LIMITED;
        SetPeriodItemInfo(lpObj, code, serial, duration);
        msg.Type = PERIOD_TYPE_ITEM;
        msg.Serial = serial;
    }
    else
    {
        uint8_t category = 0;
        const ItemAddOptionEntry* option = gItemAddOption.GetAddOption(code);
        if (!BuffOfItemCode(code, category) || option == nullptr || !AddPeriodItemBuff(user, code, duration))
            return 0;
        msg.Type = PERIOD_TYPE_BUFF;
        msg.Serial = 0;
        msg.EffectCategory = category;
        msg.EffectType1 = static_cast<uint8_t>(option->Option1);
        msg.EffectType2 = static_cast<uint8_t>(option->Option2);
    }
    const int64_t now = platform::Now();
    msg.SetDate = now;
    msg.ExpiryDate = now + duration;
    msg.DBNumber = static_cast<uint32_t>(user.DBNumber);
    msg.ObjectIndex = static_cast<uint16_t>(user.m_Index);
    std::memcpy(msg.Name, user.Name, sizeof(msg.Name) - 1);
    msg.ItemCode = static_cast<uint16_t>(code);
    msg.Duration = static_cast<uint32_t>(duration);
    gLog.LogAdd("[PeriodItemEx][Insert PeriodItem] Request Insert PeriodItem Data. User Id : %s(%d), Name : %s, "
                "Item : %s(%d), Type : %d, Serial : %" PRId64 ", Duration : %d",
                user.AccountID, user.m_Index, user.Name, ItemName(code), code, msg.Type, Signed(serial), duration);
    SendToStorage(&msg, sizeof(msg));
    return 1;
}

int CPeriodItemEx::SetPeriodItemInfo(OBJECT_DATA* lpObj, int code, uint64_t serial, int duration)
{
    PeriodItemUserRecord* record = RecordOf(lpObj);
    if (record == nullptr)
        return -1;
    int entry = -1;
    for (int i = 0; i < MAX_PERIOD_ITEM_ENTRY; ++i)
    {
        if (record->Entries[i].InUse == 0)
        {
            entry = i;
            break;
        }
    }
    if (entry < 0)
        return -1;
    PeriodItemEntry& e = record->Entries[entry];
    const int64_t now = platform::Now();
    e.InUse = 1;
    e.Type = PERIOD_TYPE_ITEM;
    e.ItemCode = static_cast<uint16_t>(code);
    e.Serial = serial;
    e.SetDate = now;
    e.ExpiryDate = now + duration;
    e.Duration = duration;
    ++record->Count;
    int64_t& floor = dueFloor_[static_cast<size_t>(record - records_.data())];
    floor = std::min(floor, e.ExpiryDate);

    const int position = FindItemPosition(lpObj, code, serial);
    if (position < 0)
    {
        ClearEntry(*record, e);
        return -2;
    }
    CItem& item = lpObj->pInventory[position];
    if ((item.m_Period & PERIOD_TIME_LIMITED) == 0)
        item.m_Period = PERIOD_TIME_LIMITED;
    return entry;
}

int CPeriodItemEx::RemovePeriodInfo(OBJECT_DATA* lpObj, int type, int code, uint64_t serial)
{
    if (!IsEnteredUser(lpObj))
        return 0;
    OBJECT_DATA& user = *lpObj;
    if (type == PERIOD_TYPE_BUFF)
    {
        uint8_t category = 0;
        if (!BuffOfItemCode(code, category))
            return 0;
        RemoveItemBuff(user, code);
    }
    else if (type == PERIOD_TYPE_ITEM)
    {
        if (serial == 0)
            return 0;
        const int position = FindItemPosition(lpObj, code, serial);
        if (position < 0)
            return 0;
        SetDisableItem(lpObj, position);
    }
    gLog.LogAdd("[PeriodItemEx][Delete PeriodItem] Request Delete PeriodItem Data. User Id : %s(%d), Name : %s, "
                "Item : %s(%d), Type : %d, Serial : %" PRId64,
                user.AccountID, user.m_Index, user.Name, ItemName(code), code, type, Signed(serial));
    SendDelete(user, type, code, serial);
    return 1;
}

int CPeriodItemEx::SetDisableItem(OBJECT_DATA* lpObj, int position)
{
    if (!IsEnteredUser(lpObj) || position < 0 || position >= INVENTORY_POSITIONS)
        return 0;
    CItem& item = lpObj->pInventory[position];
    if ((item.m_Period & PERIOD_TIME_LIMITED) == 0)
        return 0;
    DisableItem(item);
    ResendInventory(*lpObj);
    SendPeriodItemList(lpObj);
    return 1;
}

void CPeriodItemEx::CheckExpiredPeriodItem()
{
    const int64_t now = platform::Now();
    for (size_t r = 0; r < records_.size(); ++r)
    {
        PeriodItemUserRecord& record = records_[r];
        if (dueFloor_[r] >= now || record.InUse != 1 || record.Object == nullptr)
            continue;
        OBJECT_DATA& user = *record.Object;
        if (user.Type != OBJ_USER || user.Connected <= PLAYER_CONNECTED)
            continue;
        for (PeriodItemEntry& entry : record.Entries)
        {
            if (entry.InUse == 0 || entry.ExpiryDate >= now)
                continue;
            gLog.LogAdd("[PeriodItemEx][Remove PeriodItem] Expire PeriodItem Data. User Id : %s(%d), Name : %s, "
                        "Item : %s(%d), Type : %d, Serial : %" PRId64 ", ExpireDate : %" PRId64,
                        user.AccountID, user.m_Index, user.Name, ItemName(entry.ItemCode), entry.ItemCode,
                        entry.Type, Signed(entry.Serial), entry.ExpiryDate);
            RemovePeriodInfo(&user, entry.Type, entry.ItemCode, entry.Serial);
            ClearEntry(record, entry);
            gMomentRingLookDue.Raise(user.m_Index);
            Recalculate(user);
        }
        int64_t floor = INT64_MAX;
        for (const PeriodItemEntry& entry : record.Entries)
            if (entry.InUse != 0)
                floor = std::min(floor, entry.ExpiryDate);
        dueFloor_[r] = floor;
    }
}

int CPeriodItemEx::ForceRemoveItem(OBJECT_DATA* lpObj, int code, uint64_t serial)
{
    if (!IsEnteredUser(lpObj) || serial == 0 || FindItemPosition(lpObj, code, serial) < 0)
        return 0;
    OBJECT_DATA& user = *lpObj;
    for (PeriodItemUserRecord& record : records_)
    {
        if (record.InUse != 1 || record.DBNumber != user.DBNumber)
            continue;
        for (PeriodItemEntry& entry : record.Entries)
        {
            if (entry.InUse == 0 || entry.Serial != serial)
                continue;
            gLog.LogAdd("[PeriodItemEx][Remove PeriodItem By Force] Remove PeriodItem Data By Force. User Id : "
                        "%s(%d), Name : %s, Item : %s(%d), Type : %d, Serial : %" PRId64 ", ExpireDate : %" PRId64,
                        user.AccountID, user.m_Index, user.Name, ItemName(entry.ItemCode), entry.ItemCode,
                        entry.Type, Signed(entry.Serial), entry.ExpiryDate);
            SendDelete(user, PERIOD_TYPE_ITEM, entry.ItemCode, entry.Serial);
            ClearEntry(record, entry);
            Recalculate(user);
            return 1;
        }
        return 0;
    }
    return 0;
}

void CPeriodItemEx::CheckItemsWithoutRecord(OBJECT_DATA* lpObj)
{
    const PeriodItemUserRecord* record = RecordOf(lpObj);
    if (record == nullptr || lpObj->pInventory == nullptr)
        return;
    bool changed = false;
    for (int position = 0; position < INVENTORY_POSITIONS; ++position)
    {
        CItem& item = lpObj->pInventory[position];
        if (!item.IsItem() || (item.m_Period & (PERIOD_TIME_LIMITED | PERIOD_EXPIRED)) != PERIOD_TIME_LIMITED)
            continue;
        bool listed = false;
        for (const PeriodItemEntry& entry : record->Entries)
            listed = listed || (entry.InUse != 0 && entry.ItemCode == item.m_Code && entry.Serial == item.m_Serial);
        if (!listed)
        {
            DisableItem(item);
            changed = true;
        }
    }
    if (changed)
        ResendInventory(*lpObj);
}

void CPeriodItemEx::SendEntry(OBJECT_DATA& user, const PeriodItemEntry& entry)
{
    PeriodItemInfo msg{};
    msg.h.set(PERIOD_ITEM_CLIENT_HEAD, 0x12, sizeof(msg));
    msg.ItemCode = entry.ItemCode;
    const int position = FindItemPosition(&user, entry.ItemCode, entry.Serial);
    msg.Position = position >= 0 ? static_cast<uint16_t>(position) : 0xFFFF;
    msg.ExpiryDate = static_cast<uint32_t>(entry.ExpiryDate);
    toClient_(user.m_Index, &msg, sizeof(msg));
}

void CPeriodItemEx::SendPeriodItemList(OBJECT_DATA* lpObj)
{
    PeriodItemUserRecord* record = RecordOf(lpObj);
    if (record == nullptr)
        return;
    PeriodItemListStart start{};
    start.h.set(PERIOD_ITEM_CLIENT_HEAD, 0x11, sizeof(start));
    start.Count = record->Count;
    toClient_(lpObj->m_Index, &start, sizeof(start));
    for (const PeriodItemEntry& entry : record->Entries)
    {
        if (entry.InUse != 0)
            SendEntry(*lpObj, entry);
    }
}

void CPeriodItemEx::SendItemPeriod(OBJECT_DATA* lpObj, int entry)
{
    PeriodItemUserRecord* record = RecordOf(lpObj);
    if (record == nullptr || entry < 0 || entry >= MAX_PERIOD_ITEM_ENTRY || record->Entries[entry].InUse == 0)
        return;
    SendEntry(*lpObj, record->Entries[entry]);
}

int CPeriodItemEx::SendPeriodInfoBySerial(OBJECT_DATA* lpObj, uint64_t serial)
{
    PeriodItemUserRecord* record = RecordOf(lpObj);
    if (record == nullptr)
        return 0;
    for (const PeriodItemEntry& entry : record->Entries)
    {
        if (entry.InUse != 0 && entry.Serial == serial)
        {
            SendEntry(*lpObj, entry);
            return 1;
        }
    }
    return 0;
}

int CPeriodItemEx::SendItemPeriodBySerial(OBJECT_DATA* lpObj, const CItem& item)
{
    return SendPeriodInfoBySerial(lpObj, item.m_Serial);
}

void CPeriodItemEx::InsertAnswer(const uint8_t* frame, size_t length)
{
    const PeriodItemInsertAnswer* msg = FrameAs<PeriodItemInsertAnswer>(frame, length);
    if (msg == nullptr)
    {
        gLog.LogAdd("[PeriodItemEx] insert answer of %zu bytes refused", length);
        return;
    }
    OBJECT_DATA* user = InventoryUser(msg->ObjectIndex);
    if (!IsEnteredUser(user) || msg->Result != 0)
        return;
    gLog.LogAdd("[PeriodItemEx][Insert PeriodItem] OnRequest Insert PeriodItem Data. User Id : %s(%d), Name : %s, "
                "Item : %s(%d), Type : %d, Serial : %" PRId64 ", Duration : %d, Result : %d",
                user->AccountID, user->m_Index, user->Name, ItemName(msg->ItemCode), msg->ItemCode, msg->Type,
                Signed(msg->Serial), msg->Duration, msg->Result);
    if (msg->Type == PERIOD_TYPE_ITEM)
        SendPeriodInfoBySerial(user, msg->Serial);
}

void CPeriodItemEx::SetExpiredItemList(const uint8_t* frame, size_t length)
{
    const PeriodItemExpiredList* msg = FrameAs<PeriodItemExpiredList>(frame, length);
    if (msg == nullptr)
    {
        gLog.LogAdd("[PeriodItemEx] expired item list of %zu bytes refused", length);
        return;
    }
    OBJECT_DATA* user = InventoryUser(msg->ObjectIndex);
    if (!IsEnteredUser(user))
        return;
    const int count = std::min<int>(msg->Count, PERIOD_EXPIRED_LIST_MAX);
    for (int i = 0; i < count; ++i)
    {
        const int position = FindItemPosition(user, msg->ItemCode[i], msg->Serial[i]);
        if (position < 0)
            continue;
        gLog.LogAdd("[PeriodItemEx][SetExpiredItemList] OnRequest Expired Item Set Disable. User Id : %s(%d), "
                    "Name : %s, Item : %s(%d), Serial : %" PRId64,
                    user->AccountID, user->m_Index, user->Name, ItemName(msg->ItemCode[i]), msg->ItemCode[i],
                    Signed(msg->Serial[i]));
        SetDisableItem(user, position);
    }
}

void CPeriodItemEx::SelectItemList(const uint8_t* frame, size_t length)
{
    const PeriodItemListEntry* msg = FrameAs<PeriodItemListEntry>(frame, length);
    if (msg == nullptr)
    {
        gLog.LogAdd("[PeriodItemEx] period item entry of %zu bytes refused", length);
        return;
    }
    OBJECT_DATA* user = InventoryUser(msg->ObjectIndex);
    // An answer for a character that has left the slot meanwhile does not reach its successor.
    if (!IsEnteredUser(user) || static_cast<uint32_t>(user->DBNumber) != msg->DBNumber)
        return;
    const int64_t remaining = msg->ExpiryDate - platform::Now();
    const int seconds = static_cast<int>(remaining);
    bool ok;
    if (msg->Type == PERIOD_TYPE_BUFF)
        ok = AddPeriodItemBuff(*user, msg->ItemCode, seconds);
    else if (msg->Type == PERIOD_TYPE_ITEM)
        ok = SetPeriodItemInfo(user, msg->ItemCode, msg->Serial, seconds) >= 0;
    else
        return;
    gLog.LogAdd(ok ? "[PeriodItemEx][SelectItemList] User Id : %s(%d), Name : %s, Item Code : %d(%s), PeriodType : "
                     "%d, Serial : %" PRId64 ", Duration : %d, ExpireDate : %d"
                   : "[PeriodItemEx][SelectItemList] Failed User Id : %s(%d), Name : %s, Item Code : %d(%s), "
                     "PeriodType : %d, Serial : %" PRId64 ", Duration : %d, ExpireDate : %d",
                user->AccountID, user->m_Index, user->Name, msg->ItemCode, ItemName(msg->ItemCode), msg->Type,
                Signed(msg->Serial), seconds, static_cast<int>(msg->ExpiryDate));
}
