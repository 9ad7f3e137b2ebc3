// ItemSerialCreateRecv: the storage service's echo of an item creation with its serial; the item is built
// again from the echo and delivered by its destination code.
#include "world/handlers/links/item_create_answer.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/crafting/mix_system.h"
#include "world/economy/personal_store.h"
#include "world/economy/pexi_system.h"
#include "world/economy/vuziruv_case.h"
#include "world/events/instanced/blood_castle.h"
#include "world/events/instanced/chaos_castle_final.h"
#include "world/events/world/vyr_rummy.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/data/items/box_grid.h"
#include "world/items/event_inventory.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/wire/item_encoding.h"
#include "world/items/period_item.h"
#include "world/items/pentagram_item.h"
#include "world/items/pexi_inventory.h"
#include "world/data/items/socket_option.h"
#include "world/wire/links/pellam_requests.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/companion_inventory_senders.h"
#include "world/wire/client/event_inventory_senders.h"
#include "world/wire/client/notice_senders.h"
#include "world/wire/links/save_logs.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kSource = "DSProtocol";
constexpr int kLastMapDestination = 116;
constexpr int kVoidCell = 8;
constexpr int kSurvivalMap = 97;
constexpr int kRelicBoxCode = 7232; // 14,64
constexpr uint32_t kRelicBoxVanishMs = 15000;
constexpr uint32_t kRelicBoxLootMs = 5000;
constexpr uint8_t kPexiDateMark = 0x10;
constexpr uint8_t kEmptySocket = 0xFE;
constexpr uint8_t kNoSocket = 0xFF;

// The answer with the requesting object found again (null when its index lies outside the table).
struct Delivery
{
    ItemSerialAnswer a;
    OBJECT_DATA* o;
};

const char* NameOf(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].Name : "";
}

int Low32(int64_t value)
{
    return static_cast<int32_t>(static_cast<uint32_t>(value & 0xFFFFFFFF));
}

bool AllZero(const uint8_t (&sockets)[5])
{
    return std::all_of(std::begin(sockets), std::end(sockets), [](uint8_t s) { return s == 0; });
}

// The first four conditions of the bonus rule, then the companion tests that only the socket rule adds.
bool BonusRule(int code)
{
    const int category = ItemCategory(code);
    const int index = ItemIndex(code);
    return (IsValidItemCode(code) && ItemAttribute[code].Type == ITEM_TYPE_SOCKET) ||
           (category == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310) ||
           gPentagramSystem.IsErrtel(code) || g_PexiSystem.IsPexiSpecialItem(code);
}

bool SocketRule(int code)
{
    return BonusRule(code) || g_PexiSystem.IsPexiItemCode(code) || IsMasteryItemCode(code);
}

enum class Sockets
{
    Rules,          // the answer's sockets and main attribute only where the rules allow
    Answer,         // the answer's sockets and main attribute
    AnswerNoBonus,  // the answer's sockets, bonus 0
    None,           // no sockets, bonus 0xFF
};

enum class Durability
{
    Answer,
    Computed,
    Fixed255,
};

// The common build of every delivery but the ground drops.
CItem BuildItem(const ItemSerialAnswer& a, Sockets sockets, Durability durability, int bonusOverride = -1)
{
    CItem item;
    item.m_Serial = a.serial;
    item.m_Level = a.item.level;
    item.m_Durability = durability == Durability::Computed
                            ? static_cast<float>(CalcItemDurability(a.item.itemCode, a.item.level, a.item.excellent, a.item.setOption,
                                                                    a.item.sockets))
                            : static_cast<float>(a.item.durability);
    const uint8_t* socketBytes = nullptr;
    uint8_t bonus = 0xFF;
    switch (sockets)
    {
    case Sockets::Rules:
        socketBytes = SocketRule(a.item.itemCode) ? a.item.sockets : nullptr;
        bonus = BonusRule(a.item.itemCode) ? a.item.mainAttribute : 0xFF;
        break;
    case Sockets::Answer:
        socketBytes = a.item.sockets;
        bonus = a.item.mainAttribute;
        break;
    case Sockets::AnswerNoBonus:
        socketBytes = a.item.sockets;
        bonus = 0;
        break;
    case Sockets::None:
        break;
    }
    if (bonusOverride >= 0)
        bonus = static_cast<uint8_t>(bonusOverride);
    item.Build(a.item.itemCode, a.item.skill, a.item.luck, a.item.option, a.item.excellent, a.item.setOption, 0, socketBytes, bonus, 0);
    if (durability == Durability::Fixed255)
        item.m_Durability = 255.0f;
    return item;
}

// The seven excellent option values of the item log lines.
struct ExcellentList
{
    uint8_t v[8] = {};
    explicit ExcellentList(const CItem& item) { GetItemExcellentOptionList(v, item); }
};

int HarmonyKind(const CItem& item)
{
    return item.m_Harmony >> 4;
}

int HarmonyLevel(const CItem& item)
{
    return item.m_Harmony & 0x0F;
}

void SendSlot(const Delivery& d, int position)
{
    GCInventoryItemOneSend(d.o->m_Index, position);
}

void ApplyExpiryBefore(const Delivery& d, const CItem& item)
{
    if (static_cast<int64_t>(d.a.item.expiry) > 0)
        gPeriodItemEx.AddPeriodItem(d.o, item.m_Code, item.m_Serial, Low32(static_cast<int64_t>(d.a.item.expiry)));
}

void ApplyExpiryAfter(const Delivery& d, const CItem& item)
{
    if (static_cast<int64_t>(d.a.item.expiry) > 0 && d.o->Type == OBJ_USER)
        gPeriodItemEx.SendItemPeriodBySerial(d.o, item);
}

