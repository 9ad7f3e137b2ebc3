#include "common/log.h"
#include "world/data/moments.h"
#include "world/data/items/box_grid.h"
#include "world/items/inventory.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/item_stack.h"
#include "world/objects/map_item.h"
#include "world/objects/skill_lists.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"

#include <utility>

namespace
{
constexpr const char* kSource = "user";
constexpr int kBandEnds[] = {8, 12, 16, 20, 24, 28};

int BandOf(int row)
{
    for (int band = 0; band < 6; ++band)
    {
        if (row < kBandEnds[band])
            return band;
    }
    return -1;
}

void ItemSize(int code, int& width, int& height)
{
    width = IsValidItemCode(code) ? ItemAttribute[code].Width : 0;
    height = IsValidItemCode(code) ? ItemAttribute[code].Height : 0;
}

bool ValidPosition(int position)
{
    return position >= 0 && position < INVENTORY_POSITIONS;
}

// Shared by both rectangle tests; rowLimit is 28 for the plain test and the open rows for the other.
int RectCheckOn(const uint8_t* map, int expansion, int x, int y, int width, int height, int rowLimit)
{
    if (x + width > 8)
        return GRID_NO_PLACE;
    if (y + height > rowLimit)
        return GRID_CLOSED_ROWS;
    // A closed band (-1) goes on: the plain test may place into closed bands.
    if (InventoryRowSpan(expansion, y, height) == 0)
        return GRID_NO_PLACE;
    const int band = BandOf(y);
    for (int row = y; row < y + height; ++row)
    {
        for (int column = x; column < x + width; ++column)
        {
            if (column < 0 || column > 7 || row < 0 || row > INVENTORY_GRID_ROWS - 1 || BandOf(row) != band)
            {
                gLog.LogAdd("error : %s %d", kSource, __LINE__);
                return GRID_NO_PLACE;
            }
            if (map[row * 8 + column] != GRID_FREE)
                return GRID_NO_PLACE;
        }
    }
    return InventoryBagPosition(x, y);
}

int RectCheck(const OBJECT_DATA& user, int x, int y, int width, int height, int rowLimit)
{
    return RectCheckOn(user.pInventoryMap, user.InventoryExpansion, x, y, width, height, rowLimit);
}

int PlainRowLimit(const OBJECT_DATA&)
{
    return INVENTORY_GRID_ROWS;
}

int OpenRowLimit(const OBJECT_DATA& user)
{
    return InventoryOpenRows(user.InventoryExpansion);
}

// The first place of rows 0-23 where the item fits, or 255.
int ScanFreePlaceOn(const uint8_t* map, int expansion, int code, int rowLimit)
{
    int width, height;
    ItemSize(code, width, height);
    for (int row = 0; row < INVENTORY_BAND_ROWS; ++row)
    {
        for (int column = 0; column < 8; ++column)
        {
            if (map[row * 8 + column] != GRID_FREE)
                continue;
            const int result = RectCheckOn(map, expansion, column, row, width, height, rowLimit);
            if (result == GRID_CLOSED_ROWS)
                return GRID_NO_PLACE;
            if (result != GRID_NO_PLACE)
                return result;
        }
    }
    return GRID_NO_PLACE;
}

int ScanFreePlace(const OBJECT_DATA& user, int code, bool openRowsOnly)
{
    return ScanFreePlaceOn(user.pInventoryMap, user.InventoryExpansion, code,
                           openRowsOnly ? OpenRowLimit(user) : PlainRowLimit(user));
}

void MarkItemCells(int aIndex, int position)
{
    gObjInventoryMapUpdate(aIndex, position, GRID_TAKEN);
}

// The serial rule that runs before a copied item is placed: no third copy of a serial. The serial check off
// switches it off and refuses nothing; a serial-0 item is the server's own creation here, never refused.
bool SerialRulesAllow(int aIndex, const CItem& item)
{
    return gObjInventoryCheckSerialDuplicate(aIndex, item.m_Serial) != 0;
}

int InsertCopy(int aIndex, const CItem& item, bool openRowsOnly)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || !item.IsItem())
        return GRID_NO_PLACE;
    const int position = ScanFreePlace(*user, item.m_Code, openRowsOnly);
    if (position == GRID_NO_PLACE || !SerialRulesAllow(aIndex, item))
        return GRID_NO_PLACE;
    user->pInventory[position] = item;
    MarkItemCells(aIndex, position);
    return position;
}

