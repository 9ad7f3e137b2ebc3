#include "world/objects/object_table.h"

#include "common/log.h"
#include "common/named_log_file.h"
#include "platform/ticks.h"
#include "world/combat/dark_spirit.h"
#include "world/combat/figure_reset.h"
#include "world/events/world/bomb_hunt.h"
#include "world/events/world/vyr_rummy.h"
#include "world/base/client_engine.h"
#include "world/base/config_read.h"
#include "world/items/item.h"
#include "world/items/socket_option.h"
#include "world/monsters/monster_ai_agro.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_life_cycle.h"
#include "world/objects/object_state.h"
#include "world/objects/user_data.h"
#include "world/objects/viewport.h"
#include "world/protocol/client_handler_fields.h"
#include "world/skills/magic_inf.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <vector>

OBJECT_DATA* gObj = nullptr;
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
    std::unique_ptr<OBJECT_DATA[]> objects;
    int32_t count = 0;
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

int32_t ObjectTableCount()
{
    return Storage().count;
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
        gObjMonsterViewportLength = gConfigread.ServerType == SERVER_TYPE_CASTLE_SIEGE ? MAX_VIEWPORT
                                                                                       : MAX_VIEWPORT_MONSTER;
        const int32_t count = gConfigread.TotalObjectCount;
        const int32_t firstUser = gConfigread.FirstUserIndex;
        const int32_t players = std::max(0, count - firstUser);
        if (count <= 0 || firstUser < 0 || firstUser > count)
        {
            gLog.LogAddColor(LOG_RED, "Object table sizes are invalid (%d %d)", firstUser, count);
            return;
        }

        table.objects = std::make_unique<OBJECT_DATA[]>(static_cast<size_t>(count));
        table.count = count;
        gObj = table.objects.get();

        table.billing = std::make_unique<UserBillingRecord[]>(static_cast<size_t>(players));
        gObjBilling = table.billing.get();
        gObjDarkSpiritAllocate(players);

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
    gObjBuildViewFrustumTemplate();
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
    gObjDisconnectAllUsers();
    gObjCloseAllConnections();
    TableStorage& table = Storage();
    gObj = nullptr;
    gObjGrid.Clear(); // a new table may come at the same address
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
    gObjDarkSpiritFree();
    table.sharedInventory.reset();
    table.sharedInventoryMap.reset();
    table.sharedBlock.reset();
    table.objects.reset();
    table.count = 0;
    gCharSaveLog.reset();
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
    o.ElementDefenseMod = o.ElementDefenseModTime = 0;
    o.ElementImmuneSkill = o.ElementImmuneSkillTime = o.ElementInvincibleTime = 0;
    o.ElementAttackMod = o.ElementAttackModTime = 0;
    o.ElementLifeChange = o.ElementLifeChangeMode = o.ElementLifeChangeTime = 0;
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
        o.LifeRegenBonus = o.ManaRegenBonus = o.ShieldRegenAnywhere = o.ShieldRegenLevel = 0;
        std::fill(std::begin(o.HarmonyRest), std::end(o.HarmonyRest), 0);
    }

    o.CashShopPointPending = o.CashShopBuyPending = o.CashShopListPending = o.CashShopUsePending = 0;
    o.LuckyCoinCountPending = o.LuckyCoinPending = 0;
    o.EventChipCount = 0;
    o.LottoNumber = o.EventStoneCount = 0;
    o.EventChipBusy = o.EventChipWindow = 0;
    o.EventChipNpc = -1;
    o.CloseCount = -1;
    o.CloseType = 255;
    o.CloseStarted = 0;
    o.ClientValue = -1;
    o.ConnectTick = now;
    o.IdleStamp = now;
    o.IdleStamp2 = now;
    o.KickTick = 0;
    o.CloseTick = 0;
    o.WearSeconds = 0;
    o.Live = 0;
    std::memset(o.Name, 0, 10);
    o.mlExperience = o.mlNextExp = 0;
    o.mLevel = 0;
    o.LevelUpPoint = o.mlPoint = 0;
    o.Money = 0;
    o.Strength = o.Dexterity = o.Vitality = o.Energy = 0;
    o.Level = 0;
    o.Life = o.MaxLife = 0;
    o.LifePotionLeft = o.LifePotionTotal = 0;
    o.Mana = o.MaxMana = 0;
    o.FruitAddPoint = o.FruitSubPoint = 0;
    o.Leadership = 0;
    o.ChatLimitTime = 0;
    o.ChatLimitSeconds = 0;
    o.BP = o.MaxBP = o.AddBP = 0;
    o.VitalityToLife = o.EnergyToMana = 0;
    o.PkCount = 0;
    o.PkLevel = 0;
    o.PkTime = 0;
    o.X = o.Y = 0;
    o.Dir = 0;
    o.MapNumber = 0;
    o.Protocol3Value1 = o.Protocol3Value2 = 0;
    o.Protocol3Byte1 = o.Protocol3Byte2 = 255;
    o.AddLife = o.AddMana = 0;
    o.Shield = o.MaxShield = o.AddShield = 0;
    o.ShieldPotionTotal = o.ShieldPotionLeft = o.ShieldPotionSteps = 0;
    o.ShieldRegenTick = 0;
    o.DamageReflect = 0;
    o.StartX = o.StartY = 0;
    o.OccupiedX = o.OccupiedY = 0;
    o.TX = o.TY = 0;
    o.PathCount = o.PathCur = 0;
    o.PathWalking = 0;
    std::fill(std::begin(o.PathAux), std::end(o.PathAux), 0);
    std::fill(std::begin(o.PathX), std::end(o.PathX), 0);
    std::fill(std::begin(o.PathY), std::end(o.PathY), 0);
    std::fill(std::begin(o.PathDir), std::end(o.PathDir), 0);
    o.Authority = o.AuthorityCode = 0;
    o.Penalty = 0;
    o.ControlCode = o.PenaltyMask = 0;
    o.BlockChatTime = 0;
    o.AccountPenalty = 0;
    o.STATE = 0;
    o.Rest = o.AppearFlag = 0;
    o.BuffCount = 0;
    std::fill(std::begin(o.Buffs), std::end(o.Buffs), BuffSlot{});
    o.ManaShieldPercent = 0;
    o.ManaShieldManaRate = o.ManaShieldDefenseRate = 0;
    o.CriticalBuffExtraValue = 0;
    o.BuffChanceRate = 0;
    o.ReducedSight = 0;
    o.PvPDamageBonus = 0;
    o.AttackDamageLeft = o.AttackDamageRight = 0;
    o.MoveDelayTime = 0;
    o.MoveDelayFlag = o.SlowMark = 0;
    o.PentagramOptionCount = 0;
    o.LastSkillByte = o.LastSkillFlag = 0;
    o.LastSkillTick = 0;
    o.LastDispatchedSkill = 0;
    o.ShieldDefenseUntil = 0;
    o.LastMagicCastTick = 0;
    o.MagicFastSum = o.MagicFastCount = 0;
    o.DialogSeconds = 0;
    o.TeleportTick = 0;
    o.DieRegen = o.RegenOk = 0;
    o.RegenMapNumber = 0;
    o.RegenMapX = o.RegenMapY = 0;
    o.DieTick = 0;
    o.RegenDelay = 0;
    o.PosNum = 0;
    o.PosInRaklionList = 0;
    o.SlowMove = 0;
    o.DieCountdownKiller = nullptr;
    o.DieCountdownKillerIsUser = 0;
    o.TimedState = 0;
    o.TimedStateEnd = 0;
    o.LifeSeconds = 0;
    o.ReflectDeath = 0;
    o.ManaRegenCount = 0;
    std::fill(std::begin(o.SelfDefense), std::end(o.SelfDefense), -1);
    std::fill(std::begin(o.SelfDefenseTime), std::end(o.SelfDefenseTime), 0u);
    o.PlusStatQuestClear = 0;
    o.LastDeathMap = 255;
    o.LastDeathX = o.LastDeathY = 0;
    o.AutoAttackOn = 0;
    o.MacroActive = 0;
    o.LastFightTick = 0;
    o.PartyNumber = -1;
    o.PartyRequestPartner = -1;
    o.SummonIndex = -1;
    o.SkinClass = -1;
    o.TargetNumber = o.TargetNpcNumber = o.TargetIndexAfter = -1;
    o.DamageMin = o.DamageMax = o.AttackRate = o.AttackSpeed = 0;
    o.Defense = o.MagicDefense = o.BlockRate = 0;
    o.MoveDelay = o.MoveRange = o.AttackRange = o.AttackType = o.ViewRange = 0;
    o.Attribute = o.ItemDropRate = o.MoneyDropRate = 0;
    o.MagicCount = 0;
    std::fill(std::begin(o.Resistance), std::end(o.Resistance), 0);
    std::fill(std::begin(o.FrustumX), std::end(o.FrustumX), 0);
    std::fill(std::begin(o.FrustumY), std::end(o.FrustumY), 0);
    if (o.HitDamage != nullptr)
        std::fill(o.HitDamage, o.HitDamage + MAX_HIT_DAMAGE, HitDamageEntry{});
    o.HitDamageCount = 0;
    o.m_IfState = {0, 15, 1023, 0};
    o.RequestTick = 0;
    o.SkillGrant720 = o.SkillGrant721 = o.SkillGrant722 = 0;
    o.CircleShieldRate = 0;
    o.PentagramSkillTimeA = o.PentagramSkillTimeB = 0;
    std::fill(std::begin(o.EscortIndex), std::end(o.EscortIndex), -1);
    o.BotBuffUser = -1;
    o.BotId = -1;
    std::fill(std::begin(o.BotBuffList), std::end(o.BotBuffList), BOT_BUFF{});
    o.m_Option = 3;
    o.DuelRequestTarget = o.DuelRequestedBy = o.DuelPartner = -1;
    o.DuelScore = 0;
    o.DuelLastHitTick = 0;
    o.AttackState = 0;
    o.DevilSquareInvitation = 0;
    o.MacroActive = 0;
    std::fill(std::begin(o.ClassQuest), std::end(o.ClassQuest), 255);
    o.QuestStateListSent = 0;
    o.QuestMonsterKill = {};
    std::fill(std::begin(o.EventEntryIndex), std::end(o.EventEntryIndex), -1);
    o.ClassVitalityValue = 0;
    o.DieCountdown = 0;
    o.MoveProtectSeconds = 0;
    o.IsInHerd = 0;
    o.Herd = nullptr;
    gObjResetMonsterBlock(o);
    o.m_bMapSvrMoveQuit = 0;
    o.MapServerMoveRequested = 0;
    o.MapServerLeaveTick = 0;
    o.CastleGateState = 0;
    o.BasicAI = o.CurrentAI = 0;
    o.SecondTick = 0;
    o.RecuperationTick = 0;
    o.SpecialPotionFlag = o.SpecialPotionSeconds = 0;
    o.DelayedMoveCountdown = 0;
    o.DelayedMoveMap = o.DelayedMoveX = o.DelayedMoveY = 0;
    std::fill(std::begin(o.MonsterSkillCountdowns), std::end(o.MonsterSkillCountdowns), 0);
    o.Blinded = 0;
    o.ElementValues[0] = o.ElementValues[1] = 0;
    o.ElementalBonusPoints = 0;
    o.ElementPair[0] = o.ElementPair[1] = 0;
    o.ElementOne = 1;
    o.SpecialKind = 0;
    o.DeleteOnDeath = 0;
    o.SpawnTick = o.SpawnTickLong = 0;
    o.IllusionTempleSlot = -1;
    o.TournamentIndex = -1;
    o.EventByte = 0;
    o.DevilSquareScore = o.DevilSquareExp = o.DevilSquareZen = 0;
    o.DsnIndex = -1;
    o.EventValue4 = 0;
    std::fill(std::begin(o.CompanionCodes), std::end(o.CompanionCodes), -1);
    o.RidePetSlot = 0;
    o.RidePetBuffCode = -1;
    o.CompanionPeriodIndex = -1;
    o.EvolutionOwner = -1;
    o.OffTrade = o.OffTradeSeconds = 0;
    o.OffTradeZen = o.OffTradeQuellC = o.OffTradeDuziriPoint = o.OffTradeRuud = 0;
    o.OffTradeJewelDeliveries = 0;
    o.PersonalShopStockChanged = o.PersonalShopViewReset = 0;
    std::memset(o.PersonalShopTitle, 0, sizeof(o.PersonalShopTitle));
    o.VpPShopPlayerCount = 0;
    o.GrandResets = 0;
    std::fill(std::begin(o.EventEntryStates), std::end(o.EventEntryStates), 0);
    o.DarkSpiritSlot = 0;
    o.OnlineQuellSeconds = o.OnlineDuziriSeconds = o.OnlineRuudSeconds = o.CustomQuestSeconds = 0;
    o.CustomQuestActive = 0;
    o.CustomQuestMonster = o.CustomQuestKillsLeft = -1;
    o.BuffFieldIndex = -1;
    o.DoppelgangerRoom = o.DoppelgangerSlot = -1;
    o.InventoryExpansion = o.WarehouseExpansion = 0;
    o.WarehouseOpen = 0;
    o.WarehouseSave = 0;
    o.WarehousePW = 0;
    o.WarehouseLock = 255;
    o.WarehouseEmpty = o.WarehouseRequested = 0;
    o.WarehouseTick = 0;
    o.WarehouseCount = 0;
    o.ChaosMixRequested = o.CastleUpgradeMark = o.ShopBuyCount = 0;
    o.SavedPointMap = 255;
    o.FirstSavedPointMap = 255;
    o.SavedPointX = o.SavedPointY = 0;
    o.DrinkEffect = o.DrinkSeconds = 0;
    o.OffLevel = o.OffLevelCountdown = 0;
    o.ChatBlockIndex = 0;
    o.BossZoneSeconds = 0;
    o.LifeRegenBonus2 = o.ManaRegenBonus2 = 0;
    o.BPCostIncrease = 0;
    o.AutoAttackOn = o.AutoAttackTicksLeft = o.AutoAttackSkill = 0;
    o.AutoAttackLastTick = o.AutoBuffLastTick = 0;
    o.HuntingRecordWindow = 0;
    o.HuntingRecordOpen = 255; // not loaded: never stored
    o.MacroActive = o.AttackMode = o.CastleSide = 0;
    o.CastleInvolved = o.LifeStoneCount = o.CsGateOpen = o.CsNpcDefenseLevel = o.CsNpcRecoveryLevel = 0;
    o.CrownAccessTime = 0;
    o.CrywolfMVPScore = 0;
    o.CsGateLeverIndex = -1;
    o.SiegeWeaponUser = -1;
    o.OutlawWarnedUser = -1;
    o.SiegeWeaponUserState = 0;
    o.CsNpcKey = 0;
    o.LifeStoneSeconds = 0;
    o.LifeStoneStage = 0;
    o.LifeStoneGuild = nullptr;
    o.AttackCount = 0;
    o.SkillInUse = 0;
    o.AttackMark = 0;
    o.SiegeHitCounter = 0;
    o.LastAttacker = nullptr;
    o.DelayLevel = 0;
    o.DuelActivityTick = 0;
    o.EvadeCount = 0;
    o.EventMonsterFlag = 0;
    gObjClearSkillElements(o);
    gObjResetCharacterFigures(o);

    ResetViewport(o);
    gObjResetClientHandlerFields(o);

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
        for (int slot = 0; slot < 2; ++slot)
        {
            o.CompanionOptions[slot] = PEXI_OPTION_STATE{};
            o.CompanionLevels[slot] = 0;
            o.CompanionLastSent[slot] = 0xFF;
        }
        o.ShownCompanion = 0xFFFF;
        o.PexiInventoryLoaded = o.PexiConditionLoaded = 0;
        o.PexiMinuteTick = 0;
        o.EventInventoryLoaded = 0;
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
    o.pTransaction = 0;
    o.pPexiInventory = o.PexiInventory1;
    o.pEventInventory = o.EventInventory1;
    o.pEventInventoryMap = o.EventInventoryMap1;

    ResetErrtel(o.ErrtelTable1);
    ResetErrtel(o.ErrtelTable2);
}

bool gObjIndexInRange(int index)
{
    return gObj != nullptr && index >= 0 && index < ObjectTableCount();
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
