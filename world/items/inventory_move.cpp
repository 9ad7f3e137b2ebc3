// gObjInventoryMoveItem: one item move of a player between his inventory (with its equipment and its
// personal-shop area), the warehouse, the mixing boxes of the chaos box and the pentagram mix box.
#include "world/data/moments.h"
#include "world/items/inventory_move.h"

#include "common/log.h"
#include "world/base/config_ardo.h"
#include "world/data/lucky_item_table.h"
#include "world/wire/links/lucky_item_requests.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/data/items/box_grid.h"
#include "world/items/full_option_rule.h"
#include "world/data/items/harmony_option.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/wire/item_encoding.h"
#include "world/items/pentagram_item.h"
#include "world/wire/item_create.h"
#include "world/wire/links/kestrin_requests.h"
#include "world/objects/inventory_operations.h"
#include "world/objects/inventory_pets.h"
#include "world/data/object_data.h"
#include "world/data/user_data.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/chaos_box_senders.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/objects/buff_operations.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace
{
constexpr const char* kSource = "user";
constexpr uint8_t kRefused = ITEM_MOVE_REFUSED;
constexpr int kLastBagPosition = 203;
constexpr int kShopFirst = INVENTORY_SHOP_START;     // 204
constexpr int kShopLast = INVENTORY_SHOP_END - 1;    // 235
constexpr int kExtraEquipment = INVENTORY_EXTRA_EQUIPMENT; // 236
constexpr int kFlyingMap = 10;
constexpr int kAerialMaps[] = {10, 39};
constexpr int kRelicsCode = 7391;
constexpr int kQuestMoveFlag = 4;

struct CodeSpan
{
    int first;
    int last;
};

bool InSpans(int code, std::initializer_list<CodeSpan> spans)
{
    return std::any_of(spans.begin(), spans.end(),
                       [code](const CodeSpan& s) { return code >= s.first && code <= s.last; });
}

bool IsOneOf(int code, std::initializer_list<int> codes)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The transformation rings whose look follows positions 10 and 11, by the route the ring takes.
const std::initializer_list<CodeSpan> kTransformRings = {{6666, 6666}, {6695, 6698}, {6724, 6724}, {6732, 6734},
                                                         {6778, 6778}, {6819, 6822}, {6924, 6924}};
const std::initializer_list<CodeSpan> kTransformRingsToWarehouse = {
    {6666, 6666}, {6696, 6698}, {6724, 6724}, {6732, 6734}, {6778, 6778}, {6819, 6821}, {6924, 6924}};
const std::initializer_list<CodeSpan> kTransformRingsToBox = {{6666, 6666}, {6695, 6697}};
constexpr int kRidePets[] = {6658, 6659, 6660, 6693};
constexpr int kFlyingRidePets[] = {6659, 6660, 6693};

// A full stack of these codes turns into a new item (created through the storage service).
struct StackConversion
{
    int stacked;
    int created;
    uint16_t destination;
    bool sameBonus;  // only for two items of the same socket bonus, which the new item takes
    bool needsRoom;  // needs room for a 1 x 2 item; the new item takes the socket bonus
};
constexpr StackConversion kStackConversions[] = {
    {7197, ItemCode(14, 28), ITEM_CREATE_INVENTORY, false, false},
    {7278, ItemCode(14, 111), ITEM_CREATE_INVENTORY, false, false},
    {6288, ItemCode(12, 145), ITEM_CREATE_INVENTORY, true, false},
    {6290, ItemCode(12, 149), ITEM_CREATE_INVENTORY, false, false},
    {6801, ItemCode(13, 146), ITEM_CREATE_INVENTORY, false, false},
    {7269, ItemCode(14, 102), ITEM_CREATE_INVENTORY, false, false},
    {7458, 7461, ITEM_CREATE_QUEST_REWARD, false, true},
    {7459, 7462, ITEM_CREATE_QUEST_REWARD, false, true},
    {7460, 7463, ITEM_CREATE_QUEST_REWARD, false, true},
};

bool IsEquipment(int position)
{
    return (position >= 0 && position < EQUIPMENT_POSITIONS) || position == kExtraEquipment;
}

bool IsBagOrShop(int position)
{
    return position >= INVENTORY_BAG_START && position <= kShopLast;
}

bool IsShopArea(int position)
{
    return position >= kShopFirst && position <= kShopLast;
}

bool IsInventoryKind(int kind)
{
    return kind == BOX_INVENTORY || kind == BOX_PSHOP;
}

int Count(const CItem& item)
{
    return static_cast<int>(item.m_Durability);
}

const char* ItemName(const CItem& item)
{
    return IsValidItemCode(item.m_Code) ? ItemAttribute[item.m_Code].Name : "";
}

void Notice(int aIndex, int text)
{
    NoticeSendToUser(aIndex, 1, 0, 0, 0, 0, 0, "%s", gLanguage.GetText(text));
}

// The pairs of kinds a move may join; every other pair is refused.
bool IsMovePair(int from, int to)
{
    const bool fromBox = IsChaosBoxKind(from);
    const bool toBox = IsChaosBoxKind(to);
    if (from == BOX_INVENTORY)
        return to == BOX_INVENTORY || to == BOX_WAREHOUSE || to == BOX_PSHOP || toBox || to == BOX_PENTAGRAM ||
               to == BOX_SPRITE;
    if (to == BOX_INVENTORY)
        return from == BOX_WAREHOUSE || from == BOX_PSHOP || fromBox || from == BOX_PENTAGRAM || from == BOX_SPRITE;
    return from == to && (from == BOX_WAREHOUSE || from == BOX_PSHOP || fromBox || from == BOX_PENTAGRAM);
}

// The shop-area flag that guards an item of the shop against a buyer; released on every way out of the move.
class ShopTransaction
{
public:
    explicit ShopTransaction(OBJECT_DATA& user) : user_(user) {}
    ~ShopTransaction()
    {
        if (!taken_)
            return;
        // Released under the lock as it was taken, so a buyer never reads a half-written flag.
        CsLock lock(user_.ObjectLock);
        user_.PersonalShopTransaction = 0;
    }
    ShopTransaction(const ShopTransaction&) = delete;
    ShopTransaction& operator=(const ShopTransaction&) = delete;

    bool Take()
    {
        CsLock lock(user_.ObjectLock);
        if (user_.PersonalShopTransaction == 1 && !taken_)
        {
            gLog.LogAdd("[PShop] [%s][%s] PShop Item Move Request Failed : Already Trade With Other", user_.AccountID,
                        user_.Name);
            return false;
        }
        user_.PersonalShopTransaction = 1;
        taken_ = true;
        return true;
    }

private:
    OBJECT_DATA& user_;
    bool taken_ = false;
};

struct Move
{
    int aIndex;
    OBJECT_DATA& o;
    int source;
    int target;
    int sourceKind;
    int targetKind;
    uint8_t& sourceChanged;
    uint8_t& targetChanged;
    uint8_t* info;
};

CItem* PentagramBox(OBJECT_DATA& o)
{
    return o.lpUserData != nullptr ? o.lpUserData->PentagramMixItems.get() : nullptr;
}

// The item at a position of a container kind, null for a position outside it.
CItem* SlotOf(OBJECT_DATA& o, int kind, int position)
{
    if (kind == BOX_INVENTORY || kind == BOX_PSHOP)
        return position >= 0 && position < INVENTORY_POSITIONS ? &o.pInventory[position] : nullptr;
    if (kind == BOX_WAREHOUSE)
        return position >= 0 && position < WAREHOUSE_POSITIONS ? &o.pWarehouse[position] : nullptr;
    if (IsChaosBoxKind(kind))
        return position >= 0 && position < CHAOS_BOX_POSITIONS ? &o.pChaosBox[position] : nullptr;
    if (kind == BOX_PENTAGRAM && PentagramBox(o) != nullptr)
        return position >= 0 && position < CHAOS_BOX_POSITIONS ? &PentagramBox(o)[position] : nullptr;
    return nullptr;
}

bool PositionError(int line)
{
    gLog.LogAdd("error-L1 : %s %d", kSource, line);
    return false;
}

bool MissingItem(const OBJECT_DATA& o, int line)
{
    gLog.LogAdd("Item does not exist [%s][%s] %d", o.AccountID, o.Name, line);
    return false;
}

// Step 3 for the inventory source: the pets and charms that may not leave, and what map 10 needs aloft.
bool InventorySourceMayLeave(const OBJECT_DATA& o, const CItem& item, int position)
{
    const int code = item.m_Code;
    if (IsOneOf(code, {kRidePets[0], kRidePets[1], kRidePets[2], kRidePets[3]}) && item.m_Harmony == 1)
        return false;
    if (IsLockableCharmItem(code) && item.m_Durability == 254.0f)
        return false;
    if (o.MapNumber != kFlyingMap)
        return true;
    const bool flyingPet = IsOneOf(code, {kFlyingRidePets[0], kFlyingRidePets[1], kFlyingRidePets[2]});
    if (position == PET_POSITION && flyingPet)
        return o.pInventory[WINGS_POSITION].IsItem();
    if (position == WINGS_POSITION)
    {
        const int ridden = o.RidePetSlot != 0 ? o.pInventory[o.RidePetSlot].m_Code : -1;
        return IsOneOf(ridden, {kFlyingRidePets[0], kFlyingRidePets[1], kFlyingRidePets[2]});
    }
    return true;
}

bool CheckSource(Move& m, ShopTransaction& shop)
{
    OBJECT_DATA& o = m.o;
    const int s = m.source;
    switch (m.sourceKind)
    {
    case BOX_INVENTORY:
        if (!(s >= 0 && (s <= kLastBagPosition || s == kExtraEquipment)))
            return PositionError(__LINE__);
        if (!o.pInventory[s].IsItem())
            return MissingItem(o, __LINE__);
        return InventorySourceMayLeave(o, o.pInventory[s], s);
    case BOX_WAREHOUSE:
        if (s < 0 || s >= WAREHOUSE_POSITIONS)
            return PositionError(__LINE__);
        return o.pWarehouse[s].IsItem() || MissingItem(o, __LINE__);
    case BOX_PSHOP:
        if (o.PersonalShopOpen == 1 || !shop.Take())
            return false;
        if (s < kShopFirst || s > kExtraEquipment)
            return PositionError(__LINE__);
        return o.pInventory[s].IsItem() || MissingItem(o, __LINE__);
    case BOX_PENTAGRAM:
        if (s < 0 || s >= CHAOS_BOX_POSITIONS || PentagramBox(o) == nullptr)
            return PositionError(__LINE__);
        return PentagramBox(o)[s].IsItem() || MissingItem(o, __LINE__);
    default:
        if (!IsChaosBoxKind(m.sourceKind))
            return false;
        if (s < 0 || s >= CHAOS_BOX_POSITIONS)
            return PositionError(__LINE__);
        return o.pChaosBox[s].IsItem() || MissingItem(o, __LINE__);
    }
}

// Step 4: the client must see the item the server has.
bool ClientItemMatches(const CItem& item, const uint8_t* info)
{
    int code, level, skill, luck, option, durability;
    ItemInfoDecode(info, code, level, skill, luck, option, durability);
    if (code == item.m_Code && level == item.m_Level && skill == item.m_SkillFlag && luck == item.m_LuckFlag &&
        option == item.m_OptionLevel)
        return true;
    gLog.LogAdd("Item information does not match. %x %x %x %x %x/ %x %x %x %x %x", code, level, skill, luck, option,
                item.m_Code, item.m_Level, item.m_SkillFlag, item.m_LuckFlag, item.m_OptionLevel);
    return false;
}

// Step 5 for the personal-shop area.
bool ShopAreaTakes(Move& m, const CItem& item, ShopTransaction& shop)
{
    OBJECT_DATA& o = m.o;
    const int code = item.m_Code;
    if (!gConfigArdo.IsPersonalStoreMap(o.MapNumber) || o.PersonalShopOpen == 1 ||
        (code == ItemCode(14, 11) && item.m_Level == 13))
        return false;
    if (gJewelOfHarmonySystem.HasHarmonyOption(item))
    {
        Notice(m.aIndex, 268);
        return false;
    }
    if (IsItemAttributeType5(code))
        return false;
    if (ItemAttribute[code].PersonalStore == 0 && !(code == ItemCode(14, 21) && item.m_Level == 3))
        return false;
    if (code == ItemCode(12, 26) && item.m_Level != 0)
        return false;
    if (gConfigread.CanSellInStoreFullExcItem == 0)
    {
        if (const char* text = FullOptionBlockedText(item, true))
        {
            NoticeSendToUser(m.aIndex, 1, 0, 0, 0, 0, 0, "%s", text);
            return false;
        }
    }
    if (code == 6694)
    {
        Notice(m.aIndex, 286);
        return false;
    }
    if (code == 6695 || !shop.Take())
        return false;
    return (m.target >= kShopFirst && m.target <= kExtraEquipment) || PositionError(__LINE__);
}

bool CheckTarget(Move& m, const CItem& item, ShopTransaction& shop)
{
    const int t = m.target;
    switch (m.targetKind)
    {
    case BOX_INVENTORY:
        if (t >= 0 && (t <= kLastBagPosition || t == kExtraEquipment))
            return true;
        gLog.LogAdd("error-L1: %s %d", kSource, __LINE__);
        return false;
    case BOX_WAREHOUSE:
        if (t < 0 || t >= WAREHOUSE_POSITIONS)
            return PositionError(__LINE__);
        return (item.m_Period & 1) == 0;
    case BOX_PSHOP:
        return ShopAreaTakes(m, item, shop);
    case BOX_PENTAGRAM:
        return t >= 0 && t < CHAOS_BOX_POSITIONS;
    default:
        if (!IsChaosBoxKind(m.targetKind))
            return false;
        if (t < 0 || t >= CHAOS_BOX_POSITIONS)
            return PositionError(__LINE__);
        return m.sourceKind != BOX_INVENTORY || BoxEntryAllowed(m.aIndex, item, m.targetKind);
    }
}

// Step 6.
bool SerialsAllow(Move& m, const CItem& item)
{
    if (IsSerialZeroItemBlocked(item))
    {
        Notice(m.aIndex, 259);
        gLog.LogAdd("[ANTI-HACK][Serial 0 Item] [MoveItem] (%s)(%s) Item(%s) Pos(%d)", m.o.AccountID, m.o.Name,
                    ItemName(item), m.source);
        return false;
    }
    return gObjInventoryCheckSerialDuplicate(m.aIndex, item.m_Serial) != 0 &&
           gObjWarehouseCheckSerialDuplicate(m.aIndex, item.m_Serial) != 0;
}

// Step 9: a full stack of a converting code turns into a new item at the player's place. False when the new
// item needs room that the bag does not have.
bool ConvertFullStack(Move& m, CItem& stack, int overlap, const CItem& source)
{
    const auto row = std::find_if(std::begin(kStackConversions), std::end(kStackConversions),
                                  [&](const StackConversion& c) { return c.stacked == stack.m_Code; });
    if (row == std::end(kStackConversions) || Count(stack) < overlap)
        return true;
    if (row->sameBonus && stack.m_SocketBonus != source.m_SocketBonus)
        return true;
    if (row->needsRoom && !gObjInventoryHasRoom(m.aIndex, 2, 1))
        return false;
    const uint8_t bonus = row->sameBonus || row->needsRoom ? stack.m_SocketBonus : 0xFF;
    const int level = stack.m_Level;
    stack.m_Durability -= static_cast<float>(overlap);
    if (Count(stack) == 0)
    {
        gObjInventoryMapUpdate(m.aIndex, m.target, GRID_FREE);
        stack.Clear();
        GCInventoryItemDeleteSend(m.aIndex, static_cast<uint8_t>(m.target), 1);
        m.targetChanged = 0;
    }
    else
        m.targetChanged = 1;
    ItemCreate(m.aIndex, row->destination, static_cast<uint8_t>(m.o.X), static_cast<uint8_t>(m.o.Y), row->created,
               static_cast<uint8_t>(level), 0, 0, 0, 0, -1, 0, 0, 0, nullptr, bonus);
    return true;
}

uint8_t StackOnto(Move& m, CItem& source, CItem& target)
{
    const int overlap = GetItemOverlap(source.m_Code);
    if (m.sourceKind != BOX_INVENTORY || source.m_Code != target.m_Code || source.m_Level != target.m_Level ||
        overlap == 0)
        return kRefused;
    if (Count(target) >= overlap)
        return kRefused;
    const int moved = std::min(overlap - Count(target), Count(source));
    target.m_Durability += static_cast<float>(moved);
    source.m_Durability -= static_cast<float>(moved);
    if (IsInventoryKind(m.targetKind) && !ConvertFullStack(m, target, overlap, source))
        return kRefused;
    if (source.m_Durability <= 0)
    {
        gObjInventoryDeleteItem(m.aIndex, m.source);
        GCInventoryItemDeleteSend(m.aIndex, static_cast<uint8_t>(m.source), 1);
        m.targetChanged = 1;
        return 0;
    }
    m.sourceChanged = 1;
    m.targetChanged = 1;
    return kRefused;
}

bool RingChangesLook(const CItem& item, int position, std::initializer_list<CodeSpan> rings)
{
    return (position == 10 || position == 11) && InSpans(item.m_Code, rings);
}

// The source equipment position changed: its look, the appearance and what the viewers see there.
void TellSourceLeft(Move& m, const CItem& moved, std::initializer_list<CodeSpan> rings, bool recalculate)
{
    if (m.sourceKind != BOX_INVENTORY || !IsEquipment(m.source))
        return;
    if (RingChangesLook(moved, m.source, rings))
        gMomentRingLookDue.Raise(m.aIndex);
    gObjMakeAppearance(m.aIndex);
    if (recalculate)
        gMomentFiguresDue.Raise(m.aIndex);
    GCEquipmentChangeSend(m.aIndex, m.source);
}

// Step 10.1: the equipment rules for the moved item.
bool MayEquip(Move& m, const CItem& item)
{
    const int code = item.m_Code;
    const int t = m.target;
    if (t == 10 || t == 11)
    {
        if (m.o.MapNumber == kFlyingMap && (code == 6666 || code == 6696))
            return false;
        if (std::find(std::begin(kAerialMaps), std::end(kAerialMaps), m.o.MapNumber) != std::end(kAerialMaps) &&
            IsOneOf(code, {6666, 6695, 6696}))
            return false;
    }
    if (code == 41 && m.o.PersonalShopOpen != 0)
        return false;
    return item.IsClass(m.o.Class, m.o.ChangeUp) != 0 && gObjIsEquipAllowed(m.aIndex, item, t) != 0;
}

// Step 10.2: the bag place, the source's own cells freed first.
bool BagPlaceFits(Move& m, const CItem& item)
{
    const int t = m.target;
    if (item.m_Code == ItemCode(12, 26) && item.m_Level >= 1 && item.m_Level <= 5 && t >= kShopFirst)
        return false;
    const int x = (t - INVENTORY_BAG_START) % 8;
    const int y = (t - INVENTORY_BAG_START) / 8;
    if (!InventoryExtendedRow(x, y, INVENTORY_GRID_ROWS))
        return false;
    uint8_t saved[INVENTORY_GRID_BYTES];
    std::memcpy(saved, m.o.pInventoryMap, sizeof(saved));
    if (IsInventoryKind(m.sourceKind) && IsBagOrShop(m.source))
        gObjInventoryMapUpdate(m.aIndex, m.source, GRID_FREE);
    int width, height;
    ItemArea(item.m_Code, width, height);
    const int place = gObjInventoryRectCheck(m.aIndex, x, y, width, height);
    if (m.o.pInventoryMap[y * 8 + x] != GRID_FREE || place == GRID_NO_PLACE || place == GRID_CLOSED_ROWS)
    {
        std::memcpy(m.o.pInventoryMap, saved, sizeof(saved));
        return false;
    }
    return true;
}

void RegisterLucky(Move& m)
{
    const CItem& placed = m.o.pInventory[m.target];
    if (m.target > EQUIPMENT_POSITIONS && gLuckyItemTable.IsLuckyEquipment(placed.m_Code))
        GDReqLuckyItemInsert(placed.m_Code, placed.m_Serial, placed.m_WearCounter, m.aIndex);
}

// Moves the pentagram item's errtel records with it and gives the client its new form.
void MoveErrtelRecords(Move& m, CItem& item, int direction)
{
    if (!gPentagramSystem.IsPentagramItem(item))
        return;
    gPentagramSystem.MovePentagramJewelInfo(m.aIndex, item, direction);
    gPentagramSystem.GCPentagramJewelListSend(m.aIndex, 0);
    gPentagramSystem.GCPentagramJewelListSend(m.aIndex, 1);
    if (m.info != nullptr)
        ItemInfoEncode(m.info, item);
}

// Step 10: into an empty inventory or shop-area position.
uint8_t MoveToInventory(Move& m, CItem& source)
{
    const CItem moved = source;
    if (IsEquipment(m.target) ? !MayEquip(m, moved) : !BagPlaceFits(m, moved))
        return kRefused;
    if (m.sourceKind == BOX_WAREHOUSE && !gPentagramSystem.HasRoomToMove(m.aIndex, moved, 0))
        return kRefused;

    OBJECT_DATA& o = m.o;
    o.pInventory[m.target] = moved;
    if (IsInventoryKind(m.sourceKind))
    {
        if (IsShopArea(m.source) && !IsShopArea(m.target))
            GDReqPShopPriceDelete(m.aIndex, m.source);
        else if (IsShopArea(m.source) && IsShopArea(m.target))
            GDReqPShopPriceMove(m.aIndex, m.source, m.target);
        gObjInventoryDeleteItem(m.aIndex, m.source);
        if ((moved.m_Code == 6825 || moved.m_Code == 6826) &&
            (m.source == 10 || m.source == 11 || m.target == 10 || m.target == 11))
            GCAppearanceChangeSend(m.aIndex);
        gObjCheckInventoryPet(m.aIndex, m.target);
        RegisterLucky(m);
    }
    else if (m.sourceKind == BOX_WAREHOUSE)
    {
        MoveErrtelRecords(m, o.pInventory[m.target], 0);
        gObjWarehouseDeleteItem(m.aIndex, m.source);
        RegisterLucky(m);
    }
    else if (m.sourceKind == BOX_PENTAGRAM)
        gObjPentagramMixBoxDeleteItem(m.aIndex, m.source);
    else
        gObjChaosBoxDeleteItem(m.aIndex, m.source);

    if (IsBagOrShop(m.target))
        gObjInventoryMapUpdate(m.aIndex, m.target, GRID_TAKEN);
    if (m.target < EQUIPMENT_POSITIONS)
        gObjEquipSkillsOnMove(m.aIndex, o.pInventory[m.target], m.target,
                              m.sourceKind == BOX_INVENTORY && m.source < EQUIPMENT_POSITIONS ? m.source : -1);
    TellSourceLeft(m, moved, kTransformRings, false);
    if (m.targetKind == BOX_INVENTORY && IsEquipment(m.target))
    {
        if (RingChangesLook(moved, m.target, kTransformRings))
        {
            gMomentRingLookDue.Raise(m.aIndex);
            gLog.LogAdd("Using transformation ring: %s : %d", o.Name, o.pInventory[m.target].m_Level);
        }
        gObjMakeAppearance(m.aIndex);
        GCEquipmentChangeSend(m.aIndex, m.target);
    }
    return 0;
}

// Step 11.1: what may not go to the warehouse.
bool WarehouseTakes(const CItem& item)
{
    const int code = item.m_Code;
    const int level = item.m_Level;
    if ((IsOneOf(code, {6676, 6763}) && level <= 1) || (code == ItemCode(14, 11) && level == 13) ||
        (code == ItemCode(12, 26) && level >= 1 && level <= 5) || IsOneOf(code, {6695, 6698, 7331}) ||
        (code == 6726 && item.m_Durability == 1.0f) || (item.m_Period & 1) != 0)
        return false;
    if (item.m_QuestItem != 0 && !gMomentQuestItemMayMove.Ask(code, kQuestMoveFlag))
        return false;
    return ItemAttribute[code].StoreWarehouse != 0 || (code == ItemCode(14, 21) && level == 3);
}

// Step 11: into an empty warehouse position.
uint8_t MoveToWarehouse(Move& m, CItem& source)
{
    const bool fromInventory = m.sourceKind == BOX_INVENTORY;
    if (fromInventory && (!WarehouseTakes(source) || !gPentagramSystem.HasRoomToMove(m.aIndex, source, 1)))
        return kRefused;
    if (gObjWarehouseInsertItem(m.aIndex, source, m.target, fromInventory ? -1 : m.source) == GRID_NO_PLACE)
        return kRefused;
    const CItem moved = source;
    if (fromInventory)
    {
        MoveErrtelRecords(m, m.o.pWarehouse[m.target], 1);
        gObjInventoryDeleteItem(m.aIndex, m.source);
    }
    else
        gObjWarehouseDeleteItem(m.aIndex, m.source);
    gObjWarehouseMapUpdate(m.aIndex, m.target, GRID_TAKEN);
    TellSourceLeft(m, moved, kTransformRingsToWarehouse, true);
    return BOX_WAREHOUSE;
}

// Step 12: into an empty mixing box position.
uint8_t MoveToBox(Move& m, CItem& source)
{
    const bool fromInventory = m.sourceKind == BOX_INVENTORY;
    if (gObjChaosBoxInsertItem(m.aIndex, source, m.target, fromInventory ? -1 : m.source) == GRID_NO_PLACE)
        return kRefused;
    const CItem moved = source;
    if (fromInventory)
        gObjInventoryDeleteItem(m.aIndex, m.source);
    else
        gObjChaosBoxDeleteItem(m.aIndex, m.source);
    gObjChaosBoxMapUpdate(m.aIndex, m.target, GRID_TAKEN);
    GCChaosBoxItemListSend(m.aIndex, m.targetKind == BOX_DARK_TRAINER ? 1 : 0);
    if (fromInventory && m.source < EQUIPMENT_POSITIONS)
        TellSourceLeft(m, moved, kTransformRingsToBox, false);
    return static_cast<uint8_t>(m.targetKind);
}

// Step 13: into an empty pentagram mix box position.
uint8_t MoveToPentagramBox(Move& m, CItem& source)
{
    const bool fromInventory = m.sourceKind == BOX_INVENTORY;
    if (gObjPentagramMixBoxInsertItemPos(m.aIndex, source, m.target, fromInventory ? -1 : m.source) == GRID_NO_PLACE)
        return kRefused;
    if (fromInventory)
        gObjInventoryDeleteItem(m.aIndex, m.source);
    else
        gObjPentagramMixBoxDeleteItem(m.aIndex, m.source);
    gObjPentagramMixBoxMapSet(m.aIndex, m.target, GRID_TAKEN);
    if (fromInventory && m.source == kExtraEquipment)
        GCEquipmentChangeSend(m.aIndex, m.source);
    return BOX_PENTAGRAM;
}

uint8_t MoveItem(Move& m)
{
    OBJECT_DATA& o = m.o;
    if (IsInMapServerMove(o))
    {
        gLog.LogAdd("[gObjInventoryMoveItem] Can't move item in inventory - MapServerMove");
        return kRefused;
    }
    if ((m.sourceKind == BOX_WAREHOUSE || m.targetKind == BOX_WAREHOUSE) &&
        !(o.m_IfState.type == 6 && o.m_IfState.state != 0))
    {
        gLog.LogAdd("He is not using warehouse [%s][%s]", o.AccountID, o.Name);
        return kRefused;
    }
    if (!IsMovePair(m.sourceKind, m.targetKind))
        return kRefused;
    ShopTransaction shop(o);
    if (!CheckSource(m, shop))
        return kRefused;
    CItem& source = *SlotOf(o, m.sourceKind, m.source);
    if (m.info == nullptr || !ClientItemMatches(source, m.info) || !CheckTarget(m, source, shop) ||
        !SerialsAllow(m, source))
        return kRefused;
    CItem* target = SlotOf(o, m.targetKind, m.target);
    // Kinds 0 and 4 share the inventory: an item is never its own target.
    if (target == nullptr || target == &source)
        return kRefused;
    if (target->IsItem())
        return StackOnto(m, source, *target);
    if (o.MapNumber >= 45 && o.MapNumber <= 50 && source.m_Code == kRelicsCode)
    {
        gMomentRelicMoved.Raise(o.MapNumber, m.aIndex, m.target);
        gLog.LogAdd("[ ITR ][gObjInventoryMoveItem]Name:%s,Index:%d,target:%d", o.Name, m.aIndex, m.target);
    }
    if (IsInventoryKind(m.targetKind))
        return MoveToInventory(m, source);
    if (m.targetKind == BOX_WAREHOUSE)
        return MoveToWarehouse(m, source);
    if (m.targetKind == BOX_PENTAGRAM)
        return MoveToPentagramBox(m, source);
    return MoveToBox(m, source);
}
} // namespace

uint8_t gObjInventoryMoveItem(int aIndex, int source, int target, uint8_t& sourceChanged, uint8_t& targetChanged,
                              int sourceKind, int targetKind, uint8_t* itemInfo)
{
    sourceChanged = 0;
    targetChanged = 0;
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || user->pInventory == nullptr || user->pWarehouse == nullptr || user->pChaosBox == nullptr)
        return kRefused;
    Move m{aIndex, *user, source, target, sourceKind, targetKind, sourceChanged, targetChanged, itemInfo};
    return MoveItem(m);
}
