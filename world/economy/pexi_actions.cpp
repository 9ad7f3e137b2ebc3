// The actions inside the companion inventory (level-up, evolution, life jewel, energy) and the companion
// exchange of materials for a bag reward.
#include "world/economy/pexi_actions.h"
#include "world/wire/client/pexi_messages.h"
#include "world/economy/pexi_system.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "world/base/client_engine.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pexi_inventory.h"
#include "world/items/excellent_option_picks.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/companion_inventory_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"
#include "world/wire/item_create.h"
#include "world/wire/links/save_logs.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr const char* kSource = "PexiSystem";
constexpr int kLifeJewel = 7184; // 14,16
constexpr int kFullLife = 255;
constexpr int kChargedAt = 120;
constexpr int kNoAttackBuff = 98;
constexpr int kInPexiInventory = 22;
constexpr int kInInventory = 0;
constexpr int kFirstBagSlot = 2;
constexpr int kFirstInventorySlot = 12;
constexpr int kLastInventorySlot = 203;
constexpr uint8_t kAllSockets[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

bool InBag(int slot)
{
    return slot >= kFirstBagSlot && slot < PEXI_INVENTORY_SIZE;
}

int Rank(const CItem& item)
{
    return item.m_SocketBonus & 0x0F;
}

const char* Name(const CItem& item)
{
    return IsValidItemCode(item.m_Code) ? ItemAttribute[item.m_Code].Name : "";
}

void SendAnswer(int index, uint8_t sub, std::initializer_list<uint8_t> body)
{
    uint8_t frame[8] = {0xC1, static_cast<uint8_t>(4 + body.size()), PexiMsg::kHead, sub};
    std::copy(body.begin(), body.end(), frame + 4);
    ClientPacketSend(index, frame, frame[1]);
}

void SendLife(int index, int slot, int value)
{
    SendAnswer(index, PexiMsg::kLife, {static_cast<uint8_t>(slot), static_cast<uint8_t>(value)});
}

// The energy that a source gives to an energy item.
int EnergyOf(const CItem& s)
{
    if (g_PexiSystem.IsPexiItemCode(s.m_Code))
        return g_PexiSystem.StoneOfEvolutionPoint();
    if (s.m_Code == PEXI_ENERGY_ITEM)
        return static_cast<int>(s.m_Durability);
    int rankPoint = 0;
    int levelPoint = 0;
    for (int i = 0; i < PEXI_ENERGY_ROWS; ++i)
    {
        const PexiEnergyRow& row = g_PexiSystem.EnergyRow(i);
        if (row.Rank == Rank(s))
            rankPoint = row.RankPoint;
        if (row.Level == s.m_Level)
            levelPoint = row.LevelPoint;
    }
    return s.m_Level == 0 ? (rankPoint + 1) * levelPoint * rankPoint : levelPoint * rankPoint;
}

struct Material
{
    bool companion; // in the companion inventory, else in the normal one
    int position;
};

// The positions of a row's materials, its count of them; -1 for a row of an unknown store.
int FindMaterials(OBJECT_DATA& obj, const PexiExchangeRow& row, std::vector<Material>& out)
{
    const int code = row.Cat * MAX_ITEM_INDEX + row.Index;
    const int wanted = std::clamp(row.ItemCount, 0, 10);
    out.clear();
    if (row.InventoryCheck == kInPexiInventory)
    {
        for (int slot = kFirstBagSlot; slot < PEXI_INVENTORY_SIZE && static_cast<int>(out.size()) < wanted; ++slot)
            if (obj.pPexiInventory[slot].m_Code == code)
                out.push_back({true, slot});
    }
    else if (row.InventoryCheck == kInInventory)
    {
        for (int p = kFirstInventorySlot; p <= kLastInventorySlot && static_cast<int>(out.size()) < wanted; ++p)
            if (obj.pInventory[p].m_Code == code)
                out.push_back({false, p});
    }
    else
    {
        gLog.LogAdd("[PexiSystem][PexiExchange][Error][%s][%s] ChkPexiExchangeInvenNeedItem() ChkInven %d [%s, %d]",
                    obj.AccountID, obj.Name, row.InventoryCheck, kSource, __LINE__);
        return -1;
    }
    return static_cast<int>(out.size());
}
} // namespace

