#include "world/data/items/socket_option.h"

#include "common/log.h"
#include "platform/path.h"
#include "world/base/world_lock.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/xml_list.h"

#include <cstdio>
#include <pugixml.hpp>

CItemSocketOptionSystem gItemSocketOptionSystem;

namespace
{
constexpr int kSeedItemFirst = ItemCode(12, 60);
constexpr int kSphereLowFirst = 100; // sphere levels 1-5: indexes 100-129
constexpr int kSphereLowLast = 129;
constexpr int kSphereHighFirst = 311; // sphere levels 6-20: indexes 311-400
constexpr int kSphereHighLast = 400;

// Where the two high bits of a slot live: the set option byte for slots 0-3, the excellent byte for 4.
constexpr int kHighShift[SOCKET_SLOT_COUNT] = {6, 4, 2, 0, 4};

// Element and level index of a seed sphere code; false for a code that is no sphere.
bool SphereElementAndLevel(int code, int& element, int& levelIndex)
{
    if (ItemCategory(code) != 12)
        return false;
    const int index = ItemIndex(code);
    if (index >= kSphereLowFirst && index <= kSphereLowLast)
    {
        element = (index - kSphereLowFirst) % 6 + 1;
        levelIndex = (index - kSphereLowFirst) / 6;
        return true;
    }
    if (index >= kSphereHighFirst)
    {
        element = (index - kSphereHighFirst) % 6 + 1;
        levelIndex = (index - kSphereHighFirst) / 6 + 5;
        return true;
    }
    return false;
}
}

int Get10BitSocketOptionIndex(int slot, uint8_t socketByte, uint8_t setOption, uint8_t excellent)
{
    if (slot < 0 || slot >= SOCKET_SLOT_COUNT)
        return SOCKET_SLOT_NONE;
    const uint8_t source = slot < 4 ? setOption : excellent;
    const int high = (source >> kHighShift[slot]) & 0x03;
    return high * 256 + socketByte;
}

int GetSocketSlotValue(const CItem& item, int slot)
{
    if (slot < 0 || slot >= SOCKET_SLOT_COUNT)
        return SOCKET_SLOT_NONE;
    return Get10BitSocketOptionIndex(slot, item.m_Socket[slot], item.m_SetOption, item.m_Excellent);
}

int SocketSlotOptionIndex(int slotValue)
{
    return slotValue >= 256 ? slotValue - 2 : slotValue;
}

bool IsSocketOptionValue(int slotValue)
{
    return slotValue != SOCKET_SLOT_EMPTY && slotValue != SOCKET_SLOT_NONE;
}

CItemSocketOptionSystem::CItemSocketOptionSystem()
    : options_(std::make_unique<OptionData>()), pools_(std::make_unique<CountPools>())
{
}

CItemSocketOptionSystem::~CItemSocketOptionSystem() = default;