int ItemCount(const CItem& item)
{
    return static_cast<int>(item.m_Durability);
}

void SendDurability(int aIndex, int position, const CItem& item, int flag)
{
    GCItemDurabilityChangeSend(aIndex, static_cast<uint8_t>(position), static_cast<uint8_t>(item.m_Durability),
                               static_cast<uint8_t>(flag));
}

void SendDeletion(int aIndex, int position)
{
    GCInventoryItemDeleteSend(aIndex, static_cast<uint8_t>(position), 1);
}
}

int gObjInventoryRectCheck(int aIndex, int x, int y, int width, int height)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    return user != nullptr ? RectCheck(*user, x, y, width, height, PlainRowLimit(*user)) : GRID_NO_PLACE;
}

int gObjInventoryRectCheckOpen(int aIndex, int x, int y, int width, int height)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    return user != nullptr ? RectCheck(*user, x, y, width, height, OpenRowLimit(*user)) : GRID_NO_PLACE;
}

int gObjInventoryInsertItem(int aIndex, const CItem& item)
{
    return InsertCopy(aIndex, item, false);
}

int gObjInventoryInsertItemOpen(int aIndex, const CItem& item)
{
    return InsertCopy(aIndex, item, true);
}

int gObjInventoryInsertGroundItem(int aIndex, const CMapItem& groundItem)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || !groundItem.IsItem())
        return GRID_NO_PLACE;
    const int position = ScanFreePlace(*user, groundItem.m_Code, true);
    if (position == GRID_NO_PLACE)
        return GRID_NO_PLACE;
    CItem item;
    item.m_Level = groundItem.m_Level;
    item.m_Durability = groundItem.m_Durability;
    // The harmony option travels with the item: picking an item up must not strip it.
    item.m_Harmony = groundItem.m_Harmony;
    item.Build(groundItem.m_Code, groundItem.m_SkillFlag, groundItem.m_LuckFlag, groundItem.m_OptionLevel,
               groundItem.m_Excellent, groundItem.m_SetOption, groundItem.m_Option380, groundItem.m_Socket,
               groundItem.m_SocketBonus, 0);
    item.SetPetLevelExp(groundItem.m_PetLevel, groundItem.m_PetExp);
    item.m_Serial = groundItem.m_Serial;
    user->pInventory[position] = item;
    MarkItemCells(aIndex, position);
    return position;
}

int gObjInventoryInsertShopItem(int aIndex, const CItem& item)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || !item.IsItem())
        return GRID_NO_PLACE;
    const int position = ScanFreePlace(*user, item.m_Code, true);
    if (position == GRID_NO_PLACE)
        return GRID_NO_PLACE;
    user->pInventory[position] = item;
    user->pInventory[position].m_Serial = 0;
    MarkItemCells(aIndex, position);
    return position;
}

int gObjInventoryInsertItemAt(int aIndex, const CItem& item, int position, bool rules)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || !ValidPosition(position) || user->pInventory[position].IsItem() || !item.IsItem())
        return GRID_NO_PLACE;

    const bool equipment = position < EQUIPMENT_POSITIONS || position == INVENTORY_EXTRA_EQUIPMENT;
    if (equipment)
    {
        if (!item.IsClass(user->Class, user->ChangeUp))
        {
            gLog.LogAdd("error-L2: It is not his class");
            return GRID_NO_PLACE;
        }
        if (rules && !gObjIsEquipAllowed(aIndex, item, position))
            return GRID_NO_PLACE;
    }
    else
    {
        int width, height;
        ItemSize(item.m_Code, width, height);
        const int row = (position - INVENTORY_BAG_START) / 8;
        const int column = (position - INVENTORY_BAG_START) % 8;
        const int span = InventoryRowSpan(user->InventoryExpansion, row, height);
        if (span == 0)
            return GRID_NO_PLACE;
        if (span == -1)
            return GRID_CLOSED_ROWS;
        if (!InventoryExtendedRow(column, row, INVENTORY_GRID_ROWS))
            return GRID_NO_PLACE;
        if (user->pInventoryMap[row * 8 + column] != GRID_FREE ||
            RectCheck(*user, column, row, width, height, PlainRowLimit(*user)) == GRID_NO_PLACE)
            return GRID_NO_PLACE;
    }

    user->pInventory[position] = item;
    if (!equipment)
        MarkItemCells(aIndex, position);
    if (rules)
        gMomentItemGot.Raise(aIndex);
    if (equipment)
        gObjEquipSkillsOnInsert(aIndex, user->pInventory[position], position);
    return position;
}