bool CPexiActions::PexiLevelUp(OBJECT_DATA& obj, int s, int t)
{
    if (!InBag(s) || !InBag(t))
        return false;
    CItem& source = obj.pPexiInventory[s];
    CItem& target = obj.pPexiInventory[t];
    if (!g_PexiSystem.IsPexiSpecialItem(source.m_Code) || source.m_Code != target.m_Code || source.m_Level != 1 ||
        target.m_Level < 1)
        return false;
    const int highest = std::min(Rank(target) + 1, 5);
    if (target.m_Level > highest)
    {
        gLog.LogAdd("[PexiSystem][Error][%s][%s] Over Level(%d) %d", obj.AccountID, obj.Name, target.m_Level, __LINE__);
        return false;
    }
    if (target.m_Level == highest || target.m_Level >= 5)
        return false;
    ++target.m_Level;
    gLog.LogAdd("[PexiSystem][LevelUp] [%s][%s] [Success] Source: [%s] Pos[%d] Rank[%d] Level[%d] Serial[%llu] - "
                "Target: [%s] Pos[%d] Rank[%d] Level[%d]/[%d] Serial[%llu]",
                obj.AccountID, obj.Name, Name(source), s, Rank(source), source.m_Level,
                static_cast<unsigned long long>(source.m_Serial), Name(target), t, Rank(target), target.m_Level,
                highest, static_cast<unsigned long long>(target.m_Serial));
    return true;
}

bool CPexiActions::PexiEvolution(OBJECT_DATA& obj, int s, int t)
{
    if (!InBag(s) || !InBag(t))
        return false;
    CItem& stone = obj.pPexiInventory[s];
    CItem& target = obj.pPexiInventory[t];
    if (!g_PexiSystem.IsPexiItemCode(stone.m_Code) || !g_PexiSystem.IsPexiSpecialItem(target.m_Code) ||
        target.m_Level <= 0)
        return false;
    if (stone.m_Socket[0] * 256 + stone.m_Socket[1] != target.m_Code || target.m_Level != Rank(target) + 1)
        return false;
    const int evolved = g_PexiSystem.GetEvolvedPexiCode(target.m_Code);
    if (evolved == 0 || evolved == -1)
    {
        gLog.LogAdd("[PexiSystem][Error][%s][%s] Not Evolution PexiItem Index - target Item Index(%d) %d",
                    obj.AccountID, obj.Name, target.m_Code, __LINE__);
        return false;
    }
    gLog.LogAdd("[PexiSystem][Evolution] [%s][%s] [Success] Source: [%s] Pos[%d] Serial[%llu] - Target: [%s] Pos[%d] "
                "Rank[%d] Level[%d] Serial[%llu]",
                obj.AccountID, obj.Name, Name(stone), s, static_cast<unsigned long long>(stone.m_Serial), Name(target),
                t, Rank(target), target.m_Level, static_cast<unsigned long long>(target.m_Serial));
    const int life = static_cast<int>(target.m_Durability);
    g_PexiSystem.ClearPexiPeriodEntry(&obj, target.m_Code, target.m_Serial);
    GCPexiUseResultSend(obj.m_Index, t);
    target.Clear();
    ItemCreate(obj.m_Index, ITEM_CREATE_PEXI_INVENTORY, 0, 0, evolved, 0, static_cast<uint8_t>(life), 0, 0, 0, -1, 0,
               0, 0, kAllSockets, 0);
    return true;
}

bool CPexiActions::PexiLifeGem(OBJECT_DATA& obj, int p, int t)
{
    if (p < kFirstInventorySlot || p > kLastInventorySlot || !InBag(t))
        return false;
    if (obj.pInventory[p].m_Code != kLifeJewel)
        return false;
    CItem& target = obj.pPexiInventory[t];
    if (!g_PexiSystem.IsPexiSpecialItem(target.m_Code) || target.m_Durability >= kFullLife)
        return false;
    const int before = static_cast<int>(target.m_Durability);
    target.m_Durability = kFullLife;
    gLog.LogAdd("[PexiSystem] [%s][%s] Item Use Pexi Item LifeGem Success target[%d] [%s] Dur:[%d]/[%d] Serial:%llu",
                obj.AccountID, obj.Name, t, Name(target), before, kFullLife,
                static_cast<unsigned long long>(target.m_Serial));
    gObjInventoryDeleteItem(obj.m_Index, p);
    GCInventoryItemDeleteSend(obj.m_Index, static_cast<uint8_t>(p), 1);
    SendLife(obj.m_Index, t, kFullLife);
    return true;
}