void SendSmall(int index, std::initializer_list<uint8_t> bytes)
{
    std::vector<uint8_t> frame(bytes);
    ClientPacketSend(index, frame.data(), static_cast<int>(frame.size()));
}

void LogCodeLevelSerial(const char* format, const Delivery& d, const CItem& item)
{
    gLog.LogAdd(format, item.m_Code, item.m_Level, static_cast<long long>(item.m_Serial), d.o->AccountID, d.o->Name);
}

void LogFailedType(const char* format, const Delivery& d)
{
    gLog.LogAdd(format, d.a.item.itemCode, d.o->AccountID, d.o->Name);
}

// ---- the inventory-type deliveries ------------------------------------------------------------------------

struct InventoryRow
{
    uint16_t destination;
    Sockets sockets;
    Durability durability;
    bool expiry;
    bool sendSlot;
    const char* failLog; // (code, account, name); null: nothing
    void (*onPlaced)(const Delivery&, const CItem&, int position);
    void (*onFailed)(const Delivery&, const CItem&);
};

void SaveCharacter(const Delivery& d, const CItem&, int)
{
    GJSetCharacterInfo(d.o, d.o->m_Index, 0);
}

void SaveAfterFailure(const Delivery& d, const CItem& item)
{
    SaveCharacter(d, item, 0);
}

void LuckyCoinPlaced(const Delivery& d, const CItem&, int)
{
    SendSmall(d.o->m_Index, {0xC1, 5, 0xBF, 0x0D, 1});
    GJSetCharacterInfo(d.o, d.o->m_Index, 0);
}

void LuckyCoinFailed(const Delivery& d, const CItem&)
{
    SendSmall(d.o->m_Index, {0xC1, 5, 0xBF, 0x0D, 2});
    GJSetCharacterInfo(d.o, d.o->m_Index, 0);
}

void QuestRewardPlaced(const Delivery& d, const CItem& item, int)
{
    GCNoticeSend(FormatLanguageText(535, NameOf(item.m_Code)).c_str(), d.o->m_Index, 1);
}

void LogItemLine(const char* head, const Delivery& d, const CItem& item)
{
    const ExcellentList ex(item);
    gLog.LogAdd("%s User:%s(%s) Item:[%s,%d,%d,%d,%d]serial:[%lld] Dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] "
                "380:[%d] HO:[%d,%d] Socket[%d,%d,%d,%d,%d]",
                head, d.o->AccountID, d.o->Name, NameOf(item.m_Code), item.m_Level, item.m_SkillFlag,
                item.m_LuckFlag, item.m_OptionLevel, static_cast<long long>(item.m_Serial),
                static_cast<int>(item.m_Durability), ex.v[0], ex.v[1], ex.v[2], ex.v[3], ex.v[4], ex.v[5], ex.v[6],
                item.m_SetOption, item.m_Option380 ? 1 : 0, HarmonyKind(item), HarmonyLevel(item), item.m_Socket[0],
                item.m_Socket[1], item.m_Socket[2], item.m_Socket[3], item.m_Socket[4]);
}

int SocketIndex(const CItem& item, int slot)
{
    return Get10BitSocketOptionIndex(slot, item.m_Socket[slot], item.m_SetOption, item.m_Excellent);
}

void JewelOutPlaced(const Delivery& d, const CItem& item, int)
{
    SendSmall(d.o->m_Index, {0xC1, 5, 0xEC, 0x04, 1});
    const ExcellentList ex(item);
    gLog.LogAdd("[PentagramJewel Out Success] User:%s(%s) Item:[%s,%d,%d,%d,%d]serial:[%lld] Dur:[%d] "
                "Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] 380:[%d] HO:[%d,%d] Socket[%d,%d,%d,%d,%d], MainAttribute[%d]",
                d.o->AccountID, d.o->Name, NameOf(item.m_Code), item.m_Level, item.m_SkillFlag, item.m_LuckFlag,
                item.m_OptionLevel, static_cast<long long>(item.m_Serial), static_cast<int>(item.m_Durability),
                ex.v[0], ex.v[1], ex.v[2], ex.v[3], ex.v[4], ex.v[5], ex.v[6], item.m_SetOption,
                item.m_Option380 ? 1 : 0, HarmonyKind(item), HarmonyLevel(item), SocketIndex(item, 0),
                SocketIndex(item, 1), SocketIndex(item, 2), SocketIndex(item, 3), SocketIndex(item, 4),
                item.m_SocketBonus);
}

void JewelOutFailed(const Delivery& d, const CItem&)
{
    SendSmall(d.o->m_Index, {0xC1, 5, 0xEC, 0x04, 0});
}

void MiningPlaced(const Delivery& d, const CItem& item, int position)
{
    LogCodeLevelSerial("[MineSystem][ItemSerialCreateRecv][SUCCESS][Type:%d][Level:%d][Serial:%lld][%s][%s]", d,
                       item);
    SendSlot(d, position);
}

void MiningFailed(const Delivery& d, const CItem& item)
{
    LogCodeLevelSerial("[MineSystem][ItemSerialCreateRecv][FAIL][Type:%d][Level:%d][Serial:%lld][%s][%s]", d, item);
}

// C1 10 32: the shop purchase with the inventory position (0xFF failed) and the item.
void SendShopAnswer(const Delivery& d, const CItem& item, uint8_t position)
{
    uint8_t frame[16] = {0xC1, 16, 0x32, position};
    ItemInfoEncode(frame + 4, item);
    ClientPacketSend(d.o->m_Index, frame, sizeof(frame));
}

void ShopPlaced(const Delivery& d, const CItem& item, int position)
{
    SendShopAnswer(d, item, static_cast<uint8_t>(position));
    LogCodeLevelSerial("[Shop Buy][ItemSerialCreateRecv][SUCCESS][Type:%d][Level:%d][Serial:%lld][%s][%s]", d, item);
}

