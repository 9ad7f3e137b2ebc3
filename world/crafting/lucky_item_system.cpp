// The ticket exchange, the smelting and the repair of lucky items, in the chaos box and on bag positions.
#include "world/crafting/lucky_item_system.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/crafting/mix_new_frame.h"
#include "world/crafting/mix_system.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/base/random.h"
#include "world/items/excellent_options.h"
#include "world/items/inventory.h"
#include "world/data/items/set_item.h"
#include "world/wire/item_create.h"
#include "world/data/object_table.h"
#include "world/wire/client/chaos_box_senders.h"
#include "world/wire/client/client_frame.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"

#include <algorithm>
#include <string>

CLuckyItemSystem g_LuckyItemSystem;

namespace
{
constexpr int kSmeltProduct = ItemCode(14, 160);
constexpr int kMillion = 1000000;
constexpr uint8_t kExchangeDurability = 255;
constexpr int kRepairStep = 255;
constexpr int kRepairPositions = 204; // the bag without the personal shop
constexpr uint8_t kNoRoomCode = 241;
constexpr uint8_t kNotExchangeableCode = 32;
constexpr uint8_t kAnswerNotExchangeable = 2;
constexpr uint8_t kAnswerError = 0;

enum LuckyText
{
    TEXT_SMELT_SUCCESS = 504,
    TEXT_SMELT_FAIL = 505,
    TEXT_REPAIR_NOT_LUCKY = 506,
    TEXT_REPAIR_WORN_OUT = 507,
    TEXT_REPAIR_FULL = 508,
    TEXT_REPAIR_DONE = 509,
};

void Notice(int index, int text)
{
    GCNoticeSend(gLanguage.GetText(text), index, 1);
}

// C1 08 70 00 with the result.
void AnswerExchange(int index, uint8_t result)
{
    const uint8_t frame[8] = {0xC1, 0x08, 0x70, 0x00, result, 0, 0, 0};
    ClientPacketSend(index, frame, sizeof(frame));
}

const LUCKY_EQUIPMENT_ENTRY* EntryForClass(const LUCKY_TICKET_INFO& t, int charClass)
{
    for (const LUCKY_EQUIPMENT_ENTRY& e : t.Equipment)
        if (e.Item >= 0 && e.CharClass == charClass)
            return &e;
    return nullptr;
}

// The new piece of an exchange: set tier, level, skill, luck, excellent options and option, drawn in that order.
mix::NewResult Draw(const LUCKY_TICKET_INFO& t, const LUCKY_EQUIPMENT_ENTRY& e, uint16_t destination)
{
    mix::NewResult p;
    p.code = e.Item;
    p.durability = kExchangeDurability;
    p.destination = destination;
    p.set = static_cast<uint8_t>(gSetItemOption.GenSetTypeByRate(e.Item, static_cast<uint32_t>(t.TierI),
                                                                  static_cast<uint32_t>(t.TierII)));
    p.level = static_cast<uint8_t>(CLuckyItemSystem::DrawItemLevel(t.LevelDraw));
    p.skill = e.Skill != 0 ? 1 : 0;
    if (e.Luck != 0)
        p.luck = platform::rand() % 2 == 0 ? 1 : 0;
    if (e.Exc != 0)
    {
        const ITEM_ATTRIBUTE& attr = ItemAttribute[e.Item];
        p.excellent = static_cast<uint8_t>(attr.KindA == 6 ? ExcellentOptionsRollSpecial(6, attr.KindB, p.sockets)
                                                           : ExcellentOptionsRoll(attr.KindA, p.sockets));
    }
    if (e.Option != 0)
        p.option = static_cast<uint8_t>(CLuckyItemSystem::DrawItemOption(t.OptionRate));
    return p;
}

void LogExchangeEnd(const char* where, const OBJECT_DATA& o, const mix::NewResult& p)
{
    const int tier = (p.set & 1) != 0 ? 1 : (p.set & 2) != 0 ? 2 : 0;
    const std::string name =
        std::string(gSetItemOption.GetSetOptionName(p.code, tier)) + ItemAttribute[p.code].Name;
    gLog.LogAdd("[LuckyItem] - Exchange%s End [%s][%s][%d] ItemName[%s] ItemNum[%d] Level[%d] Dur[%d] skill[%d] "
                "luck[%d] option[%d] ExOpt[%d] SetOption[%d]",
                where, o.AccountID, o.Name, o.Class, name.c_str(), p.code, p.level, kExchangeDurability, p.skill,
                p.luck, p.option, p.excellent, p.set);
}

// The one item of the box, or null when it holds none or more than one.
CItem* OnlyBoxItem(OBJECT_DATA& o, int& position)
{
    CItem* only = nullptr;
    int count = 0;
    mix::ForEachBoxItem(o, [&](int at, CItem& item) {
        ++count;
        only = &item;
        position = at;
    });
    return count == 1 ? only : nullptr;
}

void RemoveFromBag(int index, int position)
{
    gObjInventoryDeleteItem(index, position);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(position), 1);
}

