#include "world/economy/vuziruv_case.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "platform/local_time.h"
#include "world/economy/economy_storage_answers.h"
#include "world/data/economy/vuziruv_case_data.h"
#include "world/base/client_engine.h"
#include "world/items/event_inventory.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/pentagram_item.h"
#include "world/items/pexi_inventory.h"
#include "world/wire/item_create.h"
#include "world/wire/service_link_sockets.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/client_frame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

CVuziruvCase g_VuziruvCase;

namespace
{
constexpr uint8_t kHead = 0x4F;
constexpr int64_t kDaySeconds = 86400;
constexpr int64_t kAlertSeconds = 604800;

#pragma pack(push, 1)
struct GDPrefix
{
    PBMSG_HEAD2 h;
    int32_t Index;
    char Account[11];
    char Name[11];
};
static_assert(sizeof(GDPrefix) == 30);

struct StoredRow // 40 bytes, in the list and the add messages
{
    uint8_t StorageType;
    uint8_t RewardSource;
    uint8_t ItemGUID;
    uint8_t Pad3;
    uint16_t ItemID;
    uint8_t Level;
    uint8_t Durability;
    uint8_t Skill;
    uint8_t Luck;
    uint8_t Option;
    uint8_t Excellent;
    uint8_t SetOption;
    uint8_t SocketCount;
    uint8_t SocketBonus;
    uint8_t Pad15;
    uint16_t LinkCategory;
    uint8_t LinkIndex;
    uint8_t Pad19;
    int32_t AuthCode;
    int64_t ReceiveTime;
    int64_t ExpireTime;
};
static_assert(sizeof(StoredRow) == 40);

struct GDList // 00
{
    GDPrefix p;
    uint8_t Pad30[2];
};
static_assert(sizeof(GDList) == 32);

struct GDAdd // 01; the answer echoes it with the result at 30
{
    GDPrefix p;
    uint8_t Result;
    uint8_t Pad31;
    StoredRow Row;
};
static_assert(sizeof(GDAdd) == 72);

struct GDCheckUse // 02
{
    GDPrefix p;
    uint16_t ItemID;
    int32_t ItemGUID;
    int32_t AuthCode;
};
static_assert(sizeof(GDCheckUse) == 40);

struct DGCheckUse
{
    GDPrefix p;
    uint8_t Exists;
    uint8_t Pad31;
    uint16_t ItemID;
    uint8_t Pad34[2];
    int32_t ItemGUID;
    int32_t AuthCode;
};
static_assert(sizeof(DGCheckUse) == 44);

struct GDDelete // 03
{
    PBMSG_HEAD2 h;
    char Account[11];
    char Name[11];
    uint16_t ItemID;
    int32_t ItemGUID;
    int32_t AuthCode;
};
static_assert(sizeof(GDDelete) == 36);

struct DGListHead
{
    PWMSG_HEAD2 h;
    uint8_t Pad5[3];
    int32_t Index;
    char Account[11];
    char Name[11];
    uint8_t Failed;
    uint8_t Count;
};
static_assert(sizeof(DGListHead) == 36);

struct CGUseItem // 4F 02
{
    PBMSG_HEAD2 h;
    uint16_t ItemID;
    uint8_t Pad6[2];
    int32_t ItemGUID;
    int32_t AuthCode;
};
static_assert(sizeof(CGUseItem) == 16);

struct GCListEntry
{
    uint8_t StorageType;
    uint8_t RewardSource;
    uint8_t Pad2[2];
    uint32_t ItemGUID;
    uint8_t Item[12];
    uint32_t AuthCode;
    uint32_t ExpireTime;
};
static_assert(sizeof(GCListEntry) == 28);

struct GCItemAdded // 01
{
    PBMSG_HEAD2 h;
    uint8_t StorageType;
    uint8_t RewardSource;
    uint8_t Pad6[2];
    uint32_t ItemGUID;
    uint8_t Item[12];
    uint32_t AuthCode;
    uint32_t ExpireTime;
};
static_assert(sizeof(GCItemAdded) == 32);

struct GCTakeResult // 02
{
    PBMSG_HEAD2 h;
    uint8_t Result;
    uint8_t StorageType;
    uint16_t ItemID;
    uint32_t AuthCode;
    uint32_t ItemGUID;
};
static_assert(sizeof(GCTakeResult) == 16);

struct GCItemRemoved // 03
{
    PBMSG_HEAD2 h;
    uint8_t StorageType;
    uint8_t Pad5;
    uint16_t ItemID;
    uint32_t AuthCode;
    uint32_t ItemGUID;
};
static_assert(sizeof(GCItemRemoved) == 16);
#pragma pack(pop)

void FillPrefix(GDPrefix& p, uint8_t sub, uint8_t size, const OBJECT_DATA& o)
{
    p.h.set(kHead, sub, size);
    p.Index = o.m_Index;
    std::memcpy(p.Account, o.AccountID, std::min(sizeof(p.Account) - 1, sizeof(o.AccountID)));
    std::memcpy(p.Name, o.Name, std::min(sizeof(p.Name) - 1, sizeof(o.Name)));
}

VUZIRUV_CASE_ITEM RecordOf(const StoredRow& r)
{
    VUZIRUV_CASE_ITEM i;
    i.StorageType = r.StorageType;
    i.RewardSource = r.RewardSource;
    i.ItemGUID = r.ItemGUID;
    i.ItemID = r.ItemID;
    i.Level = r.Level;
    i.Durability = r.Durability;
    i.Skill = r.Skill;
    i.Luck = r.Luck;
    i.Option = r.Option;
    i.Excellent = r.Excellent;
    i.SetOption = r.SetOption;
    i.SocketCount = r.SocketCount;
    i.SocketBonus = r.SocketBonus;
    i.LinkCategory = r.LinkCategory;
    i.LinkIndex = r.LinkIndex;
    i.AuthCode = r.AuthCode;
    i.ReceiveTime = r.ReceiveTime;
    i.ExpireTime = r.ExpireTime;
    return i;
}

// Per object index, a time no occupied entry of that user expires before, so that the expiry check passes
// over the users with nothing due without reading their hundred entries. Only Fill occupies an entry, and
// it lowers the floor; freeing entries leaves it low, which costs one needless look. 0 means look.
std::vector<uint32_t> gExpiryFloor;

void LowerExpiryFloor(int index, uint32_t expire)
{
    if (index < 0)
        return;
    if (static_cast<size_t>(index) >= gExpiryFloor.size())
        gExpiryFloor.resize(static_cast<size_t>(index) + 1, 0);
    gExpiryFloor[static_cast<size_t>(index)] = std::min(gExpiryFloor[static_cast<size_t>(index)], expire);
}

bool NothingDue(int index, int64_t now)
{
    return static_cast<size_t>(index) < gExpiryFloor.size() &&
           static_cast<int64_t>(gExpiryFloor[static_cast<size_t>(index)]) >= now;
}

void Fill(const OBJECT_DATA& o, VUZIRUV_CASE_ENTRY& e, const VUZIRUV_CASE_ITEM& r)
{
    LowerExpiryFloor(o.m_Index, static_cast<uint32_t>(r.ExpireTime));
    e.StorageType = r.StorageType;
    e.RewardSource = r.RewardSource;
    e.ItemGUID = r.ItemGUID;
    e.Item = CVuziruvCase::BuildItem(r);
    e.AuthCode = r.AuthCode;
    e.ReceiveTime = static_cast<uint32_t>(r.ReceiveTime);
    e.ExpireTime = static_cast<uint32_t>(r.ExpireTime);
}

// The user of a storage answer: a user slot that is still connected.
OBJECT_DATA* AnswerUser(int index)
{
    if (!gObjIsUserIndex(index))
        return nullptr;
    OBJECT_DATA& o = gObj[index];
    return o.Type == OBJ_USER && o.Connected >= PLAYER_LOGGED && o.lpUserData != nullptr ? &o : nullptr;
}

bool IsPlaying(const OBJECT_DATA& o)
{
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING && o.lpUserData != nullptr;
}

void SendList(const OBJECT_DATA& o)
{
    std::vector<GCListEntry> entries;
    for (const auto& storage : o.lpUserData->VuziruvCase)
        for (const VUZIRUV_CASE_ENTRY& e : storage)
        {
            if (e.StorageType == 0)
                continue;
            GCListEntry g{};
            g.StorageType = e.StorageType;
            g.RewardSource = e.RewardSource;
            g.ItemGUID = e.ItemGUID;
            ItemInfoEncode(g.Item, e.Item);
            g.AuthCode = static_cast<uint32_t>(e.AuthCode);
            g.ExpireTime = e.ExpireTime;
            entries.push_back(g);
        }
    std::vector<uint8_t> frame(6 + entries.size() * sizeof(GCListEntry), 0);
    PWMSG_HEAD2 h{};
    h.set(kHead, 0x00, static_cast<uint16_t>(frame.size()));
    std::memcpy(frame.data(), &h, sizeof(h));
    frame[5] = static_cast<uint8_t>(entries.size());
    if (!entries.empty())
        std::memcpy(frame.data() + 6, entries.data(), entries.size() * sizeof(GCListEntry));
    ClientPacketSend(o.m_Index, frame.data(), static_cast<int>(frame.size()));
}

void SendAlert(int index, uint8_t value)
{
    const uint8_t frame[5] = {0xC1, 0x05, kHead, 0x04, value};
    ClientPacketSend(index, frame, sizeof(frame));
}

int CountUsed(const VUZIRUV_CASE_ENTRY (&storage)[VUZIRUV_CASE_ENTRIES])
{
    return static_cast<int>(std::count_if(std::begin(storage), std::end(storage),
                                          [](const VUZIRUV_CASE_ENTRY& e) { return e.StorageType != 0; }));
}

void SendTakeResult(int index, uint8_t result, const DGCheckUse& a, uint8_t storageType)
{
    GCTakeResult m{};
    m.h.set(kHead, 0x02, sizeof(m));
    m.Result = result;
    m.StorageType = storageType;
    m.ItemID = a.ItemID;
    m.AuthCode = static_cast<uint32_t>(a.AuthCode);
    m.ItemGUID = static_cast<uint32_t>(a.ItemGUID);
    ClientPacketSend(index, &m, sizeof(m));
}

void SendDelete(const OBJECT_DATA& o, const VUZIRUV_CASE_ENTRY& e)
{
    GDDelete m{};
    m.h.set(kHead, 0x03, sizeof(m));
    std::memcpy(m.Account, o.AccountID, std::min(sizeof(m.Account) - 1, sizeof(o.AccountID)));
    std::memcpy(m.Name, o.Name, std::min(sizeof(m.Name) - 1, sizeof(o.Name)));
    m.ItemID = static_cast<uint16_t>(e.Item.m_Code);
    m.ItemGUID = static_cast<int32_t>(e.ItemGUID);
    m.AuthCode = e.AuthCode;
    gLog.LogAdd("[Vuziruv Case] (%s)(%s) Request to Delete Item (ItemID: %d) (ItemGUID: %d) (AuthCode: %d)",
                o.AccountID, o.Name, m.ItemID, m.ItemGUID, m.AuthCode);
    wsKestrinLink.SendPacket(&m, sizeof(m));
}
} // namespace

