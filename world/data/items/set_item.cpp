#include "world/data/items/set_item.h"

#include "common/log.h"
#include "platform/crt_random.h"
#include "platform/path.h"
#include "world/data/lucky_item_table.h"
#include "world/base/random.h"
#include "world/base/world_lock.h"
#include "world/data/items/xml_list.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>

CSetItemOption gSetItemOption;

namespace
{
// Draws of a random set item before the draw gives up; a category without a drawable set item is
// refused at once.
constexpr int kMaxSetItemDraws = 20000;

int SetTierValue(const SetItemTypeEntry& entry, int position)
{
    switch (position)
    {
    case 0:
        return entry.TierI;
    case 1:
        return entry.TierII;
    case 2:
        return entry.TierIII;
    default:
        return entry.TierIV;
    }
}

constexpr uint8_t kTierBits[4] = {SET_TIER_I, SET_TIER_II, SET_TIER_III, SET_TIER_IV};
}

struct CSetItemOption::TypeTable
{
    std::array<SetItemTypeEntry, MAX_ITEM_CODE> Entries{};
    std::array<uint8_t, MAX_ITEM_CATEGORY> CategoryHasSet{};
    std::array<int32_t, MAX_ITEM_CATEGORY> CategoryDropRate{};
    int32_t DropRateTotal = 0;
};

struct CSetItemOption::OptionTable
{
    std::array<SetOptionEntry, MAX_SET_OPTION> Entries{};
};

CSetItemOption::CSetItemOption() : types_(std::make_unique<TypeTable>()), options_(std::make_unique<OptionTable>())
{
}

CSetItemOption::~CSetItemOption() = default;

bool CSetItemOption::LoadSetItemType(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("Failed to load %s file (%s)", path.c_str(), result.description());
        return false;
    }

    auto table = std::make_unique<TypeTable>();
    const pugi::xml_node root = doc.child("SetItemType");
    ForEachListElement(root.child("DropRate"), "Section", [&](const pugi::xml_node& node) {
        const int category = node.attribute("Index").as_int();
        if (category < 0 || category >= MAX_ITEM_CATEGORY)
        {
            gLog.LogAdd("[SetItem] %s: drop rate of category %d skipped", path.c_str(), category);
            return;
        }
        const int rate = node.attribute("DropRate").as_int();
        table->CategoryDropRate[static_cast<size_t>(category)] = rate;
        table->DropRateTotal += rate;
    });
    ForEachListElement(root, "Section", [&](const pugi::xml_node& section) {
        const int category = section.attribute("Index").as_int();
        if (category < 0 || category >= MAX_ITEM_CATEGORY)
        {
            gLog.LogAdd("[SetItem] %s: section of category %d skipped", path.c_str(), category);
            return;
        }
        const size_t c = static_cast<size_t>(category);
        ForEachListElement(section, "Item", [&](const pugi::xml_node& node) {
            const int index = node.attribute("Index").as_int();
            if (index < 0 || index >= MAX_ITEM_INDEX)
            {
                gLog.LogAdd("[SetItem] %s: item %d of category %d skipped", path.c_str(), index, category);
                return;
            }
            SetItemTypeEntry& e = table->Entries[static_cast<size_t>(ItemCode(category, index))];
            e.IsSet = 1;
            e.TierI = node.attribute("TierI").as_int();
            e.TierII = node.attribute("TierII").as_int();
            e.TierIII = node.attribute("TierIII").as_int();
            e.TierIV = node.attribute("TierIV").as_int();
            e.MixLevelA = node.attribute("MixLevelA").as_int();
            e.MixLevelB = node.attribute("MixLevelB").as_int();
            table->CategoryHasSet[c] = 1;
        });
        if (table->CategoryHasSet[c] == 0)
        {
            table->DropRateTotal -= table->CategoryDropRate[c];
            table->CategoryDropRate[c] = 0;
        }
    });

    CsLock lock(WorldLock());
    types_ = std::move(table);
    return true;
}