int gObjInventoryFindFreePos(int aIndex, const CItem& item)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || !item.IsItem())
        return GRID_NO_PLACE;
    return ScanFreePlace(*user, item.m_Code, false);
}

int gObjInventoryFitsAt(int aIndex, const CItem& item, int position)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || !item.IsItem())
        return GRID_NO_PLACE;
    int width, height;
    ItemSize(item.m_Code, width, height);
    const int rowLimit = OpenRowLimit(*user);
    for (int row = 0; row < INVENTORY_BAND_ROWS; ++row)
    {
        for (int column = 0; column < 8; ++column)
        {
            if (user->pInventoryMap[row * 8 + column] != GRID_FREE)
                continue;
            if (RectCheck(*user, column, row, width, height, rowLimit) == position)
                return position;
        }
    }
    return GRID_NO_PLACE;
}

int gObjFindFreeInventoryPlace(int aIndex, const CItem& item, int wanted)
{
    const int at = gObjInventoryFitsAt(aIndex, item, wanted);
    return at != GRID_NO_PLACE ? at : gObjInventoryFindFreePos(aIndex, item);
}

bool gObjInventoryHasRoom(int aIndex, int height, int width)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return false;
    const int openRows = OpenRowLimit(*user);
    for (int row = 0; row < INVENTORY_BAND_ROWS; ++row)
    {
        for (int column = 0; column < 8; ++column)
        {
            if (user->pInventoryMap[row * 8 + column] != GRID_FREE || column + width > 8)
                continue;
            if (row + height > openRows)
                return false;
            if (InventoryRowSpan(user->InventoryExpansion, row, height) == 0)
                continue;
            bool free = true;
            const int band = BandOf(row);
            for (int r = row; free && r < row + height; ++r)
            {
                for (int c = column; free && c < column + width; ++c)
                {
                    if (r > INVENTORY_GRID_ROWS - 1 || BandOf(r) != band)
                    {
                        gLog.LogAdd("error : %s %d", kSource, __LINE__);
                        free = false;
                    }
                    else if (user->pInventoryMap[r * 8 + c] != GRID_FREE)
                        free = false;
                }
            }
            if (free)
                return true;
        }
    }
    return false;
}

bool gObjInventoryHasAnyRoom(int aIndex)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return false;
    const int cells = OpenRowLimit(*user) * 8;
    for (int cell = 0; cell < cells; ++cell)
    {
        if (user->pInventoryMap[cell] == GRID_FREE)
            return true;
    }
    return false;
}

bool gObjInventoryDeleteItem(int aIndex, int position)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr || !ValidPosition(position))
        return true;
    if (position >= INVENTORY_BAG_START)
    {
        gObjInventoryMapUpdate(aIndex, position, GRID_FREE);
        user->pInventory[position].Clear();
        if (position == INVENTORY_EXTRA_EQUIPMENT)
        {
            // The pentagram skills that the item granted go with it.
            const std::pair<int, int32_t> grants[] = {
                {720, user->SkillGrant720}, {721, user->SkillGrant721}, {722, user->SkillGrant722}};
            for (const auto& [skill, counter] : grants)
            {
                const int slot = counter > 0 ? gObjMagicDel(user, skill) : -1;
                if (slot >= 0)
                    GCSkillDeleteSend(aIndex, static_cast<uint8_t>(slot), skill, 1);
            }
        }
        return true;
    }
    gObjEquipSkillsOnDelete(aIndex, user->pInventory[position], position);
    user->pInventory[position].Clear();
    return true;
}

