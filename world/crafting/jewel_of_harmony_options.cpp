// The harmony options: settings, option table, item tests, the draw, the per-character sums, the trade rule and
// the lucky-item strengthening.
#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/data/harmony_block.h"
#include "world/items/item_rebuild.h"
#include "world/crafting/lucky_item_system.h"
#include "world/base/config_read.h"
#include "world/base/language_system.h"
#include "world/base/random_pickers.h"
#include "world/base/settings/ini_settings.h"
#include "world/items/appearance.h"
#include "world/data/items/harmony_option.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/items/pentagram_item.h"
#include "world/data/items/socket_option.h"
#include "world/data/object_data.h"
#include "world/data/object_table.h"
#include "world/wire/client/notice_senders.h"

#include <pugixml.hpp>

#include <cstdio>

namespace
{
constexpr int kLastBagPosition = 203;
constexpr int kEquipmentSlots = 12;
constexpr int kNotDisabledStrengthen = 281;
constexpr int kStrengthenFailed = 274;
constexpr int kStrengthenDone = 275;

const char* ItemName(const CItem& item)
{
    return ItemAttribute[item.m_Code].Name;
}

// Counters of one statistics pass, by class and option index (0: adds to none).
struct EffectTarget
{
    int itemClass;
    int option;
    int counters[2]; // -1 where there is no second counter
};

constexpr EffectTarget kEffectTargets[] = {
    {HARMONY_GROUP_WEAPON, 1, {0, -1}},  {HARMONY_GROUP_WEAPON, 2, {1, -1}},  {HARMONY_GROUP_WEAPON, 5, {0, 1}},
    {HARMONY_GROUP_WEAPON, 6, {5, -1}},  {HARMONY_GROUP_WEAPON, 7, {6, -1}},  {HARMONY_GROUP_WEAPON, 8, {7, -1}},
    {HARMONY_GROUP_WEAPON, 9, {8, -1}},  {HARMONY_GROUP_WEAPON, 10, {9, -1}}, {HARMONY_GROUP_STAFF, 1, {10, -1}},
    {HARMONY_GROUP_STAFF, 4, {6, -1}},   {HARMONY_GROUP_STAFF, 5, {5, -1}},   {HARMONY_GROUP_STAFF, 6, {8, -1}},
    {HARMONY_GROUP_STAFF, 7, {7, -1}},   {HARMONY_GROUP_STAFF, 8, {9, -1}},   {HARMONY_GROUP_ARMOUR, 1, {11, -1}},
    {HARMONY_GROUP_ARMOUR, 2, {12, -1}}, {HARMONY_GROUP_ARMOUR, 3, {13, -1}}, {HARMONY_GROUP_ARMOUR, 4, {14, -1}},
    {HARMONY_GROUP_ARMOUR, 5, {15, -1}}, {HARMONY_GROUP_ARMOUR, 6, {16, -1}}, {HARMONY_GROUP_ARMOUR, 7, {17, -1}},
    {HARMONY_GROUP_ARMOUR, 8, {18, -1}},
};

const EffectTarget* FindEffectTarget(int itemClass, int option)
{
    for (const EffectTarget& t : kEffectTargets)
        if (t.itemClass == itemClass && t.option == option)
            return &t;
    return nullptr;
}
} // namespace

// ---- settings and table --------------------------------------------------------------------------------------

void CJewelOfHarmonySystem::LoadSettings()
{
    LoadSettingsFrom(gConfigread.BuildDataPath("HarmonySystem.ini"));
}