void CItemSocketOptionSystem::LoadOptionScript(const std::string& path)
{
    auto data = std::make_unique<OptionData>();
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_file(platform::NativePath(path).c_str());
    if (!result)
    {
        gLog.MsgBox("[SocketOption] SocketOption Script file Load failed. (%s) (%s)", path.c_str(),
                    result.description());
        CsLock lock(WorldLock());
        options_ = std::move(data);
        return;
    }

    const pugi::xml_node root = doc.child("SocketSystem");
    if (root)
    {
        bool full = false;
        int read = 0;
        ForEachElementFrom(root.child("SocketItemOptionSettings"), "Option", [&](const pugi::xml_node& node) {
            if (full)
                return;
            const int index = node.attribute("Index").as_int();
            if (index == 16 || index == 17)
                return;
            if (index < 0 || index >= MAX_SEED_OPTION)
            {
                gLog.LogAdd("[SocketOption] %s: seed option %d skipped", path.c_str(), index);
                return;
            }
            ++read;
            if (data->SeedCount >= MAX_SEED_OPTION)
            {
                gLog.MsgBox("[ERROR] MAX SeedSphere Option Data Overflow! [%d]", read);
                full = true;
                return;
            }
            SeedOption& seed = data->Seeds[static_cast<size_t>(data->SeedCount++)];
            seed.Index = static_cast<uint8_t>(index);
            seed.ElementType = static_cast<uint8_t>(node.attribute("ElementType").as_int());
            seed.Level = static_cast<uint8_t>(node.attribute("Level").as_int());
            seed.BonusType = static_cast<uint8_t>(node.attribute("BonusType").as_int());
            char key[16];
            for (int level = 0; level < MAX_SPHERE_LEVEL; ++level)
            {
                std::snprintf(key, sizeof(key), "BonusValue%d", level + 1);
                seed.BonusValue[level] = static_cast<uint16_t>(node.attribute(key).as_int());
            }
            seed.PoolValue = node.attribute("PoolValue").as_int();
            seed.SeedItemCode = seed.ElementType >= 1 && seed.ElementType <= 7
                                    ? kSeedItemFirst + seed.ElementType - 1
                                    : 0;
            data->SeedPool.AddValue(seed.Index, seed.PoolValue);
        });

        ForEachElementFrom(root.child("SocketBonusSettings"), "Option", [&](const pugi::xml_node& node) {
            const int index = node.attribute("Index").as_int();
            if (index < 0 || index >= SOCKET_SLOT_EMPTY)
            {
                gLog.LogAdd("[SocketOption] %s: bonus socket option %d skipped", path.c_str(), index);
                return;
            }
            if (data->BonusRuleCount >= MAX_BONUS_SOCKET_RULE)
                return; // the table holds 30 rules
            BonusSocketRule& rule = data->BonusRules[static_cast<size_t>(data->BonusRuleCount++)];
            rule.Index = static_cast<uint8_t>(index);
            static constexpr uint8_t kKindByRest[6] = {0, 18, 0, 18, 11, 22};
            rule.Kind = index < MAX_BONUS_SOCKET_RULE ? kKindByRest[index % 6] : 0;
            rule.MinItemType = static_cast<uint8_t>(node.attribute("MinItemType").as_int());
            rule.MaxItemType = static_cast<uint8_t>(node.attribute("MaxItemType").as_int());
            rule.BonusType = static_cast<uint8_t>(node.attribute("BonusType").as_int());
            rule.BonusValue = static_cast<uint8_t>(node.attribute("BonusValue").as_int());
            rule.BonusRate = node.attribute("BonusRate").as_int();
            rule.RequiredCount = 0;
            char key[16];
            for (int p = 0; p < SOCKET_SLOT_COUNT; ++p)
            {
                std::snprintf(key, sizeof(key), "ElementType%d", p + 1);
                rule.ElementType[p] = static_cast<uint8_t>(node.attribute(key).as_int());
                rule.RequiredCount = static_cast<uint8_t>(rule.RequiredCount + (rule.ElementType[p] != 0 ? 1 : 0));
            }
        });

        ForEachElementFrom(root.child("SpecialOptionSettings"), "Option", [&](const pugi::xml_node& node) {
            if (data->ElementSetCount >= MAX_ELEMENT_SET_OPTION)
                return; // the table holds 2 options
            ElementSetOption& set = data->ElementSets[static_cast<size_t>(data->ElementSetCount++)];
            set.Index = static_cast<uint8_t>(node.attribute("Index").as_int());
            set.BonusType = static_cast<uint8_t>(node.attribute("BonusType").as_int());
            set.BonusValue = static_cast<uint8_t>(node.attribute("BonusValue").as_int());
            set.Kind = set.Index == 0 ? 44 : set.Index == 1 ? 45 : 0;
            set.BonusRate = node.attribute("BonusRate").as_int();
            static constexpr const char* kCounts[6] = {"SeedCountFire",  "SeedCountWater", "SeedCountIce",
                                                       "SeedCountWind",  "SeedCountLight", "SeedCountEarth"};
            for (int e = 0; e < 6; ++e)
                set.SeedCount[e] = static_cast<uint8_t>(node.attribute(kCounts[e]).as_int());
        });
    }

    {
        CsLock lock(WorldLock());
        options_ = std::move(data);
    }
    LoadSocketSystemScript();
}