CItem CVuziruvCase::BuildItem(const VUZIRUV_CASE_ITEM& row)
{
    CItem item;
    const int code = row.ItemID;
    if (!IsValidItemCode(code))
        return item;
    const bool errtel = gPentagramSystem.IsErrtel(code);
    const bool pentagram = gPentagramSystem.IsPentagramItem(code);
    const ITEM_ATTRIBUTE& attr = ItemAttribute[code];
    uint8_t sockets[MAX_SOCKET_SLOT] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    if (errtel)
        sockets[0] = 1;
    else if (attr.KindA == 12 && attr.KindB == 0)
    {
        sockets[0] = static_cast<uint8_t>(row.LinkCategory * 2);
        sockets[1] = row.LinkIndex;
    }
    else
        for (int i = 0; i < std::min<int>(row.SocketCount, MAX_SOCKET_SLOT); ++i)
            sockets[i] = 0xFE;
    item.m_Level = row.Level;
    item.m_Durability = static_cast<float>(CalcItemDurability(code, row.Level, row.Excellent, row.SetOption, nullptr));
    item.Build(code, row.Skill, row.Luck, row.Option, row.Excellent, row.SetOption, 0, sockets,
               errtel || pentagram ? row.SocketBonus : uint8_t{0xFF}, 0);
    return item;
}