void CJewelOfHarmonySystem::LoadSettingsFrom(const std::string& path)
{
    const IniFile file(path);
    HarmonySettings s;
    struct Key
    {
        const char* section;
        const char* key;
        int32_t HarmonySettings::*field;
    };
    static constexpr Key kKeys[] = {
        {"HarmonySystem", "HarmonyJewelMix", &HarmonySettings::HarmonyJewelMix},
        {"HarmonySystem", "RefiningStoneMix", &HarmonySettings::RefiningStoneMix},
        {"HarmonySystem", "RestoreStrengthenItem", &HarmonySettings::RestoreStrengthenItem},
        {"HarmonySystem", "StrengthenItem", &HarmonySettings::StrengthenItem},
        {"HarmonySystem", "SmeltItem", &HarmonySettings::SmeltItem},
        {"HarmonyMix", "JewelOfHarmonyMixSuccessRate", &HarmonySettings::JewelOfHarmonyMixSuccessRate},
        {"HarmonyMix", "JewelOfHarmonyMixReqMoney", &HarmonySettings::JewelOfHarmonyMixReqMoney},
        {"HarmonyMix", "LowerRefiningStoneMixSuccessRate", &HarmonySettings::LowerRefiningStoneMixSuccessRate},
        {"HarmonyMix", "HigherRefiningStoneMixSuccessRate", &HarmonySettings::HigherRefiningStoneMixSuccessRate},
        {"HarmonyMix", "RefiningStoneMixReqMoney", &HarmonySettings::RefiningStoneMixReqMoney},
        {"HarmonyMix", "StrengthenItemSuccessRate", &HarmonySettings::StrengthenItemSuccessRate},
        {"HarmonyMix", "SmeltingItemSuccessRate_Normal", &HarmonySettings::SmeltingItemSuccessRate_Normal},
        {"HarmonyMix", "SmeltingItemSuccessRate_Enhanced", &HarmonySettings::SmeltingItemSuccessRate_Enhanced},
    };
    for (const Key& k : kKeys)
        s.*k.field = file.GetInt(k.section, k.key, 0);
    settings_ = s;
    gemstone_ = ItemCode(14, 41);
    harmonyJewel_ = ItemCode(14, 42);
    lowerStone_ = ItemCode(14, 43);
    higherStone_ = ItemCode(14, 44);
    for (auto& byClass : options_)
        for (HarmonyOptionRecord& r : byClass)
            r = HarmonyOptionRecord{};
}

void CJewelOfHarmonySystem::LoadHarmonyOptions(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(platform::NativePath(path).c_str());
    if (!parsed)
    {
        gLog.MsgBox("Error loading %s file (%s)", path.c_str(), parsed.description());
        return;
    }
    LoadSettings();
    const pugi::xml_node root = doc.child("HarmonySystem");
    for (pugi::xml_node type = root.child("Type"); type; type = type.next_sibling())
    {
        if (type.type() != pugi::node_element)
            continue;
        const int id = type.attribute("ID").as_int();
        if (id < 1 || id > 3)
        {
            gLog.MsgBox("%s - wrong Type ID (%d)", path.c_str(), id);
            continue;
        }
        for (pugi::xml_node option = type.child("Option"); option; option = option.next_sibling())
        {
            if (option.type() != pugi::node_element)
                continue;
            const int index = option.attribute("Index").as_int();
            // A negative index would land before the table as surely as one of 16 lands after it.
            if (index < 0 || index >= HARMONY_OPTION_COUNT)
            {
                gLog.MsgBox("%s (Type ID:%d) - wrong Option Index (%d)", path.c_str(), id, index);
                continue;
            }
            HarmonyOptionRecord& r = options_[id][index];
            r = HarmonyOptionRecord{};
            r.loaded = 1;
            r.Name = option.attribute("Name").as_string();
            if (r.Name.size() > 255)
                r.Name.resize(255);
            r.RandomWeight = static_cast<uint8_t>(option.attribute("RandomWeight").as_int());
            r.ReqLevel = static_cast<uint8_t>(option.attribute("ReqLevel").as_int());
            int level = 0;
            for (pugi::xml_node effect = option.child("Effect"); effect; effect = effect.next_sibling())
            {
                if (effect.type() != pugi::node_element)
                    continue;
                // The record holds 16 levels; further ones are left out.
                if (level == HARMONY_LEVEL_COUNT)
                    break;
                char value[24];
                char money[24];
                std::snprintf(value, sizeof value, "Value%d", level);
                std::snprintf(money, sizeof money, "ReqMoney%d", level);
                r.Value[level] = static_cast<uint8_t>(effect.attribute(value).as_int());
                r.ReqMoney[level] = effect.attribute(money).as_int();
                ++level;
            }
        }
    }
    optionTableLoaded_ = true;
}

// ---- the statistics pass -------------------------------------------------------------------------------------

