#include "world/economy/ruud_store.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/base/client_engine.h"
#include "world/items/inventory.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/set_item.h"
#include "world/data/items/xml_list.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/status_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/wire/item_create.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <vector>

CRuudStore g_RuudStore;

namespace
{
#pragma pack(push, 1)
struct PMSG_RUUD_BUY // D0 F0
{
    PBMSG_HEAD2 h;
    uint8_t Guid;
};
static_assert(sizeof(PMSG_RUUD_BUY) == 5);
#pragma pack(pop)

constexpr const char* kSource = "RuudStore";
constexpr uint32_t kKindShop = 3;
constexpr int kAnyClass = 255;
constexpr int kLastGuid = 255;
constexpr uint8_t kEmptySocket = 254;
constexpr uint8_t kNoSocket = 255;
constexpr int kListEntry = 13;
constexpr uint8_t kTalkStore = 0x35;
constexpr uint8_t kListRuud = 0x17;

// Codes whose row is rolled again before every sale.
constexpr int kRerolled[] = {ItemCode(0, 42), ItemCode(0, 44), ItemCode(0, 46), ItemCode(2, 22), ItemCode(3, 19),
                             ItemCode(4, 28), ItemCode(4, 34), ItemCode(5, 41), ItemCode(5, 43)};

bool StartsTrue(const char* text)
{
    const char c = text != nullptr ? text[0] : 0;
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

// The excellent byte of a rolled row by k = rand() % 25.
uint8_t RolledExcellent(int k)
{
    if (k <= 6)
        return static_cast<uint8_t>(32 + k);
    if (k <= 8)
        return 40;
    if (k == 9)
        return 41;
    if (k == 10)
        return 42;
    if (k <= 12)
        return 44;
    if (k <= 16)
        return 48;
    return 56;
}

void SendRefusal(int index, uint8_t result)
{
    uint8_t frame[18] = {0xC1, 0x12, 0xD0, 0xF0, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

bool Playing(const OBJECT_DATA* o)
{
    return o != nullptr && gObjIsUserIndex(o->m_Index) && o->Type == OBJ_USER && o->Connected == PLAYER_PLAYING;
}
} // namespace

void CRuudStore::LoadRuudShop(const std::string& path)
{
    offer_.clear();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("Error loading %s file (%s)", path.c_str(), result.description());
        return;
    }
    const pugi::xml_node root = doc.child("RuudShop");
    enable_ = StartsTrue(root.attribute("Enable").as_string()) ? 1 : 0;
    shopTime_ = root.attribute("ShopTime").as_int();
    int guid = 0;
    for (const pugi::xml_node group : root.children("Character"))
    {
        const int characterClass = group.attribute("Class").as_int();
        ForEachListElement(group, "Item", [&](const pugi::xml_node& n) {
            RUUD_SHOP_ROW row;
            row.Class = characterClass;
            row.Cat = n.attribute("Cat").as_int();
            row.Index = n.attribute("Index").as_int();
            row.Level = n.attribute("Level").as_int();
            row.Skill = n.attribute("Skill").as_int();
            row.Luck = n.attribute("Luck").as_int();
            row.Option = n.attribute("Option").as_int();
            row.Durability = n.attribute("Durability").as_int();
            row.SetItem = n.attribute("SetItem").as_int();
            row.SocketCount = n.attribute("SocketCount").as_int();
            row.Element = n.attribute("Element").as_int();
            row.Price = n.attribute("Price").as_uint();
            AddItem(guid++, row);
        });
    }
}

void CRuudStore::AddItem(int guid, const RUUD_SHOP_ROW& row)
{
    if (offer_.count(guid) != 0)
    {
        gLog.MsgBox("[Ruud Shop] Error: Item already exists (Guid:%d)", guid);
        return;
    }
    // The messages carry the number in one byte: a later row would be listed and bought as another one.
    if (guid > kLastGuid)
    {
        gLog.MsgBox("[Ruud Shop] Error: Item beyond the last row number (Guid:%d)", guid);
        return;
    }
    const int code = row.Cat * MAX_ITEM_INDEX + row.Index;
    if (code < 0 || code >= MAX_ITEM_CODE || ItemAttribute[code].Loaded == 0)
    {
        gLog.MsgBox("[Ruud Shop] Error: Item Not Found (Guid:%d) (ItemID:%d)", guid, code);
        return;
    }
    RUUD_SHOP_ITEM entry;
    entry.Class = static_cast<uint8_t>(row.Class);
    entry.Price = row.Price;
    CItem& item = entry.Item;
    item.m_Level = static_cast<int16_t>(row.Level);
    const int setOption = row.SetItem != 0 ? gSetItemOption.GenSetType(code) : 0;
    uint8_t sockets[MAX_SOCKET_SLOT] = {kNoSocket, kNoSocket, kNoSocket, kNoSocket, kNoSocket};
    uint8_t bonus = item.m_SocketBonus;
    uint8_t open[MAX_SOCKET_SLOT] = {}; // a pentagram item's open slots
    const bool pentagram = ItemAttribute[code].Type != ITEM_TYPE_SOCKET && IsPentagramSlotCode(code);
    if (ItemAttribute[code].Type == ITEM_TYPE_SOCKET)
    {
        const int count = row.SocketCount != 0 ? row.SocketCount : platform::rand() % 5 + 1;
        std::fill_n(sockets, std::clamp(count, 0, MAX_SOCKET_SLOT), kEmptySocket);
        bonus = kNoSocket;
    }
    else if (pentagram)
    {
        if (row.SocketCount == 0)
            gPentagramSystem.RollPentagramSockets(code, open);
        else
            std::fill_n(open, std::clamp(row.SocketCount, 0, MAX_SOCKET_SLOT), 1);
        bonus = static_cast<uint8_t>(row.Element | 0x10);
    }
    else
        std::copy(std::begin(item.m_Socket), std::end(item.m_Socket), sockets);
    item.Build(code, row.Skill, row.Luck, row.Option, 0, setOption, 0, sockets, bonus, 0);
    if (pentagram)
        item.SetPentagramSlots(open);
    offer_[guid] = entry;
}

bool CRuudStore::OpenRuudShop(int npcIndex, OBJECT_DATA* lpObj)
{
    if (!Playing(lpObj) || (lpObj->m_IfState.use & 3) != 0)
        return false;
    OBJECT_DATA& o = *lpObj;
    o.m_IfState.use = 1;
    o.m_IfState.type = kKindShop;
    o.TargetNpcNumber = static_cast<int16_t>(npcIndex);
    o.ShopBuyCount = 0;
    const uint8_t talk[11] = {0xC3, 0x0B, 0x30, kTalkStore};
    ClientPacketSend(o.m_Index, talk, sizeof(talk));

    std::vector<uint8_t> frame(6);
    int count = 0;
    for (const auto& [guid, row] : offer_)
    {
        if (row.Class != o.Class && row.Class != kAnyClass)
            continue;
        uint8_t entry[kListEntry] = {static_cast<uint8_t>(guid)};
        ItemInfoEncode(entry + 1, row.Item);
        frame.insert(frame.end(), std::begin(entry), std::end(entry));
        ++count;
    }
    frame[0] = 0xC2;
    PutBE16(&frame[1], static_cast<int>(frame.size()));
    frame[3] = 0x31;
    frame[4] = kListRuud;
    frame[5] = static_cast<uint8_t>(count);
    ClientPacketSend(o.m_Index, frame.data(), static_cast<int>(frame.size()));
    return true;
}

void CRuudStore::BuyItem(const uint8_t* packet, int length, OBJECT_DATA* lpObj)
{
    const auto* request = ClientFrameAs<PMSG_RUUD_BUY>(packet, length, lpObj != nullptr ? lpObj->m_Index : -1,
                                                       "CRuudStore::BuyItem");
    if (request == nullptr || !Playing(lpObj) || lpObj->lpUserData == nullptr)
        return;
    OBJECT_DATA& o = *lpObj;
    const int index = o.m_Index;
    if (o.CloseType != 255 || o.TargetNpcNumber == -1)
    {
        SendRefusal(index, RUUD_NOT_NOW);
        return;
    }
    if (!gObjFixInventoryPointer(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", kSource, __LINE__);
    if (o.ShopBuyCount == 0)
        o.ShopBuyCount = 1;
    const bool inUse = (o.m_IfState.use & 3) != 0;
    if (o.ShopBuyCount > shopTime_)
    {
        if (inUse && o.m_IfState.type == kKindShop)
        {
            o.TargetNpcNumber = -1;
            o.m_IfState.use = 0;
        }
        SendRefusal(index, RUUD_TIME_OVER);
        return;
    }
    if (inUse && o.m_IfState.type != kKindShop)
    {
        SendRefusal(index, RUUD_NOT_NOW);
        return;
    }
    const auto found = offer_.find(request->Guid);
    if (found == offer_.end())
    {
        SendRefusal(index, RUUD_NO_ROW);
        return;
    }
    RUUD_SHOP_ITEM& row = found->second;
    USER_DATA& user = *o.lpUserData;
    if (static_cast<uint32_t>(user.Ruud) < row.Price)
    {
        SendRefusal(index, RUUD_NO_RUUD);
        return;
    }
    CItem& item = row.Item;
    const ITEM_ATTRIBUTE& attr = ItemAttribute[item.m_Code];
    if (!gObjInventoryHasRoom(index, attr.Height, attr.Width))
    {
        SendRefusal(index, RUUD_NO_ROOM);
        return;
    }
    user.Ruud = static_cast<int32_t>(static_cast<uint32_t>(user.Ruud) - row.Price);
    GCRuudAmountSend(&o, user.Ruud, 0, 0);
    if (std::find(std::begin(kRerolled), std::end(kRerolled), item.m_Code) != std::end(kRerolled))
    {
        item.m_SkillFlag = 1;
        item.m_LuckFlag = platform::rand() % 100 < 60 ? 1 : 0;
        item.m_Excellent = RolledExcellent(platform::rand() % 25);
    }
    if (item.m_Code == ItemCode(14, 390))
        item.m_Durability = 5.0f;
    ItemCreate(index, ITEM_CREATE_RUUD_SHOP, 0, 0, item.m_Code, static_cast<uint8_t>(item.m_Level),
               static_cast<uint8_t>(item.m_Durability), item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel,
               static_cast<int16_t>(index), item.m_Excellent, item.m_SetOption, 0, item.m_Socket, item.m_SocketBonus);
    gLog.LogAddColor(0x8000,
                     "Character:%s ,Type:%d ,Level:%d ,Dur:%d ,Skill:%d ,Luck:%d ,Option:%d ,Exc:%d ,SetOpt:%d ",
                     o.Name, item.m_Code, item.m_Level, static_cast<int>(item.m_Durability), item.m_SkillFlag,
                     item.m_LuckFlag, item.m_OptionLevel, item.m_Excellent, item.m_SetOption);
}

void CGReqRuudStoreBuyItem(const uint8_t* packet, int length, int index)
{
    if (gObjIsUserIndex(index))
        g_RuudStore.BuyItem(packet, length, &gObj[index]);
}