VUZIRUV_CASE_ENTRY* CVuziruvCase::FreeEntry(OBJECT_DATA& o, int storageType)
{
    if (o.lpUserData == nullptr || storageType < 1 || storageType > VUZIRUV_CASE_STORAGES)
        return nullptr;
    for (VUZIRUV_CASE_ENTRY& e : o.lpUserData->VuziruvCase[storageType - 1])
        if (e.StorageType == 0)
            return &e;
    return nullptr;
}

VUZIRUV_CASE_ITEM VuziruvCaseItemOf(const CItem& item, uint8_t storageType, uint8_t rewardSource)
{
    VUZIRUV_CASE_ITEM r;
    r.StorageType = storageType;
    r.RewardSource = rewardSource;
    r.ItemID = static_cast<uint16_t>(item.m_Code);
    r.Level = static_cast<uint8_t>(item.m_Level);
    r.Durability = static_cast<uint8_t>(item.m_Durability);
    r.Skill = item.m_SkillFlag;
    r.Luck = item.m_LuckFlag;
    r.Option = item.m_OptionLevel;
    r.Excellent = item.m_Excellent;
    r.SetOption = item.m_SetOption;
    r.SocketCount = static_cast<uint8_t>(std::count(std::begin(item.m_Socket), std::end(item.m_Socket), 0xFE));
    r.SocketBonus = item.m_SocketBonus;
    return r;
}

