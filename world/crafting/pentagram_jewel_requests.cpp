// The errtel put-in, take-out and slot opening of a pentagram item in the bag, and the keeping rate table.
#include "world/crafting/pentagram_checks.h"
#include "common/packet_cursor.h"
#include "platform/crt_random.h"
#include "world/base/client_engine.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/items/pentagram_records.h"
#include "world/wire/item_create.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"

using pentagram::DeleteWithNotice;
using pentagram::InBag;
using pentagram::IsBeginnerErrtel;

namespace
{
constexpr uint32_t kTradeWindow = 1;
constexpr uint32_t kChaosWindow = 7;
constexpr uint32_t kTrainerWindow = 13;
constexpr uint32_t kPentagramMixWindow = 21;
constexpr int kProtectionCharm = ItemCode(14, 320);
constexpr int kBeginnerPentagram = ItemCode(12, 215);
constexpr int kSlotCharmFirst = ItemCode(14, 313);
constexpr int kSlotCharmLast = ItemCode(14, 316);
constexpr int kKeepAlways = 10000;
constexpr int kKeepLevelBelow = 300;

// The socket (0-4) an errtel of the index enters, or -1.
int SocketOfErrtel(int index)
{
    if (index < 231)
        return 0;
    if (index <= 269 && index % 10 != 0)
        return (index - 221) / 10;
    return -1;
}

bool WindowInUse(const OBJECT_DATA& o, uint32_t kind)
{
    return o.m_IfState.use != 0 && o.m_IfState.type == kind;
}

void SendDone(int index, uint8_t result)
{
    const uint8_t frame[5] = {0xC1, 0x05, 0xEC, 0x04, result};
    ClientPacketSend(index, frame, sizeof frame);
}

} // namespace