bool CItemSocketOptionSystem::IsSocketItem(const CItem& item) const
{
    return IsSocketItemCode(item.m_Code);
}

bool CItemSocketOptionSystem::IsSocketItemCode(int code) const
{
    return IsValidItemCode(code) && ItemAttribute[code].Type == ITEM_TYPE_SOCKET;
}

bool CItemSocketOptionSystem::IsSeedSphereItem(int code) const
{
    if (ItemCategory(code) != 12 || code < 0)
        return false;
    const int index = ItemIndex(code);
    return (index >= kSphereLowFirst && index <= kSphereLowLast) ||
           (index >= kSphereHighFirst && index <= kSphereHighLast);
}

void CItemSocketOptionSystem::EncodeSocketOption(int optionIndex, int slot, uint8_t& socketByte, uint8_t& setOption,
                                                 uint8_t& excellent) const
{
    if (slot < 0 || slot >= SOCKET_SLOT_COUNT)
        return;
    const int v = optionIndex > 253 ? optionIndex + 2 : optionIndex;
    socketByte = static_cast<uint8_t>(v & 0xFF);
    const int high = (v >> 8) & 0x03;
    if (slot < 4)
        setOption = static_cast<uint8_t>(setOption | (high << kHighShift[slot]));
    else
        excellent = static_cast<uint8_t>(excellent | (high << kHighShift[slot]));
}

bool CItemSocketOptionSystem::SetSocketSlot(CItem& item, int optionIndex, int slot) const
{
    if (!IsSocketItem(item) || slot < 0 || slot >= SOCKET_SLOT_COUNT || GetSocketSlotValue(item, slot) != 254)
        return false;
    EncodeSocketOption(optionIndex, slot, item.m_Socket[slot], item.m_SetOption, item.m_Excellent);
    SetBonusSocketOption(item);
    return true;
}

bool CItemSocketOptionSystem::ClearSocketSlot(CItem& item, int slot) const
{
    if (!IsSocketItem(item) || slot < 0 || slot >= SOCKET_SLOT_COUNT)
        return false;
    if (!IsSocketOptionValue(GetSocketSlotValue(item, slot)))
        return false;
    item.m_Socket[slot] = SOCKET_SLOT_EMPTY;
    const uint8_t keep = static_cast<uint8_t>(~(0x03 << kHighShift[slot]));
    if (slot < 4)
        item.m_SetOption &= keep;
    else
        item.m_Excellent &= keep;
    SetBonusSocketOption(item);
    return true;
}

int CItemSocketOptionSystem::GetEmptySocketCount(const CItem& item) const
{
    int count = 0;
    for (int slot = 0; slot < SOCKET_SLOT_COUNT; ++slot)
        count += GetSocketSlotValue(item, slot) == SOCKET_SLOT_EMPTY ? 1 : 0;
    return count;
}

int CItemSocketOptionSystem::GetSeedIndex(int slotValue) const
{
    return SocketSlotOptionIndex(slotValue) % MAX_SEED_OPTION;
}

int CItemSocketOptionSystem::GetOptionLevelIndex(int slotValue) const
{
    return SocketSlotOptionIndex(slotValue) / MAX_SEED_OPTION;
}

const SeedOption* CItemSocketOptionSystem::GetSeedOption(int seedIndex) const
{
    for (int i = 0; i < options_->SeedCount; ++i)
    {
        if (options_->Seeds[static_cast<size_t>(i)].Index == seedIndex)
            return &options_->Seeds[static_cast<size_t>(i)];
    }
    return nullptr;
}

int CItemSocketOptionSystem::GetSeedElement(int optionIndex) const
{
    const SeedOption* seed = GetSeedOption(optionIndex % MAX_SEED_OPTION);
    return seed != nullptr ? seed->ElementType : 0;
}

