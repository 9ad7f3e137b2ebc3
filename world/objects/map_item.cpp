#include "world/objects/map_item.h"

#include "common/log.h"
#include "platform/ticks.h"
#include "world/base/config_ardo.h"
#include "world/base/language_system.h"
#include "world/wire/client/notice.h"
#include "world/base/settings/settings_exit.h"
#include "world/base/world_lock.h"
#include "world/data/moments.h"
#include "world/data/items/item_attribute.h"
#include "world/objects/map.h"
#include "world/data/object_table.h"
#include "world/objects/world_texts.h"

#include <cinttypes>
#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace
{
const char* ItemName(int code)
{
    return IsValidItemCode(code) ? ItemAttribute[code].Name : "";
}
} // namespace

void CMapItem::CreateItem(int code, int level, float durability, int x, int y, int skill, int luck, int option,
                          int excellent, int setOption, uint64_t serial, const uint8_t* sockets, uint8_t harmony,
                          int option380, int petLevel, int64_t petExp)
{
    const uint32_t now = GetTickCount();
    State = MAP_ITEM_STATE_NONE;
    Clear();
    m_Level = static_cast<int16_t>(level);
    m_Durability = durability;
    m_Serial = serial;
    m_Harmony = harmony;
    Build(code, skill, luck, option, excellent, setOption, option380, sockets, harmony, 0);
    if (code == 6660 || code == 6661)
        SetPetLevelExp(petLevel, petExp);

    X = static_cast<uint8_t>(x);
    Y = static_cast<uint8_t>(y);
    Live = 1;
    Taken = 0;
    State = MAP_ITEM_STATE_NEW;
    const uint32_t groundTime = static_cast<uint32_t>(gConfigArdo.ItemDisapearTime) * 1000u;
    VanishTick = now + (code == ITEM_CODE_LONG_GROUND_TIME ? groundTime * 100u : groundTime);
    // Every item, the long-lying one included, gets the loot time: its owner's party shares it meanwhile,
    // and nothing is left over from the slot's earlier occupant.
    LootUntilTick = now + static_cast<uint32_t>(gConfigArdo.LootingTime) * 1000u;
    m_Serial = serial;
    SetGiver(-1);
    gLog.LogAdd("[MapItem][CreateItem]: Name:(%s) / Type:(%d) / Level:(%d) / CoordX:(%d) / CoordY:(%d) / "
                "Serial:(%" PRId64 ")",
                ItemName(code), code, level, x, y, static_cast<int64_t>(serial));
}

void CMapItem::Free()
{
    Clear();
    SetGiver(-1);
    Live = 0;
    Taken = 1;
    State = MAP_ITEM_STATE_NONE;
}

void CMapItem::SetGiver(int index)
{
    const bool user = gObjIsUserIndex(index) && gObj[index].Type == OBJ_USER;
    GiverIndex = user ? index : -1;
    std::memset(GiverName, 0, sizeof(GiverName));
    if (user)
        std::memcpy(GiverName, gObj[index].Name, strnlen(gObj[index].Name, sizeof(GiverName) - 1));
}

bool CMapItem::CameFromAnotherThan(int takerIndex) const
{
    return GiverIndex >= 0 && (GiverIndex != takerIndex || std::strncmp(GiverName, gObj[takerIndex].Name,
                                                                         sizeof(GiverName) - 1) != 0);
}

void MapClass::CreateItemRing(int count)
{
    try
    {
        m_Item = std::vector<CMapItem>(static_cast<size_t>(count > 0 ? count : 0));
    }
    catch (const std::bad_alloc&)
    {
        gLog.MsgBox("ERROR - MEMORY ALLOCATION FAILED");
        SettingsExit(1);
        return;
    }
    m_ItemCursor = 0;
}

int MapClass::FindFreeItemSlot(int x, int y)
{
    if ((GetCellAttribute(x, y) & MAP_ATTR_BLOCKED) != 0)
        return -1;
    const int count = ItemCount();
    for (int tried = 0; tried < count; ++tried)
    {
        const int slot = (m_ItemCursor + tried) % count;
        if (m_Item[slot].IsFree())
            return slot;
    }
    return -2; // the ring is full
}

int MapClass::PlaceNewItem(int code, int level, float durability, int x, int y, int skill, int luck, int option,
                           int excellent, int setOption, int lootOwner, uint64_t serial, const uint8_t* sockets,
                           uint8_t harmony, int periodDuration)
{
    CsLock lock(WorldLock());
    const int slot = FindFreeItemSlot(x, y);
    if (slot == -2)
        gLog.LogAdd("Error: Items limit on Map reached, check MapItemCount and disappear time settings, %s %d",
                    __FILE__, __LINE__);
    if (slot < 0)
        return -1;
    CMapItem& item = m_Item[slot];
    item.CreateItem(code, level, durability, x, y, skill, luck, option, excellent, setOption, serial, sockets, harmony,
                    0, 1, 0);
    item.LootOwner = lootOwner;
    item.PeriodDuration = periodDuration;
    m_ItemCursor = (m_ItemCursor + 1) % ItemCount();
    return slot;
}

