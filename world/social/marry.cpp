#include "world/social/marry.h"

#include "common/log.h"
#include "platform/path.h"
#include "platform/ticks.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_create.h"
#include "world/base/link_text.h"
#include "world/objects/object_queries.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"
#include "world/objects/formatted_notice.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/viewport_senders.h"

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>

CMarry Marry;

namespace
{
constexpr uint32_t kAcceptWindow = 60000;
constexpr int kInventoryEnd = 204; // positions 0-203 hold the items the rules count
constexpr uint16_t kToInventory = 235;
constexpr int kMaxCategory = 31;
constexpr int kMaxIndex = 511;

bool XmlBool(const pugi::xml_node& node, const char* name)
{
    const char c = node.attribute(name).as_string("")[0];
    return c == '1' || c == 't' || c == 'T' || c == 'y' || c == 'Y';
}

long XmlInt(const pugi::xml_node& node, const char* name)
{
    return std::strtol(node.attribute(name).as_string("0"), nullptr, 0);
}

void ReadItems(const pugi::xml_node& parent, const std::string& path, bool withSide, std::vector<MARRY_ITEM>& out)
{
    out.clear();
    for (pugi::xml_node node = parent.child("Item"); node; node = node.next_sibling("Item"))
    {
        const long cat = XmlInt(node, "ItemCat");
        const long idx = XmlInt(node, "ItemIndex");
        if (cat < 0 || cat > kMaxCategory || idx < 0 || idx > kMaxIndex || ItemAttribute[cat * 512 + idx].Loaded == 0)
        {
            gLog.MsgBox("ERROR - Wrong item in %s file (%ld %ld)", path.c_str(), cat, idx);
            continue;
        }
        MARRY_ITEM item;
        item.Side = withSide ? static_cast<int32_t>(XmlInt(node, "Side")) : 0;
        item.Code = static_cast<uint16_t>(cat * 512 + idx);
        item.Count = static_cast<int32_t>(XmlInt(node, "ItemCount"));
        out.push_back(item);
    }
}

bool IsFemale(const OBJECT_DATA& o)
{
    return o.Class == 2 || o.Class == 5 || o.Class == 7;
}

bool IsMale(const OBJECT_DATA& o)
{
    return o.Class == 0 || o.Class == 1 || o.Class == 3 || o.Class == 4 || o.Class == 6;
}

void Text(int index, int number)
{
    WorldNoticeText(index, number);
}

void ClearProposal(OBJECT_DATA& o)
{
    o.MarryRequested = 0;
    o.MarryRequestIndex = -1;
    o.MarryRequestTime = 0;
    std::memset(o.MarryRequestName, 0, sizeof(o.MarryRequestName));
}

void Fireworks(OBJECT_DATA& o)
{
    const uint8_t frame[7] = {0xC1, 0x07, 0xF3, 0x40, 0, static_cast<uint8_t>(o.X), static_cast<uint8_t>(o.Y)};
    ClientPacketSend(o.m_Index, frame, sizeof(frame));
    GCSendToViewportUsers(&o, frame, sizeof(frame));
}

void Wed(OBJECT_DATA& o, const OBJECT_DATA& spouse, int32_t money)
{
    o.Married = 1;
    std::memset(o.MarryName, 0, sizeof(o.MarryName));
    std::memcpy(o.MarryName, spouse.Name, strnlen(spouse.Name, 10));
    ClearProposal(o);
    o.Money -= money;
    GCMoneySend(o.m_Index, static_cast<uint32_t>(o.Money));
}

void Unwed(OBJECT_DATA& o)
{
    o.Married = 0;
    std::memset(o.MarryName, 0, sizeof(o.MarryName));
}
} // namespace