void CVuziruvCase::GDReqLoadList(int index)
{
    OBJECT_DATA* o = AnswerUser(index);
    if (o == nullptr)
        return;
    o->lpUserData->VuziruvCaseLoaded = 0;
    GDList m{};
    FillPrefix(m.p, 0x00, sizeof(m), *o);
    wsKestrinLink.SendPacket(&m, sizeof(m));
    gLog.LogAdd("[Vuziruv Case] (%s)(%s) Request to load Vuziruv Case item list.", o->AccountID, o->Name);
}

void CVuziruvCase::GDReqAddItemToStorage(int index, const VUZIRUV_CASE_ITEM& item, int expireDays)
{
    OBJECT_DATA* o = AnswerUser(index);
    if (o == nullptr || o->lpUserData->VuziruvCaseLoaded == 0 || item.StorageType < 1 || item.StorageType > 2)
        return;
    GDAdd m{};
    FillPrefix(m.p, 0x01, sizeof(m), *o);
    StoredRow& r = m.Row;
    r.StorageType = item.StorageType;
    r.RewardSource = item.RewardSource;
    r.ItemID = item.ItemID;
    r.Level = item.Level;
    r.Durability = item.Durability;
    r.Skill = item.Skill;
    r.Luck = item.Luck;
    r.Option = item.Option;
    r.Excellent = item.Excellent;
    r.SetOption = item.SetOption;
    r.SocketCount = item.SocketCount;
    r.SocketBonus = item.SocketBonus;
    r.LinkCategory = item.LinkCategory;
    r.LinkIndex = item.LinkIndex;
    const int64_t now = platform::Now();
    r.ReceiveTime = now;
    r.ExpireTime = now + static_cast<int64_t>(expireDays) * kDaySeconds;
    wsKestrinLink.SendPacket(&m, sizeof(m));
    gLog.LogAdd("[Vuziruv Case] (%s)(%s) Request to Add item to Storage (Storage Type: %d) (Reward Source: %d) "
                "(ItemID: %d) (ExpireDays: %d)",
                o->AccountID, o->Name, item.StorageType, item.RewardSource, item.ItemID, expireDays);
}

