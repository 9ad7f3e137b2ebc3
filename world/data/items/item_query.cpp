#include "common/log.h"
#include "world/base/config_read.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"
#include "world/data/items/item_class.h"
#include "world/data/items/pentagram_codes.h"
#include "world/data/moments.h"
#include "world/data/items/socket_option.h"

namespace
{
// Not a socket item, not 12,200-220, no index 306-310 and no pentagram.
bool IsPlainItem(int code)
{
    return code >= 0 && !gItemSocketOptionSystem.IsSocketItemCode(code) &&
           !(code >= ItemCode(12, 200) && code <= ItemCode(12, 220)) &&
           !(ItemIndex(code) >= 306 && ItemIndex(code) <= 310) && !gMomentErrtelCode.Ask(code);
}

// The value less its wear share.
int LessWear(int value, float penalty)
{
    return value - static_cast<int>(static_cast<float>(value) * penalty);
}
}

int CItem::IsClass(int characterClass, int classStage) const
{
    if (characterClass < 0 || characterClass > 7)
    {
        gLog.LogAdd("CItem: Invalid class: %d (%s %d)", characterClass, "zzzitem", 3382);
        return 0;
    }
    const int permission = m_ClassPermission[characterClass];
    if (permission == 0)
    {
        gLog.LogAdd("CItem: Wrong Class (%d)", characterClass);
        return 0;
    }
    if (permission == 1)
        return 1;
    if (classStage + 1 >= permission)
        return 1;
    gLog.LogAdd("CItem: Wrong Quest State");
    return 0;
}

int CItem::GetSetTypeBits() const
{
    if (!IsItem() || gItemSocketOptionSystem.IsSocketItem(*this))
        return 0;
    const int high = m_SetOption & 0x30;
    return high != 0 ? high : m_SetOption & 0x03;
}

void CItem::AddSetResistance(uint8_t (&resistances)[7]) const
{
    if (!IsItem() || gItemSocketOptionSystem.IsSocketItem(*this) || GetSetTypeBits() == 0 ||
        m_Durability == 0.0f || m_Valid == 0)
        return;
    const int kind = ItemAttribute[m_Code].ResistanceKind;
    if (kind < 0 || kind >= 7)
        return; // 255: none
    resistances[kind] = static_cast<uint8_t>(resistances[kind] + 5 - static_cast<int>(5 * m_DurabilityPenalty));
}

void CItem::AddSetStatOption(int32_t& figure, int id) const
{
    if (!IsItem() || m_Durability == 0.0f)
        return;
    for (int i = 0; i < m_SpecialOptionCount; ++i)
    {
        if (m_SpecialOption[i] == id)
            figure += m_SetValue;
    }
}

int CItem::GetDefenseWithOption() const
{
    if (!IsItem() || m_Valid == 0)
        return 0;
    if (m_Durability == 0.0f)
        return m_Defense;
    int defense = m_Defense;
    for (int i = 0; i < m_SpecialOptionCount; ++i)
    {
        if (m_SpecialOption[i] == 83)
            defense += LessWear(4 * m_OptionLevel, m_DurabilityPenalty);
    }
    return defense;
}

void CItem::AddSpecialOptionValue(int32_t& figure, int id) const
{
    if (!IsItem() || m_Durability == 0.0f || m_Valid == 0)
        return;
    for (int i = 0; i < m_SpecialOptionCount; ++i)
    {
        if (m_SpecialOption[i] != id)
            continue;
        switch (id)
        {
        case 80:
        case 81:
        case 83:
        case 113:
            figure += LessWear(4 * m_OptionLevel, m_DurabilityPenalty);
            break;
        case 82:
            figure += LessWear(5 * m_OptionLevel, m_DurabilityPenalty);
            break;
        case 84:
            figure += 5;
            break;
        case 93:
            figure += 5 * m_Level + 100;
            break;
        case 100:
        case 101:
            figure += 5 * m_Level + 50;
            break;
        case 103:
            figure += 50;
            break;
        case 105:
            figure += 5 * m_Level + 10;
            break;
        default:
            figure += 4 * m_OptionLevel;
            break;
        }
    }
}

void CItem::AddSpecialOptionPercent(int32_t& figure, int base, int id) const
{
    if (!IsItem() || m_Durability == 0.0f || m_Valid == 0)
        return;
    for (int i = 0; i < m_SpecialOptionCount; ++i)
    {
        if (m_SpecialOption[i] == id)
            figure += LessWear(base * m_OptionLevel / 100, m_DurabilityPenalty);
    }
}

