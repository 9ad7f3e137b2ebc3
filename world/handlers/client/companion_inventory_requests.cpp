// The companion inventory's pick-up from the ground (4E 00) and its sale to an NPC shop (4E 09).
#include "world/handlers/client/companion_inventory_requests.h"
#include "world/wire/client/companion_inventory_senders.h"
#include "world/economy/pexi_inventory_list.h"

#include "common/log.h"
#include "world/wire/client/pexi_messages.h"
#include "world/economy/pexi_system.h"
#include "world/economy/shop_mng.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/items/appearance.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/pexi_inventory.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/map.h"
#include "world/objects/map_item.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/join_senders.h"
#include "world/wire/client/pet_window_senders.h"
#include "world/objects/buff_operations.h"
#include "world/wire/links/save_logs.h"

#include <cstring>

namespace
{
constexpr const char* kSource = "protocol";
constexpr uint8_t kFailedPosition = 0xFF;
constexpr int kNoAttackBuff = 98;
constexpr int kLastMap = 116;
constexpr uint32_t kShopInterface = 3;
constexpr int kCompanionKind = 12;

void SendPickUp(int index, uint8_t position, const uint8_t* item)
{
    uint8_t frame[0x11] = {0xC3, static_cast<uint8_t>(item != nullptr ? 0x11 : 5), PexiMsg::kHead, 0x00, position};
    if (item != nullptr)
        std::memcpy(frame + 5, item, CLIENT_ITEM_INFO_SIZE);
    ClientPacketSend(index, frame, frame[1]);
}

void SendSale(int index, uint8_t result, uint32_t money)
{
    uint8_t frame[0x0C] = {0xC1, 0x0C, PexiMsg::kHead, 0x09, result};
    std::memcpy(frame + 8, &money, sizeof(money));
    ClientPacketSend(index, frame, sizeof(frame));
}

// The price the shops pay, 0 when they do not buy the item.
int64_t SalePrice(int code)
{
    if (g_PexiSystem.IsPexiSpecialItem(code))
        return 500000;
    if (g_PexiSystem.IsPexiItemCode(code))
        return 200000;
    if (code == PEXI_ENERGY_ITEM)
        return 300000;
    if (code == PEXI_CHARGED_ENERGY_ITEM)
        return 1000000;
    return 0;
}
} // namespace

void CGPexiItemGetRequest(const uint8_t* packet, int length, int index)
{
    if (length < 6)
    {
        gLog.LogAdd("[PexiSystem] pick-up request of %d bytes refused", length);
        return;
    }
    if (!gObjIsUserIndex(index) || !gObjIsConnected(index))
    {
        gLog.LogAddColor(LOG_RED, "[ERROR] (CGPexiItemGetRequest) gObjIsConnected(aIndex)  == FALSE");
        GCAntiHackKickSend(index);
        return;
    }
    OBJECT_DATA& o = gObj[index];
    if (o.Type != OBJ_USER || o.CloseType != 255 || o.pPexiInventory == nullptr)
        return;
    if (o.PexiInventoryLoaded != 1 || o.Teleport != 0 || gObjHasBuffEffect(&o, kNoAttackBuff))
        return SendPickUp(index, kFailedPosition, nullptr);
    if (o.m_IfState.use == 1)
    {
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(597));
        return SendPickUp(index, kFailedPosition, nullptr);
    }
    if (!gObjFixPexiInventoryPointer(index))
        gLog.LogAdd("[Fix PetInv.Ptr] False Location -  %d", __LINE__);
    if (o.pTransaction == 1)
    {
        gLog.LogAdd("[%s][%s] CGPexiItemGetRequest() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return;
    }
    const int slot = (packet[4] << 8) | packet[5];
    if (slot >= gConfigread.MapItemCount || o.MapNumber > kLastMap || !IsValidMapNumber(o.MapNumber) ||
        slot >= MapC[o.MapNumber].ItemCount())
    {
        gLog.LogAdd("error-L3 : %s %d", kSource, __LINE__);
        return SendPickUp(index, kFailedPosition, nullptr);
    }
    MapClass& map = MapC[o.MapNumber];
    CMapItem& ground = map.m_Item[static_cast<size_t>(slot)];
    if (ground.Live == 0 || ground.Taken != 0 || !IsValidItemCode(ground.m_Code) ||
        ItemAttribute[ground.m_Code].KindA != kCompanionKind || gObjPexiInventoryFindFreeSlot(index) == GRID_NO_PLACE)
        return SendPickUp(index, kFailedPosition, nullptr);
    if (!g_PexiSystem.IsSetPeriodPexi(ground.m_Code) && g_PexiSystem.CheckPexiOptionDate(ground.m_Code))
        ground.m_SocketBonus |= PEXI_EXPIRED_MARK;
    if (map.ClaimItem(index, slot, false) != 1)
        return SendPickUp(index, kFailedPosition, nullptr);
    const int position = gObjPexiInventoryInsertMapItem(index, ground);
    uint8_t info[CLIENT_ITEM_INFO_SIZE];
    ItemInfoEncode(info, ground);
    SendPickUp(index, static_cast<uint8_t>(position == GRID_NO_PLACE ? kFailedPosition : position), info);
    if (position == GRID_NO_PLACE)
    {
        GCPexiInventoryListSend(index);
        return;
    }
    if (g_PexiSystem.IsSetPeriodPexi(ground.m_Code))
        g_PexiSystem.GCSendPexiPeriodInfo(index, position);
    const CItem& item = o.pPexiInventory[position];
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    gLog.LogAdd("[%s][%s][%d]%d/%d Get serial:%llu [%s][%d][%d][%d][%d][%d] dur:[%d]Ex:[%d,%d,%d,%d,%d,%d,%d] "
                "Set:[%d] 380:[%d] HO:[%d,%d] E:[%d]",
                o.AccountID, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value(),
                static_cast<unsigned long long>(item.m_Serial), ItemAttribute[item.m_Code].Name, item.m_Level,
                item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, item.m_Excellent,
                static_cast<int>(item.m_Durability), ex[0], ex[1], ex[2], ex[3], ex[4], ex[5], ex[6], item.m_SetOption,
                item.m_Option380 >> 7, item.m_Harmony >> 4, item.m_Harmony & 0x0F, item.m_SocketBonus);
    GCPartyItemInfoSend(index, item);
}

