#include "world/data/object_table.h"

#include "common/log.h"
#include "platform/large_table.h"
#include "platform/ticks.h"
#include "world/data/figure_reset.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/data/bomb_hunt_board.h"
#include "world/data/moments.h"
#include "world/data/vyr_rummy_cards.h"
#include "world/data/items/item.h"
#include "world/data/items/socket_option.h"
#include "world/data/monsters/monster_ai_agro.h"
#include "world/data/rule_values.h"
#include "world/data/user_data.h"
#include "world/data/skills/magic_inf.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

OBJECT_DATA* gObj = nullptr;
int32_t gObjTableCount = 0;
int32_t gObjMonsterCursor = 0;
int32_t gObjSummonCursor = 0;
int32_t gObjUserCursor = 0;
OBJECT_MESSAGE** gObjMessages = nullptr;
OBJECT_MESSAGE** gObjDelayedMessages = nullptr;
UserBillingRecord* gObjBilling = nullptr;
int32_t gObjMonsterViewportLength = MAX_VIEWPORT_MONSTER;
std::atomic<int32_t> ConnectedUserCount{0};

// One sold-item buy-back record of subsystem 14.
struct BuyBackEntry
{
    int16_t Position = 0;
    int32_t Value32 = 0;
    int64_t Value64 = 0;
    CItem Item;
    int32_t Index = -1;
    int32_t Value = 0;
};