void ShopFailed(const Delivery& d, const CItem& item)
{
    SendShopAnswer(d, item, 0xFF);
    LogCodeLevelSerial("[Shop Buy][ItemSerialCreateRecv][FAIL][Type:%d][Level:%d][Serial:%lld][%s][%s]", d, item);
}

void RuudPlaced(const Delivery& d, const CItem& item, int)
{
    LogCodeLevelSerial("[Ruud Shop][ItemSerialCreateRecv][SUCCESS][Type:%d][Level:%d][Serial:%lld][%s][%s]", d, item);
}

void RuudFailed(const Delivery& d, const CItem& item)
{
    LogCodeLevelSerial("[Ruud Shop][ItemSerialCreateRecv][FAIL][Type:%d][Level:%d][Serial:%lld][%s][%s]", d, item);
}

// A shop bot's sale: the purchase answer with the item's place, and the buyer stored with his item and his payment.
void BotShopPlaced(const Delivery& d, const CItem& item, int position)
{
    CPersonalStore::SendBuyResult(d.o->m_Index, static_cast<int16_t>(d.a.item.lootIndex), PSHOP_BUY_DONE, position);
    GJSetCharacterInfo(d.o, d.o->m_Index, 0);
    LogCodeLevelSerial("[BOT SHOP][ItemSerialCreateRecv][SUCCESS][Type:%d][Level:%d][Serial:%lld][%s][%s]", d, item);
}

void SeedPlaced(const Delivery& d, const CItem& item, int)
{
    LogItemLine("[Extract Seed Success]", d, item);
    d.o->ChaosLock = 0;
}

void SeedFailed(const Delivery& d, const CItem&)
{
    d.o->ChaosLock = 0;
}

// The rows of the table of inventory deliveries (0xEB first, as the most common).
const InventoryRow kInventoryRows[] = {
    {ITEM_CREATE_INVENTORY, Sockets::Rules, Durability::Answer, true, true,
     "[Inventory Insert Item] Error : Failed To Insert Item Type:%d to [%s][%s]", SaveCharacter, SaveAfterFailure},
    {ITEM_CREATE_CASH_SHOP, Sockets::Rules, Durability::Fixed255, true, true,
     "[ItemShop] Error : Failed To Insert Period Item Type:%d to [%s][%s]", nullptr, nullptr},
    {ITEM_CREATE_LUCKY_COIN, Sockets::Answer, Durability::Computed, true, true,
     "[Lucky Coin Trade] Error : Failed To Add Item Type:%d to [%s][%s]", LuckyCoinPlaced, LuckyCoinFailed},
    {ITEM_CREATE_QUEST_REWARD, Sockets::Answer, Durability::Answer, false, true,
     "[QuestExp RewardItem] Error : Failed To Add Item Type:%d to [%s][%s]", QuestRewardPlaced, nullptr},
    {ITEM_CREATE_GAMBLING, Sockets::Rules, Durability::Answer, false, true,
     "[GAMBING SYSTEM] Error : Failed To Buy Item Type:%d to [%s][%s]", nullptr, nullptr},
    {ITEM_CREATE_SILENT, Sockets::Rules, Durability::Computed, false, true, nullptr, nullptr,
     nullptr},
    {ITEM_CREATE_JEWEL_OUT, Sockets::Answer, Durability::Answer, false, true,
     "[Make Pentagram Item] Error : Failed To Insert Item Type:%d to [%s][%s]", JewelOutPlaced, JewelOutFailed},
    {ITEM_CREATE_MINING, Sockets::None, Durability::Answer, false, false, nullptr, MiningPlaced,
     MiningFailed},
    {ITEM_CREATE_NPC_SHOP, Sockets::Rules, Durability::Answer, false, false, nullptr, ShopPlaced,
     ShopFailed},
    {ITEM_CREATE_SHOP, Sockets::Rules, Durability::Answer, false, false, nullptr, ShopPlaced,
     ShopFailed},
    {ITEM_CREATE_RUUD_SHOP, Sockets::Rules, Durability::Answer, false, true, nullptr, RuudPlaced,
     RuudFailed},
    // the bot's goods exactly as it stocks them, its sockets and bonus byte included
    {ITEM_CREATE_BOT_SHOP, Sockets::Answer, Durability::Answer, false, false,
     "[BOT SHOP] Error : Failed To Insert Item Type:%d to [%s][%s]", BotShopPlaced, SaveAfterFailure},
    {ITEM_CREATE_GIFT, Sockets::Rules, Durability::Answer, true, true,
     "[GIFT ITEM] Error : Failed Item Type:%d - to [%s][%s]", nullptr, nullptr},
    {ITEM_CREATE_SEED_EXTRACT, Sockets::AnswerNoBonus, Durability::Answer, false, true,
     "[Extract Seed] Error : Failed To Insert Item Type:%d to [%s][%s]", SeedPlaced, SeedFailed},
};

// An item the inventory has no room for goes to its owner's feet, reserved for him, rather than being lost
// with the serial the storage service stamped on it.
void PutAtOwnersFeet(const Delivery& d, const CItem& item)
{
    const OBJECT_DATA& o = *d.o;
    const int slot = o.Connected == PLAYER_PLAYING && IsValidMapNumber(o.MapNumber)
                         ? MapC[o.MapNumber].PlaceNewItem(item.m_Code, item.m_Level, item.m_Durability, o.X, o.Y,
                                                          item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel,
                                                          item.m_Excellent, item.m_SetOption, o.m_Index,
                                                          item.m_Serial, item.m_Socket, item.m_SocketBonus,
                                                          Low32(static_cast<int64_t>(d.a.item.expiry)))
                         : -1;
    gLog.LogAdd("[ItemSerialCreateRecv] No room in the inventory: serial:%lld [%s] %s [%s][%s] (%d)(%d/%d)",
                static_cast<long long>(item.m_Serial), NameOf(item.m_Code),
                slot >= 0 ? "put at the owner's feet" : "lost: the owner stands on no ground that takes it",
                o.AccountID, o.Name, o.MapNumber.Value(), o.X.Value(), o.Y.Value());
}