void CVuziruvCase::CGReqUseItem(const uint8_t* packet, int length, int index)
{
    const auto* r = ClientFrameAs<CGUseItem>(packet, length, index, "CVuziruvCase::CGReqUseItem");
    if (r == nullptr || !gObjIsUserIndex(index) || !IsPlaying(gObj[index]))
        return;
    const OBJECT_DATA& o = gObj[index];
    GDCheckUse m{};
    FillPrefix(m.p, 0x02, sizeof(m), o);
    m.ItemID = r->ItemID;
    m.ItemGUID = r->ItemGUID;
    m.AuthCode = r->AuthCode;
    gLog.LogAdd("[Vuziruv Case] (%s)(%s) Request to Use Item (ItemID: %d) (ItemGUID: %d) (AuthCode: %d)",
                o.AccountID, o.Name, m.ItemID, m.ItemGUID, m.AuthCode);
    wsKestrinLink.SendPacket(&m, sizeof(m));
}

void CVuziruvCase::CGReqOpen(int index)
{
    if (!gObjIsUserIndex(index) || !IsPlaying(gObj[index]))
        return;
    const OBJECT_DATA& o = gObj[index];
    const bool loaded = o.lpUserData->VuziruvCaseLoaded != 0;
    const uint8_t frame[5] = {0xC1, 0x05, kHead, 0x05, static_cast<uint8_t>(loaded ? 0 : 1)};
    ClientPacketSend(index, frame, sizeof(frame));
    if (loaded)
        gLog.LogAdd("[Vuziruv Case] (%s)(%s) Open Vuziruv Case.", o.AccountID, o.Name);
    else
        gLog.LogAdd("[Vuziruv Case] (%s)(%s) Open failed - No info from DB.", o.AccountID, o.Name);
}

void CVuziruvCase::CheckExpiredItems()
{
    const int64_t now = platform::Now();
    for (int index = ObjectFirstUserIndex(); index < ObjectTableCount(); ++index)
    {
        OBJECT_DATA& o = gObj[index];
        if (NothingDue(index, now) || !IsPlaying(o) || o.lpUserData->VuziruvCaseLoaded == 0)
            continue;
        uint32_t floor = UINT32_MAX;
        for (int storage = 0; storage < VUZIRUV_CASE_STORAGES; ++storage)
            for (VUZIRUV_CASE_ENTRY& e : o.lpUserData->VuziruvCase[storage])
            {
                if (e.StorageType == 0)
                    continue;
                if (static_cast<int64_t>(e.ExpireTime) >= now)
                {
                    floor = std::min(floor, e.ExpireTime);
                    continue;
                }
                SendDelete(o, e);
                GCItemRemoved m{};
                m.h.set(kHead, 0x03, sizeof(m));
                m.StorageType = e.StorageType;
                m.ItemID = static_cast<uint16_t>(e.Item.m_Code);
                m.AuthCode = static_cast<uint32_t>(e.AuthCode);
                m.ItemGUID = e.ItemGUID;
                ClientPacketSend(index, &m, sizeof(m));
                gLog.LogAdd("[Vuziruv Case] (%s)(%s) Deleted Expired Item (Storage Type: %d) (ItemGUID: %d) "
                            "(AuthCode: %d)",
                            o.AccountID, o.Name, storage, e.ItemGUID, e.AuthCode);
                e.Clear();
            }
        if (static_cast<size_t>(index) >= gExpiryFloor.size())
            gExpiryFloor.resize(static_cast<size_t>(index) + 1, 0);
        gExpiryFloor[static_cast<size_t>(index)] = floor;
    }
}

