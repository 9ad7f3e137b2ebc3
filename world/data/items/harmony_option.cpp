// The harmony option table and its tests of an item, the object of the harmony system and the smelting test (the
// trade rule is harmony_trade_rule.cpp; the loading and the NPCs' jobs are world/crafting/jewel_of_harmony*.cpp).
#include "world/data/items/harmony_option.h"

#include "world/base/config_read.h"
#include "world/base/random_pickers.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/pentagram_codes.h"
#include "world/data/items/set_item.h"
#include "world/data/items/socket_option.h"
#include "world/data/moments.h"

CJewelOfHarmonySystem gJewelOfHarmonySystem;

namespace
{
// The set type of the set byte: bits 4-5 when any is set, else bits 0-1.
int SetType(uint8_t setOption)
{
    return (setOption & 0x30) != 0 ? (setOption >> 4) & 0x03 : setOption & 0x03;
}
} // namespace

const HarmonyOptionRecord* CJewelOfHarmonySystem::Record(int itemClass, int optionIndex) const
{
    if (itemClass < 1 || itemClass >= HARMONY_CLASS_COUNT || optionIndex < 1 || optionIndex >= HARMONY_OPTION_COUNT)
        return nullptr;
    return &options_[itemClass][optionIndex];
}

int CJewelOfHarmonySystem::GetHarmonyOptionValue(int itemClass, int optionIndex, int level) const
{
    const HarmonyOptionRecord* r = Record(itemClass, optionIndex);
    if (r == nullptr || level < 0 || level >= HARMONY_LEVEL_COUNT)
        return 0;
    return r->Value[level];
}

// ---- the item tests ------------------------------------------------------------------------------------------

int CJewelOfHarmonySystem::GetHarmonyOptionType(const CItem& item) const
{
    if (!gItemSocketOptionSystem.IsSocketItem(item) && item.m_Socket[3] != 255)
        return item.m_Socket[3];
    return item.m_Harmony >> 4;
}

int CJewelOfHarmonySystem::GetHarmonyOptionLevel(const CItem& item) const
{
    if (!gItemSocketOptionSystem.IsSocketItem(item) && item.m_Socket[3] != 255 && item.m_Socket[4] != 255)
        return item.m_Socket[4];
    return item.m_Harmony & 0x0F;
}

bool CJewelOfHarmonySystem::HasHarmonyOption(const CItem& item) const
{
    if (!item.IsItem() || gItemSocketOptionSystem.IsSocketItem(item) ||
        IsPentagramSlotCode(item.m_Code) || gMomentErrtelCode.Ask(item.m_Code))
        return false;
    return GetHarmonyOptionType(item) != 0;
}

bool CJewelOfHarmonySystem::IsGemstone(int code) const
{
    return code == gemstone_;
}

int CJewelOfHarmonySystem::GetHarmonyItemClass(int code)
{
    if (code >= 0 && code < ItemCode(5, 0))
        return code == ItemCode(4, 7) || code == ItemCode(4, 15) ? HARMONY_GROUP_NONE : HARMONY_GROUP_WEAPON;
    if (code >= ItemCode(5, 0) && code < ItemCode(6, 0))
        return HARMONY_GROUP_STAFF;
    if (code >= ItemCode(6, 0) && code < ItemCode(12, 0))
        return HARMONY_GROUP_ARMOUR;
    return HARMONY_GROUP_NONE;
}

int CJewelOfHarmonySystem::GetHarmonyItemClass(const CItem& item) const
{
    return item.IsItem() ? GetHarmonyItemClass(item.m_Code) : HARMONY_GROUP_NONE;
}

int CJewelOfHarmonySystem::DrawHarmonyOption(const CItem& item, int itemClass)
{
    if (itemClass < 1 || itemClass >= HARMONY_CLASS_COUNT)
        return 0;
    // A pool of the draw's own: nothing is shared between two draws.
    TRandomPoolMgr pool;
    for (int option = 1; option < HARMONY_OPTION_COUNT; ++option)
    {
        const HarmonyOptionRecord& r = options_[itemClass][option];
        if (r.loaded != 0 && r.ReqLevel <= item.m_Level)
            pool.AddValue(option, r.RandomWeight);
    }
    return pool.GetRandomValue(TRandomPoolMgr::kWeighted);
}

void CJewelOfHarmonySystem::AddHarmonyOption(CItem& item, int optionIndex) const
{
    const HarmonyOptionRecord* r = Record(GetHarmonyItemClass(item), optionIndex);
    const int start = r != nullptr ? r->ReqLevel : 0;
    item.m_Harmony = static_cast<uint8_t>((optionIndex << 4) | (start & 0x0F));
}

// ---- the smelting test ---------------------------------------------------------------------------------------

bool CJewelOfHarmonySystem::IsSmeltableItem(const CItem& item) const
{
    if (GetHarmonyItemClass(item) == HARMONY_GROUP_NONE || HasHarmonyOption(item))
        return false;
    if (gSetItemOption.IsSetItem(item.m_Code) != 0 && !gItemSocketOptionSystem.IsSocketItem(item) &&
        SetType(item.m_SetOption) == 1 && gConfigread.CanUseAncHarmonyItem == 0)
        return false;
    const auto limit = smeltLimits_.find(item.m_Code);
    return limit == smeltLimits_.end() || item.m_Level >= limit->second;
}