int CItemSocketOptionSystem::GetSeedSphereOptionIndex(int seedSphereCode, int seedLevel) const
{
    int element = 0;
    int levelIndex = 0;
    if (!SphereElementAndLevel(seedSphereCode, element, levelIndex))
        return SEED_SPHERE_OPTION_NONE;
    for (int i = 0; i < options_->SeedCount; ++i)
    {
        const SeedOption& seed = options_->Seeds[static_cast<size_t>(i)];
        if (seed.ElementType == element && seed.Level == seedLevel)
            return levelIndex * MAX_SEED_OPTION + seed.Index;
    }
    return SEED_SPHERE_OPTION_NONE;
}

bool CItemSocketOptionSystem::IsSeedSphereAllowed(const CItem& item, int optionIndex) const
{
    if (!IsSocketItem(item))
        return false;
    const int element = GetSeedElement(optionIndex);
    const int category = ItemCategory(item.m_Code);
    if (category <= 5)
        return element == SEED_ELEMENT_FIRE || element == SEED_ELEMENT_ICE || element == SEED_ELEMENT_LIGHT;
    if (category <= 11)
        return element == SEED_ELEMENT_WATER || element == SEED_ELEMENT_WIND || element == SEED_ELEMENT_EARTH;
    return false;
}

bool CItemSocketOptionSystem::CheckSeedNotPresent(const CItem& item, int seedSphereCode, int seedLevel) const
{
    if (!IsSocketItem(item))
        return false;
    const int x = GetSeedSphereOptionIndex(seedSphereCode, seedLevel) % MAX_SEED_OPTION;
    for (int slot = 0; slot < SOCKET_SLOT_COUNT; ++slot)
    {
        const int value = GetSocketSlotValue(item, slot);
        if (IsSocketOptionValue(value) && SocketSlotOptionIndex(value) % MAX_SEED_OPTION == x)
            return false;
    }
    return true;
}

bool CItemSocketOptionSystem::MakeSeedSphere(SeedSphereInfo& out, const SeedOption* row, int sphereLevel) const
{
    if (row == nullptr || sphereLevel < 1 || sphereLevel > MAX_SPHERE_LEVEL)
        return false;
    const int element = row->ElementType;
    int code = 0;
    if (element >= 1 && element <= 6)
    {
        code = ItemCode(12, kSphereLowFirst) + element - 1;
        code += sphereLevel <= 5 ? (sphereLevel - 1) * 6 : 6 * sphereLevel + 175;
    }
    else if (element != SEED_ELEMENT_SEVENTH)
        return false;
    out.OptionNumber = static_cast<uint16_t>(sphereLevel * MAX_SEED_OPTION + row->Index);
    out.SeedIndex = row->Index;
    out.ElementType = row->ElementType;
    out.ItemCode = code;
    out.SeedLevel = row->Level;
    out.BonusType = row->BonusType;
    out.Value = row->BonusValue[sphereLevel - 1];
    out.SphereLevel = static_cast<uint8_t>(sphereLevel);
    return true;
}

const BonusSocketRule* CItemSocketOptionSystem::GetBonusRule(int row) const
{
    if (row < 0 || row >= options_->BonusRuleCount)
        return nullptr;
    return &options_->BonusRules[static_cast<size_t>(row)];
}

const BonusSocketRule* CItemSocketOptionSystem::FindBonusRule(int index) const
{
    for (int i = 0; i < options_->BonusRuleCount; ++i)
    {
        if (options_->BonusRules[static_cast<size_t>(i)].Index == index)
            return &options_->BonusRules[static_cast<size_t>(i)];
    }
    return nullptr;
}

const ElementSetOption* CItemSocketOptionSystem::GetElementSetOption(int row) const
{
    if (row < 0 || row >= options_->ElementSetCount)
        return nullptr;
    return &options_->ElementSets[static_cast<size_t>(row)];
}