void DeliverToInventory(const Delivery& d, const InventoryRow& row)
{
    const CItem item = BuildItem(d.a, row.sockets, row.durability);
    const int position = gObjInventoryInsertItem(d.o->m_Index, item);
    if (position == GRID_NO_PLACE)
    {
        if (row.failLog != nullptr)
            LogFailedType(row.failLog, d);
        if (row.onFailed != nullptr)
            row.onFailed(d, item);
        PutAtOwnersFeet(d, item);
        return;
    }
    const CItem& placed = d.o->pInventory[position];
    if (row.expiry)
        ApplyExpiryBefore(d, placed);
    if (row.sendSlot)
        SendSlot(d, position);
    if (row.expiry)
        ApplyExpiryAfter(d, placed);
    if (row.onPlaced != nullptr)
        row.onPlaced(d, placed, position);
}

// ---- the mix results with the reward storage as fall-back -------------------------------------------------

void DeliverMixResult(const Delivery& d, bool socketMix)
{
    const CItem item = BuildItem(d.a, Sockets::Answer, Durability::Answer);
    const int index = d.o->m_Index;
    const int position = gObjInventoryInsertItem(index, item);
    const char* tag = socketMix ? "SOCKET_INVEN_MIX" : "PentagramInventoryMix";
    uint8_t result = 1;
    if (position != GRID_NO_PLACE)
    {
        SendSlot(d, position);
        gLog.LogAdd("[%s][%s][%s]Mix Result Item Insert Inventory - Serial : %lld", d.o->AccountID, d.o->Name, tag,
                    static_cast<long long>(item.m_Serial));
    }
    else
    {
        result = 2;
        if (d.o->Type == OBJ_USER)
            g_VuziruvCase.GDReqAddItemToStorage(index, VuziruvCaseItemOf(item, 2, 16), 30);
        gLog.LogAdd("[%s][%s][%s]Mix Result Item Insert VuziruvCase - Serial : %lld", d.o->AccountID, d.o->Name, tag,
                    static_cast<long long>(item.m_Serial));
    }
    const uint8_t where = static_cast<uint8_t>(position == GRID_NO_PLACE ? 0 : position);
    if (socketMix)
    {
        SendSmall(index, {0xC1, 7, 0x78, 0x01, result, 0, where});
        d.o->ChaosLock = 0;
    }
    else
    {
        SendSmall(index, {0xC1, 7, 0xEC, 0x02, result, 0, where});
        if (d.o->lpUserData != nullptr)
            d.o->lpUserData->PentagramMixLock = 0;
    }
    const ExcellentList ex(item);
    gLog.LogAdd("[%s][%s][%s]Mix Result Item:[%s,%d,%d,%d,%d]serial:[%lld] Dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d] "
                "Set[%d] 380:[%d] HO:[%d,%d] SC[%d,%d,%d,%d,%d] BonusOption[%d]",
                d.o->AccountID, d.o->Name, socketMix ? "SOCKET_INVEN_MIX" : "Vyr PentagramInventoryMix",
                NameOf(item.m_Code), item.m_Level, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel,
                static_cast<long long>(item.m_Serial), static_cast<int>(item.m_Durability), ex.v[0], ex.v[1],
                ex.v[2], ex.v[3], ex.v[4], ex.v[5], ex.v[6], item.m_SetOption, item.m_Option380 ? 1 : 0,
                HarmonyKind(item), HarmonyLevel(item), SocketIndex(item, 0), SocketIndex(item, 1),
                SocketIndex(item, 2), SocketIndex(item, 3), SocketIndex(item, 4), item.m_SocketBonus);
}

// ---- the companion and event deliveries -------------------------------------------------------------------

int PexiBonus(int code)
{
    return g_PexiSystem.GetPexiRank(code);
}

void DeliverToPexiInventory(const Delivery& d)
{
    CItem item = BuildItem(d.a, Sockets::Rules, Durability::Answer, PexiBonus(d.a.item.itemCode));
    if (!g_PexiSystem.IsSetPeriodPexi(item.m_Code) && g_PexiSystem.CheckPexiOptionDate(item.m_Code))
        item.m_SocketBonus |= kPexiDateMark;
    const int position = gObjPexiInventoryInsertItem(d.o->m_Index, item, Low32(static_cast<int64_t>(d.a.item.expiry)));
    if (position == GRID_NO_PLACE)
    {
        LogFailedType("[PexiSystem] Error : Failed To Insert Item Type:%d to [%s][%s]", d);
        return;
    }
    GCPexiInventoryItemOneSend(d.o->m_Index, position);
    LogCodeLevelSerial("[PexiSystem][ItemSerialCreateRecv][SUCCESS][Type:%d][Level:%d][Serial:%lld][%s][%s]", d, item);
}