void CSetItemOption::LoadSetItemOption(const std::string& path)
{
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("Failed to load %s file (%s)", path.c_str(), result.description());
        return;
    }

    auto table = std::make_unique<OptionTable>();
    for (SetOptionEntry& e : table->Entries)
    {
        for (auto& pair : e.TierOptionIndex)
            pair[0] = pair[1] = -1;
        std::fill(std::begin(e.SpecialOptionIndex), std::end(e.SpecialOptionIndex), -1);
        std::fill(std::begin(e.FullOptionIndex), std::end(e.FullOptionIndex), -1);
    }
    static constexpr const char* kClassKeys[ITEM_CLASS_COUNT] = {
        "DarkWizard", "DarkKnight", "FairyElf", "MagicGladiator", "DarkLord", "Summoner", "RageFighter", "GrowLancer"};
    char key[32];
    ForEachListElement(doc.child("SetItemOption"), "SetItem", [&](const pugi::xml_node& node) {
        const int index = node.attribute("Index").as_int();
        if (index < 0 || index >= MAX_SET_OPTION)
        {
            gLog.LogAdd("[SetItem] %s: set option %d skipped", path.c_str(), index);
            return;
        }
        SetOptionEntry& e = table->Entries[static_cast<size_t>(index)];
        e = SetOptionEntry{};
        std::strncpy(e.Name, node.attribute("Name").as_string(), sizeof(e.Name) - 1);
        e.OptionCount = 0;
        for (int k = 0; k < MAX_SET_PIECE_BONUS; ++k)
        {
            for (int o = 0; o < 2; ++o)
            {
                std::snprintf(key, sizeof(key), "OptIdx%d_%d", o + 1, k + 1);
                e.TierOptionIndex[k][o] = node.attribute(key).as_int();
                std::snprintf(key, sizeof(key), "OptVal%d_%d", o + 1, k + 1);
                e.TierOptionValue[k][o] = node.attribute(key).as_int();
            }
            if (e.TierOptionIndex[k][0] != -1 || e.TierOptionIndex[k][1] != -1)
                ++e.OptionCount;
        }
        for (int s = 0; s < MAX_SET_SPECIAL_OPTION; ++s)
        {
            std::snprintf(key, sizeof(key), "SpecialOptIdx%d", s + 1);
            e.SpecialOptionIndex[s] = node.attribute(key).as_int();
            std::snprintf(key, sizeof(key), "SpecialOptVal%d", s + 1);
            e.SpecialOptionValue[s] = node.attribute(key).as_int();
            if (e.SpecialOptionIndex[s] != -1)
                ++e.OptionCount;
        }
        for (int f = 0; f < MAX_SET_FULL_OPTION; ++f)
        {
            std::snprintf(key, sizeof(key), "FullOptIdx%d", f + 1);
            e.FullOptionIndex[f] = node.attribute(key).as_int();
            std::snprintf(key, sizeof(key), "FullOptVal%d", f + 1);
            e.FullOptionValue[f] = node.attribute(key).as_int();
        }
        for (int c = 0; c < ITEM_CLASS_COUNT; ++c)
            e.ClassFlags[c] = static_cast<uint8_t>(node.attribute(kClassKeys[c]).as_int());
        e.Loaded = 1;
    });

    CsLock lock(WorldLock());
    options_ = std::move(table);
}

int CSetItemOption::IsSetItem(int code) const
{
    if (!IsValidItemCode(code))
    {
        gLog.LogAdd("IsSetItem Check error: (itemnum:%d)", code);
        return 0;
    }
    return types_->Entries[static_cast<size_t>(code)].IsSet;
}

const SetItemTypeEntry* CSetItemOption::GetSetType(int code) const
{
    return IsValidItemCode(code) ? &types_->Entries[static_cast<size_t>(code)] : nullptr;
}

