#include "world/crafting/item_upgrade_jewels.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/crafting/lucky_item_system.h"
#include "world/base/config_ardo.h"
#include "world/base/config_read.h"
#include "world/items/appearance.h"
#include "world/data/items/box_grid.h"
#include "world/data/items/harmony_option.h"
#include "world/items/inventory.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/item_rebuild.h"
#include "world/items/period_item.h"
#include "world/items/pickaxe_repair.h"
#include "world/data/items/set_item.h"
#include "world/objects/formatted_notice.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/character_messages.h"
#include "world/wire/client/life_mana_senders.h"
#include "world/wire/client/notice_senders.h"

#include <pugixml.hpp>

#include <algorithm>
#include <initializer_list>
#include <utility>

ItemUpgradeJewels g_ItemUpgradeJewels;

namespace
{
constexpr int kBless = ItemCode(14, 13);
constexpr int kSoul = ItemCode(14, 14);
constexpr int kLife = ItemCode(14, 16);
constexpr int kHarmony = ItemCode(14, 42);
constexpr int kPickaxe = ItemCode(0, 41);
constexpr int kFenrir = ItemCode(13, 37);
constexpr int kLastUsePosition = 203;
constexpr int kFirstBagPosition = 12;
constexpr int kLastBagPosition = 236;
constexpr int kMaxOptionLevel = 7;
constexpr float kFullDurability = 255.0f;
constexpr uint8_t kNoBound = 255;

using Span = std::pair<int, int>;

bool InSpans(int code, std::initializer_list<Span> spans)
{
    for (const auto& [first, last] : spans)
        if (code >= first && code <= last)
            return true;
    return false;
}

Span Wings(int first, int last)
{
    return {ItemCode(12, first), ItemCode(12, last)};
}

bool AcceptedWing(int code)
{
    return InSpans(code, {Wings(36, 43), Wings(49, 50), Wings(130, 135), Wings(200, 214), Wings(217, 217),
                          Wings(262, 270), Wings(278, 278), Wings(306, 308)});
}

bool RateChangeApplies(const JewelRateChange& change, const CItem& item)
{
    switch (change.Kind)
    {
    case 0:
        return item.m_LuckFlag != 0;
    case 1:
        return item.m_Excellent != 0;
    case 2:
        return gSetItemOption.IsSetItem(item.m_Code) != 0 && item.m_SetOption != 0;
    case 3:
        return ItemAttribute[item.m_Code].Type == ITEM_TYPE_SOCKET;
    case 4:
        return change.Level != 255 && change.Level == item.m_Level;
    case 5:
        return change.Option != 255 && change.Option == item.m_OptionLevel;
    default:
        return false;
    }
}

bool Roll(uint32_t rate)
{
    return static_cast<uint32_t>(platform::rand() % 10000) < rate;
}

void RaiseLevel(const OBJECT_DATA& o, CItem& item, const ItemUpgradeJewelRule& rule)
{
    item.m_Level = static_cast<int16_t>(item.m_Level + 1);
    const uint8_t kind = ItemAttribute[item.m_Code].KindA;
    if (kind == 14 || kind == 15)
        gLog.LogAdd("[PlusTierItemLevel] [%s][%s] Item Enchant success! ItemType:%d(%dLv)", o.AccountID, o.Name,
                    item.m_Code, item.m_Level);
    if (rule.LevelMax != kNoBound && item.m_Level > rule.LevelMax)
        item.m_Level = rule.LevelMax;
}

// The wing option kind of the excellent byte, set by a Jewel of Life on wings without an option level.
void SetWingOptionKind(CItem& item)
{
    const int code = item.m_Code;
    if (InSpans(code, {Wings(3, 6), Wings(42, 42), Wings(49, 49), Wings(269, 269)}))
    {
        item.m_Excellent &= static_cast<uint8_t>(~0x20);
        if (platform::rand() % 2 != 0)
            item.m_Excellent |= 0x20;
    }
    else if (InSpans(code, {Wings(36, 40), Wings(43, 43), Wings(50, 50), Wings(270, 270)}))
    {
        item.m_Excellent &= static_cast<uint8_t>(~0x20);
        if (platform::rand() % 3 != 0)
            item.m_Excellent |= 0x20;
        else if (platform::rand() % 3 != 0)
            item.m_Excellent |= 0x10;
    }
    else if (InSpans(code, {Wings(262, 265)}))
    {
        item.m_Excellent &= static_cast<uint8_t>(~0x20);
        if (platform::rand() % 2 != 0)
            item.m_Excellent |= 0x10;
    }
}

void SendHarmonyNotice(int index, const char* text)
{
    GCNoticeSend(text, index, 1);
}

// False when the harmony jewel cannot go on the item.
bool ApplyHarmony(OBJECT_DATA& o, CItem& item, uint32_t rate)
{
    CJewelOfHarmonySystem& harmony = gJewelOfHarmonySystem;
    const int itemClass = harmony.GetHarmonyItemClass(item);
    if (harmony.Settings().SmeltItem == 0 || harmony.HasHarmonyOption(item) ||
        ItemAttribute[item.m_Code].Type == ITEM_TYPE_SOCKET || itemClass == HARMONY_GROUP_NONE)
        return false;
    const int option = harmony.DrawHarmonyOption(item, itemClass);
    if (option == 0)
        return false;
    if (Roll(rate))
    {
        harmony.AddHarmonyOption(item, option);
        SendHarmonyNotice(o.m_Index, "Adding Jewel Of Harmony Succes!");
    }
    else
        SendHarmonyNotice(o.m_Index, "Adding Jewel Of Harmony Failed");
    return true;
}

bool RepairFenrir(OBJECT_DATA& o, CItem& fenrir)
{
    if (fenrir.m_Durability >= kFullDurability)
        return false;
    if (platform::rand() % 10000 < gConfigArdo.FenrirRepairRate)
    {
        const int added = 50 + platform::rand() % 150;
        fenrir.m_Durability = std::min(fenrir.m_Durability + static_cast<float>(added), kFullDurability);
        gObjSendFormattedNotice(o.m_Index, "[FENRIR REPAIR] Success - %d/255", static_cast<int>(fenrir.m_Durability));
    }
    else
        gObjSendFormattedNotice(o.m_Index, "%s", "[FENRIR REPAIR] Failed.");
    return true;
}

// What every effect ends with: appearance, period entry, durability to the new maximum and the rebuild.
void FinishEffect(OBJECT_DATA& o, CItem& item)
{
    gObjMakeAppearance(o.m_Index);
    if (o.Type == OBJ_USER)
        gPeriodItemEx.SendItemPeriodBySerial(&o, item);
    RescaleToCurrentMaximum(item);
    RebuildWithOwnOptions(item);
}
} // namespace