void LogSmelt(const char* where, const OBJECT_DATA& o, bool success)
{
    if (success)
        gLog.LogAdd("[LuckyItem][Smelt Item Mix]%s Mix Success [%s][%s] ItemName[%s] ItemNum[%d] Level[%d] Dur[%d] "
                    "skill[%d] luck[%d] option[%d]",
                    where, o.AccountID, o.Name, ItemAttribute[kSmeltProduct].Name, kSmeltProduct, 0, 0, 0, 0, 0);
    else
        gLog.LogAdd("[LuckyItem][Smelt Item Mix]%s Mix Fail [%s][%s] ", where, o.AccountID, o.Name);
}

void CreateSmeltProduct(const OBJECT_DATA& o, uint16_t destination)
{
    ItemCreate(o.m_Index, destination, 0, 0, kSmeltProduct, 0, 1, 0, 0, 0, static_cast<int16_t>(o.m_Index), 0, 0, 0,
               nullptr, 0);
}
} // namespace

// ---- the tables ---------------------------------------------------------------------------------------------------

const LUCKY_TICKET_INFO* CLuckyItemSystem::GetTicketInfoForClass(int ticket, int charClass) const
{
    const auto found = tickets_.find(ticket);
    if (found == tickets_.end() || EntryForClass(found->second, charClass) == nullptr)
        return nullptr;
    return &found->second;
}

int CLuckyItemSystem::DrawItemLevel(const LUCKY_LEVEL_DRAW (&levels)[LUCKY_LEVELS])
{
    const int64_t r = LargeRandomNext() % kMillion;
    int64_t sum = 0;
    for (const LUCKY_LEVEL_DRAW& l : levels)
    {
        sum += l.Rate;
        if (sum >= r)
            return l.Level;
    }
    return 0;
}

int CLuckyItemSystem::DrawItemOption(const int32_t (&rates)[LUCKY_OPTION_RATES])
{
    const int64_t r = LargeRandomNext() % kMillion;
    int64_t sum = 0;
    for (int option = 0; option < LUCKY_OPTION_RATES; ++option)
    {
        sum += rates[option];
        if (r <= sum)
            return option;
    }
    return LUCKY_OPTION_RATES;
}

bool CLuckyItemSystem::GambleSmelting(int code, int durability) const
{
    int rate = 0;
    for (const auto& [ticket, info] : tickets_)
    {
        if (std::none_of(std::begin(info.Equipment), std::end(info.Equipment),
                         [code](const LUCKY_EQUIPMENT_ENTRY& e) { return e.Item == code; }))
            continue;
        for (const LUCKY_SMELT_RANGE& range : info.Smelt)
            if (range.MinDurability <= durability && durability <= range.MaxDurability)
            {
                rate = range.SmeltRate;
                break;
            }
        break;
    }
    const int roll = platform::rand() % 100;
    gLog.LogAdd("[LuckyItem] - Gamble Smelting iRand %d iRandRate %d Dur %d", roll, rate, durability);
    return roll < rate;
}

// ---- the exchange -------------------------------------------------------------------------------------------------