const SetOptionEntry* CSetItemOption::GetSetOption(int optionIndex) const
{
    if (optionIndex < 0 || optionIndex >= MAX_SET_OPTION)
        return nullptr;
    return &options_->Entries[static_cast<size_t>(optionIndex)];
}

int CSetItemOption::CategoryDropRate(int category) const
{
    return category >= 0 && category < MAX_ITEM_CATEGORY ? types_->CategoryDropRate[static_cast<size_t>(category)]
                                                          : 0;
}

int CSetItemOption::DropRateTotal() const
{
    return types_->DropRateTotal;
}

int CSetItemOption::GetOptionTableIndex(int code, int tierBit) const
{
    if (code > MAX_ITEM_CODE - 1)
    {
        gLog.LogAdd("GetOptionTableIndex Check error: (itemnum:%d)", code);
        return -1;
    }
    if (tierBit != SET_TIER_I && tierBit != SET_TIER_II && tierBit != SET_TIER_III && tierBit != SET_TIER_IV)
    {
        gLog.LogAdd("GetOptionTableIndex setoption Check error: (itemnum:%d)", code);
        return -1;
    }
    if (code < 0)
        return -1;
    const SetItemTypeEntry& e = types_->Entries[static_cast<size_t>(code)];
    if (e.IsSet == 0)
        return -1;
    switch (tierBit)
    {
    case SET_TIER_I:
        return e.TierI;
    case SET_TIER_II:
        return e.TierII;
    case SET_TIER_III:
        return e.TierIII;
    default:
        return e.TierIV;
    }
}

const char* CSetItemOption::GetSetOptionName(int code, int tierNumber) const
{
    if (code > MAX_ITEM_CODE - 1)
    {
        gLog.LogAdd("GetSetOptionName Check error: (itemnum:%d)", code);
        return "";
    }
    if (code < 0 || tierNumber < 1 || tierNumber > 4)
        return "";
    const SetItemTypeEntry& e = types_->Entries[static_cast<size_t>(code)];
    if (e.IsSet == 0)
        return "";
    const int optionIndex = SetTierValue(e, tierNumber - 1);
    if (optionIndex < 0 || optionIndex >= MAX_SET_OPTION)
    {
        gLog.LogAdd("GetSetOptionName Check error: (itemnum:%d)", optionIndex);
        return "";
    }
    const SetOptionEntry& option = options_->Entries[static_cast<size_t>(optionIndex)];
    return option.Loaded != 0 ? option.Name : "";
}

int CSetItemOption::GetMaxOptionCount(int optionIndex, int characterClass, int classStage) const
{
    if (optionIndex > MAX_SET_OPTION - 1)
    {
        gLog.LogAdd("GetMaxOptionCount Check error: (itemnum:%d)", optionIndex);
        return 0;
    }
    if (optionIndex < 0 || characterClass < 0 || characterClass >= ITEM_CLASS_COUNT)
        return 0;
    const SetOptionEntry& e = options_->Entries[static_cast<size_t>(optionIndex)];
    if (e.Loaded == 0)
        return 0;
    const int flag = e.ClassFlags[characterClass];
    if (flag == 0)
        return 0;
    if (flag == 1)
        return 1;
    return flag == classStage + 1 ? 1 : 0;
}

int CSetItemOption::MakeSetOption(int code, int mixLevel) const
{
    if (code > MAX_ITEM_CODE - 1)
    {
        gLog.LogAdd("MakeSetOption Check error: (itemnum:%d)", code);
        return 0;
    }
    if (code < 0)
        return 0;
    const SetItemTypeEntry& e = types_->Entries[static_cast<size_t>(code)];
    if (e.IsSet == 0)
        return 0;
    if (e.MixLevelA == e.MixLevelB)
        return platform::rand() % 2 + 1;
    if (mixLevel == e.MixLevelA)
        return 1;
    if (mixLevel == e.MixLevelB)
        return 2;
    return 0;
}