void CMarry::LoadData(const std::string& path)
{
    CsLock lock(lock_);
    Loaded = false;
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("Error loading %s file (%s)", path.c_str(), result.description());
        return;
    }
    const pugi::xml_node root = doc.child("MarrySystem");
    Enabled = XmlBool(root, "Enable");
    ReqLevel = static_cast<int32_t>(XmlInt(root, "ReqLevel"));
    ReqMoney = static_cast<int32_t>(XmlInt(root, "ReqMoney"));
    const pugi::xml_node place = root.child("Location");
    MapNumber = static_cast<int16_t>(XmlInt(place, "MapNumber"));
    StartX = static_cast<uint8_t>(XmlInt(place, "StartX"));
    StartY = static_cast<uint8_t>(XmlInt(place, "StartY"));
    EndX = static_cast<uint8_t>(XmlInt(place, "EndX"));
    EndY = static_cast<uint8_t>(XmlInt(place, "EndY"));
    const pugi::xml_node wedding = root.child("WeddingSettings");
    Homosexual = XmlBool(wedding, "Homosexual");
    WeddingItemsRequired = XmlBool(wedding, "ReqSpecialItem");
    ReadItems(wedding, path, true, WeddingItems);
    const pugi::xml_node gift = root.child("WeddingGift");
    GiftsEnabled = XmlBool(gift, "Enable");
    ReadItems(gift, path, true, Gifts);
    const pugi::xml_node divorce = root.child("DivorceSettings");
    DivorceAllowed = XmlBool(divorce, "Allow");
    DivorceItemsRequired = XmlBool(divorce, "ReqSpecialItem");
    ReadItems(divorce, path, false, DivorceItems);
    Loaded = true;
}

bool CMarry::InWeddingPlace(const OBJECT_DATA& o) const
{
    return o.MapNumber == MapNumber && o.X >= StartX && o.X <= EndX && o.Y >= StartY && o.Y <= EndY;
}

bool CMarry::HoldsItems(int index, const std::vector<MARRY_ITEM>& list, int side)
{
    CsLock lock(lock_);
    const OBJECT_DATA& o = gObj[index];
    for (const MARRY_ITEM& item : list)
    {
        if (side != 0 && item.Side != side)
            continue;
        int held = 0;
        for (int pos = 0; pos < kInventoryEnd; ++pos)
            held += o.pInventory != nullptr && o.pInventory[pos].IsItem() && o.pInventory[pos].m_Code == item.Code;
        if (held < item.Count)
            return false;
    }
    return true;
}

void CMarry::RemoveItems(int index, const std::vector<MARRY_ITEM>& list, int side)
{
    CsLock lock(lock_);
    OBJECT_DATA& o = gObj[index];
    for (const MARRY_ITEM& item : list)
    {
        if (side != 0 && item.Side != side)
            continue;
        for (int n = 0; n < item.Count; ++n)
            for (int pos = 0; pos < kInventoryEnd; ++pos)
                if (o.pInventory != nullptr && o.pInventory[pos].IsItem() && o.pInventory[pos].m_Code == item.Code)
                {
                    gObjInventoryDeleteItem(index, pos);
                    const uint8_t frame[5] = {0xC1, 0x05, 0x28, static_cast<uint8_t>(pos), 1};
                    ClientPacketSend(index, frame, sizeof(frame));
                    break;
                }
    }
}

void CMarry::MarryRequestCommand(int userIndex, int targetIndex)
{
    if (!gObjIsUserIndex(userIndex) || !gObjIsUserIndex(targetIndex) || gObj[targetIndex].Type != OBJ_USER)
        return;
    OBJECT_DATA& o = gObj[userIndex];
    OBJECT_DATA& t = gObj[targetIndex];
    if (userIndex == targetIndex)
        return Text(userIndex, 393);
    if (!Enabled)
        return Text(userIndex, 373);
    if (o.Married != 0 || t.Married != 0)
        return Text(userIndex, 374);
    if (!Homosexual && (IsFemale(o) == IsFemale(t) || IsMale(o) == IsMale(t)))
        return Text(userIndex, 375);
    if (o.Money < ReqMoney || t.Money < ReqMoney)
        return Text(userIndex, 376);
    if (o.Level < ReqLevel || t.Level < ReqLevel)
        return Text(userIndex, 377);
    if (!InWeddingPlace(o) || !InWeddingPlace(t))
        return Text(userIndex, 378);
    if (WeddingItemsRequired && (!HoldsItems(userIndex, WeddingItems, 1) || !HoldsItems(targetIndex, WeddingItems, 2)))
        return Text(userIndex, 379);
    t.MarryRequested = 1;
    t.MarryRequestIndex = static_cast<int16_t>(userIndex);
    t.MarryRequestTime = GetTickCount();
    std::memset(t.MarryRequestName, 0, sizeof(t.MarryRequestName));
    std::memcpy(t.MarryRequestName, o.Name, strnlen(o.Name, 10));
    WorldNoticeTextNames(targetIndex, 380, {o.Name});
    Text(userIndex, 381);
    gLog.LogAdd("[Marry][%s][%s] Request to marry with [%s][%s]", o.AccountID, o.Name, t.AccountID, t.Name);
}