void DeliverPexiExchange(const Delivery& d)
{
    const bool special = g_PexiSystem.IsPexiSpecialItem(d.a.item.itemCode);
    const CItem item = BuildItem(d.a, Sockets::Answer, Durability::Answer, special ? PexiBonus(d.a.item.itemCode) : 0);
    if (g_PexiSystem.DGPexiExchangeInsertInven(d.o->m_Index, item, d.a.x) == GRID_NO_PLACE)
    {
        LogCodeLevelSerial(
            "[PexiSystem][PexiExchange][ItemSerialCreateRecv][FAIL][Type:%d][Level:%d][Serial:%lld][%s][%s]", d, item);
        return;
    }
    const ExcellentList ex(item);
    if (g_PexiSystem.IsPexiItemCode(item.m_Code))
    {
        // The second name is that of the code whose both bytes are the first socket byte.
        const int second = (item.m_Socket[0] << 8) | item.m_Socket[0];
        if (!IsValidItemCode(second) || ItemAttribute[second].Loaded == 0)
        {
            gLog.LogAdd("[PexiSystem][Error] pItemAttribute is NULL : %s %d", kSource, __LINE__);
            return;
        }
        gLog.LogAdd("[%s][%s][PexiSystem][PexiExchange][ItemSerialCreateRecv][SUCCESS] Item:[%s(%s),%d,%d,%d,%d]"
                    "serial:[%lld] Dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d]",
                    d.o->AccountID, d.o->Name, NameOf(item.m_Code), NameOf(second), item.m_Level, item.m_SkillFlag,
                    item.m_LuckFlag, item.m_OptionLevel, static_cast<long long>(item.m_Serial),
                    static_cast<int>(item.m_Durability), ex.v[0], ex.v[1], ex.v[2], ex.v[3], ex.v[4], ex.v[5], ex.v[6]);
        return;
    }
    gLog.LogAdd("[%s][%s][PexiSystem][PexiExchange][ItemSerialCreateRecv][SUCCESS] Item:[%s,%d,%d,%d,%d]serial:[%lld] "
                "Dur:[%d] Ex:[%d,%d,%d,%d,%d,%d,%d]",
                d.o->AccountID, d.o->Name, NameOf(item.m_Code), item.m_Level, item.m_SkillFlag, item.m_LuckFlag,
                item.m_OptionLevel, static_cast<long long>(item.m_Serial), static_cast<int>(item.m_Durability),
                ex.v[0], ex.v[1], ex.v[2], ex.v[3], ex.v[4], ex.v[5], ex.v[6]);
}

// 0xE1 (into the inventory) and 0xDC (a companion into the companion inventory) end the user's card game.
void DeliverCardReward(const Delivery& d, bool companion)
{
    const int index = d.o->m_Index;
    if (g_VyrRummyMng.GetRecordState(index) == 0)
    {
        gLog.LogAdd("[VyrRummy][Error] pCVyrRummyInfo is NULL [%s][%s] [%s, %d]", d.o->AccountID, d.o->Name, kSource,
                    __LINE__);
        return;
    }
    CItem item = companion ? BuildItem(d.a, Sockets::Answer, Durability::Answer, PexiBonus(d.a.item.itemCode))
                           : BuildItem(d.a, Sockets::Rules, Durability::Answer);
    if (companion && !g_PexiSystem.IsSetPeriodPexi(item.m_Code) && g_PexiSystem.CheckPexiOptionDate(item.m_Code))
        item.m_SocketBonus |= kPexiDateMark;
    const int position =
        companion ? gObjPexiInventoryInsertItem(index, item, 0) : gObjInventoryInsertItem(index, item);
    if (position == GRID_NO_PLACE)
    {
        g_VyrRummyMng.ClearWaitingReward(index);
        g_VyrRummyMng.GCSendCardMessage(index, 7, 0);
        gLog.LogAdd("[%s][%s][Vyr Rummy] Event Reward fail (1)", d.o->AccountID, d.o->Name);
        LogCodeLevelSerial("[VyrRummy][ItemSerialCreateRecv][FAIL][Type:%d][Level:%d][Serial:%lld][%s][%s]", d, item);
        return;
    }
    SendSmall(index, {0xC1, 5, 0x4D, 0x15, 1});
    g_VyrRummyMng.GCSendCardMessage(index, 9, item.m_Code);
    if (companion)
        GCPexiInventoryItemOneSend(index, position);
    else
    {
        ApplyExpiryBefore(d, d.o->pInventory[position]);
        SendSlot(d, position);
        ApplyExpiryAfter(d, d.o->pInventory[position]);
    }
    g_VyrRummyMng.GCSendCardMessage(index, 8, 0);
    const ExcellentList ex(item);
    gLog.LogAdd("[%s][%s][Vyr Rummy] Event Reward Result [Point : %d, %s:[%s,%d,%d,%d,%d]serial:[%lld] Dur:[%d] "
                "Ex:[%d,%d,%d,%d,%d,%d,%d]",
                d.o->AccountID, d.o->Name, g_VyrRummyMng.GetScore(index), companion ? "RewardPexiItem" : "RewardItem",
                NameOf(item.m_Code), item.m_Level, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel,
                static_cast<long long>(item.m_Serial), static_cast<int>(item.m_Durability), ex.v[0], ex.v[1],
                ex.v[2], ex.v[3], ex.v[4], ex.v[5], ex.v[6]);
    gLog.LogAdd("[%s][%s][Vyr Rummy] Event end", d.o->AccountID, d.o->Name);
    g_VyrRummyMng.GDReqSaveScoreLog(index);
    g_VyrRummyMng.ClearRecord(index);
    g_VyrRummyMng.GDReqDeleteCardInfo(index);
}

void DeliverToEventInventory(const Delivery& d)
{
    const CItem item = BuildItem(d.a, Sockets::Rules, Durability::Answer);
    const int width = ItemAttribute[item.m_Code].Width;
    const int height = ItemAttribute[item.m_Code].Height;
    const int position = gObjEventInventoryInsertItem(d.o->m_Index, item, width, height);
    if (position == GRID_NO_PLACE)
    {
        LogCodeLevelSerial("[EventInven][ItemSerialCreateRecv][FAIL][Type:%d][Level:%d][Serial:%lld][%s][%s]", d,
                           item);
        return;
    }
    GCEventInventoryItemOneSend(d.o->m_Index, position);
    LogCodeLevelSerial("[EventInven][ItemSerialCreateRecv][SUCCESS][Type:%d][Level:%d][Serial:%lld][%s][%s]", d, item);
}

