#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
constexpr int kPetTableLevels = 72; // levels 0-71
constexpr int kPetMaxLevel = 70;

// Both levelling pets share one curve: 0 for levels 0 and 1, 100 x L^3 x (L + 10) from level 2.
const std::array<int64_t, kPetTableLevels>& PetExpTable()
{
    static const std::array<int64_t, kPetTableLevels> table = [] {
        std::array<int64_t, kPetTableLevels> t{};
        for (int64_t level = 2; level < kPetTableLevels; ++level)
            t[static_cast<size_t>(level)] = 100 * level * level * level * (level + 10);
        return t;
    }();
    return table;
}

int64_t PetExp(int level)
{
    return PetExpTable()[static_cast<size_t>(std::clamp(level, 0, kPetTableLevels - 1))];
}

bool IsLevellingPet(int code)
{
    return code == ItemCode(13, 4) || code == ItemCode(13, 5);
}

// Rebuilt with its own options and period value 0; with its own sockets or none.
void RebuildPet(CItem& pet, bool ownSockets)
{
    uint8_t sockets[MAX_SOCKET_SLOT];
    std::memcpy(sockets, pet.m_Socket, sizeof(sockets));
    pet.Build(pet.m_Code, pet.m_SkillFlag, pet.m_LuckFlag, pet.m_OptionLevel, pet.m_Excellent, pet.m_SetOption,
              pet.m_Option380, ownSockets ? sockets : nullptr, ownSockets ? pet.m_SocketBonus : 255, 0);
    pet.FinishPrice();
}
}

int64_t GetPetLevelExp(int level)
{
    return PetExp(level);
}

void CItem::SetPetLevelExp(int level, int64_t experience)
{
    if (!IsLevellingPet(m_Code))
        return;
    m_PetFlag = 1;
    m_PetLevel = level;
    m_PetExp = std::max(experience, PetExp(level));
    if (m_PetExp >= PetExp(level + 1))
        m_PetExp = PetExp(level);
    RebuildPet(*this, true);
}

int CItem::AddPetExp(int64_t amount)
{
    if (m_Durability <= 0.0f || m_PetFlag == 0)
        return 0;
    if (m_PetLevel <= 0)
    {
        m_PetExp = 0;
        m_PetLevel = 1;
        RebuildPet(*this, false);
        return 0;
    }
    if (m_PetLevel >= kPetMaxLevel)
        return 0;
    m_PetExp += amount;
    if (m_PetExp < PetExp(m_PetLevel + 1))
        return 0;
    ++m_PetLevel;
    while (m_PetLevel < kPetMaxLevel && m_PetExp >= PetExp(m_PetLevel + 1))
        ++m_PetLevel;
    RebuildPet(*this, false);
    return 1;
}

int CItem::LosePetExp()
{
    if (m_PetFlag == 0)
        return 0;
    if (m_PetLevel <= 0)
    {
        m_PetExp = 0;
        m_PetLevel = 1;
        RebuildPet(*this, false);
        return 0;
    }
    const int64_t loss = (PetExp(m_PetLevel + 1) - PetExp(m_PetLevel)) * 10 / 100;
    m_PetExp = std::max<int64_t>(m_PetExp - loss, 0); // experience never wraps below 0
    if (m_PetExp >= PetExp(m_PetLevel))
        return 0;
    --m_PetLevel;
    RebuildPet(*this, false);
    return 1;
}

int CItem::RevertPetExp(int64_t amount)
{
    if (m_PetFlag == 0 || m_PetLevel <= 1)
        return 0;
    m_PetExp = std::max<int64_t>(m_PetExp - amount, 0);
    int level = 1;
    for (int candidate = m_PetLevel - 1; candidate >= 2; --candidate)
    {
        if (PetExp(candidate) < m_PetExp)
        {
            level = candidate;
            break;
        }
    }
    m_PetLevel = level;
    RebuildPet(*this, false);
    return 1;
}