bool CPexiActions::PexiEnergyGenerator(OBJECT_DATA& obj, int s, int t)
{
    if (!InBag(s) || !InBag(t))
        return false;
    CItem& source = obj.pPexiInventory[s];
    CItem& target = obj.pPexiInventory[t];
    if (target.m_Code != PEXI_ENERGY_ITEM)
        return false;
    if (!g_PexiSystem.IsPexiSpecialItem(source.m_Code) && !g_PexiSystem.IsPexiItemCode(source.m_Code) &&
        source.m_Code != PEXI_ENERGY_ITEM)
        return false;
    const int before = static_cast<int>(target.m_Durability);
    const int value = EnergyOf(source) + before;
    const bool charged = value >= kChargedAt;
    gLog.LogAdd("[PexiSystem][EnergyGenerator] [%s][%s] [%s] Source: [%s] Pos[%d] Rank[%d] Level[%d] Serial[%llu] - "
                "Target: [%s] Pos[%d] Serial[%llu] Dur[%d/%d/%d]",
                obj.AccountID, obj.Name, charged ? "Create Success" : "Mix Success", Name(source), s, Rank(source),
                source.m_Level, static_cast<unsigned long long>(source.m_Serial), Name(target), t,
                static_cast<unsigned long long>(target.m_Serial), before, value - before, value);
    if (!charged)
    {
        target.m_Durability = static_cast<float>(value);
        SendLife(obj.m_Index, t, value);
        return true;
    }
    ItemCreate(obj.m_Index, ITEM_CREATE_PEXI_INVENTORY, 0, 0, PEXI_CHARGED_ENERGY_ITEM, 0, 255, 0, 0, 0, -1, 0, 0, 0,
               kAllSockets, 0);
    target.Clear();
    GCPexiUseResultSend(obj.m_Index, t);
    return true;
}

void CGPexiItemUseRecv(const uint8_t* packet, int length, int index)
{
    if (length < 7)
    {
        gLog.LogAdd("[PexiSystem] item use request of %d bytes refused", length);
        return;
    }
    if (!gObjIsUserIndex(index) || gObj[index].pPexiInventory == nullptr || gObj[index].pInventory == nullptr)
        return;
    OBJECT_DATA& obj = gObj[index];
    const int s = packet[4];
    const int t = packet[5];
    const uint8_t action = packet[6];
    const auto answer = [&](uint8_t result) { SendAnswer(index, 0x08, {result, action}); };
    if (obj.m_IfState.use != 0 || obj.CloseCount > 0)
        return answer(1);
    if (!gObjFixPexiInventoryPointer(index))
        gLog.LogAdd("[Fix Inv.Ptr] False Location - %d", __LINE__);
    if (obj.pTransaction == 1)
        return answer(1);
    if (gObjHasBuffEffect(&obj, kNoAttackBuff))
    {
        NoticeSendToUser(index, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(562));
        return answer(1);
    }
    if (s == t)
        return answer(1);
    CPexiActions actions;
    switch (action)
    {
    case 1:
    case 4:
    {
        const bool done = action == 1 ? actions.PexiLevelUp(obj, s, t) : actions.PexiEnergyGenerator(obj, s, t);
        if (!done)
            return answer(1);
        CItem& source = obj.pPexiInventory[s];
        g_PexiSystem.ClearPexiPeriodEntry(&obj, source.m_Code, source.m_Serial);
        source.Clear();
        GCPexiUseResultSend(index, s);
        GCPexiInventoryItemOneSend(index, t);
        break;
    }
    case 2:
        if (!actions.PexiEvolution(obj, s, t))
            return answer(1);
        obj.pPexiInventory[s].Clear();
        GCPexiUseResultSend(index, s);
        break;
    case 3:
        if (!actions.PexiLifeGem(obj, s, t))
            return answer(1);
        break;
    default:
        break;
    }
    answer(0);
}

