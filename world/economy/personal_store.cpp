#include "world/economy/personal_store.h"

#include "common/log.h"
#include "common/packet_frame.h"
#include "world/economy/mine_system.h"
#include "world/economy/personal_store_rules.h"
#include "world/base/client_engine.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/pentagram_item.h"
#include "world/wire/service_link_sockets.h"
#include "world/wire/links/warehouse_requests.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/viewport.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/client/viewport_senders.h"
#include "world/wire/client/wire_bytes.h"
#include "world/social/gens_system.h"

#include <algorithm>
#include <cstring>
#include <vector>

using namespace pshop;

namespace
{
#pragma pack(push, 1)
struct PMSG_PSHOP_SETPRICE // C1 3F 01
{
    PBMSG_HEAD2 h;
    uint8_t Pos;
    int32_t Price;
    uint16_t BlessPrice;
    uint16_t SoulPrice;
    uint16_t ChaosPrice;
};
static_assert(sizeof(PMSG_PSHOP_SETPRICE) == 15);

struct PMSG_PSHOP_OPEN // C1 3F 02
{
    PBMSG_HEAD2 h;
    char Title[PSHOP_TITLE_LENGTH];
};
static_assert(sizeof(PMSG_PSHOP_OPEN) == 40);

struct PMSG_PSHOP_LIST_REQUEST // C1 3F 05
{
    PBMSG_HEAD2 h;
    uint8_t SellerH;
    uint8_t SellerL;
};
static_assert(sizeof(PMSG_PSHOP_LIST_REQUEST) == 6);

// One stored price (C2 E9 answer, C2 EB save).
struct PSHOP_PRICE_RECORD
{
    int32_t Position;
    uint8_t Pad4[4];
    uint64_t Serial;
    int32_t Price;
    int16_t Bless;
    int16_t Soul;
    int16_t Chaos;
    uint8_t Pad26[6];
};
static_assert(sizeof(PSHOP_PRICE_RECORD) == 32);

struct PMSG_PSHOP_PRICES_REQUEST // C1 20 E9
{
    PBMSG_HEAD h;
    char AccountID[11];
    char Name[11];
    uint8_t Pad25[3];
    int32_t Index;
};
static_assert(sizeof(PMSG_PSHOP_PRICES_REQUEST) == 32);

struct PMSG_PSHOP_PRICES_ANSWER_HEAD // C2 E9
{
    PWMSG_HEAD h;
    uint8_t Count;
    uint8_t Pad5[3];
    int32_t Index;
    uint8_t Pad12[4];
};
static_assert(sizeof(PMSG_PSHOP_PRICES_ANSWER_HEAD) == 16);

struct PMSG_PSHOP_PRICES_SAVE // C2 EB
{
    PWMSG_HEAD h;
    uint8_t Count;
    char AccountID[11];
    char Name[11];
    uint8_t Pad27[5];
    PSHOP_PRICE_RECORD Prices[32];
};
static_assert(sizeof(PMSG_PSHOP_PRICES_SAVE) == 1056);
#pragma pack(pop)

constexpr uint8_t kHead = 0x3F;
constexpr int kMinLevel = 6;
constexpr int kPriceLimitPosition = 237;
constexpr int kMaxStoredPrices = 32; // one per position of the shop band
constexpr uint8_t kStoredPricesUnread = 0xFF; // the count of an answer whose read failed
constexpr uint32_t kKindFree = 8; // accepted by the open request as if the interface were free
constexpr int kBuyListHead = 55;
constexpr int kBuyListEntry = 28;
constexpr int kShopsInSightEntry = 38;

void SendPriceResult(int index, uint8_t result, uint8_t position)
{
    const uint8_t frame[6] = {0xC1, 0x06, kHead, 0x01, result, position};
    ClientPacketSend(index, frame, sizeof(frame));
}

void SendOpenResult(int index, uint8_t result)
{
    const uint8_t frame[5] = {0xC1, 0x05, kHead, 0x02, result};
    ClientPacketSend(index, frame, sizeof(frame));
}

bool MapSwitchOff(int index)
{
    return CPersonalStore::MapPermission(gObj[index].MapNumber) == 0;
}

// The two checks of every request on its requester; false (logged) when it is not a playing user.
bool PlayingUser(const OBJECT_DATA& o)
{
    if (!Playing(o))
    {
        gLog.LogAdd("[PShop] ERROR : Index is not CONNECTED : %d", o.m_Index);
        return false;
    }
    if (!IsUser(o))
    {
        gLog.LogAdd("[PShop] ERROR : Index is not CHARACTER : %d", o.m_Index);
        return false;
    }
    return true;
}

void LogFixedPointer(int index, int line)
{
    if (!gObjFixInventoryPointer(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", kSource, line);
}

bool Contains(const int32_t* list, int count, int index)
{
    return std::find(list, list + count, index) != list + count;
}

void ClearViewing(OBJECT_DATA& o)
{
    o.PersonalShopViewing = 0;
    o.PersonalShopViewIndex = -1;
    std::memset(o.PersonalShopViewName, 0, sizeof(o.PersonalShopViewName));
}

void SetTitle(OBJECT_DATA& o, const char* title)
{
    std::memset(o.PersonalShopTitle, 0, sizeof(o.PersonalShopTitle));
    std::memcpy(o.PersonalShopTitle, title, PSHOP_TITLE_LENGTH);
}
} // namespace

uint8_t CPersonalStore::MapPermission(int map)
{
    return gConfigArdo.IsPersonalStoreMap(map) ? 1 : 0;
}

// ---- prices ------------------------------------------------------------------------------------------------

void CPersonalStore::SetItemPriceRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_PSHOP_SETPRICE>(packet, length, index, "CPersonalStore::SetItemPriceRecv");
    if (request == nullptr || !gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const uint8_t position = request->Pos;
    if (MapSwitchOff(index))
    {
        SendPriceResult(index, 0, position);
        return;
    }
    if (!PlayingUser(o))
        return;
    if (o.Level < kMinLevel)
    {
        gLog.LogAdd("[PShop] [%s][%s] ERROR : Level is Under 6 : %d", o.AccountID, o.Name, o.Level);
        SendPriceResult(index, 5, position);
        return;
    }
    if (position >= kPriceLimitPosition)
    {
        gLog.LogAdd("[PShop] [%s][%s] ERROR : Item Position Out of Bound : %d", o.AccountID, o.Name, position);
        SendPriceResult(index, 2, position);
        return;
    }
    CItem& item = o.pInventory[position];
    if (!item.IsItem())
    {
        gLog.LogAdd("[PShop] [%s][%s] ERROR : Item Does Not Exist : %d", o.AccountID, o.Name, position);
        SendPriceResult(index, 3, position);
        return;
    }
    if (IsSerialZeroItemBlocked(item) != 0)
    {
        WorldNoticeText(index, 259);
        GCReFillSend(index, static_cast<int>(o.Life), REFILL_REFUSED, 1, o.Shield);
        gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [PShop] (%s)(%s) Item(%s) Pos(%d)", o.AccountID, o.Name,
                    ItemAttribute[item.m_Code].Name, position);
        return;
    }
    if (gObjInventoryCheckSerialDuplicate(index, item.m_Serial) == 0)
    {
        GCReFillSend(index, static_cast<int>(o.Life), REFILL_REFUSED, 1, o.Shield);
        gLog.LogAdd("error-L2 : CopyItem [%s][%s] return %s %d", o.AccountID, o.Name, kSource, __LINE__);
        return;
    }
    if (request->Price <= 0 && request->BlessPrice == 0 && request->SoulPrice == 0 && request->ChaosPrice == 0)
    {
        gLog.LogAdd("[PShop] [%s][%s] ERROR : Personal Shop Item Price <= 0 : %d and sBlessJewelPrice <= 0 : %d and "
                    "sSoulJewelPrice <= 0 : %d and sChaosJewelPrice <= 0 : %d ",
                    o.AccountID, o.Name, item.m_ShopPrice, item.m_ShopJewelPrice[0], item.m_ShopJewelPrice[1],
                    item.m_ShopJewelPrice[2]);
        SendPriceResult(index, 4, position);
        return;
    }
    if (std::max({request->BlessPrice, request->SoulPrice, request->ChaosPrice}) > kMaxJewelPrice)
    {
        gLog.LogAdd("[PShop] [%s][%s] ERROR : Personal Shop Jewel Price Above %d : BlessJewelPrice : %d, "
                    "SoulJewelPrice : %d, ChaosJewelPrice : %d",
                    o.AccountID, o.Name, kMaxJewelPrice, request->BlessPrice, request->SoulPrice, request->ChaosPrice);
        SendPriceResult(index, 4, position);
        return;
    }
    if (ItemsBlocked(o))
    {
        gLog.LogAdd("[PShop] [%s][%s] ERROR : Item Price Change - Item Block", o.AccountID, o.Name);
        SendPriceResult(index, 6, position);
        return;
    }
    item.m_ShopPrice = request->Price;
    item.m_ShopJewelPrice[0] = static_cast<int16_t>(request->BlessPrice);
    item.m_ShopJewelPrice[1] = static_cast<int16_t>(request->SoulPrice);
    item.m_ShopJewelPrice[2] = static_cast<int16_t>(request->ChaosPrice);
    gLog.LogAdd("[PShop] [%s][%s] Changing Item Price : %d, BlessJewelPrice : %d, SoulJewelPrice : %d, "
                "ChaosJewelPrice : %d (Type:%d (%.31s), Lev:%d, Serial:%llu, Dur:%d",
                o.AccountID, o.Name, item.m_ShopPrice, item.m_ShopJewelPrice[0], item.m_ShopJewelPrice[1],
                item.m_ShopJewelPrice[2], item.m_Code, ItemAttribute[item.m_Code].Name, item.m_Level,
                static_cast<unsigned long long>(item.m_Serial), static_cast<int>(item.m_Durability));
    SendPriceResult(index, 1, position);
}

// ---- opening and closing -------------------------------------------------------------------------------------

void CPersonalStore::SendTitle(int index)
{
    const OBJECT_DATA& o = gObj[index];
    uint8_t frame[52] = {0xC1, 0x34, kHead, 0x10};
    PutBE16(frame + 4, index);
    std::memcpy(frame + 6, o.PersonalShopTitle, PSHOP_TITLE_LENGTH);
    std::memcpy(frame + 42, o.Name, 10);
    GCSendToViewportUsers(&o, frame, sizeof(frame));
}

void CPersonalStore::OpenShopRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_PSHOP_OPEN>(packet, length, index, "CPersonalStore::OpenShopRecv");
    if (request == nullptr || !gObjIsUserIndex(index) || MapSwitchOff(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (!PlayingUser(o))
        return;
    if (o.lpUserData == nullptr || o.lpUserData->AccountUnlocked == 0)
    {
        WorldNoticeText(index, 394);
        SendOpenResult(index, 3);
        return;
    }
    if (RefusedByDuel(o))
        return;
    if (o.Level < kMinLevel)
    {
        gLog.LogAdd("[PShop] [%s][%s] ERROR : Level is Under 6 : %d", o.AccountID, o.Name, o.Level);
        SendOpenResult(index, 2);
        return;
    }
    if (ItemsBlocked(o))
    {
        gLog.LogAdd("[PShop] [%s][%s] ERROR : Cant't Open Shop - Item Block", o.AccountID, o.Name);
        SendOpenResult(index, 3);
        return;
    }
    const int map = o.MapNumber;
    const int mapText = (map >= 18 && map <= 23) || map == 53 ? 115
                        : map == 97                            ? 563
                        : gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD || IsBattlefieldParticipant(o) ? 621
                                                                                                            : 0;
    if (mapText != 0)
    {
        WorldNoticeText(index, mapText);
        SendOpenResult(index, 0);
        return;
    }
    if (g_MineSystem.IsMining(index) || o.pInventory[0].m_Code == ItemCode(0, 41))
    {
        SendOpenResult(index, 4);
        return;
    }
    if (g_GensSystem.IsMapBattleZone(map))
    {
        SendOpenResult(index, 0);
        return;
    }
    bool refused = false;
    if (o.m_IfState.use != 0)
    {
        if (o.m_IfState.use != 1)
        {
            gLog.LogAdd("[PShop] [%s][%s] ERROR : Unknown m_IfState.type : %d", o.AccountID, o.Name,
                        static_cast<int>(o.m_IfState.type));
            return;
        }
        if (o.m_IfState.type != kKindFree)
        {
            gLog.LogAdd("[PShop] [%s][%s] ERROR : m_IfState.type is Using : %d", o.AccountID, o.Name,
                        static_cast<int>(o.m_IfState.type));
            refused = true;
        }
    }
    LogFixedPointer(index, __LINE__);
    if (refused)
    {
        SendOpenResult(index, 0);
        return;
    }
    if (o.pTransaction == TRANSACTION_OPEN)
    {
        gLog.LogAdd("[PShop] [%s][%s] ERROR : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        SendOpenResult(index, 0);
        return;
    }
    SetTitle(o, request->Title);
    if (o.PersonalShopOpen == 0)
    {
        o.PersonalShopOpen = 1;
        SaveStoredPrices(index);
        gLog.LogAdd("[PShop] [%s][%s] Personal Shop Opened", o.AccountID, o.Name);
    }
    else
    {
        SendTitle(index);
        gLog.LogAdd("[PShop] [%s][%s] Personal Shop Already Opened - Changing PShop Name", o.AccountID, o.Name);
    }
    SendOpenResult(index, 1);
}

void CPersonalStore::SendCloseResult(int index)
{
    const OBJECT_DATA& o = gObj[index];
    gLog.LogAdd("[PShop] [%s][%s] Close PShop", o.AccountID, o.Name);
    uint8_t frame[7] = {0xC1, 0x07, kHead, 0x03, 1};
    PutBE16(frame + 5, index);
    ClientPacketSend(index, frame, sizeof(frame));
    GCSendToViewportUsers(&o, frame, sizeof(frame));
}

void CPersonalStore::CloseShop(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (!PlayingUser(o) || RefusedByDuel(o))
        return;
    gLog.LogAdd("[PShop] [%s][%s] Requested to Close PShop", o.AccountID, o.Name);
    o.PersonalShopOpen = 0;
    std::memset(o.PersonalShopTitle, 0, sizeof(o.PersonalShopTitle));
    SendCloseResult(index);
}

void CPersonalStore::StopViewing(int index)
{
    if (gObjIsUserIndex(index) && Playing(gObj[index]))
        ClearViewing(gObj[index]);
}

// ---- the list of a shop ----------------------------------------------------------------------------------------

void CPersonalStore::SendBuyList(int recipient, int seller, uint8_t result, bool refresh)
{
    if (MapSwitchOff(recipient))
        return;
    const uint8_t sub = refresh ? 0x13 : 0x05;
    std::vector<uint8_t> frame(kBuyListHead, 0);
    frame[0] = 0xC2;
    frame[3] = kHead;
    frame[4] = sub;
    frame[5] = result;
    if (result != 1 || !IsSellerIndex(seller))
    {
        PutBE16(&frame[1], kBuyListHead);
        frame[6] = frame[7] = 0xFF;
        if (IsSellerIndex(seller))
            PutBE16(&frame[6], seller);
        ClientPacketSend(recipient, frame.data(), kBuyListHead);
        return;
    }
    const OBJECT_DATA& s = gObj[seller];
    PutBE16(&frame[6], seller);
    std::memcpy(&frame[8], s.Name, 10);
    std::memcpy(&frame[18], s.PersonalShopTitle, PSHOP_TITLE_LENGTH);
    int count = 0;
    for (int position = INVENTORY_SHOP_START; position < INVENTORY_SHOP_END; ++position)
    {
        const CItem& item = s.pInventory[position];
        if (!item.IsItem())
            continue;
        uint8_t entry[kBuyListEntry] = {static_cast<uint8_t>(position)};
        ItemInfoEncode(entry + 1, item);
        PutLE32(entry + 16, static_cast<uint32_t>(item.m_ShopPrice));
        PutLE16(entry + 20, item.m_ShopJewelPrice[0]);
        PutLE16(entry + 22, item.m_ShopJewelPrice[1]);
        PutLE16(entry + 24, item.m_ShopJewelPrice[2]);
        frame.insert(frame.end(), std::begin(entry), std::end(entry));
        ++count;
    }
    frame[54] = static_cast<uint8_t>(count);
    PutBE16(&frame[1], static_cast<int>(frame.size()));
    ClientPacketSend(recipient, frame.data(), static_cast<int>(frame.size()));
    gPentagramSystem.GCPShopPentagramJewelSend(recipient, seller);
}

void CPersonalStore::BuyListRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_PSHOP_LIST_REQUEST>(packet, length, index, "CPersonalStore::BuyListRecv");
    if (request == nullptr || !gObjIsUserIndex(index) || MapSwitchOff(index))
        return;
    const int sellerIndex = request->SellerH * 256 + request->SellerL;
    if (!IsSellerIndex(sellerIndex))
        return;
    OBJECT_DATA& o = gObj[index];
    OBJECT_DATA& s = gObj[sellerIndex];
    if (!Playing(s))
    {
        gLog.LogAdd("[PShop] [%s][%s] PShop List Request Failed : Seller did Not CONNECTED (%d)", o.AccountID, o.Name,
                    sellerIndex);
        SendBuyList(index, sellerIndex, 2, false);
        return;
    }
    if (s.OffLevel != 0)
    {
        SendBuyList(index, sellerIndex, 2, false);
        return;
    }
    if (!IsUser(s))
    {
        gLog.LogAdd("[PShop] [%s][%s] PShop List Request Failed : Seller is Not CHARACTER (%d)", o.AccountID, o.Name,
                    sellerIndex);
        SendBuyList(index, sellerIndex, 2, false);
        return;
    }
    if (!IsUser(o))
    {
        gLog.LogAdd("[PShop] [%s][%s] PShop List Request Failed : Buyer is Not CHARACTER (%d)", o.AccountID, o.Name,
                    sellerIndex);
        SendBuyList(index, sellerIndex, 2, false);
        return;
    }
    const uint8_t prelude[5] = {0xC1, 0x05, 0xFA, 0xA8, 0};
    ClientPacketSend(index, prelude, sizeof(prelude));
    if (Closing(s) || Closing(o))
    {
        gLog.LogAdd(Closing(s) ? "[PShop] [%s][%s] PShop Item Buy Request Failed : Seller is Closing (%d)"
                               : "[PShop] [%s][%s] PShop Item Buy Request Failed : Buyer is Closing (%d)",
                    o.AccountID, o.Name, sellerIndex);
        SendBuyResult(index, -1, PSHOP_BUY_UNUSABLE, 0);
        return;
    }
    if (RefusedByDuel(o))
        return;
    if (gObjInMapServerMove(o) || gObjInMapServerMove(s))
    {
        gLog.LogAdd("[PShop][SuspectCheating] Map Of Move request was trying to Shop List. Buyer ID[%s]Name[%s] "
                    "Seller Name[%s]",
                    o.AccountID, o.Name, s.Name);
        return;
    }
    if (gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD || IsBattlefieldParticipant(o) ||
        IsBattlefieldParticipant(s))
    {
        GCNoticeSend("Not Available in Battle Core", index, 1);
        return;
    }
    if (sellerIndex == index)
    {
        gLog.LogAdd("[PShop] [%s][%s] PShop List Requested to Him(/Her)Self", o.AccountID, o.Name);
        SendBuyList(index, sellerIndex, 2, false);
        return;
    }
    if (s.PersonalShopOpen == 0)
    {
        gLog.LogAdd("[PShop] [%s][%s] PShop List Request Failed : [%s][%s] Did not Open PShop", o.AccountID, o.Name,
                    s.AccountID, s.Name);
        SendBuyList(index, sellerIndex, 3, false);
        return;
    }
    if (ItemsBlocked(s))
    {
        gLog.LogAdd("[PShop] [%s][%s] PShop List Request Failed : [%s][%s] is in Item Block", o.AccountID, o.Name,
                    s.AccountID, s.Name);
        SendBuyList(index, sellerIndex, 4, false);
        return;
    }
    LogFixedPointer(index, __LINE__);
    if (o.pTransaction == TRANSACTION_OPEN)
    {
        gLog.LogAdd("[PShop] [%s][%s] PShop List Request Failed : Requester Transaction == 1, IF_TYPE : %d",
                    o.AccountID, o.Name, static_cast<int>(o.m_IfState.type));
        return;
    }
    gLog.LogAdd("[PShop] [%s][%s] is Receiving PShop List From [%s][%s]", o.AccountID, o.Name, s.AccountID, s.Name);
    o.PersonalShopViewing = 1;
    o.PersonalShopViewIndex = sellerIndex;
    std::memcpy(o.PersonalShopViewName, s.Name, sizeof(o.PersonalShopViewName));
    SendBuyList(index, sellerIndex, 1, false);
}

// ---- the pass of timer 101 ---------------------------------------------------------------------------------------

namespace
{
// Every user's pass reads, for each user in its sight list, whether that user keeps a shop open. No shop opens
// or closes during the pass, so the flags are taken once into a dense table instead of from a record apart
// for every entry of every list.
std::vector<uint8_t> gShopsOpenInPass;
bool gShopPassOpen = false;

bool ShopOpen(int seller)
{
    return gShopPassOpen ? gShopsOpenInPass[static_cast<size_t>(seller)] != 0 : gObj[seller].PersonalShopOpen == 1;
}
} // namespace

void CPersonalStore::ViewportPassBegin()
{
    const int count = ObjectTableCount();
    gShopsOpenInPass.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        gShopsOpenInPass[static_cast<size_t>(i)] = gObj[i].PersonalShopOpen == 1 ? 1 : 0;
    gShopPassOpen = true;
}

void CPersonalStore::ViewportPass(int index)
{
    if (!gObjIsUserIndex(index))
        return;
    OBJECT_DATA& o = gObj[index];
    if (!Playing(o) || !IsUser(o) || o.Teleport != 0 || Closing(o) || o.SightList == nullptr)
        return;
    if (o.PersonalShopViewReset != 0)
    {
        o.VpPShopPlayerCount = 0;
        o.PersonalShopViewReset = 0;
    }
    int32_t fresh[MAX_VIEWPORT];
    int freshCount = 0;
    std::vector<uint8_t> frame(6, 0);
    int added = 0;
    for (int i = 0; i < MAX_VIEWPORT; ++i)
    {
        const VIEWPORT_ENTRY& entry = o.SightList[i];
        if (entry.state != VIEWPORT_KNOWN || entry.type != OBJ_USER || !gObjIndexInRange(entry.index))
            continue;
        if (!ShopOpen(entry.index))
            continue;
        const OBJECT_DATA& seller = gObj[entry.index];
        fresh[freshCount++] = entry.index;
        const int oldCount = o.VpPShopPlayerCount;
        if (oldCount > MAX_VIEWPORT)
        {
            gLog.LogAdd("[PShop] ERROR : lpObj->m_wVpPShopPlayerCount is OUT of BOUND : %d", oldCount);
            continue;
        }
        if (Contains(o.VpPShopPlayerIndex, oldCount, entry.index))
            continue;
        if (added >= MAX_VIEWPORT)
        {
            gLog.LogAdd("[PShop] ERROR : iVpAddCount is OUT of BOUND: %d", added);
            continue;
        }
        uint8_t shop[kShopsInSightEntry] = {};
        PutBE16(shop, entry.index);
        std::memcpy(shop + 2, seller.PersonalShopTitle, PSHOP_TITLE_LENGTH);
        frame.insert(frame.end(), std::begin(shop), std::end(shop));
        ++added;
    }
    std::copy(fresh, fresh + freshCount, o.VpPShopPlayerIndex);
    o.VpPShopPlayerCount = static_cast<uint16_t>(freshCount);
    if (added > 0)
    {
        frame[0] = 0xC2;
        PutBE16(&frame[1], static_cast<int>(frame.size()));
        frame[3] = kHead;
        frame[4] = 0x00;
        frame[5] = static_cast<uint8_t>(added);
        ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
    }
    if (o.PersonalShopViewing == 0)
        return;
    const int sellerIndex = o.PersonalShopViewIndex;
    const bool usable = IsSellerIndex(sellerIndex) && Playing(gObj[sellerIndex]) && IsUser(gObj[sellerIndex]) &&
                        gObj[sellerIndex].PersonalShopOpen == 1 && !Closing(gObj[sellerIndex]) && !Closing(o);
    if (usable)
    {
        if (gObj[sellerIndex].PersonalShopStockChanged != 0)
            SendBuyList(index, sellerIndex, 1, true);
        return;
    }
    ClearViewing(o);
    uint8_t ended[6] = {0xC1, 0x06, kHead, 0x12};
    PutBE16(ended + 4, sellerIndex);
    ClientPacketSend(index, ended, sizeof(ended));
}

void CPersonalStore::ViewportPassDone()
{
    gShopPassOpen = false;
    const int count = ObjectTableCount();
    for (int i = 0; i < count; ++i)
        if (Playing(gObj[i]))
            gObj[i].PersonalShopStockChanged = 0;
}

void CPersonalStore::ViewportPassAll(int count)
{
    ViewportPassBegin();
    for (int i = 0; i < count; ++i)
    {
        if (!gConfigArdo.IsPersonalStoreMap(gObj[i].MapNumber))
            continue;
        ViewportPass(i);
    }
    ViewportPassDone();
}

// ---- stored prices -----------------------------------------------------------------------------------------------

void CPersonalStore::RequestStoredPrices(int index)
{
    if (!gObjIsUserIndex(index) || gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        return;
    OBJECT_DATA& o = gObj[index];
    o.PersonalShopPricesLoaded = 0;
    PMSG_PSHOP_PRICES_REQUEST request{};
    request.h.set(0xE9, sizeof(request));
    std::memcpy(request.AccountID, o.AccountID, 10);
    std::memcpy(request.Name, o.Name, 10);
    request.Index = index;
    wsKestrinLink.SendPacket(&request, sizeof(request));
}

void CPersonalStore::SaveStoredPrices(int index)
{
    if (!gObjIsUserIndex(index) || gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD)
        return;
    const OBJECT_DATA& o = gObj[index];
    PMSG_PSHOP_PRICES_SAVE save{};
    save.h.set(0xEB, sizeof(save));
    std::memcpy(save.AccountID, o.AccountID, 10);
    std::memcpy(save.Name, o.Name, 10);
    int count = 0;
    for (int position = INVENTORY_SHOP_START; position < INVENTORY_SHOP_END; ++position)
    {
        const CItem& item = o.pInventory[position];
        if (!item.IsItem())
            continue;
        PSHOP_PRICE_RECORD& r = save.Prices[count++];
        r.Position = position;
        r.Serial = item.m_Serial;
        r.Price = item.m_ShopPrice;
        r.Bless = item.m_ShopJewelPrice[0];
        r.Soul = item.m_ShopJewelPrice[1];
        r.Chaos = item.m_ShopJewelPrice[2];
    }
    if (count == 0)
        return;
    if (o.PersonalShopPricesLoaded == 0)
    {
        // What the items hold is not what is stored: saved, it would replace the stored prices.
        gLog.LogAdd("[PShop] [%s][%s] stored prices are not loaded: not saved", o.AccountID, o.Name);
        return;
    }
    save.Count = static_cast<uint8_t>(count);
    wsKestrinLink.SendPacket(&save, sizeof(save));
}

void CPersonalStore::DGStoredPricesRecv(const uint8_t* frame, int size)
{
    PMSG_PSHOP_PRICES_ANSWER_HEAD head{};
    if (frame == nullptr || size < static_cast<int>(sizeof(head)))
    {
        gLog.LogAdd("error-L2 : [PShop] stored prices answer of %d bytes is too short", size);
        return;
    }
    std::memcpy(&head, frame, sizeof(head));
    if (head.Count == kStoredPricesUnread && gObjIsUserIndex(head.Index) && gObj[head.Index].pInventory != nullptr)
    {
        // The items keep no stored price and the prices stay unloaded; the owner sees them unpriced.
        OBJECT_DATA& o = gObj[head.Index];
        o.PersonalShopPricesLoaded = 0;
        gLog.LogAdd("[PShop] [%s][%s] stored prices could not be read by the storage service: not loaded",
                    o.AccountID, o.Name);
        SendPriceList(head.Index);
        return;
    }
    if (head.Count > kMaxStoredPrices)
        return;
    const int needed = static_cast<int>(sizeof(head) + head.Count * sizeof(PSHOP_PRICE_RECORD));
    if (size < needed || !gObjIsUserIndex(head.Index))
    {
        gLog.LogAdd("error-L2 : [PShop] stored prices answer of %d bytes for %d entries refused (%d)", size,
                    head.Count, head.Index);
        return;
    }
    OBJECT_DATA& o = gObj[head.Index];
    if (o.pInventory == nullptr)
        return;
    for (int i = 0; i < head.Count; ++i)
    {
        PSHOP_PRICE_RECORD r{};
        std::memcpy(&r, frame + sizeof(head) + i * sizeof(r), sizeof(r));
        if (r.Position < INVENTORY_SHOP_START || r.Position >= INVENTORY_POSITIONS)
            continue;
        CItem& item = o.pInventory[r.Position];
        if (!item.IsItem() || item.m_Serial != r.Serial)
            continue;
        item.m_ShopPrice = r.Price;
        item.m_ShopJewelPrice[0] = r.Bless;
        item.m_ShopJewelPrice[1] = r.Soul;
        item.m_ShopJewelPrice[2] = r.Chaos;
    }
    o.PersonalShopPricesLoaded = 1;
    SendPriceList(head.Index);
}

void CPersonalStore::SendPriceList(int index)
{
    const OBJECT_DATA& o = gObj[index];
    std::vector<uint8_t> frame(8, 0);
    int count = 0;
    for (int position = INVENTORY_SHOP_START; position < INVENTORY_SHOP_END; ++position)
    {
        const CItem& item = o.pInventory[position];
        if (!item.IsItem())
            continue;
        uint8_t entry[20] = {};
        PutLE32(entry, static_cast<uint32_t>(position));
        PutLE32(entry + 8, static_cast<uint32_t>(item.m_ShopPrice));
        PutLE16(entry + 12, item.m_ShopJewelPrice[0]);
        PutLE16(entry + 14, item.m_ShopJewelPrice[1]);
        PutLE16(entry + 16, item.m_ShopJewelPrice[2]);
        frame.insert(frame.end(), std::begin(entry), std::end(entry));
        ++count;
    }
    frame[0] = 0xC2;
    PutBE16(&frame[1], static_cast<int>(frame.size()));
    frame[3] = 0xEC;
    frame[4] = 0x32;
    frame[5] = 1;
    frame[6] = 3;
    frame[7] = static_cast<uint8_t>(count);
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void DGAnsPShopItemValueInfo(const uint8_t* frame, int size)
{
    CPersonalStore::DGStoredPricesRecv(frame, size);
}