namespace
{
// What every slot owns; the record only observes it.
struct SlotStorage
{
    std::unique_ptr<CMagicInf[]> magicBackup;
    std::unique_ptr<CMagicInf[]> magic;
    std::unique_ptr<VIEWPORT_ENTRY[]> sightList;
    std::unique_ptr<VIEWPORT_ENTRY[]> watcherList;
    std::unique_ptr<uint8_t[]> durationKeys;
    std::unique_ptr<HitDamageEntry[]> hitDamage;
    std::unique_ptr<TMonsterAIAgro> agro;
    std::unique_ptr<OBJECT_MESSAGE[]> messages;
    std::unique_ptr<OBJECT_MESSAGE[]> delayedMessages;
};

// What a user slot owns besides, while it has storage of its own.
struct UserStorage
{
    std::unique_ptr<CItem[]> inventory1;
    std::unique_ptr<CItem[]> inventory2;
    std::unique_ptr<uint8_t[]> inventoryMap1;
    std::unique_ptr<uint8_t[]> inventoryMap2;
    std::unique_ptr<CItem[]> pexi1;
    std::unique_ptr<CItem[]> pexi2;
    std::unique_ptr<CItem[]> eventInventory1;
    std::unique_ptr<CItem[]> eventInventory2;
    std::unique_ptr<uint8_t[]> eventInventoryMap1;
    std::unique_ptr<uint8_t[]> eventInventoryMap2;
    std::unique_ptr<CItem[]> trade;
    std::unique_ptr<uint8_t[]> tradeMap;
    std::unique_ptr<CItem[]> warehouse;
    std::unique_ptr<uint8_t[]> warehouseMap;
    std::unique_ptr<CItem[]> chaosBox;
    std::unique_ptr<uint8_t[]> chaosBoxMap;
    std::unique_ptr<ErrtelRecord[]> errtel1;
    std::unique_ptr<ErrtelRecord[]> errtel2;
    std::unique_ptr<BuyBackEntry[]> buyBack;
    std::unique_ptr<USER_DATA> userData;
    std::unique_ptr<CBombHuntInfo> bombHunt;
};

// A freed user slot whose storage goes back once it has stayed free for a while: answers for the player who
// left, and the steps of the call that freed it, still find it.
struct ReleasingSlot
{
    int32_t index;
    uint32_t freedTick;
};

struct TableStorage
{
    LargeTable<OBJECT_DATA> objects;
    std::vector<SlotStorage> slots;
    std::vector<UserStorage> users; // empty beyond the reserve until the slot is taken
    // A slot's connection context stays once made: completions of its earlier connections may still name it.
    std::vector<std::unique_ptr<ClientIoContext>> contexts;
    UserStorage blank; // what a user slot without storage of its own points at
    int32_t reserved = 0;
    std::vector<ReleasingSlot> releasing;
    std::vector<OBJECT_MESSAGE*> messagePointers;
    std::vector<OBJECT_MESSAGE*> delayedPointers;
    std::unique_ptr<UserBillingRecord[]> billing;
    std::unique_ptr<CItem[]> sharedInventory;
    std::unique_ptr<uint8_t[]> sharedInventoryMap;
    std::unique_ptr<ErrtelRecord[]> sharedBlock;
};

TableStorage& Storage()
{
    static TableStorage storage;
    return storage;
}

static_assert(sizeof(ErrtelRecord) * ERRTEL_RECORD_COUNT == SHARED_EMPTY_BLOCK_BYTES);

void ResetErrtel(ErrtelRecord* table)
{
    if (table == nullptr)
        return;
    std::fill(table, table + ERRTEL_RECORD_COUNT, ErrtelRecord{});
}

void ClearItems(CItem* items, int count)
{
    if (items == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        items[i].Clear();
}

void FillMap(uint8_t* map, int count, uint8_t value)
{
    if (map != nullptr)
        std::fill(map, map + count, value);
}

// How long a freed slot keeps its storage.
constexpr uint32_t kUserStorageReleaseMs = 1000;
int32_t gReservedUserSlots = kDefaultReservedUserSlots;

void PointAtUserStorage(OBJECT_DATA& obj, UserStorage& user);

void BuildUserStorage(UserStorage& user)
{
    user.inventory1 = std::make_unique<CItem[]>(INVENTORY_SIZE);
    user.inventory2 = std::make_unique<CItem[]>(INVENTORY_SIZE);
    user.inventoryMap1 = std::make_unique<uint8_t[]>(INVENTORY_MAP_SIZE);
    user.inventoryMap2 = std::make_unique<uint8_t[]>(INVENTORY_MAP_SIZE);
    user.pexi1 = std::make_unique<CItem[]>(PEXI_INVENTORY_SIZE);
    user.pexi2 = std::make_unique<CItem[]>(PEXI_INVENTORY_SIZE);
    user.eventInventory1 = std::make_unique<CItem[]>(EVENT_INVENTORY_SIZE);
    user.eventInventory2 = std::make_unique<CItem[]>(EVENT_INVENTORY_SIZE);
    user.eventInventoryMap1 = std::make_unique<uint8_t[]>(EVENT_INVENTORY_SIZE);
    user.eventInventoryMap2 = std::make_unique<uint8_t[]>(EVENT_INVENTORY_SIZE);
    user.trade = std::make_unique<CItem[]>(TRADE_BOX_SIZE);
    user.tradeMap = std::make_unique<uint8_t[]>(TRADE_BOX_SIZE);
    user.warehouse = std::make_unique<CItem[]>(WAREHOUSE_SIZE);
    user.warehouseMap = std::make_unique<uint8_t[]>(WAREHOUSE_SIZE);
    user.chaosBox = std::make_unique<CItem[]>(CHAOS_BOX_SIZE);
    user.chaosBoxMap = std::make_unique<uint8_t[]>(CHAOS_BOX_SIZE);
    user.errtel1 = std::make_unique<ErrtelRecord[]>(ERRTEL_RECORD_COUNT);
    user.errtel2 = std::make_unique<ErrtelRecord[]>(ERRTEL_RECORD_COUNT);
    user.buyBack = std::make_unique<BuyBackEntry[]>(BUYBACK_RECORD_COUNT);
    user.userData = std::make_unique<USER_DATA>();
    user.bombHunt = std::make_unique<CBombHuntInfo>();
}

void PointAtUserStorage(OBJECT_DATA& obj, UserStorage& user)
{
    obj.Inventory1 = user.inventory1.get();
    obj.Inventory2 = user.inventory2.get();
    obj.InventoryMap1 = user.inventoryMap1.get();
    obj.InventoryMap2 = user.inventoryMap2.get();
    obj.pInventory = obj.Inventory1;
    obj.pInventoryMap = obj.InventoryMap1;
    obj.PexiInventory1 = user.pexi1.get();
    obj.PexiInventory2 = user.pexi2.get();
    obj.pPexiInventory = obj.PexiInventory1;
    obj.EventInventory1 = user.eventInventory1.get();
    obj.EventInventory2 = user.eventInventory2.get();
    obj.EventInventoryMap1 = user.eventInventoryMap1.get();
    obj.EventInventoryMap2 = user.eventInventoryMap2.get();
    obj.pEventInventory = obj.EventInventory1;
    obj.pEventInventoryMap = obj.EventInventoryMap1;
    obj.pTrade = user.trade.get();
    obj.pTradeMap = user.tradeMap.get();
    obj.pWarehouse = user.warehouse.get();
    obj.pWarehouseMap = user.warehouseMap.get();
    obj.pChaosBox = user.chaosBox.get();
    obj.pChaosBoxMap = user.chaosBoxMap.get();
    obj.ErrtelTable1 = user.errtel1.get();
    obj.ErrtelTable2 = user.errtel2.get();
    obj.pBuyBackList = user.buyBack.get();
    obj.pBuyBackCurrent = obj.pBuyBackList;
    obj.lpUserData = user.userData.get();
    obj.lpBombHunt = user.bombHunt.get();
}

bool HasOwnStorage(const UserStorage& user)
{
    return user.userData != nullptr;
}

// Gives the user slot storage of its own (and a connection context, once); false for a slot outside the user
// range.
bool TakeUserStorage(TableStorage& table, int index)
{
    const int32_t slot = index - gConfigread.FirstUserIndex;
    if (slot < 0 || slot >= static_cast<int32_t>(table.users.size()))
        return false;
    OBJECT_DATA& obj = gObj[index];
    UserStorage& user = table.users[static_cast<size_t>(slot)];
    if (!HasOwnStorage(user))
    {
        BuildUserStorage(user);
        PointAtUserStorage(obj, user);
    }
    std::unique_ptr<ClientIoContext>& context = table.contexts[static_cast<size_t>(slot)];
    if (!context)
        context = std::make_unique<ClientIoContext>();
    obj.ConnectionContext = context.get();
    return true;
}

void ReleaseUserStorage(TableStorage& table, int index)
{
    const auto slot = static_cast<size_t>(index - gConfigread.FirstUserIndex);
    OBJECT_DATA& obj = gObj[index];
    PointAtUserStorage(obj, table.blank);
    table.users[slot] = UserStorage{};
    if (ClientIoContext* context = table.contexts[slot].get())
        ClientIoReleaseIdleBuffers(context);
}

void PointAtSharedStorage(OBJECT_DATA& obj, TableStorage& table)
{
    CItem* items = table.sharedInventory.get();
    uint8_t* map = table.sharedInventoryMap.get();
    obj.pInventory = obj.Inventory1 = obj.Inventory2 = items;
    obj.pInventoryMap = obj.InventoryMap1 = obj.InventoryMap2 = map;
    obj.pPexiInventory = obj.PexiInventory1 = obj.PexiInventory2 = items;
    obj.pEventInventory = obj.EventInventory1 = obj.EventInventory2 = items;
    obj.pEventInventoryMap = obj.EventInventoryMap1 = obj.EventInventoryMap2 = map;
    obj.ErrtelTable1 = obj.ErrtelTable2 = table.sharedBlock.get();
    obj.pBuyBackCurrent = obj.pBuyBackList = nullptr;
}

void ResetViewport(OBJECT_DATA& obj)
{
    for (VIEWPORT_ENTRY* list : {obj.SightList, obj.WatcherList})
    {
        if (list == nullptr)
            continue;
        for (int i = 0; i < MAX_VIEWPORT; ++i)
        {
            list[i].state = 0;
            list[i].index = -1;
        }
    }
    obj.SightCount = 0;
    obj.WatcherCount = 0;
}

void ResetMessages(int index, bool user)
{
    TableStorage& table = Storage();
    SlotStorage& slot = table.slots[static_cast<size_t>(index)];
    if (slot.messages)
        for (int i = 0; i < MAX_OBJECT_MESSAGE; ++i)
            slot.messages[i].Code = -1;
    if (user && slot.delayedMessages)
        for (int i = 0; i < MAX_OBJECT_DELAYED_MESSAGE; ++i)
            slot.delayedMessages[i].Code = -1;
}

bool IsBotSlot(const OBJECT_DATA& obj)
{
    return obj.lpUserData != nullptr && obj.lpUserData->IsBot != 0;
}

bool KeepsBoxes(const OBJECT_DATA& obj)
{
    return obj.lpUserData != nullptr && obj.lpUserData->KeepBoxes == 1;
}
} // namespace

int32_t ObjectFirstUserIndex()
{
    return gConfigread.FirstUserIndex;
}

bool gObjTableAllocated()
{
    return gObj != nullptr;
}

void gObjAllocateTable()
{
    TableStorage& table = Storage();
    if (gObj != nullptr)
        gObjFreeTable();
    try
    {
        gObjMonsterViewportLength = rules::IsCastleSiegeServer() ? MAX_VIEWPORT
                                                                                       : MAX_VIEWPORT_MONSTER;
        const int32_t count = gConfigread.TotalObjectCount;
        const int32_t firstUser = gConfigread.FirstUserIndex;
        const int32_t players = std::max(0, count - firstUser);
        if (count <= 0 || firstUser < 0 || firstUser > count)
        {
            gLog.LogAddColor(LOG_RED, "Object table sizes are invalid (%d %d)", firstUser, count);
            return;
        }

        table.objects.make(static_cast<size_t>(count));
        gObjTableCount = count;
        gObj = table.objects.get();

        table.billing = std::make_unique<UserBillingRecord[]>(static_cast<size_t>(players));
        gObjBilling = table.billing.get();
        gMomentUserSlotsCounted.Raise(players);

        gObjUserCursor = firstUser;
        gObjMonsterCursor = 0;
        gObjSummonCursor = gConfigread.MonsterCount;

        table.slots.resize(static_cast<size_t>(count));
        table.messagePointers.assign(static_cast<size_t>(count), nullptr);
        table.delayedPointers.assign(static_cast<size_t>(count), nullptr);
        for (int32_t i = 0; i < count; ++i)
        {
            SlotStorage& slot = table.slots[static_cast<size_t>(i)];
            slot.messages = std::make_unique<OBJECT_MESSAGE[]>(MAX_OBJECT_MESSAGE);
            slot.delayedMessages = std::make_unique<OBJECT_MESSAGE[]>(MAX_OBJECT_DELAYED_MESSAGE);
            table.messagePointers[static_cast<size_t>(i)] = slot.messages.get();
            table.delayedPointers[static_cast<size_t>(i)] = slot.delayedMessages.get();
        }
        gObjMessages = table.messagePointers.data();
        gObjDelayedMessages = table.delayedPointers.data();

        table.sharedInventory = std::make_unique<CItem[]>(INVENTORY_SIZE);
        table.sharedInventoryMap = std::make_unique<uint8_t[]>(INVENTORY_MAP_SIZE);
        table.sharedBlock = std::make_unique<ErrtelRecord[]>(ERRTEL_RECORD_COUNT);

        table.users.resize(static_cast<size_t>(players));
        table.contexts.resize(static_cast<size_t>(players));
        table.reserved = std::min(players, std::max(gReservedUserSlots, 0));
        table.releasing.clear();
        BuildUserStorage(table.blank);
        const uint32_t now = GetTickCount();
        for (int32_t i = 0; i < count; ++i)
        {
            OBJECT_DATA& obj = gObj[i];
            SlotStorage& slot = table.slots[static_cast<size_t>(i)];
            obj.Type = OBJ_EMPTY;
            obj.Socket = -1;
            obj.PathTime = now;
            obj.SummonIndex = -1;
            slot.magicBackup = std::make_unique<CMagicInf[]>(MAX_MAGIC);
            slot.magic = std::make_unique<CMagicInf[]>(MAX_MAGIC);
            slot.sightList = std::make_unique<VIEWPORT_ENTRY[]>(MAX_VIEWPORT);
            slot.watcherList = std::make_unique<VIEWPORT_ENTRY[]>(MAX_VIEWPORT);
            slot.durationKeys = std::make_unique<uint8_t[]>(MAX_DURATION_KEYS_BYTES);
            slot.hitDamage = std::make_unique<HitDamageEntry[]>(MAX_HIT_DAMAGE);
            slot.agro = std::make_unique<TMonsterAIAgro>();
            obj.MagicBackup = slot.magicBackup.get();
            obj.Magic = slot.magic.get();
            obj.SightList = slot.sightList.get();
            obj.WatcherList = slot.watcherList.get();
            obj.DurationKeys = slot.durationKeys.get();
            obj.HitDamage = slot.hitDamage.get();
            obj.AgroTable = slot.agro.get();
            obj.MapNumber = 0;
            if (i < firstUser)
                PointAtSharedStorage(obj, table);
            else if (i - firstUser < table.reserved)
                TakeUserStorage(table, i);
            else
                PointAtUserStorage(obj, table.blank);
        }
    }
    catch (const std::exception& e)
    {
        gLog.LogAddColor(LOG_RED, "%s", e.what());
    }
    catch (...)
    {
        gLog.LogAddColor(LOG_RED, "Unknown exception");
    }
    gMomentObjectTableBuilt.Raise();
}

void gObjTakeUserSlotStorage(int index)
{
    TableStorage& table = Storage();
    if (gObj == nullptr || !gObjIndexInRange(index) || !TakeUserStorage(table, index))
        return;
    std::erase_if(table.releasing, [index](const ReleasingSlot& r) { return r.index == index; });
}

void gObjUserSlotFreed(int index)
{
    TableStorage& table = Storage();
    const int32_t slot = index - gConfigread.FirstUserIndex;
    if (gObj == nullptr || slot < table.reserved || slot >= static_cast<int32_t>(table.users.size()) ||
        !HasOwnStorage(table.users[static_cast<size_t>(slot)]))
        return;
    if (std::none_of(table.releasing.begin(), table.releasing.end(),
                     [index](const ReleasingSlot& r) { return r.index == index; }))
        table.releasing.push_back({index, GetTickCount()});
}

void gObjReleaseIdleUserStorage()
{
    TableStorage& table = Storage();
    if (gObj == nullptr)
        return;
    const uint32_t now = GetTickCount();
    std::erase_if(table.releasing, [&table, now](const ReleasingSlot& r) {
        if (gObj[r.index].Connected != PLAYER_EMPTY)
            return true; // taken again: it keeps what it has
        if (now - r.freedTick < kUserStorageReleaseMs)
            return false;
        ReleaseUserStorage(table, r.index);
        return true;
    });
}

bool gObjHasOwnUserStorage(int index)
{
    const TableStorage& table = Storage();
    const int32_t slot = index - gConfigread.FirstUserIndex;
    return gObj != nullptr && slot >= 0 && slot < static_cast<int32_t>(table.users.size()) &&
           HasOwnStorage(table.users[static_cast<size_t>(slot)]);
}

void gObjSetReservedUserSlots(int32_t count)
{
    gReservedUserSlots = count;
}

void gObjFreeTable()
{
    if (gObj == nullptr)
        return;
    gMomentObjectTableClosing.Raise();
    TableStorage& table = Storage();
    gObj = nullptr;
    gMomentObjectsGone.Raise();
    gObjMessages = nullptr;
    gObjDelayedMessages = nullptr;
    gObjBilling = nullptr;
    table.users.clear();
    table.contexts.clear();
    table.blank = UserStorage{};
    table.releasing.clear();
    table.slots.clear();
    table.messagePointers.clear();
    table.delayedPointers.clear();
    table.billing.reset();
    gMomentUserSlotsGone.Raise();
    table.sharedInventory.reset();
    table.sharedInventoryMap.reset();
    table.sharedBlock.reset();
    table.objects.reset();
    gObjTableCount = 0;
    gMomentObjectTableFreed.Raise();
}

void gObjResetTradeBox(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& obj = gObj[index];
    if (obj.Type != OBJ_USER || obj.pTrade == nullptr)
        return;
    if (IsBotSlot(obj) && !KeepsBoxes(obj))
        return;
    FillMap(obj.pTradeMap, TRADE_BOX_SIZE, 255);
    ClearItems(obj.pTrade, TRADE_BOX_SIZE);
    obj.TradeMoney = 0;
    obj.TradeOk = 0;
}

void gObjClearSkillElements(OBJECT_DATA& o)
{
    gObjResetFieldGroups<SkillElementFields>(o);
}

void gObjResetRecord(int index)
{
    if (!gObjIndexInRange(index))
        return;
    OBJECT_DATA& o = gObj[index];
    const uint32_t now = GetTickCount();
    const bool user = o.Type == OBJ_USER;

    if (user)
    {
        gItemSocketOptionSystem.ResetUserSocketOptions(&o);
        o.MasterEffects = MasterFigureValues{};
        o.LifeRegenPercentBonus = o.ManaRegenPercentBonus = o.BPRegenPercentBonus = 0;
        o.ShieldRegenPercentBonus = o.ManaCostReduction = 0;
        o.MasterStrengthBonus = o.MasterDexterityBonus = o.MasterVitalityBonus = 0;
        o.MasterEnergyBonus = o.MasterLeadershipBonus = 0;
        o.LifeRegenBonus = o.ManaRegenBonus = 0;
        std::fill(std::begin(o.HarmonyRest), std::end(o.HarmonyRest), 0);
    }

    gObjResetFieldGroups<ObjectConnectionFields, ObjectCharacterFields, ObjectPathFields, ObjectStateFields,
                         ObjectLifeFields, ObjectFigureFields, ObjectBoxFields, ObjectDuelQuestFields,
                         ObjectTimerFields, ObjectEventFields, ObjectSkillFields, ObjectServiceFields,
                         ObjectSiegeFields>(o);
    // What the groups start with, the reset gives otherwise.
    o.ConnectTick = o.IdleStamp = o.IdleStamp2 = now;
    std::fill(std::begin(o.ClassQuest), std::end(o.ClassQuest), 255);
    o.HuntingRecordOpen = 255; // not loaded: never stored
    // Outside the groups: the place fields tell the grid, the name keeps its terminator, the element values
    // beyond the first two stay.
    std::memset(o.Name, 0, 10);
    o.X = o.Y = 0;
    o.MapNumber = 0;
    o.ElementValues[0] = o.ElementValues[1] = 0;
    if (o.HitDamage != nullptr)
        std::fill(o.HitDamage, o.HitDamage + MAX_HIT_DAMAGE, HitDamageEntry{});
    gObjResetMonsterBlock(o);
    gObjClearSkillElements(o);
    gObjResetCharacterFigures(o);

    ResetViewport(o);
    gMomentRecordReset.Raise(o);

    if (user && !IsBotSlot(o) && !KeepsBoxes(o))
    {
        FillMap(o.pWarehouseMap, WAREHOUSE_SIZE, 255);
        FillMap(o.pTradeMap, TRADE_BOX_SIZE, 255);
        FillMap(o.pChaosBoxMap, CHAOS_BOX_SIZE, 255);
        ClearItems(o.pChaosBox, CHAOS_BOX_SIZE);
        ClearItems(o.pWarehouse, WAREHOUSE_SIZE);
        ClearItems(o.Inventory1, INVENTORY_SIZE);
        ClearItems(o.Inventory2, INVENTORY_SIZE);
        ClearItems(o.PexiInventory1, PEXI_INVENTORY_SIZE);
        ClearItems(o.PexiInventory2, PEXI_INVENTORY_SIZE);
        ClearItems(o.EventInventory1, EVENT_INVENTORY_SIZE);
        ClearItems(o.EventInventory2, EVENT_INVENTORY_SIZE);
        ClearItems(o.pTrade, TRADE_BOX_SIZE);
        gObjResetFieldGroups<CompanionStateFields>(o);
        if (o.lpUserData != nullptr && o.lpUserData->lpRummy != nullptr)
        {
            o.lpUserData->lpRummy->Clear();
            o.lpUserData->lpRummy->InfoLoaded = 0;
        }
        if (o.lpBombHunt != nullptr)
        {
            o.lpBombHunt->Clear();
            o.lpBombHunt->InfoLoaded = 0;
        }
        if (o.lpUserData == nullptr || o.lpUserData->lpEvolutionMonster == nullptr)
            gLog.LogAdd("[EvoMon][Error] pCEvoMonInfo is NULL [%s][%s] [%s, %d]", o.AccountID, o.Name, __FILE__,
                        __LINE__);
        else
        {
            o.lpUserData->lpEvolutionMonster->ResetRecord(index);
        }
        if (o.lpUserData != nullptr)
            o.lpUserData->UserDataResetFigures(false);
        if (o.pBuyBackList != nullptr)
            std::fill(o.pBuyBackList, o.pBuyBackList + BUYBACK_RECORD_COUNT, BuyBackEntry{});
    }

    ResetMessages(index, index >= ObjectFirstUserIndex());

    if (o.Magic != nullptr)
        for (int i = 0; i < MAX_MAGIC; ++i)
            o.Magic[i].Clear();

    gObjResetTradeBox(index);
    o.pInventory = o.Inventory1;
    o.pInventoryMap = o.InventoryMap1;
    o.pPexiInventory = o.PexiInventory1;
    o.pEventInventory = o.EventInventory1;
    o.pEventInventoryMap = o.EventInventoryMap1;

    ResetErrtel(o.ErrtelTable1);
    ResetErrtel(o.ErrtelTable2);
}

int CastleSiegeSideOf(int index)
{
    return gObjIndexInRange(index) ? gObj[index].CastleSide : 0;
}

bool gObjIsUserIndex(int index)
{
    return gObjIndexInRange(index) && index >= ObjectFirstUserIndex();
}

bool gObjIsConnected(int index)
{
    return gObjIndexInRange(index) && gObj[index].Connected == PLAYER_PLAYING;
}

bool gObjIsUserReadyObj(const OBJECT_DATA* lpObj)
{
    return lpObj != nullptr && lpObj->Type == OBJ_USER && lpObj->Connected == PLAYER_PLAYING && lpObj->CloseCount < 1;
}

bool gObjIsUserReady(int index)
{
    return gObjIndexInRange(index) && gObjIsUserReadyObj(&gObj[index]);
}

bool gObjIsUserReadyByName(int index, const char* name)
{
    return gObjIsUserReady(index) && name != nullptr && std::strncmp(gObj[index].Name, name, 10) == 0 &&
           std::strlen(name) <= 10;
}

bool gObjIsUserNotClosing(int index)
{
    if (!gObjIndexInRange(index))
        return false;
    const OBJECT_DATA& o = gObj[index];
    return o.Type == OBJ_USER && o.Connected == PLAYER_PLAYING && o.CloseCount < 0;
}

bool gObjIsAccountOfSlot(int index, const char* account)
{
    if (!gObjIndexInRange(index) || account == nullptr)
        return false;
    const OBJECT_DATA& o = gObj[index];
    return o.Connected > PLAYER_EMPTY && o.AccountID[0] != 0 && std::strncmp(o.AccountID, account, 10) == 0 &&
           std::strlen(account) <= 10;
}

bool gObjIsBot(const OBJECT_DATA* lpObj)
{
    return lpObj != nullptr && lpObj->lpUserData != nullptr && lpObj->lpUserData->IsBot != 0;
}