void ItemUpgradeJewels::Init()
{
    Clear();
    LoadFile(gConfigread.BuildDataPath("Items\\ItemUpgradeJewel.xml"));
}

void ItemUpgradeJewels::LoadFile(const std::string& path)
{
    pugi::xml_document doc;
    if (!doc.load_file(platform::NativePath(path).c_str()))
    {
        gLog.MsgBox("[ItemUpgradeJewel] File %s not found!", path.c_str());
        return;
    }
    const pugi::xml_node root = doc.child("itemupgradejewels");
    for (pugi::xml_node node = root.child("jewel"); node; node = node.next_sibling())
    {
        if (node.type() != pugi::node_element)
            continue;
        ItemUpgradeJewelRule r;
        r.Type = static_cast<int16_t>(node.attribute("type").as_int(-1));
        r.Index = static_cast<int16_t>(node.attribute("index").as_int(-1));
        r.Rate = node.attribute("rate").as_uint(0);
        const pugi::xml_node rules = node.child("rules");
        r.LevelMin = static_cast<uint8_t>(rules.child("level").attribute("min").as_int(255));
        r.LevelMax = static_cast<uint8_t>(rules.child("level").attribute("max").as_int(255));
        const pugi::xml_node rank = rules.child("rank");
        r.Normal = static_cast<uint8_t>(rank.attribute("normal").as_int(255));
        r.Excellent = static_cast<uint8_t>(rank.attribute("excellent").as_int(255));
        r.Ancient = static_cast<uint8_t>(rank.attribute("ancient").as_int(255));
        r.Socket = static_cast<uint8_t>(rank.attribute("socket").as_int(255));
        for (pugi::xml_node change = node.child("ratechange"); change; change = change.next_sibling())
        {
            if (change.type() != pugi::node_element)
                continue;
            JewelRateChange c;
            c.Kind = static_cast<uint8_t>(change.attribute("type").as_int(255));
            c.Level = static_cast<uint8_t>(change.attribute("level").as_int(255));
            c.Option = static_cast<uint8_t>(change.attribute("option").as_int(255));
            c.Increase = change.attribute("increase").as_uint(0);
            c.Decrease = change.attribute("decrease").as_uint(0);
            r.RateChanges.push_back(c);
        }
        rules_.push_back(std::move(r));
    }
}