// ---- storage answers ----------------------------------------------------------------------------------------

void DGAnsVuziruvCaseList(const uint8_t* frame, int size)
{
    if (size < static_cast<int>(sizeof(DGListHead)))
        return;
    DGListHead head{};
    std::memcpy(&head, frame, sizeof(head));
    if (size < static_cast<int>(sizeof(head) + head.Count * sizeof(StoredRow)))
    {
        gLog.LogAddColor(LOG_RED, "[DGAnsVuziruvCaseList] answer of %d bytes is shorter than its %d rows", size,
                         head.Count);
        return;
    }
    OBJECT_DATA* o = AnswerUser(head.Index);
    if (o == nullptr)
        return;
    USER_DATA& u = *o->lpUserData;
    for (auto& storage : u.VuziruvCase)
        for (VUZIRUV_CASE_ENTRY& e : storage)
            e.Clear();
    int counts[2] = {};
    const int64_t now = platform::Now();
    bool expiresSoon = false;
    for (int i = 0; i < head.Count; ++i)
    {
        StoredRow row{};
        std::memcpy(&row, frame + sizeof(head) + i * sizeof(StoredRow), sizeof(row));
        VUZIRUV_CASE_ENTRY* e = CVuziruvCase::FreeEntry(*o, row.StorageType);
        if (e == nullptr)
            continue;
        Fill(*o, *e, RecordOf(row));
        ++counts[row.StorageType - 1];
        expiresSoon = expiresSoon || row.ExpireTime - now < kAlertSeconds;
    }
    u.VuziruvCaseLoaded = 1;
    gLog.LogAdd("[Vuziruv Case] (%s)(%s) Received item list (Character:%d) (Server:%d)", o->AccountID, o->Name,
                counts[1], counts[0]);
    SendList(*o);
    if (expiresSoon)
        SendAlert(o->m_Index, 1);
    const int used1 = CountUsed(u.VuziruvCase[0]);
    const int used2 = CountUsed(u.VuziruvCase[1]);
    if (used1 >= VUZIRUV_CASE_ENTRIES || used2 >= VUZIRUV_CASE_ENTRIES)
        SendAlert(o->m_Index, 1);
    else if (used1 >= 45 || used2 >= 45)
        SendAlert(o->m_Index, 0);
}

void DGAnsVuziruvCaseAddItem(const uint8_t* frame, int size)
{
    if (size < static_cast<int>(sizeof(GDAdd)))
        return;
    GDAdd a{};
    std::memcpy(&a, frame, sizeof(a));
    OBJECT_DATA* o = AnswerUser(a.p.Index);
    if (o == nullptr)
        return;
    if (a.Result == 1)
    {
        gLog.LogAdd("[Vuziruv Case] (%s)(%s) Failed to Add Item to Storage - DB Error", o->AccountID, o->Name);
        return;
    }
    VUZIRUV_CASE_ENTRY* e = CVuziruvCase::FreeEntry(*o, a.Row.StorageType);
    if (e == nullptr)
    {
        gLog.LogAdd("[Vuziruv Case] (%s)(%s) Failed to Add Item to Storage - No space in array", o->AccountID,
                    o->Name);
        return;
    }
    Fill(*o, *e, RecordOf(a.Row));
    gLog.LogAdd("[Vuziruv Case] (%s)(%s) Success to Add Item to Storage (Storage: %d) (Source: %d) (ItemGUID: %d) "
                "(AuthCode: %d)",
                o->AccountID, o->Name, e->StorageType, e->RewardSource, e->ItemGUID, e->AuthCode);
    GCItemAdded m{};
    m.h.set(kHead, 0x01, sizeof(m));
    m.StorageType = e->StorageType;
    m.RewardSource = e->RewardSource;
    m.ItemGUID = e->ItemGUID;
    ItemInfoEncode(m.Item, e->Item);
    m.AuthCode = static_cast<uint32_t>(e->AuthCode);
    m.ExpireTime = e->ExpireTime;
    ClientPacketSend(o->m_Index, &m, sizeof(m));
    SendList(*o);
}