int MapClass::PlaceCarriedItem(int code, int level, float durability, int x, int y, int skill, int luck, int option,
                               int excellent, int setOption, int lootOwner, uint64_t serial, const uint8_t* sockets,
                               uint8_t harmony, int periodDuration, int option380, int petLevel, int64_t petExp)
{
    CsLock lock(WorldLock());
    const int slot = FindFreeItemSlot(x, y);
    if (slot < 0)
        return 0;
    CMapItem& item = m_Item[slot];
    item.CreateItem(code, level, durability, x, y, skill, luck, option, excellent, setOption, serial, sockets, harmony,
                    option380, petLevel, petExp);
    item.LootOwner = lootOwner;
    item.PeriodDuration = periodDuration;
    item.SetGiver(lootOwner);
    m_ItemCursor = (m_ItemCursor + 1) % ItemCount();
    gMomentCarriedItemDropped.Raise(m_MapNumber, slot, item, lootOwner);
    return 1;
}

int MapClass::PlaceMoney(uint32_t amount, int x, int y, int giver)
{
    CsLock lock(WorldLock());
    const int slot = FindFreeItemSlot(x, y);
    if (slot < 0)
        return 0;
    CMapItem& item = m_Item[slot];
    const uint32_t now = GetTickCount();
    item.Clear();
    item.m_Code = ITEM_CODE_ZEN;
    item.m_BuyPrice = amount;
    item.m_SellPrice = amount;
    item.X = static_cast<uint8_t>(x);
    item.Y = static_cast<uint8_t>(y);
    item.Live = 1;
    item.Taken = 0;
    item.State = MAP_ITEM_STATE_NEW;
    item.VanishTick = now + static_cast<uint32_t>(gConfigArdo.MoneyDurationTime) * 1000u;
    item.LootUntilTick = 0;
    item.LootOwner = -1;
    item.PeriodDuration = 0;
    item.SetGiver(giver);
    m_ItemCursor = (m_ItemCursor + 1) % ItemCount();
    return 1;
}

int MapClass::ClaimItem(int pickerIndex, int slot, bool quiet)
{
    CsLock lock(WorldLock());
    if (slot < 0 || slot >= ItemCount())
    {
        gLog.LogAdd("Error: Item number error %s %d", __FILE__, __LINE__);
        return 0;
    }
    if (!gObjIndexInRange(pickerIndex))
        return 0;
    const OBJECT_DATA& picker = gObj[pickerIndex];
    CMapItem& item = m_Item[slot];
    if (picker.MapNumber != m_MapNumber || item.IsFree() || item.Taken == 1 || item.Live == 0)
        return 0;
    if (std::abs(item.X - picker.X) > 2 || std::abs(item.Y - picker.Y) > 2)
        return 0;

    const int owner = item.LootOwner;
    if (gObjIndexInRange(owner) && item.LootUntilTick > GetTickCount() && owner != pickerIndex)
    {
        const bool partyShare = item.m_Code == ITEM_CODE_LONG_GROUND_TIME && picker.PartyNumber >= 0 &&
                                picker.PartyNumber == gObj[owner].PartyNumber;
        if (!partyShare)
        {
            if (!quiet)
            {
                const std::string text = FillFirstTextField(gLanguage.GetText(60), 's', picker.Name);
                NoticeSendToUser(pickerIndex, 1, 0, 0, 0, 0, 0, "%s", text.c_str());
            }
            return 0;
        }
    }
    item.State = MAP_ITEM_STATE_LEAVING;
    item.Taken = 1;
    item.Live = 0;
    return 1;
}

void MapClass::MarkItemTaken(int slot)
{
    CsLock lock(WorldLock());
    if (slot < 0 || slot >= ItemCount())
        return;
    m_Item[slot].Live = 0;
    m_Item[slot].Taken = 1;
    m_Item[slot].State = MAP_ITEM_STATE_LEAVING;
}

void MapClass::ItemStateProcess()
{
    CsLock lock(WorldLock());
    const uint32_t now = GetTickCount();
    for (CMapItem& item : m_Item)
    {
        if (item.IsFree())
            continue;
        if (item.State == MAP_ITEM_STATE_NEW)
            item.State = MAP_ITEM_STATE_SHOWN;
        else if (item.State == MAP_ITEM_STATE_LEAVING)
        {
            item.Free();
            continue;
        }
        if (item.VanishTick < now)
        {
            gLog.LogAdd("[MapClass] Item has disappeared (%s:%d / Level: %d / Skill: %d / Serial: %" PRId64 ")",
                        ItemName(item.m_Code), item.m_Code, item.m_Level, item.m_SkillFlag,
                        static_cast<int64_t>(item.m_Serial));
            item.State = MAP_ITEM_STATE_LEAVING;
            gMomentGroundItemVanishes.Raise(m_MapNumber, item, now);
        }
    }
}

int MapClass::ClearItemsInRadius(int objectIndex, int radius)
{
    CsLock lock(WorldLock());
    if (gConfigArdo.LootingTime <= 0 || !gObjIndexInRange(objectIndex))
        return 0;
    const OBJECT_DATA& obj = gObj[objectIndex];
    int count = 0;
    for (CMapItem& item : m_Item)
    {
        if (item.IsFree() || item.Live != 1 || item.Taken != 0)
            continue;
        const float dx = static_cast<float>(item.X - obj.X);
        const float dy = static_cast<float>(item.Y - obj.Y);
        if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) > radius)
            continue;
        item.State = MAP_ITEM_STATE_LEAVING;
        item.Live = 0;
        item.Taken = 1;
        ++count;
    }
    return count;
}