void CGPexiSellRequestRecv(const uint8_t* packet, int length, int index)
{
    if (length < 5)
    {
        gLog.LogAdd("[PexiSystem] sale request of %d bytes refused", length);
        return;
    }
    if (!gObjIsUserIndex(index) || gObj[index].pPexiInventory == nullptr)
        return;
    OBJECT_DATA& o = gObj[index];
    if (o.CloseCount > 0 || (o.m_IfState.use != 0 && o.m_IfState.type != kShopInterface) ||
        o.Connected != PLAYER_PLAYING)
        return SendSale(index, 0, static_cast<uint32_t>(o.Money));
    if (!gObjFixPexiInventoryPointer(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %s, %d", kSource, __LINE__);
    if (o.pTransaction == 1)
    {
        gLog.LogAdd("[%s][%s] CGPexiSellRequestRecv() Failed : Transaction == 1, IF_TYPE : %d", o.AccountID, o.Name,
                    static_cast<int>(o.m_IfState.type));
        return;
    }
    const OBJECT_DATA* npc = gObjIndexInRange(o.TargetNpcNumber) ? &gObj[o.TargetNpcNumber] : nullptr;
    if (npc == nullptr || g_ShopMng.GetShopForNpc(&o, npc) == nullptr || (o.PenaltyMask & (4 | 8)) != 0)
        return SendSale(index, 0, static_cast<uint32_t>(o.Money));
    const int position = packet[4];
    if (position >= PEXI_INVENTORY_SIZE)
    {
        gLog.LogAdd("Item location value exceeds: %d", position);
        return SendSale(index, 0, static_cast<uint32_t>(o.Money));
    }
    CItem& item = o.pPexiInventory[position];
    if (!item.IsItem())
        return SendSale(index, 0, static_cast<uint32_t>(o.Money));
    if (IsSerialZeroItemBlocked(item))
    {
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", FormatLanguageText(259, ItemAttribute[item.m_Code].Name).c_str());
        gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [Sell Item] (%s)(%s) Item(%s) Pos(%d)", o.AccountID, o.Name,
                    ItemAttribute[item.m_Code].Name, position);
        return SendSale(index, 0, static_cast<uint32_t>(o.Money));
    }
    const int64_t price = ItemAttribute[item.m_Code].SellToNPC != 0 ? SalePrice(item.m_Code) : 0;
    if (price <= 0 || !gObjCheckMoneyCapacity(index, static_cast<int32_t>(price)))
        return SendSale(index, 0, static_cast<uint32_t>(o.Money));
    o.Money += static_cast<int32_t>(price);
    SendSale(index, 1, static_cast<uint32_t>(o.Money));
    uint8_t ex[8] = {};
    GetItemExcellentOptionList(ex, item);
    gLog.LogAdd("[%s][%s] Shop [MAP:%d][X:%d][Y:%d] Item Sell Money:%d %s:%d/%d/%d/%d/%llu Dur:%d "
                "Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] 380:[%d] HO:[%d,%d] E:[%d]",
                o.AccountID, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value(), static_cast<int>(price),
                ItemAttribute[item.m_Code].Name, item.m_Level, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel,
                static_cast<unsigned long long>(item.m_Serial), static_cast<int>(item.m_Durability), ex[0], ex[1],
                ex[2], ex[3], ex[4], ex[5], ex[6], item.m_SetOption, item.m_Option380 >> 7, item.m_Harmony >> 4,
                item.m_Harmony & 0x0F, item.m_SocketBonus);
    if (position < 2)
    {
        o.CompanionCodes[position] = -1;
        o.CompanionLevels[position] = 0;
        g_PexiSystem.ClearUserPexiEffect(&o, position);
    }
    PexiInventoryDeleteItem(index, position);
    if (position < 2)
        GCPexiEquipmentChangeSend(index, position);
    gObjMakeAppearance(index);
}