void DGAnsVuziruvCaseUseItem(const uint8_t* frame, int size)
{
    if (size < static_cast<int>(sizeof(DGCheckUse)))
        return;
    DGCheckUse a{};
    std::memcpy(&a, frame, sizeof(a));
    OBJECT_DATA* o = AnswerUser(a.p.Index);
    if (o == nullptr)
        return;
    const int index = o->m_Index;
    USER_DATA& u = *o->lpUserData;
    if (u.VuziruvCaseLoaded == 0)
    {
        gLog.LogAdd("[Vuziruv Case] (%s)(%s) Failed to Add Item to Inventory - Data not loaded from DB", o->AccountID,
                    o->Name);
        return SendTakeResult(index, 1, a, 0);
    }
    VUZIRUV_CASE_ENTRY* found = nullptr;
    for (auto& storage : u.VuziruvCase)
        for (VUZIRUV_CASE_ENTRY& e : storage)
            if (e.StorageType != 0 && e.Item.m_Code == a.ItemID && e.ItemGUID == static_cast<uint32_t>(a.ItemGUID) &&
                e.AuthCode == a.AuthCode)
                found = &e; // the later storage wins
    if (found == nullptr)
    {
        gLog.LogAdd("[Vuziruv Case] (%s)(%s) Failed to Add Item to Inventory - Item not found", o->AccountID, o->Name);
        return SendTakeResult(index, 2, a, 0);
    }
    const uint8_t storageType = found->StorageType;
    if (a.Exists == 0)
    {
        gLog.LogAdd("[Vuziruv Case] (%s)(%s) Failed to Add Item to Inventory - Item not Exists in DB", o->AccountID,
                    o->Name);
        return SendTakeResult(index, 3, a, storageType);
    }
    const CItem& item = found->Item;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    const bool room = attr.KindA == 11   ? gObjEventInventoryHasRoom(index, attr.Height, attr.Width)
                      : attr.KindA == 12 ? gObjPexiInventoryFindFreeSlot(index) >= 0
                                         : gObjInventoryHasRoom(index, attr.Height, attr.Width);
    if (!room)
    {
        gLog.LogAdd("[Vuziruv Case] (%s)(%s) Failed to Add Item to Inventory - Not enough empty space", o->AccountID,
                    o->Name);
        return SendTakeResult(index, 4, a, storageType);
    }
    if (o->m_IfState.use != 0)
    {
        gLog.LogAdd("[Vuziruv Case] (%s)(%s) Failed to Add Item to Inventory - IfState check error", o->AccountID,
                    o->Name);
        return SendTakeResult(index, 5, a, storageType);
    }
    const bool companion = attr.KindA == 12;
    const uint8_t noSockets[MAX_SOCKET_SLOT] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    ItemCreate(index,
               attr.KindA == 11 ? ITEM_CREATE_EVENT_INVENTORY
               : companion      ? ITEM_CREATE_PEXI_INVENTORY
                                : ITEM_CREATE_INVENTORY,
               0, 0, item.m_Code, static_cast<uint8_t>(item.m_Level), static_cast<uint8_t>(item.m_Durability),
               item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, static_cast<int16_t>(index), item.m_Excellent,
               item.m_SetOption, 0, companion ? noSockets : item.m_Socket,
               companion ? uint8_t{0xFF} : item.m_SocketBonus);
    SendDelete(*o, *found);
    found->Clear();
    SendTakeResult(index, 0, a, storageType);
    gLog.LogAdd("[Vuziruv Case] (%s)(%s) Success to Add Item to Inventory (ItemID: %d) (ItemGUID: %d) (AuthCode: %d)",
                o->AccountID, o->Name, a.ItemID, a.ItemGUID, a.AuthCode);
}