int CItem::IsExcellentOrSocketed() const
{
    if (m_Durability < 1.0f || !IsItem() || m_Code == ItemCode(13, 37))
        return 0;
    if (IsPlainItem(m_Code) && !(m_Socket[0] == 255 && m_Socket[1] == 255 && m_Socket[2] == 255))
        return 1;
    return (m_Excellent & 0x7F) != 0 ? 1 : 0;
}

int CItem::GetFenrirAttackBonus() const
{
    return m_Durability >= 1.0f && (m_Excellent & 0x01) ? 10 : 0;
}

int CItem::GetFenrirDefenseBonus() const
{
    return m_Durability >= 1.0f && (m_Excellent & 0x02) ? 10 : 0;
}

int CItem::GetBlackFenrirAttackRise() const
{
    return m_Durability >= 1.0f && (m_Excellent & 0x01) ? gConfigread.BlackFenrirAttackRise : 0;
}

int CItem::GetBlackFenrirDefRise() const
{
    return m_Durability >= 1.0f && (m_Excellent & 0x01) ? gConfigread.BlackFenrirDefRise : 0;
}

int CItem::GetBlueFenrirAttackRise() const
{
    return m_Durability >= 1.0f && (m_Excellent & 0x02) ? gConfigread.BlueFenrirAttackRise : 0;
}

int CItem::GetBlueFenrirDefRise() const
{
    return m_Durability >= 1.0f && (m_Excellent & 0x02) ? gConfigread.BlueFenrirDefRise : 0;
}

int CItem::GetGoldFenrirAttackRise() const
{
    return m_Durability >= 1.0f && (m_Excellent & 0x04) ? gConfigread.GoldFenrirAttackRise : 0;
}

int CItem::GetGoldFenrirDefRise() const
{
    return m_Durability >= 1.0f && (m_Excellent & 0x04) ? gConfigread.GoldFenrirDefRise : 0;
}

int CItem::GetHornPetSetting() const
{
    if (m_Durability < 1.0f)
        return 0;
    if (m_Excellent == 0)
        return gConfigread.RedFenrirAddExpPercent;
    if (m_Excellent & 0x01)
        return gConfigread.BlackFenrirAddExpPercent;
    if (m_Excellent & 0x02)
        return gConfigread.BlueFenrirAddExpPercent;
    if (m_Excellent & 0x04)
        return gConfigread.GoldFenrirAddExpPercent;
    return 0;
}

int CItem::GetExcellentDamagePercent() const
{
    return (m_Excellent & 0x08) && !gItemSocketOptionSystem.IsSocketItem(*this) ? 2 : 0;
}

int CItem::GetWingExtraOption() const
{
    if (m_Durability < 1.0f || !IsItem())
        return 0;
    switch (GetItemWingGrade(m_Code))
    {
    case 12:
        return (m_Excellent & 0x04) ? 3 : 0;
    case 15:
        return (m_Excellent & 0x01) ? 3 : 0;
    case 17:
    case 20:
        return (m_Excellent & 0x02) ? 4 : 0;
    default:
        return 0;
    }
}

void CItem::MakeSocketsEmpty(int count)
{
    if (!gItemSocketOptionSystem.IsSocketItem(*this))
        return;
    static constexpr uint8_t kKeepSetOption[4] = {0x3F, 0xCF, 0xF3, 0xFC};
    for (int slot = 0; slot < count && slot < MAX_SOCKET_SLOT; ++slot)
    {
        m_Socket[slot] = SOCKET_SLOT_EMPTY;
        if (slot < 4)
            m_SetOption &= kKeepSetOption[slot];
        else
            m_Excellent &= 0xCF;
    }
    m_SocketBonus = SOCKET_SLOT_NONE;
}

bool CItem::SetPentagramSlots(const uint8_t (&flags)[MAX_SOCKET_SLOT])
{
    if (!IsItem() || !IsPentagramSlotCode(m_Code))
        return false;
    for (int slot = 0; slot < MAX_SOCKET_SLOT; ++slot)
        m_Socket[slot] = flags[slot] == 1 ? PENTAGRAM_SOCKET_OPEN : PENTAGRAM_SOCKET_CLOSED;
    return true;
}

bool CItem::HasEmptySocket() const
{
    for (int slot = 0; slot < MAX_SOCKET_SLOT; ++slot)
    {
        if (GetSocketSlotValue(*this, slot) == SOCKET_SLOT_EMPTY)
            return true;
    }
    return false;
}