const ItemUpgradeJewelRule* ItemUpgradeJewels::FindRule(int code) const
{
    for (const ItemUpgradeJewelRule& r : rules_)
        if (r.Code() == code)
            return &r;
    return nullptr;
}

bool ItemUpgradeJewels::IsUpgradeJewel(int code) const
{
    return FindRule(code) != nullptr;
}

uint32_t ItemUpgradeJewels::RateFor(const ItemUpgradeJewelRule& rule, const CItem& item)
{
    uint32_t rate = rule.Rate;
    for (const JewelRateChange& change : rule.RateChanges)
        if (RateChangeApplies(change, item))
            rate += change.Increase - change.Decrease;
    return rate;
}

bool ItemUpgradeJewels::UseJewel(int index, int source, int target)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr || source < 0 || source >= INVENTORY_SIZE)
        return false;
    OBJECT_DATA& o = gObj[index];
    const ItemUpgradeJewelRule* rule = FindRule(o.pInventory[source].m_Code);
    if (rule == nullptr || !ApplyJewel(index, source, target, *rule))
    {
        GCReFillSend(index, static_cast<int>(o.Life), REFILL_REFUSED, 1, o.Shield);
        return false;
    }
    CItem& jewel = o.pInventory[source];
    if (source >= kFirstBagPosition && source <= kLastBagPosition)
    {
        const ITEM_ATTRIBUTE& attr = ItemAttribute[jewel.m_Code];
        gObjInventoryMapFill(index, source, attr.Width, attr.Height, GRID_FREE);
    }
    jewel.Clear();
    GCInventoryItemOneSend(index, target);
    GCInventoryItemDeleteSend(index, static_cast<uint8_t>(source), 1);
    return true;
}

bool ItemUpgradeJewels::ApplyJewel(int index, int source, int target, const ItemUpgradeJewelRule& rule)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr)
        return false;
    OBJECT_DATA& o = gObj[index];
    if (source < 0 || source > kLastUsePosition || target < 0 || target > kLastUsePosition)
        return false;
    CItem& jewel = o.pInventory[source];
    CItem& item = o.pInventory[target];
    if (!jewel.IsItem() || !item.IsItem())
        return false;
    const int jewelCode = jewel.m_Code;
    const int code = item.m_Code;
    if (jewelCode == kBless && code == kPickaxe)
        return gObjPickaxeBundleRepair(index, source, target) == 1;
    if (jewelCode == kBless && code == kFenrir)
        return RepairFenrir(o, item);
    if (g_LuckyItemSystem.IsLuckyEquipment(code))
        return false;
    if (rule.LevelMax != kNoBound && item.m_Level >= rule.LevelMax)
        return false;
    if (rule.LevelMin != kNoBound && item.m_Level < rule.LevelMin)
        return false;
    if (!AcceptedWing(code))
    {
        if (jewelCode == kLife && InSpans(code, {Wings(280, 282)}))
            gObjSendFormattedNotice(index, "%s", "[WING REPAIR] Success");
        else if ((code >= ItemCode(12, 7) && code != ItemCode(13, 30)) || code == ItemCode(4, 7) ||
                 code == ItemCode(4, 15))
            return false;
    }
    if (item.m_Excellent != 0 && rule.Excellent != 1)
        return false;
    if (gSetItemOption.IsSetItem(code) != 0 && item.m_SetOption != 0 && rule.Ancient != 1)
        return false;
    if (ItemAttribute[code].Type == ITEM_TYPE_SOCKET && rule.Socket != 1)
        return false;
    if ((item.m_Period & 0x01) != 0)
        return false;
    const uint32_t rate = RateFor(rule, item);
    switch (jewelCode)
    {
    case kBless:
        if (Roll(rate))
            RaiseLevel(o, item, rule);
        break;
    case kSoul:
        if (Roll(rate))
            RaiseLevel(o, item, rule);
        else if (item.m_Level >= 7)
            item.m_Level = 0;
        else if (item.m_Level > 0)
            item.m_Level = static_cast<int16_t>(item.m_Level - 1);
        break;
    case kLife:
        if (item.m_OptionLevel == 0)
            SetWingOptionKind(item);
        if (item.m_OptionLevel >= kMaxOptionLevel)
            return false;
        item.m_OptionLevel = Roll(rate) ? static_cast<uint8_t>(item.m_OptionLevel + 1) : 0;
        break;
    case kHarmony:
        if (!ApplyHarmony(o, item, rate))
            return false;
        break;
    default:
        break;
    }
    FinishEffect(o, item);
    return true;
}