void gObjInventoryDeleteItemCount(int aIndex, int code, int level, int count)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return;
    int left = count;
    const int end = InventoryOpenBagEnd(user->InventoryExpansion);
    for (int position = 0; position < end && left > 0; ++position)
    {
        CItem& item = user->pInventory[position];
        if (item.m_Code != code || item.m_Level != level)
            continue;
        if (GetItemOverlap(code) == 0)
        {
            gObjInventoryDeleteItem(aIndex, position);
            SendDeletion(aIndex, position);
            --left;
        }
        else if (ItemCount(item) > left)
        {
            item.m_Durability -= static_cast<float>(left);
            SendDurability(aIndex, position, item, 0);
            return;
        }
        else
        {
            left -= ItemCount(item);
            gObjInventoryDeleteItem(aIndex, position);
            SendDeletion(aIndex, position);
        }
    }
}

int gObjInventoryCountItem(int aIndex, int code, int level)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return 0;
    const ItemStackRow* stack = gItemStack.Find(code);
    const bool stacks = stack != nullptr && stack->MaxStack != 0;
    int count = 0;
    const int end = InventoryOpenBagEnd(user->InventoryExpansion);
    for (int position = 0; position < end; ++position)
    {
        const CItem& item = user->pInventory[position];
        if (item.m_Code != code || (level != -1 && item.m_Level != level))
            continue;
        count += stacks ? ItemCount(item) : 1;
    }
    return count;
}

int gObjInventoryFindItem(int aIndex, int code, int level)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return -1;
    const int end = InventoryOpenBagEnd(user->InventoryExpansion);
    for (int position = 0; position < end; ++position)
    {
        const CItem& item = user->pInventory[position];
        if (item.m_Code == code && (level == -1 || item.m_Level == level))
            return position;
    }
    return -1;
}

int gObjShopItemStackAdd(int aIndex, int code, int amount, int level)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return 0;
    for (int position = INVENTORY_BAG_START; position < INVENTORY_SHOP_START; ++position)
    {
        CItem& item = user->pInventory[position];
        if (item.m_Code == code && item.m_Level == level && ItemCount(item) + amount <= 3)
        {
            item.m_Durability += static_cast<float>(amount);
            SendDurability(aIndex, position, item, 0);
            return 1;
        }
    }
    return 0;
}

int gObjInventoryItemDurabilityDown(int aIndex, int position)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return 0;
    if (position < 0 || position >= INVENTORY_SHOP_START)
    {
        gLog.LogAdd("error-L4 : %s %d", kSource, __LINE__);
        return 1;
    }
    CItem& item = user->pInventory[position];
    if (!item.IsItem() || ItemCount(item) <= 1)
        return 0;
    item.m_Durability -= 1.0f;
    SendDurability(aIndex, position, item, 1);
    return 1;
}

int gObjEventInventoryItemDurabilityDown(int aIndex, int position)
{
    OBJECT_DATA* user = InventoryUser(aIndex);
    if (user == nullptr)
        return 0;
    if (position < 0 || position >= EVENT_INVENTORY_SIZE)
    {
        gLog.LogAdd("error-L4 : %s %d", kSource, __LINE__);
        return 1;
    }
    CItem& item = user->pEventInventory[position];
    if (!item.IsItem() || ItemCount(item) <= 1)
        return 0;
    item.m_Durability -= 1.0f;
    SendDurability(aIndex, position, item, 1);
    return 1;
}

bool gObjCheckEventMapNpc(int /*aIndex*/)
{
    return false;
}

int InventoryPlaceOnMap(uint8_t* map, int expansion, const CItem& item)
{
    const int position = ScanFreePlaceOn(map, expansion, item.m_Code, INVENTORY_GRID_ROWS);
    if (position == GRID_NO_PLACE)
        return GRID_NO_PLACE;
    int width, height;
    ItemSize(item.m_Code, width, height);
    const int start = position - INVENTORY_BAG_START;
    for (int row = start / 8; row < start / 8 + height; ++row)
        for (int column = start % 8; column < start % 8 + width; ++column)
            map[row * 8 + column] = GRID_TAKEN;
    return position;
}

int gObjInventoryFindStack(int aIndex, int code, int level)
{
    const OBJECT_DATA* user = InventoryUser(aIndex);
    const int overlap = GetItemOverlap(code);
    if (user == nullptr || overlap <= 0)
        return -1;
    for (int position = 0; position < INVENTORY_SHOP_START; ++position)
    {
        const CItem& item = user->pInventory[position];
        if (item.m_Code == code && item.m_Level == level && ItemCount(item) < overlap)
            return position;
    }
    return -1;
}