bool CMarry::AcceptMarriageCommand(int userIndex)
{
    if (!gObjIsUserIndex(userIndex))
        return false;
    OBJECT_DATA& a = gObj[userIndex];
    const int proposer = a.MarryRequestIndex;
    // A proposal whose proposer left (or whose index another player took since) is no proposal.
    if (a.MarryRequested == 0 || !gObjIsUserIndex(proposer) || gObj[proposer].Connected != PLAYER_PLAYING ||
        !SameName(gObj[proposer].Name, a.MarryRequestName, 10))
    {
        ClearProposal(a);
        Text(userIndex, 382);
        return false;
    }
    OBJECT_DATA& p = gObj[proposer];
    if (GetTickCount() - a.MarryRequestTime > kAcceptWindow)
    {
        ClearProposal(a);
        Text(userIndex, 383);
        return false;
    }
    if (a.Married != 0 || p.Married != 0)
    {
        ClearProposal(a);
        Text(userIndex, 374);
        return false;
    }
    if (!InWeddingPlace(a) || !InWeddingPlace(p))
    {
        Text(userIndex, 384);
        return false;
    }
    if (a.Money < ReqMoney || p.Money < ReqMoney)
    {
        Text(userIndex, 385);
        return false;
    }
    if (WeddingItemsRequired && (!HoldsItems(userIndex, WeddingItems, 1) || !HoldsItems(proposer, WeddingItems, 2)))
    {
        Text(userIndex, 386);
        return false;
    }
    if (WeddingItemsRequired)
    {
        RemoveItems(userIndex, WeddingItems, 1);
        RemoveItems(proposer, WeddingItems, 2);
    }
    Wed(a, p, ReqMoney);
    Wed(p, a, ReqMoney);
    Text(userIndex, 387);
    Text(proposer, 388);
    Fireworks(a);
    Fireworks(p);
    if (GiftsEnabled)
    {
        CsLock lock(lock_);
        for (const MARRY_ITEM& gift : Gifts)
            for (int n = 0; n < gift.Count; ++n)
                ItemCreate(gift.Side == 1 ? userIndex : proposer, kToInventory, 0, 0, gift.Code, 0, 0, 0, 0, 0, -1, 0,
                           0, 0, nullptr, 0);
    }
    GCNoticeSendAll(FillTextNames(389, {p.Name, a.Name}).c_str());
    gLog.LogAdd("[Marry] New Marriage: %s [%d]  %s [%d]", p.Name, p.Married, a.Name, a.Married);
    return true;
}

void CMarry::DivorceCommand(int userIndex)
{
    if (!gObjIsUserIndex(userIndex))
        return;
    OBJECT_DATA& o = gObj[userIndex];
    if (o.Married == 0)
        return Text(userIndex, 390);
    if (!DivorceAllowed)
        return Text(userIndex, 614);
    if (DivorceItemsRequired && !HoldsItems(userIndex, DivorceItems, 0))
        return gObjSendFormattedNotice(userIndex, "%s", gLanguage.GetText(391));
    Text(userIndex, 392);
    char spouseName[11] = {};
    std::memcpy(spouseName, o.MarryName, 10);
    const int spouse = gObjFindUserIndexByName(spouseName);
    if (gObjIsUserIndex(spouse))
    {
        Text(spouse, 392);
        Unwed(gObj[spouse]);
    }
    Unwed(o);
    if (DivorceItemsRequired)
        RemoveItems(userIndex, DivorceItems, 0);
    gLog.LogAdd("[Marry] Divorce: [%s] [%d]", o.Name, o.Married);
}