void CGPexiExchangeRecv(const uint8_t* packet, int length, int index)
{
    if (length < 5)
    {
        gLog.LogAdd("[PexiSystem] exchange request of %d bytes refused", length);
        return;
    }
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].pPexiInventory == nullptr)
        return;
    OBJECT_DATA& obj = gObj[index];
    const int r = packet[4];
    if (r > PEXI_EXCHANGE_ROWS - 1)
    {
        gLog.LogAdd("[PexiSystem][PexiExchange][Error][%s][%s] Select Over %d [%s, %d]", obj.AccountID, obj.Name, r,
                    kSource, __LINE__);
        return;
    }
    const PexiExchangeRow& row = g_PexiSystem.ExchangeRow(r);
    std::vector<Material> materials;
    const int found = FindMaterials(obj, row, materials);
    if (found < 0)
        return SendAnswer(index, 0x13, {1});
    if (found < std::clamp(row.ItemCount, 0, 10))
    {
        gLog.LogAdd("[PexiSystem][PexiExchange][FAIL][%s][%s] Lack of Materials", obj.AccountID, obj.Name);
        return SendAnswer(index, 0x13, {1});
    }
    const PexiBagRow& bag = g_PexiSystem.BagRow(std::clamp(row.ItemBagIndex, 0, PEXI_BAG_ROWS - 1));
    bool room = false;
    if (bag.InventoryCheck == kInPexiInventory)
        room = gObjPexiInventoryFindFreeSlot(index) != GRID_NO_PLACE;
    else if (bag.InventoryCheck == kInInventory)
        room = gObjInventoryHasRoom(index, 4, 4);
    else
    {
        gLog.LogAdd("[PexiSystem][PexiExchange][Error][%s][%s] ChkPexiExchangeInvenEmpty() ChkInven %d [%s, %d]",
                    obj.AccountID, obj.Name, bag.InventoryCheck, kSource, __LINE__);
        return SendAnswer(index, 0x13, {2});
    }
    if (!room)
    {
        gLog.LogAdd("[PexiSystem][PexiExchange][FAIL][%s][%s] Not Empty Space", obj.AccountID, obj.Name);
        return SendAnswer(index, 0x13, {2});
    }
    CPexiActions().PexiExchangeItemCreate(obj, r);
}