void CJewelOfHarmonySystem::ApplyHarmonyEffects(OBJECT_DATA& o) const
{
    int counters[HARMONY_EFFECT_COUNT] = {};
    for (int position = 0; o.pInventory != nullptr && position < kEquipmentSlots; ++position)
    {
        const CItem& item = o.pInventory[position];
        if (!item.IsItem() || item.m_Valid == 0 || !HasHarmonyOption(item))
            continue;
        const int itemClass = GetHarmonyItemClass(item);
        const int option = GetHarmonyOptionType(item);
        const int level = GetHarmonyOptionLevel(item);
        if (itemClass == HARMONY_GROUP_NONE || option == 0 || level >= HARMONY_LEVEL_COUNT || item.m_Level < level)
            continue;
        const EffectTarget* target = FindEffectTarget(itemClass, option);
        if (target == nullptr)
            continue;
        const int value = GetHarmonyOptionValue(itemClass, option, level);
        for (const int counter : target->counters)
            if (counter >= 0)
                counters[counter] += value;
    }
    o.DamageLeftMin += counters[0];
    o.DamageRightMin += counters[0];
    o.DamageLeftMax += counters[1];
    o.DamageRightMax += counters[1];
    o.MagicDamageMin += counters[10];
    o.MagicDamageMax += counters[10];
    o.Defense += counters[11] * 10 / 20;
    o.AddBP += counters[12];
    o.AddLife += counters[13];
    o.DamageDecrease = static_cast<uint8_t>(o.DamageDecrease + (counters[17] & 0xFF));
    // The combat code reads the other counters from the object's harmony block.
    for (int counter = attack::HARMONY_BLOCK_FIRST_FREE_SLOT; counter < HARMONY_EFFECT_COUNT; ++counter)
        attack::SetHarmonySlot(o, counter, static_cast<int16_t>(counters[counter]));
}

// ---- the lucky-item strengthening ----------------------------------------------------------------------------

int CJewelOfHarmonySystem::StrengthenLuckyItem(int index, int source, int target)
{
    if (!gObjIsUserIndex(index) || gObj[index].pInventory == nullptr)
        return 0;
    OBJECT_DATA& o = gObj[index];
    if (settings_.StrengthenItem == 0)
    {
        GCNoticeSend(gLanguage.GetText(kNotDisabledStrengthen), index, 1);
        return 0;
    }
    if (source < 0 || source > kLastBagPosition || target < 0 || target > kLastBagPosition ||
        !o.pInventory[source].IsItem() || !o.pInventory[target].IsItem())
        return 0;
    CItem& item = o.pInventory[target];
    if (!g_LuckyItemSystem.IsLuckyEquipment(item.m_Code))
        return 0;
    if (HasHarmonyOption(item))
    {
        gLog.LogAdd("[LuckyItem][Strengthen Item] Already Strengthened [%s][%s]", o.AccountID, o.Name);
        return 0;
    }
    const int itemClass = GetHarmonyItemClass(item);
    const long long serial = static_cast<long long>(item.m_Serial);
    if (itemClass == HARMONY_GROUP_NONE)
    {
        gLog.LogAdd("[LuckyItem][Strengthen Item] Strengthen Fail [%s][%s] Name[%s] Type[%d] Serial[%lld] Invalid "
                    "ItemType[%d]",
                    o.AccountID, o.Name, ItemName(item), item.m_Code, serial, itemClass);
        return 0;
    }
    const int option = DrawHarmonyOption(item, itemClass);
    if (option == 0)
    {
        gLog.LogAdd("[LuckyItem][Strengthen Item] Strengthen Fail - NOT OPTION [%s][%s] Name[%s] Type[%d] "
                    "Serial[%lld] ItemType[%d]",
                    o.AccountID, o.Name, ItemName(item), item.m_Code, serial, itemClass);
        return 0;
    }
    const int r = platform::rand() % 100;
    const int rate = settings_.StrengthenItemSuccessRate;
    if (r >= rate)
    {
        gLog.LogAdd("[LuckyItem][Strengthen Item] Strengthen Fail [%s][%s] Name[%s] Type[%d] Serial[%lld]  Rate "
                    "(%d/%d)",
                    o.AccountID, o.Name, ItemName(item), item.m_Code, serial, r, rate);
        GCNoticeSend(gLanguage.GetText(kStrengthenFailed), index, 1);
        return 1;
    }
    AddHarmonyOption(item, option);
    gLog.LogAdd("[LuckyItem][Strengthen Item] Strengthen Success [%s][%s] Name[%s] Type[%d] Serial[%lld] Rate "
                "(%d/%d) Option %d OptionLevel %d",
                o.AccountID, o.Name, ItemName(item), item.m_Code, serial, r, rate, option, item.m_Harmony & 0x0F);
    GCNoticeSend(gLanguage.GetText(kStrengthenDone), index, 1);
    gObjMakeAppearance(index);
    RescaleToCurrentMaximum(item);
    RebuildWithOwnOptions(item);
    return 1;
}