void DeliverToPentagramBox(const Delivery& d)
{
    const int index = d.o->m_Index;
    const CItem item = BuildItem(d.a, Sockets::Rules, Durability::Answer);
    const int position = IsValidItemCode(item.m_Code) ? gObjPentagramMixBoxInsertItem(index, item) : GRID_NO_PLACE;
    if (position != GRID_NO_PLACE)
        gObjPentagramMixBoxMapSet(index, position, GRID_TAKEN);
    SendChaosMixResult(index, position != GRID_NO_PLACE ? 1 : 0, &item,
                       static_cast<uint8_t>(position != GRID_NO_PLACE ? position : 0));
    if (d.o->lpUserData != nullptr)
        d.o->lpUserData->PentagramMixLock = 0;
}

// ---- the mixing boxes -------------------------------------------------------------------------------------

void DeliverToMixingBox(const Delivery& d)
{
    const bool trainer = d.a.destination == ITEM_CREATE_TRAINER_BOX;
    OBJECT_DATA& o = *d.o;
    if (o.Type != OBJ_USER || o.Connected != PLAYER_PLAYING || o.CloseCount > 0)
    {
        gLog.LogAddColor(LOG_RED, "error-L3 [%s][%d]", kSource, __LINE__);
        return;
    }
    if (o.m_IfState.type != (trainer ? 13u : 7u))
    {
        gLog.LogAdd(trainer ? "error-L2: DarkTrainerBox not used." : "error-L2: ChaosBox not used.");
        // The run ends here: a later combination must not find its results still counted.
        o.ChaosMixCount = 0;
        o.ChaosMixTotal = 0;
        o.ChaosLock = 0;
        return;
    }
    const ItemSerialAnswer& a = d.a;
    CItem item;
    item.m_Serial = a.serial;
    item.m_Level = a.item.level;
    item.m_Durability = static_cast<float>(CalcItemDurability(a.item.itemCode, a.item.level, a.item.excellent, a.item.setOption, nullptr));
    if (gItemSocketOptionSystem.IsSeedSphereItem(a.item.itemCode))
        item.m_Durability = static_cast<float>((ItemIndex(a.item.itemCode) - 100) / 6 + 1);
    if (a.item.itemCode == 7175 || a.item.itemCode == 6693 || a.item.itemCode == 7221)
        item.m_Durability = a.item.durability;
    uint8_t sockets[5];
    uint8_t bonus = 0;
    if (IsValidItemCode(a.item.itemCode) && ItemAttribute[a.item.itemCode].Type == ITEM_TYPE_SOCKET)
    {
        const int count = gItemSocketOptionSystem.GetRandomSocketCount(a.item.itemCode);
        for (int i = 0; i < 5; ++i)
            sockets[i] = i < count ? kEmptySocket : kNoSocket;
        bonus = 0xFF;
    }
    else if (AllZero(a.item.sockets))
        std::fill(std::begin(sockets), std::end(sockets), kNoSocket);
    else
        std::memcpy(sockets, a.item.sockets, sizeof(sockets));
    item.Build(a.item.itemCode, a.item.skill, a.item.luck, a.item.option, a.item.excellent, a.item.setOption, 0, sockets, bonus, 0);

    if (o.ChaosMixCount == 0)
        g_MixSystem.ClearChaosBox(o.m_Index);
    const int position = gObjChaosBoxFindFreePos(o.m_Index, item);
    if (position == GRID_NO_PLACE)
    {
        gLog.LogAdd("[CBMix] Error : Failed To Insert Item Type:%d, TypeIndex:%d to [%s][%s]", ItemCategory(a.item.itemCode),
                    ItemIndex(a.item.itemCode), o.AccountID, o.Name);
        SendChaosMixResult(o.m_Index, 0, &item, 0);
        o.ChaosMixCount = 0;
        o.ChaosMixTotal = 0;
        o.ChaosLock = 0;
        return;
    }
    gObjChaosBoxInsertItem(o.m_Index, item, position, -1);
    gObjChaosBoxMapUpdate(o.m_Index, position, GRID_TAKEN);
    const ExcellentList ex(item);
    gLog.LogAdd("[%s][%s] CBMix Item Create Item:%s [%lld][%d] [%d][%d][%d][%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d] "
                "Socket[%d,%d,%d,%d,%d]",
                o.AccountID, o.Name, NameOf(a.item.itemCode), static_cast<long long>(a.serial), a.item.durability, item.m_Level,
                item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel, ex.v[0], ex.v[1], ex.v[2], ex.v[3], ex.v[4],
                ex.v[5], ex.v[6], item.m_SetOption, item.m_Socket[0], item.m_Socket[1], item.m_Socket[2],
                item.m_Socket[3], item.m_Socket[4]);
    SendChaosMixResult(o.m_Index, trainer ? 100 : 1, &o.pChaosBox[position], static_cast<uint8_t>(position));
    // A single combination counts as a run of one: its lock is released after its only result.
    if (++o.ChaosMixCount >= o.ChaosMixTotal)
    {
        o.ChaosMixCount = 0;
        o.ChaosMixTotal = 0;
        GJSetCharacterInfo(&o, o.m_Index, 0);
        o.ChaosLock = 0;
    }
}