void CPexiActions::PexiExchangeItemCreate(OBJECT_DATA& obj, int r)
{
    const PexiBagRow& bag = g_PexiSystem.BagRow(std::clamp(g_PexiSystem.ExchangeRow(r).ItemBagIndex, 0, PEXI_BAG_ROWS - 1));
    if (bag.ItemCat < 0 || bag.ItemCat > 31 || bag.ItemIndex < 0 || bag.ItemIndex > 511)
        return;
    const int code = bag.ItemCat * MAX_ITEM_INDEX + bag.ItemIndex;
    if (ItemAttribute[code].Width == 0 || ItemAttribute[code].Height == 0)
        return;
    int level = bag.ItemMinLevel;
    if (bag.ItemMaxLevel > bag.ItemMinLevel)
        level += platform::rand() % (bag.ItemMaxLevel - bag.ItemMinLevel + 1);
    uint8_t sockets[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    if (g_PexiSystem.IsPexiItemCode(code))
    {
        const int link = bag.PexiEvoItemCat * MAX_ITEM_INDEX + bag.PexiEvoItemIndex;
        sockets[0] = static_cast<uint8_t>(link >> 8);
        sockets[1] = static_cast<uint8_t>(link & 0xFF);
    }
    int skill = bag.Skill != 0 ? 1 : 0;
    int luck = bag.Luck != 0 && platform::rand() % 2 == 0 ? 1 : 0;
    int option = 0;
    if (bag.Option != 0)
        option = platform::rand() % 5 == 0 ? 3 : platform::rand() % 3;
    int excellent = 0;
    if (bag.Exc != 0)
    {
        excellent = GetRandomExcellentOption();
        skill = 1;
        luck = 0;
        level = 0;
    }
    if (code == 6159 || code == 7181 || code == 7182)
        skill = luck = option = level = 0;
    int durability = 0;
    if (code == 7221 || (code >= 7253 && code <= 7255))
        durability = 10;
    else if (code == 7238 || code == 7239)
        durability = 50;
    ItemCreate(obj.m_Index, ITEM_CREATE_PEXI_EXCHANGE, static_cast<uint8_t>(r), 0, code, static_cast<uint8_t>(level),
               static_cast<uint8_t>(durability), static_cast<uint8_t>(skill), static_cast<uint8_t>(luck),
               static_cast<uint8_t>(option), -1, static_cast<uint8_t>(excellent), 0, 0, sockets, 0);
    gLog.LogAdd("[PexiSystem][PexiExchange][ItemSerialCreateSend] [%s][%s] : Item:(%s)%d Level:%d op1:%d op2:%d op3:%d "
                "ExOp:%d",
                obj.AccountID, obj.Name, ItemAttribute[code].Name, code, level, skill, luck, option, excellent);
}

bool CPexiActions::ChkAndDelItemPexiExchange(OBJECT_DATA& obj, int r)
{
    std::vector<Material> materials;
    const PexiExchangeRow& row = g_PexiSystem.ExchangeRow(r);
    if (FindMaterials(obj, row, materials) < std::clamp(row.ItemCount, 0, 10))
        return false;
    for (const Material& m : materials)
    {
        CItem& item = m.companion ? obj.pPexiInventory[m.position] : obj.pInventory[m.position];
        uint8_t ex[8] = {};
        GetItemExcellentOptionList(ex, item);
        gLog.LogAdd("[PexiSystem][PexiExchange] Delete %s Item [%s][%s] Delete Item Info - Item:[%s,%d,%d,%d,%d] "
                    "serial:[%llu][%d] Ex:[%d,%d,%d,%d,%d,%d,%d] Set[%d] 380:[%d] HO:[%d,%d] SC[%d,%d,%d,%d,%d] "
                    "BonusOption[%d]",
                    m.companion ? "PexiInven" : "Inven", obj.AccountID, obj.Name, Name(item), item.m_Level,
                    item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel,
                    static_cast<unsigned long long>(item.m_Serial), static_cast<int>(item.m_Durability), ex[0], ex[1],
                    ex[2], ex[3], ex[4], ex[5], ex[6], item.m_SetOption, item.m_Option380 >> 7, item.m_Harmony >> 4,
                    item.m_Harmony & 0x0F, item.m_Socket[0], item.m_Socket[1], item.m_Socket[2], item.m_Socket[3],
                    item.m_Socket[4], item.m_SocketBonus);
        if (m.companion)
        {
            g_PexiSystem.ClearPexiPeriodEntry(&obj, item.m_Code, item.m_Serial);
            item.Clear();
            GCPexiUseResultSend(obj.m_Index, m.position);
        }
        else
        {
            gObjInventoryDeleteItem(obj.m_Index, m.position);
            GCInventoryItemDeleteSend(obj.m_Index, static_cast<uint8_t>(m.position), 1);
        }
    }
    return true;
}

int CPexiSystem::DGPexiExchangeInsertInven(int index, const CItem& item, int row)
{
    if (!gObjIsUserIndex(index) || gObj[index].Connected != PLAYER_PLAYING || gObj[index].pPexiInventory == nullptr ||
        row < 0 || row >= PEXI_EXCHANGE_ROWS)
        return GRID_NO_PLACE;
    OBJECT_DATA& obj = gObj[index];
    const PexiBagRow& bag = BagRow(std::clamp(ExchangeRow(row).ItemBagIndex, 0, PEXI_BAG_ROWS - 1));
    // The materials go only when the reward has a place: a full store at this point keeps them.
    const bool companion = bag.InventoryCheck == kInPexiInventory;
    if (!companion && bag.InventoryCheck != kInInventory)
    {
        gLog.LogAdd("[PexiSystem][PexiExchange][Error][%s][%s] DGPexiExchangeInsertInven() ChkInven %d [%s, %d]",
                    obj.AccountID, obj.Name, bag.InventoryCheck, kSource, __LINE__);
        return GRID_NO_PLACE;
    }
    const bool room = companion ? gObjPexiInventoryFindFreeSlot(index) != GRID_NO_PLACE
                                : gObjInventoryFindFreePos(index, item) != GRID_NO_PLACE;
    if (!room)
    {
        gLog.LogAdd("[PexiSystem][PexiExchange][FAIL][%s][%s] Not Empty Space", obj.AccountID, obj.Name);
        SendAnswer(index, 0x13, {2});
        return GRID_NO_PLACE;
    }
    if (!CPexiActions().ChkAndDelItemPexiExchange(obj, row))
    {
        gLog.LogAdd("[PexiSystem][PexiExchange][ItemSerialCreateRecv][ItemDelFail][%s][%s][%d]", obj.AccountID,
                    obj.Name, row);
        return GRID_NO_PLACE;
    }
    const int position = companion ? gObjPexiInventoryInsertItem(index, item, 0) : gObjInventoryInsertItem(index, item);
    if (position == GRID_NO_PLACE)
    {
        gLog.LogAdd("[PexiSystem][PexiExchange][FAIL][%s][%s] Not Empty Space", obj.AccountID, obj.Name);
        SendAnswer(index, 0x13, {2});
        return GRID_NO_PLACE;
    }
    if (companion)
        GCPexiInventoryItemOneSend(index, position);
    else
        GCInventoryItemOneSend(index, position);
    SendAnswer(index, 0x13, {0});
    return position;
}
