// The wear of an item: a counter fed by damage or time, one durability point each time it passes its
// threshold, and a rebuild when the durability enters another penalty band.
#include "common/log.h"
#include "world/data/lucky_item_table.h"
#include "world/wire/links/lucky_item_requests.h"
#include "world/base/config_read.h"
#include "world/data/inventory_object.h"
#include "world/data/items/item.h"
#include "world/data/items/item_attribute.h"

#include <algorithm>

namespace
{
enum WearResult : int
{
    WEAR_NONE = 0,
    WEAR_STEP = 1,
    WEAR_REBUILT = 2,
};

constexpr int kByTimeThreshold = 564;
constexpr int kMeleeThreshold = 846;
constexpr int kRangedThreshold = 1170;
constexpr int kMagicThreshold = 1575;
constexpr int kArmorThreshold = 69;
// The armour multiplier of the first class (in class order) that may wear the piece.
constexpr int kArmorClassFactor[ITEM_CLASS_COUNT] = {3, 3, 2, 7, 6, 3, 3, 3};
constexpr int kShieldCategory = 6;

enum class Margin
{
    Armor,
    Jewelry,
};

int Threshold(int base, int wearer, Margin kind)
{
    const OBJECT_DATA* user = InventoryUser(wearer);
    if (user == nullptr)
        return base;
    const float margin = kind == Margin::Armor ? user->ArmorWearMargin : user->JewelryWearMargin;
    return margin > 0 ? base + static_cast<int>(margin) : base;
}

bool IsTimeLimited(const CItem& item)
{
    return (item.m_Period & 1) != 0;
}

int OptionShare(const CItem& item, int id)
{
    int32_t share = 0;
    item.AddSpecialOptionValue(share, id);
    return share;
}

// counter = 0, one point off, then the band check.
int DurabilityStep(CItem& item)
{
    item.m_WearCounter = 0;
    item.m_Durability = std::max(item.m_Durability - 1.0f, 0.0f);
    return item.CheckDurabilityState() ? WEAR_REBUILT : WEAR_STEP;
}

int AddWear(CItem& item, int wear, int threshold)
{
    item.m_WearCounter += std::max(wear, 0);
    return item.m_WearCounter > threshold ? DurabilityStep(item) : WEAR_NONE;
}

int WithWearRate(const CItem& item, int wear)
{
    return wear + wear * item.m_WearRate / 100;
}

int WeaponWear(CItem& item, int damage, int wearer, int threshold, bool skipZeroDamage)
{
    if (IsTimeLimited(item) || item.m_Durability <= 0)
        return WEAR_NONE;
    const int c = item.m_DamageMinOrigin;
    if (skipZeroDamage && c == 0)
        return WEAR_NONE;
    const int s = c + c / 2 + OptionShare(item, 80);
    if (s == 0)
        return WEAR_NONE;
    return AddWear(item, WithWearRate(item, damage * 2 / s), Threshold(threshold, wearer, Margin::Armor));
}
} // namespace

int CItem::CheckDurabilityState()
{
    CItem rebuilt = *this;
    rebuilt.Build(m_Code, m_SkillFlag, m_LuckFlag, m_OptionLevel, m_Excellent, m_SetOption, m_Option380, m_Socket,
                  m_SocketBonus, m_Period);
    // Only a new penalty band changes the figures; rebuilding on every point would also tell the wearer's
    // recalculation and the lucky-item record of a change that did not happen.
    if (rebuilt.m_DurabilityPenalty == m_DurabilityPenalty)
        return 0;
    *this = rebuilt;
    return 1;
}

int CItem::WearOnce()
{
    if (IsTimeLimited(*this))
        return WEAR_NONE;
    m_Durability -= 1.0f;
    if (m_Durability < 0)
    {
        m_Durability = 0;
        return WEAR_NONE;
    }
    return CheckDurabilityState() ? WEAR_REBUILT : static_cast<int>(m_Durability);
}

int CItem::WearByTime(int amount, int wearer)
{
    if (IsTimeLimited(*this) || m_Durability <= 0)
        return WEAR_NONE;
    m_WearCounter += amount;
    if (m_WearCounter <= Threshold(kByTimeThreshold, wearer, Margin::Jewelry))
        return static_cast<int>(m_Durability);
    return DurabilityStep(*this);
}

int CItem::WearMeleeWeapon(int damage, int wearer)
{
    return WeaponWear(*this, damage, wearer, kMeleeThreshold, true);
}

int CItem::WearRangedWeapon(int damage, int wearer)
{
    return WeaponWear(*this, damage, wearer, kRangedThreshold, false);
}

int CItem::WearMagicWeapon(int damage, int wearer)
{
    if (IsTimeLimited(*this) || m_Durability <= 0)
        return WEAR_NONE;
    const int c = m_MagicPower / 2 + 2 * m_Level;
    const int s = c + c / 3 + OptionShare(*this, 81);
    if (s == 0)
        return WEAR_NONE;
    return AddWear(*this, WithWearRate(*this, damage / s), Threshold(kMagicThreshold, wearer, Margin::Armor));
}

int CItem::WearArmor(int damage, int wearer)
{
    if (IsTimeLimited(*this) || m_Durability < 1 || gLuckyItemTable.IsLuckyTicket(m_Code) || !IsItem())
        return WEAR_NONE;
    if (gLuckyItemTable.IsLuckyEquipment(m_Code))
        return static_cast<int>(m_Durability);
    const int c = m_DefenseOrigin;
    if (c == 0)
        return WEAR_NONE;
    int wear = 0;
    if (ItemCategory(m_Code) == kShieldCategory)
        wear = damage / (5 * c + OptionShare(*this, 82));
    else
    {
        for (int characterClass = 0; characterClass < ITEM_CLASS_COUNT; ++characterClass)
        {
            if (m_ClassPermission[characterClass] == 0)
                continue;
            wear = damage / (kArmorClassFactor[characterClass] * c + OptionShare(*this, 83));
            break;
        }
    }
    return AddWear(*this, wear, Threshold(kArmorThreshold, wearer, Margin::Armor));
}

int CItem::WearLuckyItem(int wearer)
{
    if (m_Durability <= 0 || !IsItem() || m_DefenseOrigin == 0)
        return WEAR_NONE;
    if (++m_WearCounter < gConfigread.LuckyItemDurabilityTime)
        return WEAR_NONE;
    m_WearCounter = 0;
    m_Durability = std::max(m_Durability - 1.0f, 0.0f);
    const OBJECT_DATA* user = InventoryUser(wearer);
    gLog.LogAdd("[LuckyItem] Durability Down [%s][%s] [%d][%s] Serial:[%lld] Dur:[%d/%d]",
                user != nullptr ? user->AccountID : "", user != nullptr ? user->Name : "", m_Code,
                ItemAttribute[m_Code].Name, static_cast<long long>(m_Serial), static_cast<int>(m_Durability),
                static_cast<int>(m_MaxDurability));
    if (!CheckDurabilityState())
        return WEAR_STEP;
    GDReqLuckyItemDelete(wearer, m_Code, m_Serial);
    return WEAR_REBUILT;
}