int CPentagramSystem::PentagramJewel_IN(int index, int pentagramPos, int jewelPos)
{
    OBJECT_DATA* user = pentagram::PlayingUser(index);
    if (user == nullptr || user->pInventory == nullptr)
        return 0;
    OBJECT_DATA& o = *user;
    if (!pentagram::CanAct(o, "PentagramJewel_IN", "OBJST_DELCMD"))
        return 0;
    if (o.pTransaction == TRANSACTION_OPEN)
    {
        gLog.LogAdd("[PentagramJewel_IN][Fail][%s][%s] Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    o.m_IfState.type);
        return 0;
    }
    if (WindowInUse(o, kTradeWindow))
    {
        gLog.LogAdd("[PentagramJewel_IN][Fail][%s][%s] Can not PentagramJewel_IN using Trade Window", o.AccountID,
                    o.Name);
        return 0;
    }
    if (WindowInUse(o, kChaosWindow))
    {
        gLog.LogAdd("[PentagramJewel_OUT][Fail][%s][%s] Can not PentagramJewel_IN using CHAOSBOX Window", o.AccountID,
                    o.Name);
        return 0;
    }
    if (WindowInUse(o, kTrainerWindow))
    {
        gLog.LogAdd("[PentagramJewel_OUT][Fail][%s][%s] Can not PentagramJewel_IN using DARK_TRAINER Window",
                    o.AccountID, o.Name);
        return 0;
    }
    if (WindowInUse(o, kPentagramMixWindow))
    {
        gLog.LogAdd("[PentagramJewel_OUT][Fail][%s][%s] Can not PentagramJewel_IN using PENTAGRAMMIXBOX Window",
                    o.AccountID, o.Name);
        return 0;
    }
    if (!InBag(pentagramPos))
    {
        gLog.LogAdd("[PentagramJewel_IN][Fail][%s][%s] Invalid iPentagramItemPos ", o.AccountID, o.Name);
        return 0;
    }
    if (!InBag(jewelPos))
    {
        gLog.LogAdd("[PentagramJewel_IN][Fail][%s][%s] Invalid iJewelItemPos", o.AccountID, o.Name);
        return 0;
    }
    CItem& pentagramItem = o.pInventory[pentagramPos];
    const CItem& errtel = o.pInventory[jewelPos];
    if (IsBeginnerErrtel(errtel.m_Code) && pentagramItem.m_Code != kBeginnerPentagram)
    {
        gLog.LogAdd("[PentagramJewel_IN][Fail][%s][%s] Error - Not Beginner PentagramItem!!", o.AccountID, o.Name);
        return 0;
    }
    if (!pentagramItem.IsItem() || !errtel.IsItem())
    {
        gLog.LogAdd("[PentagramJewel_IN] PentagramItem Is Not Exist [%s][%s]", o.AccountID, o.Name);
        return 0;
    }
    if (!IsPentagramItem(pentagramItem) || !IsErrtel(errtel.m_Code))
        return 0;
    const int socket = SocketOfErrtel(ItemIndex(errtel.m_Code));
    if (socket < 0)
        return 0;
    if (pentagramItem.m_Socket[socket] != PENTAGRAM_SOCKET_OPEN)
    {
        gLog.LogAdd("[PentagramJewel_IN] PentagramItem Socket is Not Empty [%s][%s]", o.AccountID, o.Name);
        return 0;
    }
    const int jewelIndex = FreeJewelIndex(index, PENTAGRAM_INVENTORY_TABLE);
    const PentagramJewelRecord* table = PentagramJewelTable(o, PENTAGRAM_INVENTORY_TABLE);
    if (jewelIndex < 0 || FindPentagramJewel(table, PENTAGRAM_JEWEL_FREE) < 0)
        return 0;

    uint8_t ranks[10];
    for (int k = 0; k < 5; ++k)
    {
        ranks[2 * k] = errtel.m_Socket[k] & 0x0F;
        ranks[2 * k + 1] = errtel.m_Socket[k] >> 4;
    }
    const int category = ItemCategory(errtel.m_Code);
    const int itemIndex = ItemIndex(errtel.m_Code);
    const uint8_t mainAttribute = errtel.m_SocketBonus;
    const int level = errtel.m_Level;
    pentagramItem.m_Socket[socket] = static_cast<uint8_t>(jewelIndex);
    AddPentagramJewelInfo(index, PENTAGRAM_INVENTORY_TABLE, jewelIndex, category, itemIndex, mainAttribute, level,
                          ranks);
    DeleteWithNotice(index, jewelPos, 0);

    PacketWriter w = PacketWriter::Frame(0xC1, 0xEC, 0x00);
    w.Put<uint8_t>(1).Put<uint8_t>(PENTAGRAM_INVENTORY_TABLE).Put<uint8_t>(static_cast<uint8_t>(jewelIndex));
    w.Put<uint8_t>(mainAttribute).Put<uint8_t>(static_cast<uint8_t>(category));
    w.Put<uint16_t>(static_cast<uint16_t>(itemIndex));
    w.Put<uint8_t>(static_cast<uint8_t>(level)).PutBytes(ranks, sizeof ranks);
    w.Finish();
    ClientPacketSend(index, w.Data(), static_cast<int>(w.Size()));
    GCInventoryItemOneSend(index, pentagramPos);
    SendDone(index, 1);
    const uint8_t* k = ranks;
    gLog.LogAdd("[PentagramJewel_IN] User:%s(%s) Item:%s, \t\t\t BonusOption[%d] JewelType:%d, JewelIndex:%d, "
                "DBIndex:%d, MainAttribute:%d, CurRank:%d, 1RankN/L:%d, 2RankN/L:%d, 3RankN/L:%d, 4RankN/L:%d, "
                "5RankN/L:%d",
                o.AccountID, o.Name, PentagramItemLogFields(pentagramItem).c_str(), pentagramItem.m_SocketBonus,
                category, itemIndex, jewelIndex, mainAttribute & 0x0F, mainAttribute >> 4, k[1] * 16 + k[0],
                k[3] * 16 + k[2], k[5] * 16 + k[4], k[7] * 16 + k[6], k[9] * 16 + k[8]);
    return 1;
}

int CPentagramSystem::PentagramJewel_OUT(int index, int pentagramPos, int socket, int charmPos)
{
    if (!gObjIsUserIndex(index) || gObj[index].Type != OBJ_USER || gObj[index].pInventory == nullptr)
        return 0;
    OBJECT_DATA& o = gObj[index];
    if (!InBag(pentagramPos))
    {
        gLog.LogAdd("[PentagramJewel_OUT][Fail][%s][%s] Invalid iPentagramItemPos", o.AccountID, o.Name);
        return 0;
    }
    if (o.pTransaction == TRANSACTION_OPEN)
    {
        gLog.LogAdd("[PentagramJewel_OUT][Fail][%s][%s] Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    o.m_IfState.use);
        return 0;
    }
    const bool charm = charmPos >= 0 && charmPos <= pentagram::kBagEnd;
    if (charm && o.pInventory[charmPos].m_Code != kProtectionCharm)
    {
        gLog.LogAdd("[PentagramJewel_OUT][Fail][%s][%s] Invalid SoulCharmItem", o.AccountID, o.Name);
        return 0;
    }
    CItem& pentagramItem = o.pInventory[pentagramPos];
    if (!IsPentagramItem(pentagramItem) || socket < 0 || socket > 4 ||
        pentagramItem.m_Socket[socket] >= PENTAGRAM_SOCKET_OPEN)
        return 0;
    PentagramJewelRecord* table = PentagramJewelTable(o, PENTAGRAM_INVENTORY_TABLE);
    const int slot = FindPentagramJewel(table, pentagramItem.m_Socket[socket]);
    if (slot < 0)
        return 0;
    const PentagramJewelRecord r = table[slot];
    int ranks = 0;
    for (int k = 0; k < 5; ++k)
        ranks += (r.Ranks[2 * k] & 0x0F) != 0x0F ? 1 : 0;
    const PentagramJewelOutRate* row = FindJewelOutRate(ranks, r.JewelLevel);
    if (row == nullptr || row->Rate == 0)
        return 0;
    const int chance =
        charm || ItemAttribute[pentagramItem.m_Code].RequireLevel < kKeepLevelBelow ? kKeepAlways : row->Rate;
    const bool kept = platform::rand() % 10000 < chance;
    const int code = ItemCode(r.ItemType, r.ItemIndex);
    int result = 2;
    if (kept)
    {
        if (!IsValidItemCode(code) ||
            !gObjInventoryHasRoom(index, ItemAttribute[code].Height, ItemAttribute[code].Width))
            return 100;
        uint8_t sockets[5];
        for (int k = 0; k < 5; ++k)
            sockets[k] = static_cast<uint8_t>(r.Ranks[2 * k + 1] * 16 + r.Ranks[2 * k]);
        ItemCreate(index, ITEM_CREATE_JEWEL_OUT, 0, 0, code, r.JewelLevel,
                   static_cast<uint8_t>(CalcItemDurability(code, r.JewelLevel, 0, 0, nullptr)), 0, 0, 0, -1, 0, 0, 0,
                   sockets, r.MainAttribute);
        gLog.LogAdd("[PentagramJewel_OUT][%s][%s] PentagramJewel Out Success - JewelDBIndex = %d, ItemType = %d, "
                    "ItemIndex = %d, UseSoulCharm = %d ",
                    o.AccountID, o.Name, r.JewelIndex, r.ItemType, r.ItemIndex, charm ? 1 : 0);
        result = 1;
    }
    else
        gLog.LogAdd("[PentagramJewel_OUT][%s][%s] PentagramJewel Out Fail - JewelDBIndex = %d, ItemType = %d, "
                    "ItemIndex = %d, UseSoulCharm = %d",
                    o.AccountID, o.Name, r.JewelIndex, r.ItemType, r.ItemIndex, charm ? 1 : 0);
    pentagramItem.m_Socket[socket] = PENTAGRAM_SOCKET_OPEN;
    if (charm)
    {
        CItem& c = o.pInventory[charmPos];
        if (c.m_Durability <= 1.0f)
            DeleteWithNotice(index, charmPos, 1);
        else
        {
            c.m_Durability -= 1.0f;
            GCInventoryItemOneSend(index, charmPos);
        }
    }
    DelPentagramJewelInfo(index, PENTAGRAM_INVENTORY_TABLE, r.JewelIndex);
    GCInventoryItemOneSend(index, pentagramPos);
    return result;
}

int CPentagramSystem::PentagramSlotOpen(int index, int pentagramPos, int charmPos)
{
    OBJECT_DATA* user = pentagram::PlayingUser(index);
    if (user == nullptr || user->pInventory == nullptr)
        return 0;
    OBJECT_DATA& o = *user;
    if (WindowInUse(o, kTradeWindow))
    {
        gLog.LogAdd("[PentagramSlotOpen][Fail][%s][%s] Can not PentagramSlotOpen - using Trade Window", o.AccountID,
                    o.Name);
        return 0;
    }
    if (!InBag(pentagramPos))
    {
        gLog.LogAdd("[PentagramSlotOpen][Fail][%s][%s] Invalid iPentagramItemPos ", o.AccountID, o.Name);
        return 0;
    }
    if (!InBag(charmPos))
    {
        gLog.LogAdd("[PentagramSlotOpen][Fail][%s][%s] Invalid SlotOpenCharmPos", o.AccountID, o.Name);
        return 0;
    }
    CItem& pentagramItem = o.pInventory[pentagramPos];
    const CItem& charm = o.pInventory[charmPos];
    int result = 0;
    if (pentagramItem.IsItem() && charm.IsItem())
    {
        if (!IsPentagramItem(pentagramItem))
            return 0;
        if (charm.m_Code < kSlotCharmFirst || charm.m_Code > kSlotCharmLast)
            return 2;
        const int socket = charm.m_Code - kSlotCharmFirst + 1;
        if (pentagramItem.m_Socket[socket] != PENTAGRAM_SOCKET_CLOSED)
            return 3;
        pentagramItem.m_Socket[socket] = PENTAGRAM_SOCKET_OPEN;
        gLog.LogAdd("[PentagramSlotOpen][%s][%s] Slot Open Success - OpenScrollItemType : %d(%s)", o.AccountID, o.Name,
                    charm.m_Code, ItemAttribute[charm.m_Code].Name);
        DeleteWithNotice(index, charmPos, 1);
        GCInventoryItemOneSend(index, pentagramPos);
        result = 1;
    }
    gLog.LogAdd("[PentagramSlotOpen] User:%s(%s) Item:%s, BonusOption[%d]", o.AccountID, o.Name,
                PentagramItemLogFields(pentagramItem).c_str(), pentagramItem.m_SocketBonus);
    return result;
}