void CLuckyItemSystem::ExchangeFromInventory(int index, int position)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr || position < 0 || position >= INVENTORY_POSITIONS)
        return;
    OBJECT_DATA& o = gObj[index];
    o.ChaosLock = 1;
    const CItem& ticket = o.pInventory[position];
    const LUCKY_TICKET_INFO* info = ticket.IsItem() ? GetTicketInfoForClass(ticket.m_Code, o.Class) : nullptr;
    if (info == nullptr)
    {
        gLog.LogAdd("[LuckyItem][Inven] - Can Not be Exchanged [%s][%s] CharClass[%d] ItemNum[%d] ItemName[%s]",
                    o.AccountID, o.Name, o.Class, ticket.m_Code, ticket.IsItem() ? ItemAttribute[ticket.m_Code].Name : "");
        AnswerExchange(index, kAnswerNotExchangeable);
        o.ChaosLock = 0;
        return;
    }
    gLog.LogAdd("[LuckyItem] - Exchange Inventory Start");
    const LUCKY_EQUIPMENT_ENTRY* entry = EntryForClass(*info, o.Class);
    if (entry == nullptr)
    {
        gLog.LogAdd("[LuckyItem] --- Error --- [%s][%s] CharClass[%d] ItemNum[%d] ItemName[%s]", o.AccountID, o.Name,
                    o.Class, ticket.m_Code, ItemAttribute[ticket.m_Code].Name);
        AnswerExchange(index, kAnswerError);
        o.ChaosLock = 0;
        return;
    }
    const mix::NewResult p = Draw(*info, *entry, ITEM_CREATE_INVENTORY);
    mix::AskNewResult(o, p);
    LogExchangeEnd(" Inventory", o, p);
    RemoveFromBag(index, position);
    o.ChaosLock = 0;
}

void CLuckyItemSystem::ExchangeInBox(int index)
{
    OBJECT_DATA* u = mix::LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    if (!gObjInventoryHasRoom(index, 4, 4))
    {
        gLog.LogAdd("[LuckyItem] - Fail - Not Empty Inventory [%s][%s] CharClass[%d]", o.AccountID, o.Name, o.Class);
        return mix::Refuse(o, kNoRoomCode);
    }
    int position = 0;
    const CItem* ticket = OnlyBoxItem(o, position);
    const LUCKY_TICKET_INFO* info = ticket != nullptr ? GetTicketInfoForClass(ticket->m_Code, o.Class) : nullptr;
    if (info == nullptr)
    {
        const int code = ticket != nullptr ? ticket->m_Code : -1;
        gLog.LogAdd("[LuckyItem] - Can Not be Exchanged [%s][%s] CharClass[%d] ItemNum[%d] ItemName[%s]",
                    o.AccountID, o.Name, o.Class, code, code >= 0 ? ItemAttribute[code].Name : "");
        return mix::Refuse(o, kNotExchangeableCode);
    }
    gLog.LogAdd("[LuckyItem] - Exchange Start");
    const LUCKY_EQUIPMENT_ENTRY* entry = EntryForClass(*info, o.Class);
    if (entry == nullptr)
    {
        gLog.LogAdd("[LuckyItem] --- Error --- [%s][%s] CharClass[%d] ItemNum[%d] ItemName[%s]", o.AccountID, o.Name,
                    o.Class, ticket->m_Code, ItemAttribute[ticket->m_Code].Name);
        return mix::Refuse(o, mix::MIX_FAIL);
    }
    const mix::NewResult p = Draw(*info, *entry, ITEM_CREATE_CHAOS_BOX);
    mix::AskNewResult(o, p);
    LogExchangeEnd("", o, p);
    gObjInventoryCommit(index);
}

// ---- the smelting -------------------------------------------------------------------------------------------------

void CLuckyItemSystem::SmeltInBox(int index)
{
    OBJECT_DATA* u = mix::LockedBoxUser(index);
    if (u == nullptr)
        return;
    OBJECT_DATA& o = *u;
    int position = 0;
    const CItem* piece = OnlyBoxItem(o, position);
    if (piece == nullptr || !IsLuckyEquipment(piece->m_Code))
        return mix::Refuse(o, mix::MIX_FAIL);
    gLog.LogAdd("[LuckyItemSmelting] - Smelting Start");
    const bool success = GambleSmelting(piece->m_Code, mix::WholeDurability(*piece));
    GDReqLuckyItemDelete(index, piece->m_Code, piece->m_Serial);
    if (success)
    {
        CreateSmeltProduct(o, ITEM_CREATE_CHAOS_BOX);
        LogSmelt("", o, true);
        gObjInventoryCommit(index);
        Notice(index, TEXT_SMELT_SUCCESS);
        return;
    }
    g_MixSystem.ClearChaosBox(index);
    GCChaosBoxItemListSend(index, false);
    g_MixSystem.ChaosMixResultMsg(index, mix::MIX_FAIL);
    LogSmelt("", o, false);
    Notice(index, TEXT_SMELT_FAIL);
}