// The least Connected of the requester a delivery needs (the mixing boxes check the playing user themselves).
int RequiredConnected(uint16_t destination)
{
    switch (destination)
    {
    case ITEM_CREATE_GAMBLING:
        return PLAYER_PLAYING;
    case ITEM_CREATE_JEWEL_OUT:
        return PLAYER_EMPTY;
    default:
        return PLAYER_LOGGED;
    }
}

// ---- the ground drops -------------------------------------------------------------------------------------

void LogDropLine(const char* format, int slots, const ItemSerialAnswer& a, int map, int x, int y)
{
    gLog.LogAdd(format, slots, NameOf(a.item.itemCode), a.item.level, a.item.skill, a.item.luck, a.item.option, static_cast<long long>(a.serial),
                a.item.itemCode, a.item.level, map, x, y);
}

// The socket and bonus bytes of a ground drop, first matching case wins.
void GroundSockets(const ItemSerialAnswer& a, int map, int x, int y, uint8_t (&sockets)[5], uint8_t& bonus)
{
    const int code = a.item.itemCode;
    const int category = ItemCategory(code);
    const int index = ItemIndex(code);
    std::memcpy(sockets, a.item.sockets, sizeof(sockets));
    if (IsValidItemCode(code) && ItemAttribute[code].Type == ITEM_TYPE_SOCKET)
    {
        const int count =
            AllZero(a.item.sockets)
                ? gItemSocketOptionSystem.GetRandomSocketCount(code)
                : static_cast<int>(std::count(std::begin(a.item.sockets), std::end(a.item.sockets), kEmptySocket));
        for (int i = 0; i < 5; ++i)
            sockets[i] = i < count ? kEmptySocket : kNoSocket;
        bonus = 0xFF;
        LogDropLine("[SocketItem] Drop Socket Item ( Socket Slot : %d ) - %s, [%d,%d,%d,%d], Serial : %lld, "
                    "ItemCode : %d, Level : %d, MapNumber : %d(%d/%d)",
                    count, a, map, x, y);
        return;
    }
    if ((category == 12 && index >= 200 && index <= 220) || (index >= 306 && index <= 310))
    {
        uint8_t open[5] = {};
        if (AllZero(a.item.sockets))
            gPentagramSystem.RollPentagramSockets(code, open);
        else
            for (int i = 0; i < 5; ++i)
                open[i] = a.item.sockets[i] == kEmptySocket ? 1 : 0;
        int slots = 0;
        for (int i = 0; i < 5; ++i)
        {
            sockets[i] = open[i] ? kEmptySocket : kNoSocket;
            slots += open[i] ? 1 : 0;
        }
        bonus = a.item.mainAttribute;
        LogDropLine("[PentagramItem] Drop Pentagram Item ( Socket Slot : %d ) - %s, [%d,%d,%d,%d], Serial : %lld, "
                    "ItemCode : %d, Level : %d, MapNumber : %d(%d/%d)",
                    slots, a, map, x, y);
        return;
    }
    if (g_PexiSystem.IsPexiSpecialItem(code))
    {
        bonus = static_cast<uint8_t>(PexiBonus(code));
        gLog.LogAdd("[PexiSystem] Drop Pexi Item (Pexi Rank : %d[%d]) - %s, [%d,%d,%d,%d], Serial : %lld, ItemCode : "
                    "%d, Level : %d, MapNumber : %d(%d/%d)",
                    bonus, bonus, NameOf(code), a.item.level, a.item.skill, a.item.luck, a.item.option, static_cast<long long>(a.serial),
                    code, a.item.level, map, x, y);
        return;
    }
    if (g_PexiSystem.IsPexiItemCode(code))
    {
        bonus = 0;
        gLog.LogAdd("[PexiSystem] Drop Stone of Evolution Item - %s, [%d,%d,%d,%d], Serial : %lld, ItemCode : %d, "
                    "Level : %d, MapNumber : %d(%d/%d)",
                    NameOf(code), a.item.level, a.item.skill, a.item.luck, a.item.option, static_cast<long long>(a.serial), code, a.item.level,
                    map, x, y);
        return;
    }
    if (gPentagramSystem.IsErrtel(code))
    {
        bonus = a.item.mainAttribute;
        return;
    }
    if (AllZero(a.item.sockets))
        std::fill(std::begin(sockets), std::end(sockets), kNoSocket);
    bonus = 0;
}

void LogGroundItem(const char* head, const ItemSerialAnswer& a, int map, int x, int y)
{
    CItem shown;
    shown.m_Level = a.item.level;
    shown.m_Durability = a.item.durability;
    shown.Build(a.item.itemCode, a.item.skill, a.item.luck, a.item.option, a.item.excellent, a.item.setOption, 0, nullptr, 0, 0);
    const ExcellentList ex(shown);
    gLog.LogAdd("%s [%d][%d][%d] : serial:%lld [%s][%d][%d][%d][%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d]", head, map, x,
                y, static_cast<long long>(a.serial), NameOf(a.item.itemCode), a.item.level, a.item.skill, a.item.luck, a.item.option, ex.v[0],
                ex.v[1], ex.v[2], ex.v[3], ex.v[4], ex.v[5], ex.v[6], a.item.setOption);
}

