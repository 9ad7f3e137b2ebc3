#include "common/log.h"
#include "platform/crt_random.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/socket_option.h"

namespace
{
constexpr int kBasicGroupEnd = 6;
constexpr int kGroupSize = 6;

struct SlotPicture
{
    int Values[SOCKET_SLOT_COUNT] = {};
    int Elements[SOCKET_SLOT_COUNT] = {};
    int Bands[5] = {}; // [1] level index 3-6, [2] 7-9, [3] 10-14, [4] 15-19 of slots 0-2
};

bool RuleFitsCategory(const BonusSocketRule& rule, int category)
{
    return rule.MinItemType <= category && category <= rule.MaxItemType;
}

bool ElementMatches(const BonusSocketRule& rule, const SlotPicture& picture, int p)
{
    return rule.ElementType[p] == picture.Elements[p] && picture.Elements[p] != 0;
}

void LogSuccess(const char* kind, const BonusSocketRule& rule, const CItem& item, const SlotPicture& picture)
{
    gLog.LogAdd("[SocketItem] Set Bonus %s Option Success - OptionIndex : %d, ItemCode : %d, "
                "SocketOption[%d,%d,%d,%d,%d]",
                kind, rule.Index, item.m_Code, picture.Values[0], picture.Values[1], picture.Values[2],
                picture.Values[3], picture.Values[4]);
}

bool Roll(const BonusSocketRule& rule)
{
    return platform::rand() % 100 < rule.BonusRate;
}
}

bool CItemSocketOptionSystem::SetBonusSocketOption(CItem& item) const
{
    if (!IsSocketItem(item))
        return false;
    SlotPicture picture;
    for (int j = 0; j < SOCKET_SLOT_COUNT; ++j)
    {
        picture.Values[j] = GetSocketSlotValue(item, j);
        if (item.m_Socket[j] >= SOCKET_SLOT_EMPTY)
            continue;
        const int optionIndex = SocketSlotOptionIndex(picture.Values[j]);
        const int level = optionIndex / MAX_SEED_OPTION;
        picture.Elements[j] = GetSeedElement(optionIndex);
        if (j < 3)
        {
            if (level >= 3 && level <= 6)
                ++picture.Bands[1];
            else if (level >= 7 && level <= 9)
                ++picture.Bands[2];
            else if (level >= 10 && level <= 14)
                ++picture.Bands[3];
            else if (level >= 15 && level <= 19)
                ++picture.Bands[4];
        }
    }
    const bool anyBandFull = picture.Bands[1] == 3 || picture.Bands[2] == 3 || picture.Bands[3] == 3 ||
                             picture.Bands[4] == 3;
    const int category = ItemCategory(item.m_Code);

    // The basic group: a failed roll goes on rolling only while a level group may follow.
    for (int row = 0; row < kBasicGroupEnd; ++row)
    {
        const BonusSocketRule* rule = GetBonusRule(row);
        if (rule == nullptr)
            break;
        if (!RuleFitsCategory(*rule, category))
            continue;
        int k = 0;
        for (int p = 0; p < SOCKET_SLOT_COUNT; ++p)
        {
            if (ElementMatches(*rule, picture, p))
                ++k;
            if (k < rule->RequiredCount)
                continue;
            if (Roll(*rule))
            {
                item.m_SocketBonus = rule->Index;
                LogSuccess("Socket", *rule, item, picture);
                return true;
            }
            item.m_SocketBonus = SOCKET_SLOT_NONE;
            if (!anyBandFull)
                return false;
        }
    }

    int group = -1;
    for (int band = 1; band <= 4; ++band)
    {
        if (picture.Bands[band] == 3)
            group = band;
    }
    if (group < 0)
        return false;
    for (int row = group * kGroupSize; row < (group + 1) * kGroupSize; ++row)
    {
        const BonusSocketRule* rule = GetBonusRule(row);
        if (rule == nullptr)
            break;
        if (!RuleFitsCategory(*rule, category))
            continue;
        int k = 0;
        for (int p = 0; p < SOCKET_SLOT_COUNT; ++p)
            k += ElementMatches(*rule, picture, p) ? 1 : 0;
        if (k < rule->RequiredCount)
            continue;
        if (Roll(*rule))
        {
            item.m_SocketBonus = rule->Index;
            LogSuccess("SocketEx", *rule, item, picture);
            return true;
        }
        item.m_SocketBonus = SOCKET_SLOT_NONE;
        return false;
    }
    return false;
}

int CItemSocketOptionSystem::CalcOptionValue(int base, int value, int valueType)
{
    if (value == 0)
        return 0;
    switch (valueType)
    {
    case 1:
        return value;
    case 2:
        return base * value / 100;
    case 3:
        return base / 20 + (value - 9) * (base / 200) - 3;
    case 4:
    case 5:
        return base / value;
    default:
        return -1;
    }
}

void CItemSocketOptionSystem::ApplyItemSocketOptions(CItem& item) const
{
    // Take back what the last pass added, so a recalculation never adds on top of an earlier one.
    item.m_HarmonyStrengthReduce -= item.m_SocketStrengthReduce;
    item.m_HarmonyDexterityReduce -= item.m_SocketDexterityReduce;
    item.m_WearRate = static_cast<uint8_t>(item.m_WearRate - item.m_SocketWearRate);
    item.m_SocketStrengthReduce = 0;
    item.m_SocketDexterityReduce = 0;
    item.m_SocketWearRate = 0;
    if (!IsSocketItem(item))
        return;
    for (int slot = 0; slot < SOCKET_SLOT_COUNT; ++slot)
    {
        const int value = GetSocketSlotValue(item, slot);
        if (!IsSocketOptionValue(value))
            continue;
        SeedSphereInfo sphere;
        if (!MakeSeedSphere(sphere, GetSeedOption(GetSeedIndex(value)), GetOptionLevelIndex(value) + 1))
            continue;
        switch (sphere.SeedIndex)
        {
        case 38:
        {
            const int amount = CalcOptionValue(item.m_HarmonyStrengthReduce, sphere.Value, sphere.BonusType);
            item.m_HarmonyStrengthReduce += amount;
            item.m_SocketStrengthReduce += amount;
            break;
        }
        case 39:
        {
            const int amount = CalcOptionValue(item.m_HarmonyDexterityReduce, sphere.Value, sphere.BonusType);
            item.m_HarmonyDexterityReduce += amount;
            item.m_SocketDexterityReduce += amount;
            break;
        }
        case 20:
            item.m_WearRate = static_cast<uint8_t>(item.m_WearRate + (sphere.Value & 0xFF));
            item.m_SocketWearRate = static_cast<uint8_t>(item.m_SocketWearRate + (sphere.Value & 0xFF));
            break;
        default:
            break;
        }
    }
}