void CLuckyItemSystem::SmeltFromInventory(int index, int position)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr || position < 0 || position >= INVENTORY_POSITIONS)
        return;
    OBJECT_DATA& o = gObj[index];
    const CItem piece = o.pInventory[position];
    if (!piece.IsItem() || !IsLuckyEquipment(piece.m_Code))
    {
        gLog.LogAdd("[LuckyItemSmelting][Inven] - Can Not be Exchanged [%s][%s] CharClass[%d] ItemNum[%d] ItemName[%s]",
                    o.AccountID, o.Name, o.Class, piece.m_Code, piece.IsItem() ? ItemAttribute[piece.m_Code].Name : "");
        return;
    }
    gLog.LogAdd("[LuckyItemSmelting][Inven]  - Smelting Start");
    const bool success = GambleSmelting(piece.m_Code, mix::WholeDurability(piece));
    GDReqLuckyItemDelete(index, piece.m_Code, piece.m_Serial);
    RemoveFromBag(index, position);
    if (success)
        CreateSmeltProduct(o, ITEM_CREATE_INVENTORY);
    LogSmelt("[Inven] ", o, success);
    Notice(index, success ? TEXT_SMELT_SUCCESS : TEXT_SMELT_FAIL);
}

// ---- the repair ---------------------------------------------------------------------------------------------------

bool CLuckyItemSystem::RepairLuckyItem(int index, int source, int target)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr || source < 0 || source >= kRepairPositions ||
        target < 0 || target >= kRepairPositions)
        return false;
    OBJECT_DATA& o = gObj[index];
    CItem& piece = o.pInventory[target];
    if (!o.pInventory[source].IsItem() || !piece.IsItem())
        return false;
    const auto fail = [&](int text, const char* reason) {
        Notice(index, text);
        gLog.LogAdd("[LuckyItem][RepaireItemUsed] - Fail - %s [%s][%s] Serial[%lld]", reason, o.AccountID, o.Name,
                    static_cast<long long>(piece.m_Serial));
        return false;
    };
    if (!IsLuckyEquipment(piece.m_Code))
        return fail(TEXT_REPAIR_NOT_LUCKY, "Not LuckyItem Equipment");
    const int durability = mix::WholeDurability(piece);
    const int full = ItemAttribute[piece.m_Code].Durability;
    if (durability == 0)
        return fail(TEXT_REPAIR_WORN_OUT, "Durability Zero");
    if (durability > full)
        return fail(TEXT_REPAIR_FULL, "Equipment Full Durability");
    piece.m_Durability = static_cast<float>(std::min(durability + kRepairStep, full));
    Notice(index, TEXT_REPAIR_DONE);
    gLog.LogAdd("[LuckyItem][RepaireItemUsed] - Success - [%s][%s] Serial[%lld]", o.AccountID, o.Name,
                static_cast<long long>(piece.m_Serial));
    return true;
}

// ---- the client message -------------------------------------------------------------------------------------------

namespace
{
#pragma pack(push, 1)
struct PMSG_LUCKY_ITEM // C1 05 70
{
    uint8_t c;
    uint8_t size;
    uint8_t head;
    uint8_t kind; // 0 exchange, 1 smelting
    uint8_t position;
};
static_assert(sizeof(PMSG_LUCKY_ITEM) == 5);
#pragma pack(pop)
} // namespace

void CGLuckyItemRecv(const uint8_t* packet, int length, int index)
{
    const auto* request = ClientFrameAs<PMSG_LUCKY_ITEM>(packet, length, index, "CGLuckyItemRecv");
    if (request == nullptr || request->position >= INVENTORY_POSITIONS)
        return;
    if (request->kind == 0)
        g_LuckyItemSystem.ExchangeFromInventory(index, request->position);
    else if (request->kind == 1)
        g_LuckyItemSystem.SmeltFromInventory(index, request->position);
}