void GroundDrop(const ItemSerialAnswer& a, OBJECT_DATA* requester)
{
    const int map = a.destination;
    int x = a.x;
    int y = a.y;
    if ((map >= 11 && map <= 17) || map == 52)
        g_BloodCastle.SetWeaponSerial(map, a.item.itemCode, a.serial);
    if (map == kSurvivalMap && gConfigread.ServerType == SERVER_TYPE_BATTLEFIELD && requester != nullptr &&
        requester->MapNumber == kSurvivalMap && requester->Connected == PLAYER_PLAYING)
    {
        x = requester->X;
        y = requester->Y;
        if ((MapC[map].GetCellAttribute(x, y) & kVoidCell) != 0)
            PickChaosCastleFinalDropCell(x, y);
    }
    uint8_t sockets[5];
    uint8_t bonus = 0;
    GroundSockets(a, map, x, y, sockets, bonus);
    const int slot = MapC[map].PlaceNewItem(a.item.itemCode, a.item.level, a.item.durability, x, y, a.item.skill, a.item.luck, a.item.option,
                                            a.item.excellent, a.item.setOption, static_cast<int16_t>(a.item.lootIndex), a.serial, sockets, bonus,
                                            Low32(static_cast<int64_t>(a.item.expiry)));
    if (map >= 45 && map <= 50 && a.item.itemCode == kRelicBoxCode && slot >= 0)
    {
        const uint32_t now = GetTickCount();
        MapC[map].m_Item[slot].VanishTick = now + kRelicBoxVanishMs;
        MapC[map].m_Item[slot].LootUntilTick = now + kRelicBoxLootMs;
    }
    LogGroundItem("Item Drop", a, map, x, y);
}

void GameMasterDrop(const Delivery& d)
{
    const ItemSerialAnswer& a = d.a;
    uint8_t bonus = a.item.mainAttribute;
    const int map = d.o->MapNumber;
    if (g_PexiSystem.IsPexiSpecialItem(a.item.itemCode))
    {
        bonus = static_cast<uint8_t>(PexiBonus(a.item.itemCode));
        gLog.LogAdd("[PexiSystem] Drop Pexi Item (Pexi Rank : %d[%d]) - %s, [%d,%d,%d,%d], Serial : %lld, ItemCode : "
                    "%d, Level : %d, MapNumber : %d(%d/%d)",
                    bonus, bonus, NameOf(a.item.itemCode), a.item.level, a.item.skill, a.item.luck, a.item.option, static_cast<long long>(a.serial),
                    a.item.itemCode, a.item.level, map, a.x, a.y);
    }
    if (!IsValidMapNumber(map))
        return;
    MapC[map].PlaceNewItem(a.item.itemCode, a.item.level, a.item.durability, a.x, a.y, a.item.skill, a.item.luck, a.item.option, a.item.excellent,
                           a.item.setOption, static_cast<int16_t>(a.item.lootIndex), a.serial, a.item.sockets, bonus, Low32(static_cast<int64_t>(a.item.expiry)));
    CItem shown;
    shown.m_Level = a.item.level;
    shown.Build(a.item.itemCode, a.item.skill, a.item.luck, a.item.option, a.item.excellent, a.item.setOption, 0, nullptr, 0, 0);
    const ExcellentList ex(shown);
    gLog.LogAdd("[GameMaster Command] Item Drop [%d][%d][%d] : serial:%lld [%s][%d][%d][%d][%d] "
                "Ex:[%d,%d,%d,%d,%d,%d,%d] Set:[%d]",
                a.destination, a.x, a.y, static_cast<long long>(a.serial), NameOf(a.item.itemCode), a.item.level, a.item.skill, a.item.luck,
                a.item.option, ex.v[0], ex.v[1], ex.v[2], ex.v[3], ex.v[4], ex.v[5], ex.v[6], a.item.setOption);
}
} // namespace

void ItemSerialCreateRecv(const uint8_t* frame, int size)
{
    // The answer table refused shorter frames with its line already.
    if (frame == nullptr || size < static_cast<int>(sizeof(ItemSerialAnswer)))
        return;
    Delivery d{};
    std::memcpy(&d.a, frame, sizeof(d.a));
    const int index = static_cast<int32_t>(d.a.item.objectIndex);
    d.o = gObjIndexInRange(index) ? &gObj[index] : nullptr;
    const uint16_t destination = d.a.destination;

    if (destination <= kLastMapDestination)
    {
        GroundDrop(d.a, destination == kSurvivalMap ? d.o : nullptr);
        return;
    }
    // Every other delivery looks at the requester: an index outside the table ends it.
    if (d.o == nullptr)
        return;
    switch (destination)
    {
    case ITEM_CREATE_TRAINER_BOX:
    case ITEM_CREATE_CHAOS_BOX:
        DeliverToMixingBox(d);
        return;
    case ITEM_CREATE_GM_DROP:
        GameMasterDrop(d);
        return;
    case ITEM_CREATE_PENTAGRAM_BOX:
        DeliverToPentagramBox(d);
        return;
    default:
        break;
    }
    if (d.o->Connected < RequiredConnected(destination))
    {
        // The seed extraction releases the mix lock even for a requester that left.
        if (destination == ITEM_CREATE_SEED_EXTRACT)
            d.o->ChaosLock = 0;
        return;
    }
    switch (destination)
    {
    case ITEM_CREATE_SOCKET_MIX:
        DeliverMixResult(d, true);
        return;
    case ITEM_CREATE_PENTAGRAM_REFINE:
        DeliverMixResult(d, false);
        return;
    case ITEM_CREATE_PEXI_INVENTORY:
        DeliverToPexiInventory(d);
        return;
    case ITEM_CREATE_PEXI_EXCHANGE:
        DeliverPexiExchange(d);
        return;
    case ITEM_CREATE_CARD_REWARD:
        DeliverCardReward(d, false);
        return;
    case ITEM_CREATE_CARD_PEXI:
        DeliverCardReward(d, true);
        return;
    case ITEM_CREATE_EVENT_INVENTORY:
        DeliverToEventInventory(d);
        return;
    default:
        break;
    }
    for (const InventoryRow& row : kInventoryRows)
    {
        if (row.destination == destination)
        {
            DeliverToInventory(d, row);
            return;
        }
    }
}