int CSetItemOption::DrawSetItemOfCategory(int category) const
{
    int n = ItemCategoryIndexCount[category];
    if (n < 1)
        n = MAX_ITEM_INDEX;
    n = std::min(n, MAX_ITEM_INDEX);
    auto drawable = [&](int code) {
        return types_->Entries[static_cast<size_t>(code)].IsSet != 0 && !gLuckyItemTable.IsLuckyEquipment(code);
    };
    bool any = false;
    for (int index = 0; index < n && !any; ++index)
        any = drawable(ItemCode(category, index));
    for (int tries = 0; any && tries < kMaxSetItemDraws; ++tries)
    {
        const int code = ItemCode(category, platform::rand() % n);
        if (drawable(code))
            return code;
    }
    gLog.LogAddColor(LOG_RED, "[SetItem] No set item could be drawn in category %d", category);
    return 0;
}

int CSetItemOption::GetRandomSetItemCode() const
{
    const int32_t total = types_->DropRateTotal;
    if (total <= 0)
        return 0;
    const uint32_t d = LargeRandomNext() % static_cast<uint32_t>(total);
    int64_t r = total;
    for (int i = 0; i < MAX_ITEM_CATEGORY; ++i)
    {
        r -= types_->CategoryDropRate[static_cast<size_t>(i)];
        if (r <= static_cast<int64_t>(d))
            return DrawSetItemOfCategory(i);
    }
    return 0;
}

int CSetItemOption::GenSetTypeByOptionIndex(int category) const
{
    if (category < 0 || category >= MAX_ITEM_CATEGORY)
    {
        gLog.LogAddColor(LOG_RED, "GenSetTypeByOptionIndex Check error: (iCat:%d)", category);
        return 0;
    }
    if (types_->CategoryHasSet[static_cast<size_t>(category)] == 0)
    {
        gLog.LogAddColor(LOG_RED, "GenSetTypeByOptionIndex Check error: (iCat:%d) - No Set Item found", category);
        return 0;
    }
    return DrawSetItemOfCategory(category);
}

int CSetItemOption::TierBit(const SetItemTypeEntry& e) const
{
    int n = 0;
    for (int position = 0; position < 4; ++position)
        n += SetTierValue(e, position) != 0 ? 1 : 0;
    if (n == 0)
        return 0;
    const int k = platform::rand() % n;
    for (int position = k; position < 4; ++position)
    {
        if (SetTierValue(e, position) != 0)
            return kTierBits[position];
    }
    return 0;
}

int CSetItemOption::GenSetType(int code) const
{
    if (code > MAX_ITEM_CODE - 1)
    {
        gLog.LogAddColor(LOG_RED, "GenSetType Check error: (itemnum:%d)", code);
        return 0;
    }
    if (code < 0 || types_->Entries[static_cast<size_t>(code)].IsSet == 0)
        return 0;
    const int tier = TierBit(types_->Entries[static_cast<size_t>(code)]);
    const int kindA = ItemAttribute[code].KindA;
    const int level1Chance = (kindA == 15 || kindA == 17) ? 95 : 80;
    const int bonus = platform::rand() % 100 < level1Chance ? SET_BONUS_LEVEL_1 : SET_BONUS_LEVEL_2;
    return tier | bonus;
}

int CSetItemOption::GenSetTypeByRate(int code, uint32_t rateLevel1, uint32_t rateLevel2) const
{
    if (code > MAX_ITEM_CODE - 1)
    {
        gLog.LogAddColor(LOG_RED, "GenSetType Check error: (itemnum:%d)", code);
        return 0;
    }
    if (code < 0 || types_->Entries[static_cast<size_t>(code)].IsSet == 0)
        return 0;
    const int tier = TierBit(types_->Entries[static_cast<size_t>(code)]);
    const uint32_t r = LargeRandomNext() % 1000000u;
    int bonus = SET_BONUS_LEVEL_1;
    if (r > rateLevel1 && r <= rateLevel1 + rateLevel2)
        bonus = SET_BONUS_LEVEL_2;
    return tier | bonus;
}
